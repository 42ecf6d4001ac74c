// A strict, fast reader of well-formed JSON for the loader. It hands a parse
// handler the very events rapidjson's reader would, in the same order, but
// takes the plain bytes of a text a run at a time instead of one call per
// byte. It reports no errors: on anything it does not take (every error, and
// a few rare forms rapidjson may judge otherwise, such as a lone low
// surrogate escape) it only says so, and the loader reads the content again
// with rapidjson, whose verdict and messages then stand. A document it takes
// is therefore rapidjson's document.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "knowledge/parse.h"
#include "knowledge/utf8.h"

namespace yanitor {

namespace json_okuma {

// Byte classes: what may stand in a text as itself (printable ASCII other
// than '"' and '\'), and JSON's four whitespace bytes.
inline constexpr auto duz_baytlar = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return t;
}();
inline constexpr auto bosluk_baytlari = [] {
    std::array<bool, 256> t{};
    t[' '] = t['\t'] = t['\n'] = t['\r'] = true;
    return t;
}();

// Copies plain bytes from `p` to `o`, 16 at a time while 16 are left before
// `s`, up to the first byte that is not plain or to fewer than 16 left. A
// run of plain bytes in a question is a few letters long, between two escaped
// Turkish ones: one comparison a run, not one a byte, is what makes the
// difference. `o` has room for as many bytes as are left before `s`.
inline void duz_kopyala(const char*& p, const char* s, char*& o) {
#if defined(__SSE2__)
    const __m128i tirnak = _mm_set1_epi8('"'), ters = _mm_set1_epi8('\\'),
                  bosluk = _mm_set1_epi8(0x20);
    while (s - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), x);
        // Signed, below 0x20 is a control character or a byte from 0x80 on.
        const int ozel = _mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, tirnak), _mm_cmpeq_epi8(x, ters)),
                         _mm_cmplt_epi8(x, bosluk)));
        if (ozel != 0) {
            const int k = __builtin_ctz(static_cast<unsigned>(ozel));
            p += k;
            o += k;
            return;
        }
        p += 16;
        o += 16;
    }
#else
    (void)p, (void)s, (void)o;
#endif
}

// A hexadecimal digit's value; 0x10 and up for any other byte.
inline constexpr auto onaltilik_degerleri = [] {
    std::array<std::uint8_t, 256> t{};
    for (auto& d : t) d = 0xF0;
    for (int c = 0; c < 10; ++c)
        t[static_cast<std::size_t>('0' + c)] = static_cast<std::uint8_t>(c);
    for (int c = 0; c < 6; ++c) {
        t[static_cast<std::size_t>('a' + c)] = static_cast<std::uint8_t>(10 + c);
        t[static_cast<std::size_t>('A' + c)] = static_cast<std::uint8_t>(10 + c);
    }
    return t;
}();

}  // namespace json_okuma

// `Isleyici` takes rapidjson's handler calls (Null, Bool, String, Key,
// StartObject, EndObject, StartArray, EndArray), and a number as the text in
// its `sayi` after the first byte, with sayiyi_ekle().
template <class Isleyici>
class HizliOkuyucu {
  public:
    // Reads the content `ac` hands over, from byte `bas` on.
    explicit HizliOkuyucu(Acici ac, std::uint64_t bas = 0)
        : ac_(std::move(ac)), oku_(ac_(bas)), konum_(bas), tampon_(new char[tampon_boyu]) {
        p_ = son_ = tampon_.get();
    }

    // Hands the whole content's events to `isleyici`; false when the content
    // is not taken (the events handed so far are then to be thrown away).
    bool oku(Isleyici& isleyici) {
        h_ = &isleyici;
        // A byte-order mark is skipped; no JSON value starts with its first byte.
        if (bak() == 0xEF && (al(), al() != 0xBB || al() != 0xBF)) return false;
        return degerler(nullptr);
    }

    // Where a part of an array's elements, read on its own, ended: at the
    // `]` that closes the array, or where the first element that starts at
    // its `bitis` or after it starts.
    struct ParcaSonu {
        bool dizi_sonu = false;
        std::uint64_t konum = 0;
        std::uint32_t sayi = 0;  // elements read
    };
    // Hands over the events of an array's elements, the first of which
    // starts where this reader starts, up to the first element that starts
    // at `bitis` or after it, or to the array's end, as if they were read
    // within the array; false when the content there is not taken.
    bool ogeler(Isleyici& isleyici, std::uint64_t bitis, ParcaSonu& sonu) {
        h_ = &isleyici;
        sonu = {};
        bitis_ = bitis;
        return degerler(&sonu);
    }

    // What a reader that skipped some elements of an array goes on with:
    // the element that starts at `konum`, or the `]` there.
    struct Devam {
        std::uint64_t konum;
        bool dizi_sonu;
    };
    // When an element of an array starts at `konum`, `atla` is asked, with
    // how many elements of its array came before it, whether to skip on: to
    // where it says, or nowhere.
    using Atlayici = std::function<std::optional<Devam>(std::uint32_t onceki)>;
    void atlama_noktasi(std::uint64_t konum, Atlayici atla) {
        atlama_konumu_ = konum;
        atla_ = std::move(atla);
    }

  private:
    static constexpr std::size_t tampon_boyu = std::size_t{1} << 18;
    static constexpr int son = -1;
    static constexpr std::uint64_t hicbir_yer = ~std::uint64_t{0};

    // The offset in the content of the byte taken last.
    std::uint64_t son_alinan() const {
        return konum_ + static_cast<std::uint64_t>(p_ - tampon_.get()) - 1;
    }
    // Goes on reading at `konum`.
    void yeniden_ac(std::uint64_t konum) {
        oku_ = ac_(konum);
        konum_ = konum;
        p_ = son_ = tampon_.get();
        bitti_ = false;
    }

    struct Kap {
        bool nesne;
        std::uint32_t sayi;
    };

    bool doldur() {
        konum_ += static_cast<std::uint64_t>(son_ - tampon_.get());
        p_ = son_ = tampon_.get();
        if (bitti_) return false;
        const std::size_t n = oku_(tampon_.get(), tampon_boyu);
        if (n == 0) bitti_ = true;
        son_ += n;
        return n != 0;
    }
    // The next byte, taken, or `son`.
    int al() {
        if (p_ == son_ && !doldur()) return son;
        return static_cast<unsigned char>(*p_++);
    }
    // The next byte, left in place, or `son`.
    int bak() {
        if (p_ == son_ && !doldur()) return son;
        return static_cast<unsigned char>(*p_);
    }
    // The first byte after whitespace, taken, or `son`.
    int bosluk_gec() {
        for (;;) {
            while (p_ != son_) {
                const auto c = static_cast<unsigned char>(*p_++);
                if (!json_okuma::bosluk_baytlari[c]) return c;
            }
            if (!doldur()) return son;
        }
    }

    // The values from here on: the whole document, or with `parca` an
    // array's elements up to bitis_.
    bool degerler(ParcaSonu* parca) {
        std::vector<Kap> yigin;
        if (parca) yigin.push_back({false, 0});  // the array the part lies in
        bool sonraki_alindi = false;             // the byte after a value is in `c` already
        int c = bosluk_gec();
        for (;;) {
            // `c` starts a value.
            switch (c) {
                case '{':
                    if (!h_->StartObject()) return false;
                    c = bosluk_gec();
                    if (c == '}') {
                        if (!h_->EndObject(0)) return false;
                        break;
                    }
                    yigin.push_back({true, 0});
                    if (!uye_adi(c)) return false;
                    c = bosluk_gec();
                    continue;
                case '[':
                    if (!h_->StartArray()) return false;
                    c = bosluk_gec();
                    if (c == ']') {
                        if (!h_->EndArray(0)) return false;
                        break;
                    }
                    yigin.push_back({false, 0});
                    continue;
                case '"':
                    if (!metin_oku() ||
                        !h_->String(metin_.data(), static_cast<unsigned>(metin_boyu_), true))
                        return false;
                    break;
                case 't':
                    if (!kelime("rue") || !h_->Bool(true)) return false;
                    break;
                case 'f':
                    if (!kelime("alse") || !h_->Bool(false)) return false;
                    break;
                case 'n':
                    if (!kelime("ull") || !h_->Null()) return false;
                    break;
                default:
                    if (!sayi_oku(c)) return false;
            }
            // A value is complete: what comes after it.
            for (;;) {
                if (yigin.empty()) return bosluk_gec() == son;
                Kap& kap = yigin.back();
                if (!sonraki_alindi) {
                    ++kap.sayi;
                    c = bosluk_gec();
                }
                sonraki_alindi = false;
                const bool parcanin_dizisi = parca && yigin.size() == 1;
                if (c == ',') {
                    c = bosluk_gec();
                    if (kap.nesne) {
                        if (!uye_adi(c)) return false;
                        c = bosluk_gec();
                    } else if (parcanin_dizisi) {
                        const std::uint64_t konum = son_alinan();
                        if (konum >= bitis_) {
                            *parca = {false, konum, kap.sayi};
                            return true;
                        }
                    } else if (c != son && son_alinan() == atlama_konumu_) {
                        atlama_konumu_ = hicbir_yer;
                        if (const std::optional<Devam> devam = atla_(kap.sayi)) {
                            yeniden_ac(devam->konum);
                            c = bosluk_gec();
                            if (devam->dizi_sonu) {
                                if (c != ']') return false;
                                sonraki_alindi = true;
                                continue;
                            }
                        }
                    }
                    break;
                }
                if (parcanin_dizisi) {
                    *parca = {true, son_alinan(), kap.sayi};
                    return c == ']';
                }
                if (c != (kap.nesne ? '}' : ']')) return false;
                const Kap kapanan = kap;
                yigin.pop_back();
                if (!(kapanan.nesne ? h_->EndObject(kapanan.sayi) : h_->EndArray(kapanan.sayi)))
                    return false;
            }
        }
    }

    // `c` is the first byte of a member: its name, and the colon after it.
    bool uye_adi(int c) {
        return c == '"' && metin_oku() &&
               h_->Key(metin_.data(), static_cast<unsigned>(metin_boyu_), true) &&
               bosluk_gec() == ':';
    }

    bool kelime(const char* kalan) {
        for (; *kalan; ++kalan)
            if (al() != *kalan) return false;
        return true;
    }

    bool rakamlar() {
        std::string& metin = h_->sayi;
        const std::size_t once = metin.size();
        for (int c = bak(); c >= '0' && c <= '9'; c = bak()) {
            metin.push_back(static_cast<char>(c));
            ++p_;
        }
        return metin.size() > once;
    }
    // A number, its first byte `c` taken, as the text it is written as.
    bool sayi_oku(int c) {
        std::string& metin = h_->sayi;
        metin.resize(1);  // the mark stays
        if (c == '-') {
            metin.push_back('-');
            c = al();
        }
        if (c == '0') {
            metin.push_back('0');
        } else if (c >= '1' && c <= '9') {
            metin.push_back(static_cast<char>(c));
            rakamlar();
        } else {
            return false;
        }
        if (bak() == '.') {
            metin.push_back(static_cast<char>(al()));
            if (!rakamlar()) return false;
        }
        if (bak() == 'e' || bak() == 'E') {
            metin.push_back(static_cast<char>(al()));
            if (bak() == '+' || bak() == '-') metin.push_back(static_cast<char>(al()));
            if (!rakamlar()) return false;
        }
        return h_->sayiyi_ekle();
    }

    // The text after an opening quote, decoded into metin_ (its first
    // metin_boyu_ bytes). Whatever a run of the buffer decodes to is no
    // longer than the run, so the room for it is made once a buffer, and
    // the bytes are written with no check of their own; a character that
    // may reach past the buffer's end is read a byte at a time.
    bool metin_oku() {
        std::size_t n = 0;
        for (;;) {
            const auto kalan = static_cast<std::size_t>(son_ - p_);
            if (metin_.size() < n + kalan + 4)
                metin_.resize(std::max(2 * metin_.size(), n + kalan + 4));
            char* const bas = metin_.data();
            char* o = bas + n;
            const char* p = p_;
            const char* const s = son_;
            for (;;) {
                json_okuma::duz_kopyala(p, s, o);
                while (p != s && json_okuma::duz_baytlar[static_cast<unsigned char>(*p)])
                    *o++ = *p++;
                if (p == s) break;
                const int c = static_cast<unsigned char>(*p);
                if (c == '"') {
                    p_ = const_cast<char*>(p) + 1;
                    metin_boyu_ = static_cast<std::size_t>(o - bas);
                    return metin_boyu_ <= 0xFFFFFFFFu;  // rapidjson's lengths
                }
                if (s - p < 12) break;  // the longest escape: \uD83D\uDE00
                if (c == '\\' && p[1] == 'u') {
                    // A character below the surrogates, the commonest escape,
                    // without the way through kacis.
                    const char* q = p + 2;
                    const auto sonraki = [&q] {
                        return static_cast<int>(static_cast<unsigned char>(*q++));
                    };
                    const long kod = dort_onaltilik(sonraki);
                    if (kod >= 0 && (kod < 0xD800 || kod > 0xDFFF)) {
                        o = utf8_yaz(static_cast<char32_t>(kod), o);
                        p = q;
                        continue;
                    }
                }
                ++p;
                const auto sonraki = [&p] {
                    return static_cast<int>(static_cast<unsigned char>(*p++));
                };
                if (!(c == '\\' ? kacis(sonraki, o) : utf8_devam(c, sonraki, o))) return false;
            }
            p_ = const_cast<char*>(p);
            n = static_cast<std::size_t>(o - bas);
            if (p_ == son_) {
                if (!doldur()) return false;
                continue;
            }
            const int c = al();
            const auto sonraki = [this] { return al(); };
            if (!(c == '\\' ? kacis(sonraki, o) : utf8_devam(c, sonraki, o))) return false;
            n = static_cast<std::size_t>(o - metin_.data());
        }
    }

    // Four hexadecimal digits, by table and with one check for all four:
    // the escape of every Turkish letter in the written form. -1 when one
    // is no digit.
    template <class Al>
    static long dort_onaltilik(Al& al) {
        const auto deger = [](int c) -> unsigned {
            return c < 0 ? 0xF0 : json_okuma::onaltilik_degerleri[static_cast<unsigned char>(c)];
        };
        const unsigned d0 = deger(al());
        const unsigned d1 = deger(al());
        const unsigned d2 = deger(al());
        const unsigned d3 = deger(al());
        if (((d0 | d1 | d2 | d3) & 0xF0) != 0) return -1;
        return static_cast<long>(d0 << 12 | d1 << 8 | d2 << 4 | d3);
    }

    // An escape after its backslash, its character written at `o`.
    template <class Al>
    static bool kacis(Al& al, char*& o) {
        const int c = al();
        switch (c) {
            case '"':
            case '\\':
            case '/':
                *o++ = static_cast<char>(c);
                return true;
            case 'b':
                *o++ = '\b';
                return true;
            case 'f':
                *o++ = '\f';
                return true;
            case 'n':
                *o++ = '\n';
                return true;
            case 'r':
                *o++ = '\r';
                return true;
            case 't':
                *o++ = '\t';
                return true;
            case 'u': {
                long kod = dort_onaltilik(al);
                if (kod < 0 || (kod >= 0xDC00 && kod <= 0xDFFF)) return false;
                if (kod >= 0xD800 && kod <= 0xDBFF) {
                    if (al() != '\\' || al() != 'u') return false;
                    const long ikinci = dort_onaltilik(al);
                    if (ikinci < 0xDC00 || ikinci > 0xDFFF) return false;
                    kod = ((kod - 0xD800) << 10 | (ikinci - 0xDC00)) + 0x10000;
                }
                o = utf8_yaz(static_cast<char32_t>(kod), o);
                return true;
            }
            default:
                return false;
        }
    }

    // A byte that is no printable ASCII, `ilk`, and the rest of its
    // character, written at `o`: only well-formed UTF-8 (no control
    // character, no overlong form, no surrogate, nothing above U+10FFFF).
    template <class Al>
    static bool utf8_devam(int ilk, Al& al, char*& o) {
        const Utf8Basi bas = ilk >= 0x80 ? utf8_basi(static_cast<unsigned char>(ilk)) : Utf8Basi{};
        if (bas.uzunluk == 0) return false;
        *o++ = static_cast<char>(ilk);
        for (unsigned k = 1; k < bas.uzunluk; ++k) {
            const int c = al();
            if (c < (k == 1 ? bas.alt : 0x80) || c > (k == 1 ? bas.ust : 0xBF)) return false;
            *o++ = static_cast<char>(c);
        }
        return true;
    }

    Acici ac_;
    Parcalar oku_;
    std::uint64_t konum_;  // the offset of the buffer's first byte
    std::unique_ptr<char[]> tampon_;
    char* p_ = nullptr;
    char* son_ = nullptr;
    bool bitti_ = false;
    Isleyici* h_ = nullptr;
    std::uint64_t bitis_ = hicbir_yer;
    std::uint64_t atlama_konumu_ = hicbir_yer;
    Atlayici atla_;
    std::string metin_;  // its size is the room made so far
    std::size_t metin_boyu_ = 0;
};

}  // namespace yanitor
