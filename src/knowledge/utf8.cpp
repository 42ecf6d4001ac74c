/*
 * Counts code points as bytes minus continuation bytes, tested eight at a time and then the
 * leftover tail singly.
 */
#include "knowledge/utf8.h"

namespace yanitor {

std::size_t kod_noktasi_sayisi(std::string_view metin) {
    std::size_t devam = 0, i = 0;
    for (; i + 8 <= metin.size(); i += 8) devam += sekizdeki_devam_baytlari(metin.data() + i);
    for (; i < metin.size(); ++i) devam += (static_cast<unsigned char>(metin[i]) & 0xC0) == 0x80;
    return metin.size() - devam;
}

}  // namespace yanitor
