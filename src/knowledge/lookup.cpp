#include "knowledge/lookup.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "knowledge/common_block.h"
#include "knowledge/subsequence.h"
#include "knowledge/threads.h"
#include "knowledge/utf8.h"

namespace yanitor {
namespace {

using Kimlik = std::uint32_t;  // a character of the typed text, numbered from 1; 0: not in it

// What one search knows about the typed text b, built once per search.
struct Sorgu {
    std::size_t uzunluk = 0;                     // |b| in code points
    std::vector<Kimlik> kimlikler;               // b as character numbers
    std::vector<char32_t> karakterler;           // the character of each number (0 unused)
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

    // The number of the character at p, advancing p past it (son: the
    // text's end). ASCII and two-byte characters (the Turkish letters) are
    // decoded here directly, with no branch on which of the two comes next:
    // this runs for every character of every candidate scored.
    // It steps as siradaki_kod_noktasi does, so a text takes as many steps
    // as AdayListesi::uzunluk says.
    Kimlik siradaki_kimlik(const char*& p, const char* son) const {
        const unsigned ilk = static_cast<unsigned char>(p[0]);
        const unsigned ikinci = static_cast<unsigned char>(p[p + 1 < son]);  // ilk again at the end
        const bool iki = (ilk & 0xE0) == 0xC0 && (ikinci & 0xC0) == 0x80;
        if (ilk < 0x80 || iki) {
            const unsigned kod = iki ? ((ilk & 0x1F) << 6) | (ikinci & 0x3F) : ilk;
            p += 1 + static_cast<std::size_t>(iki);
            return kucuk[kod];
        }
        std::size_t i = 0;
        const char32_t kod = siradaki_kod_noktasi({p, static_cast<std::size_t>(son - p)}, i);
        p += i;
        return kimlik(kod);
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
            s.karakterler.resize(son + 1);
            s.karakterler[k] = kod;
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

// b's characters, one after another, for the subsequence bound.
std::u32string karakterleri(const Sorgu& s) {
    std::u32string b;
    b.reserve(s.uzunluk);
    for (const Kimlik k : s.kimlikler) b.push_back(s.karakterler[k]);
    return b;
}

// Scratch space for the block search, reused across candidates.
struct Eslestirici {
    const Sorgu& sorgu;
    // boy[j + 1] is the length of the common block ending at a[i] and b[j],
    // valid only when satir_no[j + 1] is the number of the row i that wrote
    // it; numbering rows across calls saves clearing the arrays.
    std::vector<std::uint32_t> boy;
    std::vector<std::uint64_t> satir_no;
    std::uint64_t satir = 1;
    // The parts of a and b still to match, and the length of the block
    // found around them, which no block within them exceeds.
    struct Parca {
        std::uint32_t a_bas, a_son, b_bas, b_son, en_cok;
    };
    std::vector<Parca> yigin;
    std::vector<Kimlik> a_kimlikleri;
    // esler[i]: how often a[0, i) occur in b, counted with repeats; made
    // for the candidate being scored once a part might need it.
    std::vector<std::uint64_t> esler;
    bool esler_hazir = false;
    OrtakBlokArayici otomat;
    // The automaton of the whole of b, made for the first part that needs
    // it: which blocks occur in b at all.
    OrtakBlokArayici b_otomati;
    bool b_otomati_hazir = false;

    explicit Eslestirici(const Sorgu& s)
        : sorgu(s), boy(s.uzunluk + 1, 0), satir_no(s.uzunluk + 1, 0) {}

    using Blok = OrtakBlokArayici::Blok;

    // The search by positions visits every pair of equal characters of the
    // two parts, the automaton every character a few times over, with a hash
    // probe each: about this many pairs cost what one character does there.
    static constexpr std::uint64_t otomat_carpani = 8;

    // The longest common block of a[a_bas, a_son) and b[b_bas, b_son); of
    // equal lengths the one starting first in a, then first in b. Whichever
    // way costs less: on ordinary text few characters of a part recur in
    // the other, on a repetitive one nearly every one does, thousands of
    // times.
    Blok en_uzun_blok(const std::vector<Kimlik>& a, Parca p) {
        const std::uint64_t a_boy = p.a_son - p.a_bas, b_boy = p.b_son - p.b_bas;
        const std::uint64_t dogrusal = otomat_carpani * (a_boy + b_boy);
        if (a_boy * b_boy <= dogrusal) return konumlarla(a, p);
        if (!esler_hazir) {
            esler.resize(a.size() + 1);
            esler[0] = 0;
            for (std::size_t i = 0; i < a.size(); ++i)
                esler[i + 1] = esler[i] + sorgu.sayilar[a[i]];
            esler_hazir = true;
        }
        if (esler[p.a_son] - esler[p.a_bas] <= dogrusal) return konumlarla(a, p);
        // Too many pairs for the whole part; but a part beside a block often
        // starts with one as long, found directly at little cost. Tried for
        // a quarter of what the automaton costs, which is then all that is
        // lost when it is not there; not on the whole texts, whose bound is
        // only the shorter length.
        const bool butun =
            p.a_bas == 0 && p.b_bas == 0 && p.a_son == a.size() && p.b_son == sorgu.uzunluk;
        if (!butun)
            if (const auto blok = dogrudan(a, p, dogrusal / 4)) return *blok;
        const std::span<const Kimlik> a_parca(a.data() + p.a_bas, a_boy);
        const std::span<const Kimlik> b_parca(sorgu.kimlikler.data() + p.b_bas, b_boy);
        const Blok blok = otomat.en_uzun(a_parca, b_parca, p.en_cok);
        return {p.a_bas + blok.i, p.b_bas + blok.j, blok.k};
    }

    // By the positions in b of each character of a, row by row of the
    // table of common block lengths. A row that holds a block as long as
    // p.en_cok ends the search: no later row can beat it, and where blocks
    // of one character are peeled off a part one at a time (texts sharing
    // their characters in order but little else), each search stops at
    // the part's first row instead of reading the whole part again.
    Blok konumlarla(const std::vector<Kimlik>& a, Parca p) {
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
            if (en_iyi.k == p.en_cok) break;
        }
        return en_iyi;
    }

    // A block as long as p.en_cok, looked for directly: each start in a in
    // turn whose block occurs in b at all (for a long candidate), and for each the positions in b
    // of its character in turn, each compared until it differs. The first
    // that matches p.en_cok characters is the block the search would find,
    // since none is longer; none when `butce` characters are compared
    // without one.
    std::optional<Blok> dogrudan(const std::vector<Kimlik>& a, Parca p, std::uint64_t butce) {
        const std::uint32_t k = p.en_cok;
        if (k == 0 || p.a_son - p.a_bas < k || p.b_son - p.b_bas < k) return std::nullopt;
        const Kimlik* b = sorgu.kimlikler.data();
        // The automaton of b costs |b| steps, once per search: worth it for
        // a candidate not much shorter than b, whose parts can hold many
        // starts; a short one has few, which the budget bounds anyway.
        const bool suzgecli = std::uint64_t{8} * a.size() >= sorgu.uzunluk;
        std::uint64_t harcanan = 0;
        for (std::uint32_t i = p.a_bas; i + k <= p.a_son && harcanan <= butce; ++i) {
            ++harcanan;
            const Kimlik c = a[i];
            if (c == 0) continue;
            if (suzgecli) {
                if (!b_otomati_hazir) {
                    b_otomati.kur(sorgu.kimlikler);
                    b_otomati_hazir = true;
                }
                harcanan += k;
                if (!b_otomati.icerir({a.data() + i, k})) continue;
            }
            const std::uint32_t* son = sorgu.konumlar.data() + sorgu.konum_basi[c + 1];
            const std::uint32_t* q =
                std::lower_bound(sorgu.konumlar.data() + sorgu.konum_basi[c], son, p.b_bas);
            for (; q != son && *q + k <= p.b_son && harcanan <= butce; ++q) {
                std::uint32_t n = 1;
                while (n < k && a[i + n] == b[*q + n]) ++n;
                if (n == k) return Blok{i, *q, k};
                harcanan += n;
            }
        }
        return std::nullopt;
    }

    // The ratio of candidate `a` against b, as the measure defines it.
    double oranla(std::string_view a);

    // M: the total length of the matching blocks, found recursively on the
    // parts before and after each block (with a stack of our own, since a
    // long text can nest thousands of levels deep).
    std::uint32_t eslesen_uzunluk(const std::vector<Kimlik>& a) {
        std::uint32_t toplam = 0;
        esler_hazir = false;
        yigin.clear();
        const auto a_son = static_cast<std::uint32_t>(a.size());
        const auto b_son = static_cast<std::uint32_t>(sorgu.uzunluk);
        yigin.push_back({0, a_son, 0, b_son, std::min(a_son, b_son)});
        while (!yigin.empty()) {
            const Parca p = yigin.back();
            yigin.pop_back();
            const Blok blok = en_uzun_blok(a, p);
            if (blok.k == 0) continue;
            toplam += blok.k;
            if (p.a_bas < blok.i && p.b_bas < blok.j)
                yigin.push_back({p.a_bas, blok.i, p.b_bas, blok.j, blok.k});
            if (blok.i + blok.k < p.a_son && blok.j + blok.k < p.b_son)
                yigin.push_back({blok.i + blok.k, p.a_son, blok.j + blok.k, p.b_son, blok.k});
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
    const char* son = metin.data() + metin.size();
    for (const char* p = metin.data(); p != son;) hedef.push_back(sorgu.siradaki_kimlik(p, son));
}

double Eslestirici::oranla(std::string_view a) {
    kimliklere_cevir(a, sorgu, a_kimlikleri);
    return oran(eslesen_uzunluk(a_kimlikleri), a_kimlikleri.size(), sorgu.uzunluk);
}

// The best results so far, best first; the last one is what a further
// candidate has to beat once the list is full.
class EnIyiler {
  public:
    EnIyiler(std::size_t en_cok, double esik) : en_cok_(en_cok), esik_(esik) {}

    void ekle(double oran, std::string_view metin) {
        const Sonuc yeni{oran, metin};
        if (oran < esik_) return;
        if (dolu() && !daha_iyi(yeni, liste_.back())) return;
        if (dolu()) liste_.pop_back();
        liste_.insert(std::upper_bound(liste_.begin(), liste_.end(), yeni, daha_iyi), yeni);
    }
    // The ratio a candidate has to reach to get in: on an equal ratio it
    // might still win the tie.
    double gecilecek() const { return dolu() ? liste_.back().oran : esik_; }
    // Full of ratios of 1.0, which nothing beats.
    bool kesinlesti() const { return dolu() && liste_.back().oran == 1.0; }
    // The results of a search of a later part of the list, which started
    // from the same candidates equal to the typed text `esit` as this one:
    // among equal texts, each of the others comes after those already in.
    void ekle(const EnIyiler& sonraki, std::string_view esit) {
        for (const Sonuc& s : sonraki.liste_)
            if (s.metin != esit) ekle(s.oran, s.metin);
    }
    std::size_t en_cok() const { return en_cok_; }
    std::vector<double> oranlar() const {
        std::vector<double> sonuc;
        for (const Sonuc& s : liste_) sonuc.push_back(s.oran);
        return sonuc;
    }
    std::vector<std::string_view> metinler() const {
        std::vector<std::string_view> sonuc;
        sonuc.reserve(liste_.size());
        for (const Sonuc& s : liste_) sonuc.push_back(s.metin);
        return sonuc;
    }

  private:
    struct Sonuc {
        double oran;
        std::string_view metin;
    };
    static bool daha_iyi(const Sonuc& x, const Sonuc& y) {
        return x.oran > y.oran || (x.oran == y.oran && x.metin > y.metin);
    }
    bool dolu() const { return liste_.size() == en_cok_; }

    std::size_t en_cok_;
    double esik_;
    std::vector<Sonuc> liste_;
};

// The smallest M that reaches a bar, by |a|, worked out for every length up
// to twice |b| when the bar is set: lengths beyond those, rare, are worked
// out each time.
class GerekenTablosu {
  public:
    GerekenTablosu(double esik, std::size_t b_uzunluk)
        : esik_(esik),
          b_uzunluk_(b_uzunluk),
          tablo_(std::max<std::size_t>(2 * b_uzunluk + 64, 256)) {
        for (std::size_t a = 0; a < tablo_.size(); ++a)
            tablo_[a] = static_cast<std::uint32_t>(gereken_eslesme(esik_, a, b_uzunluk_));
    }
    std::size_t operator()(std::size_t a_uzunluk) const {
        return a_uzunluk < tablo_.size() ? tablo_[a_uzunluk]
                                         : gereken_eslesme(esik_, a_uzunluk, b_uzunluk_);
    }

  private:
    double esik_;
    std::size_t b_uzunluk_;
    std::vector<std::uint32_t> tablo_;
};

// b's characters counted in the summaries' buckets, in the order the
// summary's bytes hold them (even buckets, then odd).
struct KovaSayilari {
    alignas(16) std::array<std::uint8_t, kova_sayisi> sayilar{};
    bool kullanilir = true;  // false when a count does not fit in a byte
};

KovaSayilari kova_sayilari(const Sorgu& sorgu, const AdayListesi& adaylar) {
    std::array<std::size_t, kova_sayisi> sayilar{};
    for (const Kimlik kimlik : sorgu.kimlikler)
        ++sayilar[kovasi(adaylar.numarasi(sorgu.karakterler[kimlik]))];
    KovaSayilari k;
    for (std::size_t kova = 0; kova < kova_sayisi; ++kova) {
        k.kullanilir = k.kullanilir && sayilar[kova] <= 0xFF;
        k.sayilar[kova % 2 * (kova_sayisi / 2) + kova / 2] =
            static_cast<std::uint8_t>(std::min<std::size_t>(sayilar[kova], 0xFF));
    }
    return k;
}

// An upper bound of the characters a and b share: per bucket, the smaller
// count, a saturated count of a standing for any number.
inline std::size_t kova_siniri(const Ozet& ozet, const KovaSayilari& b) {
#if defined(__SSE2__)
    const __m128i baytlar = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ozet.kovalar.data()));
    const __m128i dort_bit = _mm_set1_epi8(0x0F);
    const __m128i cift = _mm_and_si128(baytlar, dort_bit);
    const __m128i tek = _mm_and_si128(_mm_srli_epi16(baytlar, 4), dort_bit);
    // 15 becomes 255, more than any count of b.
    const auto sonsuzla = [&](__m128i x) { return _mm_or_si128(x, _mm_cmpeq_epi8(x, dort_bit)); };
    const auto* bb = reinterpret_cast<const __m128i*>(b.sayilar.data());
    const __m128i enaz = _mm_add_epi64(
        _mm_sad_epu8(_mm_min_epu8(sonsuzla(cift), _mm_load_si128(bb)), _mm_setzero_si128()),
        _mm_sad_epu8(_mm_min_epu8(sonsuzla(tek), _mm_load_si128(bb + 1)), _mm_setzero_si128()));
    return static_cast<std::size_t>(_mm_cvtsi128_si32(enaz) +
                                    _mm_cvtsi128_si32(_mm_srli_si128(enaz, 8)));
#else
    std::size_t toplam = 0;
    for (std::size_t k = 0; k < kova_sayisi; ++k) {
        const unsigned a = ozet.kova(k);
        const unsigned bb = b.sayilar[k % 2 * (kova_sayisi / 2) + k / 2];
        toplam += a == Ozet::doymus ? bb : std::min(a, bb);
    }
    return toplam;
#endif
}

// --- The stages of the search, in the order they run. ---

// Candidates equal to the typed text score 1.0, which nothing else reaches:
// a stored question is settled by this pass alone, which reads only the
// lengths, the summaries of the same length and the few texts with the same
// summary too. Returns their positions.
std::vector<std::uint32_t> esitleri_ekle(std::string_view soru, const Sorgu& sorgu,
                                         const AdayListesi& adaylar, EnIyiler& en_iyiler) {
    std::vector<std::uint32_t> esitler;
    const Ozet ozet = adaylar.ozetle(soru);
    for (std::uint32_t sira = 0; sira < adaylar.size(); ++sira) {
        // The length in characters, kept beside the bytes, leaves out most
        // texts of the same byte length before their summaries, which lie
        // apart, are read.
        if (adaylar.bayt(sira) != soru.size() || adaylar.uzunluk(sira) != sorgu.uzunluk ||
            adaylar.ozet(sira) != ozet || adaylar[sira] != soru)
            continue;
        en_iyiler.ekle(1.0, adaylar[sira]);
        esitler.push_back(sira);
    }
    return esitler;
}

// The bounds on M, each tighter and costlier than the last, against the bar
// a candidate must reach: a candidate that fails one is not looked at again.
// A candidate whose bound equals the bar stays, since it might win the tie.
class Sinirlar {
  public:
    // `bar`: the ratio to reach at first.
    Sinirlar(const Sorgu& sorgu, const AdayListesi& adaylar, double bar)
        : b_uzunluk_(sorgu.uzunluk),
          adaylar_(adaylar),
          b_kovalari_(kova_sayilari(sorgu, adaylar)),
          altdizi_(karakterleri(sorgu)),
          bar_(bar),
          gereken_(bar, b_uzunluk_) {}

    // The ratio to reach, raised by each result found: the M needed
    // follows it.
    void bar(double yeni) {
        if (yeni == bar_) return;
        bar_ = yeni;
        gereken_ = GerekenTablosu(yeni, b_uzunluk_);
    }

    // The candidates from `bas` to `son` that pass the bounds needing no
    // more than the summary, written to `gecenler`; returns how many. With
    // no branch on the outcome, which for new questions is a coin toss.
    std::size_t ozetle_suz(std::uint32_t bas, std::uint32_t son, std::uint32_t* gecenler) const {
        std::size_t gecen = 0;
        for (std::uint32_t sira = bas; sira < son; ++sira) {
            const std::size_t a_uzunluk = adaylar_.kisa_uzunluk(sira);
            const std::size_t g = gereken_(a_uzunluk);
            // From the lengths: M <= min(|a|, |b|). From the summary: M <=
            // the characters the two share, by bucket. Both worked out,
            // without a jump; a text too long for its length to be here
            // passes, and the next bound takes its length.
            const int uzunlukla = std::min(a_uzunluk, b_uzunluk_) >= g;
            const int ozetle = static_cast<int>(!b_kovalari_.kullanilir) |
                               static_cast<int>(kova_siniri(adaylar_.ozet(sira), b_kovalari_) >= g);
            const int uzun = a_uzunluk == AdayListesi::uzun;
            gecenler[gecen] = sira;
            gecen += static_cast<std::size_t>((uzunlukla & ozetle) | uzun);
        }
        return gecen;
    }

    // Of the `n` candidates at `siralar`, those that pass the bound from
    // the text, in their place; returns how many. M <= the longest common
    // subsequence, since the blocks lie in the same order in both texts.
    std::size_t altdiziyle_suz(std::uint32_t* siralar, std::size_t n) {
        if (b_uzunluk_ == 0) return n;
        std::size_t gecen = 0;
        bekleyenler_.clear();
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t sira = siralar[k];
            // A text with a malformed byte (never one from the file or the
            // window) goes straight to scoring.
            if (!adaylar_.butun(sira)) {
                siralar[gecen++] = sira;
                continue;
            }
            bekleyenler_.push_back({metin(sira), gereken_(adaylar_.uzunluk(sira)), sira});
        }
        return gecen + altdizi_.suz(bekleyenler_.data(), bekleyenler_.size(), siralar + gecen);
    }

  private:
    OrtakAltDizi::Metin metin(std::uint32_t sira) const {
        const auto* p = reinterpret_cast<const unsigned char*>(adaylar_.veri(sira));
        return {p, p + adaylar_.bayt(sira), adaylar_.uzunluk(sira)};
    }

    std::size_t b_uzunluk_;
    const AdayListesi& adaylar_;
    KovaSayilari b_kovalari_;
    OrtakAltDizi altdizi_;
    double bar_;
    GerekenTablosu gereken_;
    std::vector<OrtakAltDizi::Aday> bekleyenler_;
};

// The bar the parts of a list searched at once share: the ratio to beat
// among the best `en_cok` scored so far in every part. A candidate below it
// is not among the results of the whole list, since that many others beat
// it; one that reaches it exactly might still win the tie. So each part
// leaves out as much as a search on one thread would after scoring what all
// the parts scored.
class OrtakBar {
  public:
    // `en_iyiler`: the results every part starts from.
    explicit OrtakBar(const EnIyiler& en_iyiler)
        : en_cok_(en_iyiler.en_cok()), esik_(en_iyiler.gecilecek()), deger_(esik_) {
        for (const double oran : en_iyiler.oranlar()) ekle(oran);
    }
    double deger() const { return deger_.load(std::memory_order_relaxed); }
    // A candidate scored, in whichever part.
    void ekle(double oran) {
        if (dolu_.load(std::memory_order_relaxed) && oran <= deger()) return;
        const std::lock_guard<std::mutex> kilit(kilit_);
        if (oran < esik_) return;
        if (oranlar_.size() < en_cok_) {
            oranlar_.push_back(oran);
        } else if (oran > oranlar_.front()) {
            std::pop_heap(oranlar_.begin(), oranlar_.end(), std::greater<>());
            oranlar_.back() = oran;
        } else {
            return;
        }
        std::push_heap(oranlar_.begin(), oranlar_.end(), std::greater<>());
        if (oranlar_.size() == en_cok_) {
            deger_.store(oranlar_.front(), std::memory_order_relaxed);
            dolu_.store(true, std::memory_order_relaxed);
        }
    }

  private:
    std::size_t en_cok_;
    double esik_;
    std::mutex kilit_;
    std::vector<double> oranlar_;  // a heap, the lowest first
    std::atomic<double> deger_;
    std::atomic<bool> dolu_{false};
};

// Candidates `bas` to `son` in list order, a block at a time: the
// summary's bounds for the whole block first, then the bound from the text
// for those that passed, then the score for those that passed that too.
// What they score raises the bar for the blocks after, and so does what
// the other parts score, through `ortak`. `esitler` are in already.
void adaylari_tara(const Sorgu& sorgu, const AdayListesi& adaylar,
                   const std::vector<std::uint32_t>& esitler, EnIyiler& en_iyiler,
                   std::uint32_t bas, std::uint32_t son, OrtakBar& ortak) {
    Eslestirici eslestirici(sorgu);
    const auto bar = [&] { return std::max(en_iyiler.gecilecek(), ortak.deger()); };
    Sinirlar sinirlar(sorgu, adaylar, bar());
    constexpr std::uint32_t blok = 1024;
    std::vector<std::uint32_t> gecenler(blok);
    auto siradaki_esit = std::lower_bound(esitler.begin(), esitler.end(), bas);
    for (std::uint32_t blok_basi = bas; blok_basi < son;) {
        const std::uint32_t blok_sonu = blok_basi + std::min(blok, son - blok_basi);
        sinirlar.bar(bar());
        std::uint32_t* const ilk = gecenler.data();
        std::uint32_t* sonu = ilk + sinirlar.ozetle_suz(blok_basi, blok_sonu, ilk);
        for (; siradaki_esit != esitler.end() && *siradaki_esit < blok_sonu; ++siradaki_esit)
            sonu = std::remove(ilk, sonu, *siradaki_esit);
        const std::size_t n = sinirlar.altdiziyle_suz(ilk, static_cast<std::size_t>(sonu - ilk));
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t sira = ilk[k];
            const double oran = eslestirici.oranla(adaylar[sira]);
            en_iyiler.ekle(oran, adaylar[sira]);
            ortak.ekle(oran);
            sinirlar.bar(bar());
        }
        blok_basi = blok_sonu;
    }
}

}  // namespace

double benzerlik_orani(std::string_view a, std::string_view b) {
    const Sorgu sorgu = sorgu_hazirla(b);
    return Eslestirici(sorgu).oranla(a);
}

std::vector<std::string_view> yakin_sonuclari_getir(std::string_view soru,
                                                    const AdayListesi& adaylar, std::size_t en_cok,
                                                    double esik) {
    return yakin_sonuclari_getir(soru, adaylar, en_cok, esik, Bolme{aday_bolmesi.en_az, 1});
}

std::vector<std::string_view> yakin_sonuclari_getir(std::string_view soru,
                                                    const AdayListesi& adaylar, std::size_t en_cok,
                                                    double esik, const Bolme& bolme) {
    if (en_cok == 0 || adaylar.empty()) return {};
    EnIyiler en_iyiler(en_cok, esik);
    const Sorgu sorgu = sorgu_hazirla(soru);
    const std::vector<std::uint32_t> esitler = esitleri_ekle(soru, sorgu, adaylar, en_iyiler);
    if (en_iyiler.kesinlesti()) return en_iyiler.metinler();

    // Each part is searched for results of its own, as many as the whole
    // search wants (they might all come from it), starting from the equal
    // candidates; the whole list's results are then the best of them all,
    // the parts' in list order.
    const auto n = static_cast<std::uint32_t>(adaylar.size());
    const auto parca_sayisi = static_cast<std::uint32_t>(bolme.parca_sayisi(n));
    OrtakBar ortak(en_iyiler);
    if (parca_sayisi == 1) {  // a chat turn: nothing to split or to merge
        adaylari_tara(sorgu, adaylar, esitler, en_iyiler, 0, n, ortak);
        return en_iyiler.metinler();
    }
    std::vector<EnIyiler> parcalar(parca_sayisi, en_iyiler);
    hepsini_calistir(parca_sayisi, [&](std::size_t p) {
        const auto bas = static_cast<std::uint32_t>(std::uint64_t{n} * p / parca_sayisi);
        const auto son = static_cast<std::uint32_t>(std::uint64_t{n} * (p + 1) / parca_sayisi);
        adaylari_tara(sorgu, adaylar, esitler, parcalar[p], bas, son, ortak);
    });
    for (std::size_t p = 1; p < parcalar.size(); ++p) parcalar.front().ekle(parcalar[p], soru);
    return parcalar.front().metinler();
}

std::vector<std::string_view> yakin_sonuclari_getir(std::string_view soru,
                                                    const std::vector<std::string_view>& adaylar,
                                                    std::size_t en_cok, double esik) {
    return yakin_sonuclari_getir(soru, AdayListesi(adaylar), en_cok, esik);
}

std::optional<std::string_view> yakin_sonuc_bul(std::string_view soru, const AdayListesi& sorular) {
    const auto sonuclar = yakin_sonuclari_getir(soru, sorular, 1, benzerlik_esigi);
    if (sonuclar.empty()) return std::nullopt;
    return sonuclar.front();
}

std::optional<std::string_view> yakin_sonuc_bul(std::string_view soru,
                                                const std::vector<std::string_view>& sorular) {
    return yakin_sonuc_bul(soru, AdayListesi(sorular));
}

}  // namespace yanitor
