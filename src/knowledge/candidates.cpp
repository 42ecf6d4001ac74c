#include "knowledge/candidates.h"

#include "knowledge/utf8.h"

namespace yanitor {

Ozet ozet_cikar(std::string_view metin) {
    std::array<unsigned, kova_sayisi> sayilar{};
    for (std::size_t i = 0; i < metin.size();) ++sayilar[kovasi(siradaki_kod_noktasi(metin, i))];
    Ozet ozet;
    for (std::size_t k = 0; k < kova_sayisi; ++k) {
        const unsigned n = sayilar[k] < Ozet::doymus ? sayilar[k] : Ozet::doymus;
        ozet.kovalar[k / 2] = static_cast<std::uint8_t>(ozet.kovalar[k / 2] | (n << (k % 2 * 4)));
    }
    return ozet;
}

AdayListesi::AdayListesi(const std::vector<std::string_view>& metinler) {
    metinler_.reserve(metinler.size());
    uzunluklar_.reserve(metinler.size());
    ozetler_.reserve(metinler.size());
    for (const std::string_view metin : metinler) ekle(metin);
}

void AdayListesi::ekle(std::string_view metin) {
    metinler_.push_back(metin);
    uzunluklar_.push_back(static_cast<std::uint32_t>(kod_noktasi_sayisi(metin)));
    ozetler_.push_back(ozet_cikar(metin));
}

}  // namespace yanitor
