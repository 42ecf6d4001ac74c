#include "knowledge/candidates.h"

#include "knowledge/utf8.h"

namespace yanitor {
namespace {

Ozet paketle(const std::array<std::uint8_t, kova_sayisi>& sayilar) {
    Ozet ozet;
    for (std::size_t k = 0; k < kova_sayisi; ++k)
        ozet.kovalar[k / 2] =
            static_cast<std::uint8_t>(ozet.kovalar[k / 2] | (sayilar[k] << (k % 2 * 4)));
    return ozet;
}

}  // namespace

AdayListesi::AdayListesi(const std::vector<std::string_view>& metinler) {
    metinler_.reserve(metinler.size());
    uzunluklar_.reserve(metinler.size());
    ozetler_.reserve(metinler.size());
    baslar_.reserve(metinler.size() + 1);
    // A byte or more per character; pages of the reserve never written stay
    // out of memory.
    std::size_t baytlar = 0;
    for (const std::string_view metin : metinler) baytlar += metin.size();
    harfler_.reserve(baytlar);
    for (std::size_t i = 0; i < metinler.size(); ++i) {
        // The texts lie apart in the document's memory: fetch ahead.
#if defined(__GNUC__)
        if (i + 16 < metinler.size()) __builtin_prefetch(metinler[i + 16].data());
#endif
        ekle(metinler[i]);
    }
}

std::uint8_t AdayListesi::numara(char32_t kod) {
    std::uint8_t* yer;
    if (kod < kucuk_numara_.size()) {
        yer = &kucuk_numara_[kod];
    } else {
        const auto [bulunan, yeni] = buyuk_numara_.try_emplace(kod, 0);
        yer = &bulunan->second;
        if (!yeni) return *yer;
    }
    if (*yer == 0 && alfabe_.size() <= en_cok_harf) {
        *yer = static_cast<std::uint8_t>(alfabe_.size());
        alfabe_.push_back(kod);
    }
    return *yer;
}

std::uint8_t AdayListesi::numarasi(char32_t kod) const {
    if (kod < kucuk_numara_.size()) return kucuk_numara_[kod];
    const auto bulunan = buyuk_numara_.find(kod);
    return bulunan == buyuk_numara_.end() ? 0 : bulunan->second;
}

void AdayListesi::ekle(std::string_view metin) {
    std::array<std::uint8_t, kova_sayisi> sayilar{};
    for (std::size_t i = 0; i < metin.size();) {
        const char32_t kod = siradaki_kod_noktasi(metin, i);
        // Characters already numbered (nearly all of them) without a call.
        std::uint8_t n = kod < kucuk_numara_.size() ? kucuk_numara_[kod] : 0;
        if (n == 0) n = numara(kod);
        harfler_.push_back(n);
        std::uint8_t& sayi = sayilar[kovasi(n)];
        sayi += sayi < Ozet::doymus;
    }
    metinler_.push_back(metin);
    uzunluklar_.push_back(static_cast<std::uint32_t>(kod_noktasi_sayisi(metin)));
    ozetler_.push_back(paketle(sayilar));
    baslar_.push_back(harfler_.size());
}

}  // namespace yanitor
