#include "knowledge/utf8.h"

#include <cstdint>
#include <cstring>

namespace yanitor {

std::size_t kod_noktasi_sayisi(std::string_view metin) {
    // Eight bytes at a time: a continuation byte has its top bit set and the
    // next one clear.
    std::size_t devam = 0, i = 0;
    for (; i + 8 <= metin.size(); i += 8) {
        std::uint64_t sekiz;
        std::memcpy(&sekiz, metin.data() + i, 8);
        // One bit per byte, at its top; summed by a multiplication.
        const std::uint64_t bitler = (sekiz & ~(sekiz << 1) & 0x8080808080808080ull) >> 7;
        devam += static_cast<std::size_t>((bitler * 0x0101010101010101ull) >> 56);
    }
    for (; i < metin.size(); ++i) devam += (static_cast<unsigned char>(metin[i]) & 0xC0) == 0x80;
    return metin.size() - devam;
}

}  // namespace yanitor
