#include "knowledge/subsequence.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

#include "knowledge/utf8.h"

// AVX-512 and AVX2 are asked for function by function, so that the program
// as a whole still runs on any x86-64, and used only once the processor is
// known to have them.
#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define YANITOR_GENIS 1
#else
#define YANITOR_GENIS 0
#endif

namespace yanitor {
namespace {

inline std::uint32_t bit_sayisi(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::uint32_t>((x * 0x0101010101010101ull) >> 56);
}

// The carry of an addition over several words: the processor's own
// add-with-carry where there is one, since this runs for every word of the
// row at every character.
struct Elde {
#if defined(__x86_64__) || defined(_M_X64)
    unsigned char c = 0;
    std::uint64_t topla(std::uint64_t x, std::uint64_t y) {
        unsigned long long toplam;
        c = _addcarry_u64(c, x, y, &toplam);
        return toplam;
    }
#else
    std::uint64_t c = 0;
    std::uint64_t topla(std::uint64_t x, std::uint64_t y) {
        const std::uint64_t t = x + c, toplam = t + y;
        c = (t < c) | (toplam < y);
        return toplam;
    }
#endif
};

// With r characters of a still to come, the LCS is at most r plus the LCS
// of what came so far with b but its last r characters: each character to
// come adds at most one, matched beyond those matched.
std::size_t ust_sinir(const std::uint64_t* v, std::size_t kelime, std::size_t b_uzunluk,
                      std::size_t r) {
    if (r >= b_uzunluk) return r;
    const std::size_t on = b_uzunluk - r;  // the zero bits below `on` are the LCS
    std::size_t birler = 0;
    for (std::size_t w = 0; w < kelime && 64 * w < on; ++w) {
        const std::size_t kalan = on - 64 * w;
        const std::uint64_t maske =
            kalan >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kalan) - 1;
        birler += bit_sayisi(v[w] & maske);
    }
    return on - birler + r;
}

// Of eight bytes, those that begin a character.
std::size_t harf_baslari(const unsigned char* p) { return 8 - sekizdeki_devam_baytlari(p); }

#if defined(__SIZEOF_INT128__)
// A row of two words as one number, added with the processor's carry.
__extension__ using IkiKelime = unsigned __int128;
constexpr std::size_t kisa_en_cok = 2;  // the most words of a row in one number
#else
constexpr std::size_t kisa_en_cok = 1;
#endif

// The byte after p, or 0 at the text's end.
unsigned sonraki(const unsigned char* p, const unsigned char* son) {
    return p + 1 < son ? p[1] : 0;
}

#if YANITOR_GENIS
// Rows of a few registers each. A step adds the row's words all at once; the
// carries between them come from two masks, the words that make a carry and
// the words of all ones that pass one on, added as numbers: the carry into
// each word is a bit of that sum. The match rows are padded to whole
// registers.
struct GenisTablo {
    const std::uint16_t* cift;
    const std::uint64_t* eslesme;
    std::size_t kelime;
    std::size_t b_uzunluk;
};

namespace avx512 {
#define YANITOR_GIRIS __attribute__((target("avx512f,avx512dq")))
#define YANITOR_ICERIDE __attribute__((target("avx512f,avx512dq"), always_inline)) inline
bool var() {
    static const bool var = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    return var;
}
using Yazmac = __m512i;
constexpr std::size_t yazmac_kelimesi = 8;
YANITOR_ICERIDE Yazmac hepsi_bir() { return _mm512_set1_epi64(-1); }
YANITOR_ICERIDE void sakla(std::uint64_t* p, Yazmac v) { _mm512_storeu_si512(p, v); }

// The masks are added in the mask registers themselves.
template <int Z>
YANITOR_ICERIDE void adim(Yazmac (&v)[Z], const std::uint64_t* e) {
    const Yazmac birler = hepsi_bir();
    Yazmac u[Z], t[Z];
    __mmask8 uretir[Z], gecirir[Z];
    for (int k = 0; k < Z; ++k) {
        u[k] = _mm512_and_si512(v[k], _mm512_loadu_si512(e + 8 * k));
        t[k] = _mm512_add_epi64(v[k], u[k]);
        // A word's carry out is the top bit of u | (v & ~t) (u lies within v),
        // and a word of all ones passes on the carry it gets.
        uretir[k] = _mm512_movepi64_mask(_mm512_ternarylogic_epi64(u[k], t[k], v[k], 0xF2));
        gecirir[k] = _mm512_cmpeq_epi64_mask(t[k], birler);
    }
    __mmask8 elde[Z];
    if constexpr (Z == 1) {
        const __mmask8 ya = _kor_mask8(uretir[0], gecirir[0]);
        elde[0] = _kxor_mask8(_kxor_mask8(_kadd_mask8(ya, uretir[0]), ya), uretir[0]);
    } else {
        const __mmask16 u16 = _mm512_kunpackb(uretir[1], uretir[0]);
        const __mmask16 ya = _kor_mask16(u16, _mm512_kunpackb(gecirir[1], gecirir[0]));
        const __mmask16 e16 = _kxor_mask16(_kxor_mask16(_kadd_mask16(ya, u16), ya), u16);
        elde[0] = static_cast<__mmask8>(e16);
        elde[1] = static_cast<__mmask8>(_kshiftri_mask16(e16, 8));
    }
    // v' = (v + u) | (v ^ u), the carries added in as minus minus one.
    for (int k = 0; k < Z; ++k)
        v[k] = _mm512_or_si512(_mm512_mask_sub_epi64(t[k], elde[k], t[k], birler),
                               _mm512_xor_si512(v[k], u[k]));
}

#include "knowledge/subsequence_wide.inc"
#undef YANITOR_GIRIS
#undef YANITOR_ICERIDE
}  // namespace avx512

namespace avx2 {
#define YANITOR_GIRIS __attribute__((target("avx2")))
#define YANITOR_ICERIDE __attribute__((target("avx2"), always_inline)) inline
bool var() {
    static const bool var = __builtin_cpu_supports("avx2");
    return var;
}
using Yazmac = __m256i;
constexpr std::size_t yazmac_kelimesi = 4;
YANITOR_ICERIDE Yazmac hepsi_bir() { return _mm256_set1_epi64x(-1); }
YANITOR_ICERIDE void sakla(std::uint64_t* p, Yazmac v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Four words' carries as four bits, turned back into words of all ones.
struct EldeTablosu {
    std::uint64_t kelimeler[16][4];
    constexpr EldeTablosu() : kelimeler{} {
        for (unsigned bitler = 0; bitler < 16; ++bitler)
            for (unsigned k = 0; k < 4; ++k)
                kelimeler[bitler][k] = (bitler >> k & 1) ? ~std::uint64_t{0} : 0;
    }
};
constexpr EldeTablosu elde_tablosu;

// The masks are added in a general register: four bits a register.
template <int Z>
YANITOR_ICERIDE void adim(Yazmac (&v)[Z], const std::uint64_t* e) {
    const Yazmac birler = hepsi_bir();
    Yazmac u[Z], t[Z];
    unsigned uretir = 0, gecirir = 0;
    for (int k = 0; k < Z; ++k) {
        u[k] =
            _mm256_and_si256(v[k], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + 4 * k)));
        t[k] = _mm256_add_epi64(v[k], u[k]);
        const __m256i uretirler = _mm256_or_si256(u[k], _mm256_andnot_si256(t[k], v[k]));
        uretir |= static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(uretirler)))
                  << (4 * k);
        gecirir |= static_cast<unsigned>(
                       _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(t[k], birler))))
                   << (4 * k);
    }
    const unsigned ya = uretir | gecirir;
    const unsigned elde = ((ya + uretir) ^ ya) ^ uretir;
    for (int k = 0; k < Z; ++k) {
        const __m256i bir_ekle = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(elde_tablosu.kelimeler[(elde >> (4 * k)) & 15]));
        v[k] = _mm256_or_si256(_mm256_sub_epi64(t[k], bir_ekle), _mm256_xor_si256(v[k], u[k]));
    }
}

#include "knowledge/subsequence_wide.inc"
#undef YANITOR_GIRIS
#undef YANITOR_ICERIDE
}  // namespace avx2

// A row of `kelime_` words in `z` registers of the way `yol` (genis_yol_).
std::size_t genis_tek(int yol, std::size_t z, const GenisTablo& t, OrtakAltDizi::Metin a,
                      std::size_t gereken) {
    if (yol == 1) return z == 1 ? avx512::tek<1>(t, a, gereken) : avx512::tek<2>(t, a, gereken);
    switch (z) {
        case 1:
            return avx2::tek<1>(t, a, gereken);
        case 2:
            return avx2::tek<2>(t, a, gereken);
        case 3:
            return avx2::tek<3>(t, a, gereken);
        default:
            return avx2::tek<4>(t, a, gereken);
    }
}
std::array<std::size_t, 2> genis_iki(int yol, std::size_t z, const GenisTablo& t,
                                     OrtakAltDizi::Metin x, std::size_t gx, OrtakAltDizi::Metin y,
                                     std::size_t gy) {
    if (yol == 1) return z == 1 ? avx512::iki<1>(t, x, gx, y, gy) : avx512::iki<2>(t, x, gx, y, gy);
    switch (z) {
        case 1:
            return avx2::iki<1>(t, x, gx, y, gy);
        case 2:
            return avx2::iki<2>(t, x, gx, y, gy);
        case 3:
            return avx2::iki<3>(t, x, gx, y, gy);
        default:
            return avx2::iki<4>(t, x, gx, y, gy);
    }
}
#endif

// The tables indexed by pairs of bytes, 65,536 places each, zeroed and
// faulted in afresh for every search, would cost a small knowledge base's
// turn more than its lookup: those of searches done on this thread are kept
// and used again, with zeros put back where a search wrote.
thread_local std::vector<std::unique_ptr<OrtakAltDizi::Tablolar>> bos_tablolar;
constexpr std::size_t en_cok_bos_tablo = 4;

// Row 0 is empty (a character b does not hold); row 1 is shared by all of
// b's characters from U+0800 on; the characters below have rows from 2.
constexpr std::uint16_t uzun_satiri = 1;

}  // namespace

OrtakAltDizi::OrtakAltDizi(std::u32string_view b, Yol yol)
    : b_uzunluk_(b.size()), kelime_((b.size() + 63) / 64), kucuk_satir_(0x800, 0), satir_(kelime_) {
    if (bos_tablolar.empty()) {
        tablolar_ = std::make_unique<Tablolar>();
    } else {
        tablolar_ = std::move(bos_tablolar.back());
        bos_tablolar.pop_back();
    }
    // Rows of their own for the characters below U+0800 that b holds, and
    // one row shared by all of b's longer characters.
    std::uint16_t satirlar = uzun_satiri + 1;
    const auto satiri = [&](char32_t kod) -> std::uint16_t {
        if (kod >= 0x800) return uzun_satiri;
        if (kucuk_satir_[kod] == 0) kucuk_satir_[kod] = satirlar++;
        return kucuk_satir_[kod];
    };
    std::vector<std::uint16_t> satir_nolari(b.size());
    for (std::size_t j = 0; j < b.size(); ++j) satir_nolari[j] = satiri(b[j]);
    eslesme_.assign(std::size_t{satirlar} * kelime_, 0);
    for (std::size_t j = 0; j < b.size(); ++j)
        eslesme_[satir_nolari[j] * kelime_ + j / 64] |= std::uint64_t{1} << (j % 64);
    uzun_var_ = std::any_of(b.begin(), b.end(), [](char32_t k) { return k >= 0x800; });
    if (kelime_ >= 1 && kelime_ <= kisa_en_cok && tablolar_->kisa.size() < 0x4000 * kelime_)
        tablolar_->kisa.resize(0x4000 * kelime_);
    tablolari_yaz(false);
#if YANITOR_GENIS
    // Rows of three words or more; those of two are one number already.
    if (kelime_ >= 3 && kelime_ <= 16) {
        std::size_t yazmac_kelimesi = 0;
        if (yol == Yol::en_iyisi && avx512::var()) {
            genis_yol_ = 1;
            yazmac_kelimesi = avx512::yazmac_kelimesi;
        } else if (yol != Yol::duz && avx2::var()) {
            genis_yol_ = 2;
            yazmac_kelimesi = avx2::yazmac_kelimesi;
        }
        if (genis_yol_ != 0) {
            genis_ = (kelime_ + yazmac_kelimesi - 1) / yazmac_kelimesi;
            const std::size_t genislik = yazmac_kelimesi * genis_;
            genis_eslesme_.assign(std::size_t{satirlar} * genislik, 0);
            for (std::size_t n = 0; n < satirlar; ++n)
                std::copy_n(eslesme_.data() + n * kelime_, kelime_,
                            genis_eslesme_.data() + n * genislik);
        }
    }
#else
    (void)yol;
#endif
}

OrtakAltDizi::~OrtakAltDizi() {
    tablolari_yaz(true);
    if (bos_tablolar.size() < en_cok_bos_tablo) bos_tablolar.push_back(std::move(tablolar_));
}

void OrtakAltDizi::tablolari_yaz(bool sifirla) {
    std::uint16_t* const cift = tablolar_->cift.data();
    // Only the pairs of bytes that start a character b holds are given a
    // row; every other pair keeps row 0, the empty one (a character of three
    // or four bytes shares the row of b's long characters, which is empty too
    // when b has none). Its cost is that of what b holds, not of all 65,536
    // pairs; zeroing again walks the same places.
    const auto sutun_doldur = [&](unsigned ilk, std::uint16_t n) {
        for (unsigned ikinci = 0; ikinci < 0x100; ++ikinci)
            cift[ilk | ikinci << 8] = sifirla ? 0 : n;
    };
    for (unsigned ilk = 0; ilk < 0x80; ++ilk)
        if (kucuk_satir_[ilk] != 0) sutun_doldur(ilk, kucuk_satir_[ilk]);
    if (uzun_var_)
        for (unsigned ilk = 0xE0; ilk < 0x100; ++ilk) sutun_doldur(ilk, uzun_satiri);
    // Two bytes: the lead's low five bits and the next byte's low six make
    // the character, whatever the next byte's top two bits (and a lead of
    // 0xC0 or 0xC1 one below U+0080).
    for (unsigned kod = 0; kod < 0x800; ++kod)
        if (kucuk_satir_[kod] != 0)
            for (unsigned ust = 0; ust < 0x100; ust += 0x40)
                cift[(0xC0 | kod >> 6) | (ust | (kod & 0x3F)) << 8] =
                    sifirla ? 0 : kucuk_satir_[kod];
    // With rows of one word or two, a table holds the rows themselves: one
    // load less at every step of the most common cases. It is indexed by the
    // byte and the low six bits of the next, all that a character of two
    // bytes carries in its second, so it stays small enough for the
    // processor's cache. Only the places whose row is not empty are written.
    if (kelime_ >= 1 && kelime_ <= kisa_en_cok) {
        std::uint64_t* const kisa = tablolar_->kisa.data();
        const auto kisa_doldur = [&](std::size_t w) {
            if (sifirla)
                std::fill_n(kisa + w * kelime_, kelime_, 0);
            else
                std::copy_n(eslesme_.data() + cift[(w & 0xFF) | (0x80 | (w >> 8)) << 8] * kelime_,
                            kelime_, kisa + w * kelime_);
        };
        for (unsigned ilk = 0; ilk < 0x100; ++ilk) {
            if (ilk < 0x80 ? kucuk_satir_[ilk] == 0 : ilk < 0xE0 || !uzun_var_) continue;
            for (std::size_t alt = 0; alt < 0x40; ++alt) kisa_doldur(ilk | alt << 8);
        }
        for (unsigned kod = 0; kod < 0x800; ++kod)
            if (kucuk_satir_[kod] != 0) kisa_doldur((0xC0 | kod >> 6) | (kod & 0x3F) << 8);
    }
}

// A row of one word or two, in one number, eight bytes between checks: the
// most common case by far, so written out.
//
// The text is taken a byte at a time, not a character at a time: a
// character's row is used at its first byte, and the bytes after it take
// row 0, which is empty and leaves the LCS row as it is. The row comes from a
// table by the byte and the one after it, so it does not depend on where the
// character before it ended, and the processor fetches the bytes ahead of the
// steps. The text must be whole (AdayListesi::butun).
template <class T>
struct OrtakAltDizi::Serit {
    static constexpr std::size_t kelime = sizeof(T) / 8;
    T v = ~T{0};
    const unsigned char* p = nullptr;
    const unsigned char* son = nullptr;
    std::size_t kalan = 0;  // characters still to come
    std::size_t gereken = 0;
    std::uint32_t sira = 0;

    Serit() = default;
    explicit Serit(const Aday& a)
        : p(a.metin.p),
          son(a.metin.son),
          kalan(a.metin.uzunluk),
          gereken(a.gereken),
          sira(a.sira) {}

    // Room for eight more steps that may each read the byte after theirs.
    bool sekiz_var() const { return son - p > 8; }
    // The step at a byte, by it and the low six bits of the byte after it:
    // the two read as one little-endian number, its top bits dropped.
    void adim(const std::uint64_t* satirlar, unsigned iki_bayt) {
        const std::uint64_t* e = satirlar + (iki_bayt & 0x3FFF) * kelime;
        T satir = e[0];
        if constexpr (kelime == 2) satir |= T{e[1]} << 64;
        const T u = v & satir;
        v = (v + u) | (v ^ u);
    }
    void adim(const std::uint64_t* satirlar, const unsigned char* q) {
        std::uint16_t iki_bayt;
        std::memcpy(&iki_bayt, q, 2);
        adim(satirlar, iki_bayt);
    }
    void sekiz_adim(const std::uint64_t* satirlar) {
        kalan -= harf_baslari(p);
        for (int k = 0; k < 8; ++k) adim(satirlar, p + k);
        p += 8;
    }
    std::size_t ust(std::size_t b_uzunluk, std::size_t r) const {
        std::uint64_t w[kelime];
        w[0] = static_cast<std::uint64_t>(v);
        if constexpr (kelime == 2) w[1] = static_cast<std::uint64_t>(v >> 64);
        return ust_sinir(w, kelime, b_uzunluk, r);
    }
    // The bound is at least the characters still to come: worth working out
    // only once they are fewer than needed.
    bool yetmez(std::size_t b_uzunluk) const {
        return kalan != 0 && kalan < gereken && ust(b_uzunluk, kalan) < gereken;
    }
    // The bound worked out from here to the end, or 0 once it cannot reach.
    std::size_t bitir(const std::uint64_t* satirlar, std::size_t b_uzunluk) {
        while (sekiz_var()) {
            sekiz_adim(satirlar);
            if (yetmez(b_uzunluk)) return 0;
        }
        for (; p != son; ++p) adim(satirlar, p[0] | (sonraki(p, son) << 8));
        return ust(b_uzunluk, 0);
    }
};

// Three candidates at once, in lanes: a lane whose candidate is settled
// takes the next one, so that the three stay busy until the last ones. (A
// fourth would not find room in the processor's registers.)
template <class T>
std::size_t OrtakAltDizi::seritlerle_suz(const Aday* adaylar, std::size_t n,
                                         std::uint32_t* gecenler) const {
    const std::uint64_t* const satirlar = tablolar_->kisa.data();
    std::size_t siradaki = 0, gecen = 0;
    const auto sonuclandir = [&](Serit<T>& s) {
        if (s.bitir(satirlar, b_uzunluk_) >= s.gereken) gecenler[gecen++] = s.sira;
    };
    // The next candidate with eight steps to take, settling those too short
    // for a lane on the way; false when none is left.
    const auto al = [&](Serit<T>& s) {
        while (siradaki < n) {
            s = Serit<T>(adaylar[siradaki++]);
            if (s.sekiz_var()) return true;
            sonuclandir(s);
        }
        return false;
    };
    constexpr int serit_sayisi = 3;
    std::array<Serit<T>, serit_sayisi> s;
    std::array<bool, serit_sayisi> dolu{};
    bool hepsi_dolu = true;
    for (int k = 0; k < serit_sayisi; ++k) hepsi_dolu = (dolu[k] = al(s[k])) && hepsi_dolu;
    while (hepsi_dolu) {
        for (Serit<T>& t : s) t.kalan -= harf_baslari(t.p);
        for (int k = 0; k < 8; ++k)
            for (Serit<T>& t : s) t.adim(satirlar, t.p + k);
        for (int k = 0; k < serit_sayisi; ++k) {
            Serit<T>& t = s[k];
            t.p += 8;
            if (t.yetmez(b_uzunluk_)) {
                // settled: does not reach
            } else if (t.sekiz_var()) {
                continue;
            } else {
                sonuclandir(t);
            }
            hepsi_dolu = (dolu[k] = al(t)) && hepsi_dolu;
        }
    }
    for (int k = 0; k < serit_sayisi; ++k)
        if (dolu[k]) sonuclandir(s[k]);
    return gecen;
}

// Rows of any length, in memory: for the longest questions, and where no
// faster way is known.
std::size_t OrtakAltDizi::sinir_hesapla(Metin a, std::size_t gereken) {
    const std::size_t kelime = kelime_;
    const std::uint16_t* const cift = tablolar_->cift.data();
    std::uint64_t* v = satir_.data();
    std::fill(v, v + kelime, ~std::uint64_t{0});
    // Checking costs a pass over the row: more bytes between checks than
    // for short rows.
    const std::size_t aralik = 16;
    std::size_t kalan = a.uzunluk;
    for (const unsigned char* p = a.p; p != a.son;) {
        const unsigned char* dur = p + std::min<std::size_t>(aralik, a.son - p);
        for (; p != dur; ++p) {
            kalan -= (p[0] & 0xC0) != 0x80;
            const std::uint16_t n = cift[p[0] | (sonraki(p, a.son) << 8)];
            // An empty row leaves the row as it is: with long rows, worth a
            // branch.
            if (n == 0) continue;
            const std::uint64_t* e = eslesme_.data() + std::size_t{n} * kelime;
            Elde elde;
            for (std::size_t w = 0; w < kelime; ++w) {
                const std::uint64_t x = v[w], u = x & e[w];
                v[w] = elde.topla(x, u) | (x ^ u);
            }
        }
        if (kalan > 0 && kalan < gereken && ust_sinir(v, kelime, b_uzunluk_, kalan) < gereken)
            return 0;
    }
    return ust_sinir(v, kelime, b_uzunluk_, 0);
}

std::size_t OrtakAltDizi::sinir(Metin a, std::size_t gereken) {
    if (kelime_ == 1)
        return Serit<std::uint64_t>({a, gereken, 0}).bitir(tablolar_->kisa.data(), b_uzunluk_);
#if defined(__SIZEOF_INT128__)
    if (kelime_ == 2)
        return Serit<IkiKelime>({a, gereken, 0}).bitir(tablolar_->kisa.data(), b_uzunluk_);
#endif
#if YANITOR_GENIS
    if (genis_ != 0)
        return genis_tek(genis_yol_, genis_,
                         {tablolar_->cift.data(), genis_eslesme_.data(), kelime_, b_uzunluk_}, a,
                         gereken);
#endif
    return sinir_hesapla(a, gereken);
}

std::size_t OrtakAltDizi::suz(const Aday* adaylar, std::size_t n, std::uint32_t* gecenler) {
    if (kelime_ == 1) return seritlerle_suz<std::uint64_t>(adaylar, n, gecenler);
#if defined(__SIZEOF_INT128__)
    if (kelime_ == 2) return seritlerle_suz<IkiKelime>(adaylar, n, gecenler);
#endif
    std::size_t gecen = 0, k = 0;
#if YANITOR_GENIS
    const GenisTablo tablo{tablolar_->cift.data(), genis_eslesme_.data(), kelime_, b_uzunluk_};
    const auto iki = [&](const Aday& x, const Aday& y) {
        return genis_iki(genis_yol_, genis_, tablo, x.metin, x.gereken, y.metin, y.gereken);
    };
    for (; genis_ != 0 && k + 1 < n; k += 2) {
        const auto [sx, sy] = iki(adaylar[k], adaylar[k + 1]);
        if (sx >= adaylar[k].gereken) gecenler[gecen++] = adaylar[k].sira;
        if (sy >= adaylar[k + 1].gereken) gecenler[gecen++] = adaylar[k + 1].sira;
    }
#endif
    for (; k < n; ++k)
        if (sinir(adaylar[k].metin, adaylar[k].gereken) >= adaylar[k].gereken)
            gecenler[gecen++] = adaylar[k].sira;
    return gecen;
}

}  // namespace yanitor
