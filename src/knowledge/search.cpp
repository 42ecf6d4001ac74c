#include "knowledge/search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "knowledge/entries.h"
#include "knowledge/lookup.h"
#include "knowledge/utf8.h"

namespace yanitor {
namespace {

// --- Folding ---

struct KucukHarfAraligi {
    char32_t ilk, son;
    std::int32_t fark;
    std::int32_t adim;
};
constexpr KucukHarfAraligi kucuk_harf_araliklari[] = {
#include "knowledge/lowercase_table.inc"
};

constexpr char32_t kucuk_harfi(char32_t kod) {
    const auto* son = std::end(kucuk_harf_araliklari);
    const auto* a =
        std::upper_bound(std::begin(kucuk_harf_araliklari), son, kod,
                         [](char32_t k, const KucukHarfAraligi& r) { return k < r.ilk; });
    if (a == std::begin(kucuk_harf_araliklari)) return kod;
    --a;
    if (kod > a->son || (kod - a->ilk) % static_cast<char32_t>(a->adim) != 0) return kod;
    return static_cast<char32_t>(static_cast<std::int32_t>(kod) + a->fark);
}

// What Turkish folds a lowercase letter to: the six letters without their
// marks.
constexpr char32_t isaretsiz(char32_t kod) {
    switch (kod) {
        case U'ç':
            return U'c';
        case U'ğ':
            return U'g';
        case U'ı':
            return U'i';
        case U'ö':
            return U'o';
        case U'ş':
            return U's';
        case U'ü':
            return U'u';
        default:
            return kod;
    }
}

// The folding of every code point below U+0800 (ASCII and the two-byte
// characters, all of Turkish), looked up directly: the index folds every
// character of the document.
constexpr std::array<char16_t, 0x800> kucuk_katlama = [] {
    std::array<char16_t, 0x800> t{};
    for (char32_t k = 0; k < t.size(); ++k) t[k] = static_cast<char16_t>(k);
    for (const auto& r : kucuk_harf_araliklari)
        for (char32_t k = r.ilk; k <= r.son && k < t.size(); k += static_cast<char32_t>(r.adim))
            t[k] = static_cast<char16_t>(static_cast<std::int32_t>(k) + r.fark);
    // Turkish capitals: I is the capital of ı, İ of i.
    t[U'I'] = u'ı';
    t[U'İ'] = u'i';
    for (auto& k : t) k = static_cast<char16_t>(isaretsiz(k));
    return t;
}();

static_assert(kucuk_katlama[U'I'] == u'i' && kucuk_katlama[U'İ'] == u'i' &&
              kucuk_katlama[U'Ş'] == u's' && kucuk_katlama[U'Σ'] == u'σ');

char32_t katla(char32_t kod) {
    if (kod < kucuk_katlama.size()) return kucuk_katlama[kod];
    const char32_t kucuk = kucuk_harfi(kod);
    return kucuk < kucuk_katlama.size() ? kucuk_katlama[kucuk] : kucuk;
}

// Whether `bayt` bytes are the shortest UTF-8 form of `kod`: anything else
// (an overlong form, or a byte siradaki_kod_noktasi took as U+FFFD) stays as
// it is, since it is no character a user could type.
bool en_kisa_bicim(char32_t kod, std::size_t bayt) {
    switch (bayt) {
        case 1:
            return kod < 0x80;
        case 2:
            return kod >= 0x80;
        case 3:
            return kod >= 0x800;
        default:
            return kod >= 0x10000;
    }
}

// Folds `metin` to `p`, which has room for twice its bytes (no character's
// folding takes more than twice its bytes: the table's script checks it),
// and returns the end.
char* katlayarak_yaz(std::string_view metin, char* p) {
    const auto* s = reinterpret_cast<const unsigned char*>(metin.data());
    const std::size_t n = metin.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned ilk = s[i];
        if (ilk < 0x80) {
            *p++ = static_cast<char>(kucuk_katlama[ilk]);
            ++i;
            continue;
        }
        if (ilk >= 0xC2 && ilk < 0xE0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            const char32_t kod = ((ilk & 0x1F) << 6) | (s[i + 1] & 0x3F);
            const char32_t katli = kucuk_katlama[kod];
            if (katli == kod) {
                *p++ = static_cast<char>(s[i]);
                *p++ = static_cast<char>(s[i + 1]);
            } else {
                p = utf8_yaz(katli, p);
            }
            i += 2;
            continue;
        }
        const std::size_t bas = i;
        const char32_t kod = siradaki_kod_noktasi(metin, i);
        const char32_t katli = en_kisa_bicim(kod, i - bas) ? katla(kod) : kod;
        if (katli == kod) {
            std::memcpy(p, s + bas, i - bas);
            p += i - bas;
        } else {
            p = utf8_yaz(katli, p);
        }
    }
    return p;
}

// --- The entries ---

std::string_view metin_gorunumu(const Deger& d) { return {d.GetString(), d.GetStringLength()}; }

const Deger& kayit_uyesi(const Deger& kayit, std::string_view ad, std::size_t sira) {
    if (kayit.IsObject()) {
        for (auto uye = kayit.MemberBegin(); uye != kayit.MemberEnd(); ++uye)
            if (uye->name.IsString() && metin_gorunumu(uye->name) == ad) return uye->value;
    }
    throw BicimHatasi("veritabani.json: \"sorular\" dizisinin " + std::to_string(sira + 1) +
                      ". kaydında \"" + std::string(ad) + "\" yok");
}

const Deger& gerekli_sorular(const Belge& belge) {
    if (!belge.IsObject()) throw BicimHatasi("veritabani.json bir JSON nesnesi değil");
    const Deger* sorular = sorular_dizisi(belge);
    if (!sorular) throw BicimHatasi("veritabani.json içinde \"sorular\" dizisi yok");
    return *sorular;
}

std::string_view soru_metni(const Deger& kayit, std::size_t sira) {
    const Deger& soru = kayit_uyesi(kayit, "soru", sira);
    if (!metin_mi(soru))
        throw BicimHatasi("veritabani.json: \"sorular\" dizisinin " + std::to_string(sira + 1) +
                          ". kaydındaki \"soru\" bir metin değil");
    return metin_gorunumu(soru);
}

// --- Entries with the same question ---

std::size_t ozet_degeri(std::string_view metin) { return std::hash<std::string_view>{}(metin); }

// Room for a load of at most two thirds, a power of two.
std::size_t yuva_sayisi(std::size_t n) {
    std::size_t s = 16;
    while (s < n + n / 2) s *= 2;
    return s;
}

// Puts entry `sira` with question `soru` into the table and the rings:
// `soru_al(k)` is the question of an entry already in.
template <class SoruAl>
void ayniya_ekle(std::vector<std::uint32_t>& yuvalar, std::vector<std::uint32_t>& sonraki,
                 std::uint32_t sira, std::string_view soru, std::size_t ozet,
                 const SoruAl& soru_al) {
    const std::size_t maske = yuvalar.size() - 1;
    for (std::size_t y = ozet & maske;; y = (y + 1) & maske) {
        if (yuvalar[y] == 0) {
            yuvalar[y] = sira + 1;
            sonraki[sira] = sira;
            return;
        }
        const std::uint32_t son = yuvalar[y] - 1;
        if (soru_al(son) == soru) {
            sonraki[sira] = sonraki[son];  // the ring's first
            sonraki[son] = sira;
            yuvalar[y] = sira + 1;
            return;
        }
    }
}

// The last entry whose question is `soru`, or none.
template <class SoruAl>
std::optional<std::uint32_t> ayninin_sonu(const std::vector<std::uint32_t>& yuvalar,
                                          std::string_view soru, const SoruAl& soru_al) {
    const std::size_t maske = yuvalar.size() - 1;
    for (std::size_t y = ozet_degeri(soru) & maske; yuvalar[y] != 0; y = (y + 1) & maske)
        if (soru_al(yuvalar[y] - 1) == soru) return yuvalar[y] - 1;
    return std::nullopt;
}

// --- The text search ---

constexpr std::size_t dolgu = 16;

// The first place at or after `p`, and no later than `son_bas`, where
// `igne` occurs in `veri` (which may be read up to son_bas + |igne| + 15).
// Places whose first and last bytes match are found 16 at a time, then
// compared whole.
std::size_t sonraki_yer(const char* veri, std::size_t p, std::size_t son_bas,
                        std::string_view igne) {
    const std::size_t m = igne.size();
#if defined(__SSE2__)
    const __m128i ilk = _mm_set1_epi8(igne.front());
    const __m128i son = _mm_set1_epi8(igne.back());
    for (; p <= son_bas; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(veri + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(veri + p + m - 1));
        auto maske = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, ilk), _mm_cmpeq_epi8(b, son))));
        if (son_bas - p < 15) maske &= (2u << (son_bas - p)) - 1;
        for (; maske != 0; maske &= maske - 1) {
            const std::size_t q = p + static_cast<std::size_t>(__builtin_ctz(maske));
            if (m <= 2 || std::memcmp(veri + q + 1, igne.data() + 1, m - 2) == 0) return q;
        }
    }
    return std::string_view::npos;
#else
    while (p <= son_bas) {
        const void* bulunan = std::memchr(veri + p, igne.front(), son_bas - p + 1);
        if (!bulunan) return std::string_view::npos;
        const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(bulunan) - veri);
        if (std::memcmp(veri + q, igne.data(), m) == 0) return q;
        p = q + 1;
    }
    return std::string_view::npos;
#endif
}

}  // namespace

std::string turkce_katla(std::string_view utf8) {
    std::string sonuc(2 * utf8.size(), '\0');
    sonuc.resize(static_cast<std::size_t>(katlayarak_yaz(utf8, sonuc.data()) - sonuc.data()));
    return sonuc;
}

AramaDizini::AramaDizini(const Belge& belge) {
    const Deger& sorular = gerekli_sorular(belge);
    const std::size_t n = sorular.Size();
    kayit_sayisi_ = n;

    // The texts' bytes first, for one buffer of the right size: folding
    // keeps most characters' lengths (and shortens the Turkish ones), so it
    // seldom has to grow.
    std::size_t toplam = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Deger& kayit = sorular[static_cast<rapidjson::SizeType>(i)];
        toplam += soru_metni(kayit, i).size();
        const Deger& cevap = kayit_uyesi(kayit, "cevap", i);
        if (metin_mi(cevap)) toplam += cevap.GetStringLength();
    }
    katlanmis_.resize(toplam + toplam / 64 + 64 + dolgu);
    baslar_.resize(2 * n + 1);
    adaylar_.reserve(n);
    ayni_sonraki_.resize(n);
    yuvalar_.assign(yuva_sayisi(n), 0);

    std::size_t boyut = 0;
    const auto ekle = [&](std::string_view metin) {
        const std::size_t gereken = boyut + 2 * metin.size() + dolgu;
        if (gereken > katlanmis_.size())
            katlanmis_.resize(std::max(gereken, katlanmis_.size() + katlanmis_.size() / 2));
        boyut = static_cast<std::size_t>(katlayarak_yaz(metin, katlanmis_.data() + boyut) -
                                         katlanmis_.data());
    };
    const auto soru_al = [&](std::uint32_t k) { return adaylar_[k]; };
    for (std::size_t i = 0; i < n; ++i) {
        const Deger& kayit = sorular[static_cast<rapidjson::SizeType>(i)];
        const std::string_view soru = soru_metni(kayit, i);
        adaylar_.ekle(soru);
        baslar_[2 * i] = static_cast<std::uint32_t>(boyut);
        ekle(soru);
        baslar_[2 * i + 1] = static_cast<std::uint32_t>(boyut);
        const Deger& cevap = kayit_uyesi(kayit, "cevap", i);
        if (metin_mi(cevap)) {
            ekle(metin_gorunumu(cevap));
        } else {
            ekle(cevap_metni(cevap));
        }
        if (boyut > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("veritabani.json: aranacak metinler 4 GB'tan uzun");
    }
    baslar_[2 * n] = static_cast<std::uint32_t>(boyut);

    // Entries with the same question. The table is far larger than the
    // cache, so the slot each question starts at is asked for `ileri`
    // entries ahead: probed in turn, every probe would wait on memory.
    constexpr std::size_t ileri = 8;
    std::array<std::size_t, ileri> ozetler{};
    for (std::size_t i = 0; i < n + ileri; ++i) {
        if (i >= ileri) {
            const std::size_t k = i - ileri;
            ayniya_ekle(yuvalar_, ayni_sonraki_, static_cast<std::uint32_t>(k), adaylar_[k],
                        ozetler[k % ileri], soru_al);
        }
        if (i < n) {
            ozetler[i % ileri] = ozet_degeri(adaylar_[i]);
#if defined(__GNUC__)
            __builtin_prefetch(&yuvalar_[ozetler[i % ileri] & (yuvalar_.size() - 1)]);
#endif
        }
    }
    katlanmis_.resize(boyut + dolgu);
    std::fill(katlanmis_.begin() + static_cast<std::ptrdiff_t>(boyut), katlanmis_.end(), '\0');
}

IcindeGecenler AramaDizini::icinde_gecenler(std::string_view metin, std::size_t en_cok) const {
    IcindeGecenler sonuc;
    if (metin.empty()) {
        sonuc.toplam = kayit_sayisi_;
        for (std::size_t i = 0; i < std::min(en_cok, kayit_sayisi_); ++i)
            sonuc.siralar.push_back(i);
        return sonuc;
    }
    const std::string igne = turkce_katla(metin);
    const std::size_t boyut = baslar_.back();
    if (igne.size() > boyut) return sonuc;
    const std::size_t son_bas = boyut - igne.size();
    const char* veri = katlanmis_.data();
    const std::uint32_t* baslar = baslar_.data();
    const std::size_t metin_sayisi = 2 * kayit_sayisi_;

    // The text holding each match is found forward from the last one's, by
    // steps that double: matches come in order, often in the next entry.
    std::size_t t = 0;  // the text a match at or after p is in or after
    for (std::size_t p = 0; p <= son_bas;) {
        const std::size_t q = sonraki_yer(veri, p, son_bas, igne);
        if (q == std::string_view::npos) break;
        std::size_t adim = 1;
        while (t + adim < metin_sayisi && baslar[t + adim] <= q) adim *= 2;
        t = static_cast<std::size_t>(
            std::upper_bound(baslar + t + adim / 2, baslar + std::min(t + adim, metin_sayisi), q) -
            baslar - 1);
        if (q + igne.size() > baslar[t + 1]) {
            p = q + 1;  // across the end of its text: no match
            continue;
        }
        const std::size_t kayit = t / 2;
        if (sonuc.siralar.size() < en_cok) sonuc.siralar.push_back(kayit);
        ++sonuc.toplam;
        t = 2 * (kayit + 1);
        if (t >= metin_sayisi) break;
        p = baslar[t];
    }
    return sonuc;
}

std::uint32_t AramaDizini::ilk_ayni(std::string_view soru) const {
    const auto soru_al = [&](std::uint32_t k) { return adaylar_[k]; };
    const auto son = ayninin_sonu(yuvalar_, soru, soru_al);
    return son ? ayni_sonraki_[*son] : std::numeric_limits<std::uint32_t>::max();
}

std::vector<Benzeyen> AramaDizini::benzeyenler(std::string_view metin, std::size_t en_cok) const {
    const std::vector<std::string_view> metinler =
        yakin_sonuclari_getir(metin, adaylar_, en_cok, 0.0, aday_bolmesi);
    std::vector<Benzeyen> sonuc;
    sonuc.reserve(metinler.size());
    // Equal questions have equal ratios and come together; whichever of
    // their entries the lookup kept, the rows are the earliest ones.
    for (std::size_t k = 0; k < metinler.size();) {
        std::size_t j = k + 1;
        while (j < metinler.size() && metinler[j] == metinler[k]) ++j;
        const double oran = benzerlik_orani(metinler[k], metin);
        std::uint32_t sira = ilk_ayni(metinler[k]);
        for (; k < j; ++k) {
            sonuc.push_back({sira, oran});
            sira = ayni_sonraki_[sira];
        }
    }
    return sonuc;
}

std::optional<Benzeyen> AramaDizini::cevaplayan(std::string_view metin) const {
    const std::optional<std::string_view> soru = yakin_sonuc_bul(metin, adaylar_);
    if (!soru) return std::nullopt;
    return Benzeyen{ilk_ayni(*soru), benzerlik_orani(*soru, metin)};
}

std::optional<std::size_t> AramaDizini::golgeleyen(std::size_t sira) const {
    const std::uint32_t ilk = ilk_ayni(adaylar_[sira]);
    if (ilk == sira) return std::nullopt;
    return ilk;
}

std::vector<std::optional<std::size_t>> golgeleyenler(const Belge& belge) {
    const Deger& sorular = gerekli_sorular(belge);
    const std::size_t n = sorular.Size();
    std::vector<std::string_view> metinler(n);
    for (std::size_t i = 0; i < n; ++i)
        metinler[i] = soru_metni(sorular[static_cast<rapidjson::SizeType>(i)], i);
    std::vector<std::uint32_t> yuvalar(yuva_sayisi(n), 0), sonraki(n);
    const auto soru_al = [&](std::uint32_t k) { return metinler[k]; };
    std::vector<std::optional<std::size_t>> sonuc(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto sira = static_cast<std::uint32_t>(i);
        ayniya_ekle(yuvalar, sonraki, sira, metinler[i], ozet_degeri(metinler[i]), soru_al);
        if (sonraki[i] != sira) sonuc[i] = sonraki[i];  // the ring's first
    }
    return sonuc;
}

std::string turkce_sayi(std::size_t n) {
    const std::string rakamlar = std::to_string(n);
    std::string s;
    for (std::size_t k = 0; k < rakamlar.size(); ++k) {
        if (k > 0 && (rakamlar.size() - k) % 3 == 0) s += '.';
        s += rakamlar[k];
    }
    return s;
}

std::string yuzde(double oran) {
    if (!(oran > 0)) return "%0";
    if (oran >= 1) return "%100";
    // The largest k with oran >= k / 100.0, compared as the cutoff is (0.6 is
    // the double nearest 60 / 100): oran * 100 alone may fall just below an
    // integer it reaches, as 0.57 * 100 does.
    int k = static_cast<int>(oran * 100);
    while (k < 100 && oran >= (k + 1) / 100.0) ++k;
    while (k > 0 && oran < k / 100.0) --k;
    std::string sonuc = "%";  // not "%" + ...: GCC 12 warns of a false overlap there
    sonuc += std::to_string(k);
    return sonuc;
}

}  // namespace yanitor
