// UTF-8 <-> code points. Every length, comparison and similarity in Yanitor is
// counted in code points, so texts are decoded once and worked on as char32_t.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace yanitor {

// Number of code points, counted without decoding: every byte that is not a
// continuation byte starts a character.
std::size_t kod_noktasi_sayisi(std::string_view metin);

// Of the eight bytes at `p`, the continuation bytes: a continuation byte has
// its top bit set and the next one clear; one bit per byte, at its top,
// summed by a multiplication.
inline std::size_t sekizdeki_devam_baytlari(const void* p) {
    std::uint64_t sekiz;
    std::memcpy(&sekiz, p, 8);
    const std::uint64_t bitler = (sekiz & ~(sekiz << 1) & 0x8080808080808080ull) >> 7;
    return static_cast<std::size_t>((bitler * 0x0101010101010101ull) >> 56);
}

// Decodes one character starting at `metin[i]` and advances `i` past it. The
// input is expected to be UTF-8 that a JSON parser or Tcl has already checked;
// surrogate code points encoded as three bytes are decoded like any other
// character, so a lone surrogate read from a file survives a round trip. A
// malformed byte stands for itself (as U+DCxx would be ambiguous, U+FFFD).
inline char32_t siradaki_kod_noktasi(std::string_view metin, std::size_t& i) {
    const auto bayt = [&](std::size_t k) { return static_cast<unsigned char>(metin[k]); };
    const unsigned char ilk = bayt(i);
    if (ilk < 0x80) {
        ++i;
        return ilk;
    }
    std::size_t uzunluk = ilk >= 0xF0 ? 4 : ilk >= 0xE0 ? 3 : ilk >= 0xC0 ? 2 : 0;
    if (uzunluk == 0 || ilk > 0xF4 || i + uzunluk > metin.size()) {
        ++i;
        return U'\uFFFD';
    }
    char32_t kod = ilk & (0x7F >> uzunluk);
    for (std::size_t k = 1; k < uzunluk; ++k) {
        const unsigned char devam = bayt(i + k);
        if ((devam & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        kod = (kod << 6) | (devam & 0x3F);
    }
    i += uzunluk;
    return kod;
}

// What a byte from 0x80 on says of the character of well-formed UTF-8 it
// starts (Unicode's table 3-7: no overlong form, no surrogate, nothing above
// U+10FFFF): its length in bytes, and the range its second byte must be in
// (every later one is from 0x80 to 0xBF). Length 0: no such character starts
// with the byte (nor with any byte below 0x80, which is one by itself).
struct Utf8Basi {
    unsigned uzunluk = 0;
    unsigned char alt = 0x80, ust = 0xBF;
};
constexpr Utf8Basi utf8_basi(unsigned char ilk) {
    if (ilk >= 0xC2 && ilk <= 0xDF) return {2, 0x80, 0xBF};
    if (ilk >= 0xE0 && ilk <= 0xEF)
        return {3, static_cast<unsigned char>(ilk == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(ilk == 0xED ? 0x9F : 0xBF)};
    if (ilk >= 0xF0 && ilk <= 0xF4)
        return {4, static_cast<unsigned char>(ilk == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(ilk == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// Writes `kod` at `p` in its shortest form, one to four bytes, and returns
// the end of what it wrote. A surrogate code point is written as three bytes,
// as siradaki_kod_noktasi reads it.
inline char* utf8_yaz(char32_t kod, char* p) {
    if (kod < 0x80) {
        *p++ = static_cast<char>(kod);
    } else if (kod < 0x800) {
        *p++ = static_cast<char>(0xC0 | (kod >> 6));
        *p++ = static_cast<char>(0x80 | (kod & 0x3F));
    } else if (kod < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (kod >> 12));
        *p++ = static_cast<char>(0x80 | ((kod >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (kod & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (kod >> 18));
        *p++ = static_cast<char>(0x80 | ((kod >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((kod >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (kod & 0x3F));
    }
    return p;
}

// The same, appended to `hedef`.
inline void utf8_ekle(std::string& hedef, char32_t kod) {
    char baytlar[4];
    hedef.append(baytlar, static_cast<std::size_t>(utf8_yaz(kod, baytlar) - baytlar));
}

}  // namespace yanitor
