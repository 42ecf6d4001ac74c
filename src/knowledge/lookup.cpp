#include "knowledge/lookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <unordered_map>

#include "knowledge/utf8.h"

namespace yanitor {
namespace {

using Kimlik = std::uint32_t;  // a character of the typed text, numbered from 1; 0: not in it

// What one search knows about the typed text b, built once per search.
struct Sorgu {
    std::size_t uzunluk = 0;                     // |b| in code points
    std::vector<Kimlik> kimlikler;               // b as character numbers
    std::vector<std::uint32_t> sayilar;          // occurrences in b, by character number
    std::vector<std::uint32_t> konum_basi;       // positions of character k in b are
    std::vector<std::uint32_t> konumlar;         // konumlar[konum_basi[k] .. konum_basi[k+1])
    std::array<Kimlik, 0x800> kucuk{};           // character number of code points below U+0800
    std::unordered_map<char32_t, Kimlik> buyuk;  // ... and of the rest

    Kimlik kimlik(char32_t kod) const {
        if (kod < kucuk.size()) return kucuk[kod];
        const auto bulunan = buyuk.find(kod);
        return bulunan == buyuk.end() ? 0 : bulunan->second;
    }

    // The number of the character at metin[i], advancing i past it. ASCII and
    // two-byte characters (the Turkish letters) are decoded here directly:
    // this runs for every character of every candidate.
    Kimlik siradaki_kimlik(std::string_view metin, std::size_t& i) const {
        const auto bayt = static_cast<unsigned char>(metin[i]);
        if (bayt < 0x80) {
            ++i;
            return kucuk[bayt];
        }
        if (bayt >= 0xC0 && bayt < 0xE0 && i + 1 < metin.size() &&
            (static_cast<unsigned char>(metin[i + 1]) & 0xC0) == 0x80) {
            const Kimlik k =
                kucuk[((bayt & 0x1F) << 6) | (static_cast<unsigned char>(metin[i + 1]) & 0x3F)];
            i += 2;
            return k;
        }
        return kimlik(siradaki_kod_noktasi(metin, i));
    }
};

Sorgu sorgu_hazirla(std::string_view b) {
    Sorgu s;
    Kimlik son = 0;
    for (std::size_t i = 0; i < b.size();) {
        const char32_t kod = siradaki_kod_noktasi(b, i);
        Kimlik k = s.kimlik(kod);
        if (k == 0) {
            k = ++son;
            if (kod < s.kucuk.size()) {
                s.kucuk[kod] = k;
            } else {
                s.buyuk.emplace(kod, k);
            }
        }
        s.kimlikler.push_back(k);
    }
    s.uzunluk = s.kimlikler.size();
    s.sayilar.assign(son + 1, 0);
    for (const Kimlik k : s.kimlikler) ++s.sayilar[k];
    s.konum_basi.assign(son + 2, 0);
    for (Kimlik k = 1; k <= son; ++k) s.konum_basi[k + 1] = s.konum_basi[k] + s.sayilar[k];
    s.konumlar.resize(s.uzunluk);
    std::vector<std::uint32_t> dolan(s.konum_basi.begin(), s.konum_basi.end() - 1);
    for (std::uint32_t j = 0; j < s.uzunluk; ++j) s.konumlar[dolan[s.kimlikler[j]]++] = j;
    return s;
}

inline std::uint32_t bit_sayisi(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::uint32_t>((x * 0x0101010101010101ull) >> 56);
}

// The longest common subsequence of a candidate and b, by the bit-parallel
// algorithm (Allison and Dix; Hyyro): one row of the table in |b| / 64 words.
// The matching blocks of a and b lie in the same order in both, so together
// they are a common subsequence: M <= LCS, a bound much closer to M than the
// multiset of characters, since it keeps their order.
class OrtakAltDizi {
  public:
    // Beyond this many words per row the bound costs more than it saves.
    static constexpr std::size_t en_cok_kelime = 8;

    explicit OrtakAltDizi(const Sorgu& s)
        : sorgu_(s), kelime_((s.uzunluk + 63) / 64), satir_(kelime_) {
        if (!kullanilir()) return;
        eslesme_.assign(s.sayilar.size() * kelime_, 0);
        for (std::size_t j = 0; j < s.uzunluk; ++j)
            eslesme_[s.kimlikler[j] * kelime_ + j / 64] |= std::uint64_t{1} << (j % 64);
    }
    bool kullanilir() const { return kelime_ > 0 && kelime_ <= en_cok_kelime; }

    bool tek_kelime() const { return kelime_ == 1; }

    // For b of at most 64 characters: the LCS of `aday` (of `a_uzunluk`
    // characters) and b, or, as soon as it cannot reach `gereken`, something
    // less. The row stays in a register.
    std::size_t tek_kelimeyle(std::string_view aday, std::size_t a_uzunluk,
                              std::size_t gereken) const {
        const std::uint64_t* eslesme = eslesme_.data();
        const std::uint64_t maske =
            sorgu_.uzunluk == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << sorgu_.uzunluk) - 1;
        const auto lcs = [&](std::uint64_t v) { return sorgu_.uzunluk - bit_sayisi(v & maske); };
        std::uint64_t v = ~std::uint64_t{0};
        std::size_t islenen = 0;
        for (std::size_t i = 0; i < aday.size();) {
            const Kimlik k = sorgu_.siradaki_kimlik(aday, i);
            const std::uint64_t u = v & eslesme[k];  // none for k == 0
            v = (v + u) | (v ^ u);
            // Each character still to come adds at most one.
            if (++islenen % 4 == 0 && lcs(v) + (a_uzunluk - std::min(islenen, a_uzunluk)) < gereken)
                return 0;
        }
        return lcs(v);
    }

    // One candidate, character by character.
    void basla() { std::fill(satir_.begin(), satir_.end(), ~std::uint64_t{0}); }
    void ekle(Kimlik k) {
        if (k == 0) return;  // matches nothing in b
        if (kelime_ == 1) {  // the usual case: b has at most 64 characters
            const std::uint64_t v = satir_[0], u = v & eslesme_[k];
            satir_[0] = (v + u) | (v ^ u);
            return;
        }
        const std::uint64_t* e = eslesme_.data() + k * kelime_;
        std::uint64_t elde = 0;
        for (std::size_t w = 0; w < kelime_; ++w) {
            const std::uint64_t v = satir_[w], u = v & e[w];
            const std::uint64_t t = v + elde;
            const std::uint64_t x = t + u;
            elde = (t < elde) | (x < u);
            satir_[w] = x | (v ^ u);
        }
    }
    // The LCS of b and the characters so far.
    std::size_t simdiki() const {
        std::size_t birler = 0;
        for (std::size_t w = 0; w + 1 < kelime_; ++w) birler += bit_sayisi(satir_[w]);
        const std::size_t son_bitler = sorgu_.uzunluk - 64 * (kelime_ - 1);
        const std::uint64_t maske =
            son_bitler == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << son_bitler) - 1;
        birler += bit_sayisi(satir_[kelime_ - 1] & maske);
        return sorgu_.uzunluk - birler;
    }

  private:
    const Sorgu& sorgu_;
    std::size_t kelime_;
    std::vector<std::uint64_t> eslesme_;  // by character number, then word: where in b it stands
    std::vector<std::uint64_t> satir_;
};

// Scratch space for the block search, reused across candidates. boy[j + 1]
// is the length of the common block ending at a[i] and b[j], valid only when
// satir_no[j + 1] is the number of the row i that wrote it; numbering rows
// across calls saves clearing the arrays.
struct Eslestirici {
    const Sorgu& sorgu;
    std::vector<std::uint32_t> boy;
    std::vector<std::uint64_t> satir_no;
    std::uint64_t satir = 1;
    struct Parca {
        std::uint32_t a_bas, a_son, b_bas, b_son;
    };
    std::vector<Parca> yigin;

    explicit Eslestirici(const Sorgu& s)
        : sorgu(s), boy(s.uzunluk + 1, 0), satir_no(s.uzunluk + 1, 0) {}

    struct Blok {
        std::uint32_t i, j, k;
    };

    // The longest common block of a[a_bas, a_son) and b[b_bas, b_son); of
    // equal lengths the one starting first in a, then first in b.
    Blok en_uzun_blok(const std::vector<Kimlik>& a, Parca p) {
        Blok en_iyi{p.a_bas, p.b_bas, 0};
        std::uint64_t en_iyi_satir = 0;
        ++satir;  // rows of an earlier call must not count as the previous row
        for (std::uint32_t i = p.a_bas; i < p.a_son; ++i) {
            const std::uint64_t bu_satir = ++satir;
            const Kimlik k = a[i];
            if (k == 0) continue;
            const std::uint32_t* bas = sorgu.konumlar.data() + sorgu.konum_basi[k];
            const std::uint32_t* son = sorgu.konumlar.data() + sorgu.konum_basi[k + 1];
            bas = std::lower_bound(bas, son, p.b_bas);
            son = std::lower_bound(bas, son, p.b_son);
            // From the right: boy[j] is read (the previous row's value) before
            // boy[j] itself is written for position j - 1 of this row.
            for (const std::uint32_t* q = son; q != bas;) {
                const std::uint32_t j = *--q;
                const std::uint32_t uzunluk = (satir_no[j] == bu_satir - 1 ? boy[j] : 0) + 1;
                boy[j + 1] = uzunluk;
                satir_no[j + 1] = bu_satir;
                if (uzunluk > en_iyi.k || (uzunluk == en_iyi.k && en_iyi_satir == bu_satir)) {
                    en_iyi = {i + 1 - uzunluk, j + 1 - uzunluk, uzunluk};
                    en_iyi_satir = bu_satir;
                }
            }
        }
        return en_iyi;
    }

    // M: the total length of the matching blocks, found recursively on the
    // parts before and after each block (with a stack of our own, since a
    // long text can nest thousands of levels deep).
    std::uint32_t eslesen_uzunluk(const std::vector<Kimlik>& a) {
        std::uint32_t toplam = 0;
        yigin.clear();
        yigin.push_back({0, static_cast<std::uint32_t>(a.size()), 0,
                         static_cast<std::uint32_t>(sorgu.uzunluk)});
        while (!yigin.empty()) {
            const Parca p = yigin.back();
            yigin.pop_back();
            const Blok blok = en_uzun_blok(a, p);
            if (blok.k == 0) continue;
            toplam += blok.k;
            if (p.a_bas < blok.i && p.b_bas < blok.j)
                yigin.push_back({p.a_bas, blok.i, p.b_bas, blok.j});
            if (blok.i + blok.k < p.a_son && blok.j + blok.k < p.b_son)
                yigin.push_back({blok.i + blok.k, p.a_son, blok.j + blok.k, p.b_son});
        }
        return toplam;
    }
};

// The ratio as the measure defines it; every bound below is computed by the
// same expression, so comparing a bound with a ratio is exact in doubles.
double oran(std::size_t eslesen, std::size_t a_uzunluk, std::size_t b_uzunluk) {
    const std::size_t toplam = a_uzunluk + b_uzunluk;
    return toplam == 0 ? 1.0 : 2.0 * static_cast<double>(eslesen) / static_cast<double>(toplam);
}

// The smallest M whose ratio reaches `esik` (a_uzunluk + 1 when none does).
std::size_t gereken_eslesme(double esik, std::size_t a_uzunluk, std::size_t b_uzunluk) {
    const std::size_t ust = std::min(a_uzunluk, b_uzunluk);
    const double tahmin = esik * static_cast<double>(a_uzunluk + b_uzunluk) / 2.0;
    std::size_t m =
        tahmin <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(tahmin), ust + 1);
    while (m > 0 && oran(m - 1, a_uzunluk, b_uzunluk) >= esik) --m;
    while (m <= ust && oran(m, a_uzunluk, b_uzunluk) < esik) ++m;
    return m;
}

void kimliklere_cevir(std::string_view metin, const Sorgu& sorgu, std::vector<Kimlik>& hedef) {
    hedef.clear();
    for (std::size_t i = 0; i < metin.size();) hedef.push_back(sorgu.siradaki_kimlik(metin, i));
}

// Bytes at the start plus bytes at the end that `a` and `b` share (the two
// may overlap); a cheap hint of how similar they are, not a bound.
std::size_t ortak_uc_uzunlugu(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const auto sekiz = [](const char* p) {
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        return x;
    };
    std::size_t bas = 0, son = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time; the first differing byte is the lowest set
        // byte of the difference from the start, the highest from the end.
        for (; bas + 8 <= n; bas += 8) {
            const std::uint64_t fark = sekiz(a.data() + bas) ^ sekiz(b.data() + bas);
            if (fark != 0) {
                bas += static_cast<std::size_t>(std::countr_zero(fark)) / 8;
                break;
            }
        }
        for (; son + 8 <= n; son += 8) {
            const std::uint64_t fark =
                sekiz(a.data() + a.size() - son - 8) ^ sekiz(b.data() + b.size() - son - 8);
            if (fark != 0) {
                son += static_cast<std::size_t>(std::countl_zero(fark)) / 8;
                return bas + son;
            }
        }
    }
    while (bas < n && a[bas] == b[bas]) ++bas;
    while (son < n && a[a.size() - 1 - son] == b[b.size() - 1 - son]) ++son;
    return bas + son;
}

// The few candidates with the longest shared ends, kept while scanning; on
// equal lengths the earlier one.
class Tohumlar {
  public:
    void ekle(std::size_t puan, std::uint32_t sira) {
        if (sayi_ == kapasite && puan <= puanlar_[sayi_ - 1]) return;
        std::size_t k = sayi_ < kapasite ? sayi_++ : kapasite - 1;
        for (; k > 0 && puanlar_[k - 1] < puan; --k) {
            puanlar_[k] = puanlar_[k - 1];
            siralar_[k] = siralar_[k - 1];
        }
        puanlar_[k] = puan;
        siralar_[k] = sira;
    }
    // Their positions in the candidate list, ascending.
    std::span<std::uint32_t> siralar() {
        std::sort(siralar_.begin(), siralar_.begin() + static_cast<std::ptrdiff_t>(sayi_));
        return {siralar_.data(), sayi_};
    }

  private:
    static constexpr std::size_t kapasite = 8;
    std::array<std::size_t, kapasite> puanlar_{};
    std::array<std::uint32_t, kapasite> siralar_{};
    std::size_t sayi_ = 0;
};

// Asks for the text of a candidate a few places ahead to be fetched into the
// cache while this one is worked on.
inline void onceden_getir(const std::vector<std::string_view>& adaylar, std::size_t sira) {
#if defined(__GNUC__)
    if (sira + 32 < adaylar.size()) __builtin_prefetch(adaylar[sira + 32].data());
#else
    (void)adaylar;
    (void)sira;
#endif
}

struct Sonuc {
    double oran;
    std::string_view metin;
};

bool daha_iyi(const Sonuc& x, const Sonuc& y) {
    return x.oran > y.oran || (x.oran == y.oran && x.metin > y.metin);
}

}  // namespace

double benzerlik_orani(std::string_view a, std::string_view b) {
    const Sorgu sorgu = sorgu_hazirla(b);
    Eslestirici eslestirici(sorgu);
    std::vector<Kimlik> a_kimlikleri;
    kimliklere_cevir(a, sorgu, a_kimlikleri);
    return oran(eslestirici.eslesen_uzunluk(a_kimlikleri), a_kimlikleri.size(), sorgu.uzunluk);
}

std::vector<std::string_view> yakin_sonuclari_getir(std::string_view soru,
                                                    const std::vector<std::string_view>& adaylar,
                                                    std::size_t en_cok, double esik) {
    if (en_cok == 0 || adaylar.empty()) return {};

    // The best results so far, best first; the last one is what a further
    // candidate has to beat once the list is full.
    std::vector<Sonuc> en_iyiler;
    const auto ekle = [&](Sonuc yeni) {
        if (en_iyiler.size() == en_cok && !daha_iyi(yeni, en_iyiler.back())) return;
        if (en_iyiler.size() == en_cok) en_iyiler.pop_back();
        en_iyiler.insert(std::upper_bound(en_iyiler.begin(), en_iyiler.end(), yeni, daha_iyi),
                         yeni);
    };
    const auto gecilecek = [&] {
        return en_iyiler.size() == en_cok ? en_iyiler.back().oran : esik;
    };

    // A candidate equal to the typed text scores 1.0, which nothing else
    // reaches: finding those first usually settles the search at once. A
    // second pass picks a few candidates to score first, to raise the bar the
    // bounds have to reach: those that share the longest beginning and end
    // with the typed text (a typed question is often a stored one with one
    // word changed). This choice only changes how fast the search is.
    for (const std::string_view aday : adaylar)
        if (aday == soru && 1.0 >= esik) ekle({1.0, aday});
    const auto sonuclar = [&] {
        std::vector<std::string_view> sonuc;
        sonuc.reserve(en_iyiler.size());
        for (const Sonuc& s : en_iyiler) sonuc.push_back(s.metin);
        return sonuc;
    };
    if (en_iyiler.size() == en_cok && en_iyiler.back().oran == 1.0) return sonuclar();
    // The same pass counts the candidates' lengths, so that the bound from
    // the lengths needs no second look at the texts.
    Tohumlar tohumlar;
    std::vector<std::uint32_t> uzunluklar(adaylar.size());
    for (std::uint32_t sira = 0; sira < adaylar.size(); ++sira) {
        onceden_getir(adaylar, sira);
        const std::string_view aday = adaylar[sira];
        uzunluklar[sira] = static_cast<std::uint32_t>(kod_noktasi_sayisi(aday));
        if (aday != soru) tohumlar.ekle(ortak_uc_uzunlugu(aday, soru), sira);
    }

    const Sorgu sorgu = sorgu_hazirla(soru);
    const std::size_t b_uzunluk = sorgu.uzunluk;
    Eslestirici eslestirici(sorgu);
    std::vector<Kimlik> a_kimlikleri;
    const auto puanla = [&](std::uint32_t sira) {
        const std::string_view aday = adaylar[sira];
        kimliklere_cevir(aday, sorgu, a_kimlikleri);
        const double r =
            oran(eslestirici.eslesen_uzunluk(a_kimlikleri), a_kimlikleri.size(), b_uzunluk);
        if (r >= esik) ekle({r, aday});
    };
    const std::span<std::uint32_t> tohum_siralari = tohumlar.siralar();
    for (const std::uint32_t sira : tohum_siralari) puanla(sira);

    // Bounds. From the lengths: M <= min(|a|, |b|). From the characters: M is
    // at most the size of the intersection of the two multisets of characters.
    // A candidate whose bound is below the bar cannot be among the results; on
    // an equal bound it might still win the tie, so it stays.
    struct Aday {
        double ust_sinir;
        std::uint32_t sira;
        bool operator<(const Aday& o) const { return ust_sinir < o.ust_sinir; }
    };
    std::vector<Aday> kalanlar;
    const double ilk_esik = gecilecek();
    // The smallest M that reaches the bar, by |a|; 0: not known yet.
    std::vector<std::uint32_t> gereken_tablosu(std::max<std::size_t>(2 * b_uzunluk + 64, 256), 0);
    const auto gereken_bul = [&](std::size_t a_uzunluk) -> std::size_t {
        if (a_uzunluk >= gereken_tablosu.size())
            return gereken_eslesme(ilk_esik, a_uzunluk, b_uzunluk);
        std::uint32_t& g = gereken_tablosu[a_uzunluk];
        if (g == 0)
            g = static_cast<std::uint32_t>(gereken_eslesme(ilk_esik, a_uzunluk, b_uzunluk)) + 1;
        return g - 1;
    };
    // What is left of b's characters while a candidate is counted; slot 0
    // (characters not in b) stays 0.
    std::vector<std::uint32_t> kalan_sayilar(sorgu.sayilar.size());
    OrtakAltDizi altdizi(sorgu);
    // First the bound from the lengths alone, which needs no text.
    std::vector<std::uint32_t> yeterince_uzun;
    auto siradaki_tohum = tohum_siralari.begin();
    for (std::uint32_t sira = 0; sira < adaylar.size(); ++sira) {
        if (siradaki_tohum != tohum_siralari.end() && *siradaki_tohum == sira) {
            ++siradaki_tohum;  // already scored
            continue;
        }
        const std::size_t a_uzunluk = uzunluklar[sira];
        if (gereken_bul(a_uzunluk) <= std::min(a_uzunluk, b_uzunluk))
            yeterince_uzun.push_back(sira);
    }
    for (std::size_t n = 0; n < yeterince_uzun.size(); ++n) {
#if defined(__GNUC__)
        if (n + 16 < yeterince_uzun.size())
            __builtin_prefetch(adaylar[yeterince_uzun[n + 16]].data());
#endif
        const std::uint32_t sira = yeterince_uzun[n];
        const std::string_view aday = adaylar[sira];
        if (aday == soru) continue;  // already counted above
        const std::size_t a_uzunluk = uzunluklar[sira];
        const std::size_t gereken = gereken_bul(a_uzunluk);
        // Characters of a that b cannot match; more than `izin` of them and
        // the bound falls short.
        const std::size_t izin = a_uzunluk - gereken;
        if (altdizi.tek_kelime()) {
            const std::size_t sinir = altdizi.tek_kelimeyle(aday, a_uzunluk, gereken);
            if (sinir >= gereken) kalanlar.push_back({oran(sinir, a_uzunluk, b_uzunluk), sira});
            continue;
        }
        // Longer b: the multiset first, which is cheaper per character.
        std::size_t eksik = 0, islenen = 0;
        std::copy(sorgu.sayilar.begin(), sorgu.sayilar.end(), kalan_sayilar.begin());
        const bool lcs = altdizi.kullanilir();
        if (lcs) altdizi.basla();
        bool yetmez = false;
        for (std::size_t i = 0; i < aday.size();) {
            const Kimlik k = sorgu.siradaki_kimlik(aday, i);
            const bool var = kalan_sayilar[k] != 0;
            kalan_sayilar[k] -= var;
            eksik += !var;
            if (eksik > izin) {
                yetmez = true;
                break;
            }
            if (!lcs) continue;
            altdizi.ekle(k);
            // Each character still to come adds at most one to the LCS.
            if (++islenen % 16 == 0 &&
                altdizi.simdiki() + (a_uzunluk - std::min(islenen, a_uzunluk)) < gereken) {
                yetmez = true;
                break;
            }
        }
        if (yetmez) continue;
        std::size_t sinir = a_uzunluk - eksik;
        if (lcs) {
            sinir = std::min(sinir, altdizi.simdiki());
            if (sinir < gereken) continue;
        }
        kalanlar.push_back({oran(sinir, a_uzunluk, b_uzunluk), sira});
    }

    // The real ratio, best bound first, until no bound can change the result.
    std::make_heap(kalanlar.begin(), kalanlar.end());
    while (!kalanlar.empty() && kalanlar.front().ust_sinir >= gecilecek()) {
        std::pop_heap(kalanlar.begin(), kalanlar.end());
        const std::uint32_t sira = kalanlar.back().sira;
        kalanlar.pop_back();
        puanla(sira);
    }

    return sonuclar();
}

std::optional<std::string_view> yakin_sonuc_bul(std::string_view soru,
                                                const std::vector<std::string_view>& sorular) {
    const auto sonuclar = yakin_sonuclari_getir(soru, sorular, 1, benzerlik_esigi);
    if (sonuclar.empty()) return std::nullopt;
    return sonuclar.front();
}

}  // namespace yanitor
