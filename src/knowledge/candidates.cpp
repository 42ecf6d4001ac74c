/*
 * Builds and extends the compact candidate list. ekle decodes each text once, gives each new
 * character the next number, and counts characters into 32 buckets that stop at 15. It stores each
 * text's address, byte length and character length in narrow vectors, with maps for values that do
 * not fit. ekle alone grows the alphabet; ozetle only reads it, so a query is summarised with the
 * same numbers as the stored texts.
 */
#include "knowledge/candidates.h"

#include "knowledge/utf8.h"

namespace yanitor {
namespace {

// Bucket k goes to byte k/2, in the low nibble when k is even and the high nibble when odd: a
// count of 3 in bucket 5 becomes 0x30 in byte 2. Counts never exceed 15, so the nibbles never
// overlap.
Ozet paketle(const std::array<std::uint8_t, kova_sayisi>& sayilar) {
    Ozet ozet;
    for (std::size_t k = 0; k < kova_sayisi; ++k)
        ozet.kovalar[k / 2] =
            static_cast<std::uint8_t>(ozet.kovalar[k / 2] | (sayilar[k] << (k % 2 * 4)));
    return ozet;
}

}  // namespace

AdayListesi::AdayListesi(const std::vector<std::string_view>& metinler) {
    reserve(metinler.size());
    for (const std::string_view metin : metinler) ekle(metin);
}

void AdayListesi::reserve(std::size_t n) {
    // For n = 800 this is 800 + 100 + 16 = 916 slots, and 916/64 + 1 = 15 group bases.
    const std::size_t payli = n + n / 8 + 16;
    tabanlar_.reserve(payli / grup + 1);
    konumlar_.reserve(payli);
    baytlar_.reserve(payli);
    uzunluklar_.reserve(payli);
    ozetler_.reserve(payli);
}

void AdayListesi::yer_ac() {
    if (konumlar_.size() == konumlar_.capacity()) reserve(konumlar_.size());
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
    // Numbers run from 1 to 255. Once harf_sayisi_ reaches 256, each new character keeps 0 and is
    // counted in bucket 0.
    if (*yer == 0 && harf_sayisi_ <= en_cok_harf) *yer = static_cast<std::uint8_t>(harf_sayisi_++);
    return *yer;
}

std::uint8_t AdayListesi::numarasi(char32_t kod) const {
    if (kod < kucuk_numara_.size()) return kucuk_numara_[kod];
    const auto bulunan = buyuk_numara_.find(kod);
    return bulunan == buyuk_numara_.end() ? 0 : bulunan->second;
}

Ozet AdayListesi::ozetle(std::string_view metin) const {
    std::array<std::uint8_t, kova_sayisi> sayilar{};
    for (std::size_t i = 0; i < metin.size();) {
        // numarasi, not numara: a query never extends the alphabet, so a character no candidate
        // had is counted in bucket 0.
        std::uint8_t& sayi = sayilar[kovasi(numarasi(siradaki_kod_noktasi(metin, i)))];
        sayi += sayi < Ozet::doymus;
    }
    return paketle(sayilar);
}

void AdayListesi::ekle(std::string_view metin) {
    std::array<std::uint8_t, kova_sayisi> sayilar{};
    std::uint32_t uzunluk = 0;
    bool butun = true;
    for (std::size_t i = 0; i < metin.size(); ++uzunluk) {
        const std::size_t bas = i;
        const char32_t kod = siradaki_kod_noktasi(metin, i);
        // A malformed byte decodes as U+FFFD, one byte long (the character
        // itself takes three); a character below U+0800 takes at most two.
        const std::size_t bayt = i - bas;
        butun = butun && !(kod == U'\uFFFD' && bayt == 1) && !(bayt >= 3 && kod < 0x800);
        // Characters already numbered (nearly all of them) without a call.
        std::uint8_t n = kod < kucuk_numara_.size() ? kucuk_numara_[kod] : 0;
        if (n == 0) n = numara(kod);
        std::uint8_t& sayi = sayilar[kovasi(n)];
        sayi += sayi < Ozet::doymus;
    }
    yer_ac();
    const std::size_t i = konumlar_.size();
    const auto yer = reinterpret_cast<std::uintptr_t>(metin.data());
    if (i % grup == 0) tabanlar_.push_back(yer);
    const std::uintptr_t taban = tabanlar_.back();
    // The offset must be at least 0 and below 0xFFFFFFFF, since that value marks a text whose
    // address is kept aside.
    if (yer >= taban && yer - taban < ayrik_konum) {
        konumlar_.push_back(static_cast<std::uint32_t>(yer - taban));
    } else {
        ayrik_yerler_.emplace(i, metin.data());
        konumlar_.push_back(ayrik_konum);
    }
    if (metin.size() >= ayrik) {  // and so does the length, which is at most the bytes
        ayrik_uzunluklar_.emplace(i, Uzunluklar{static_cast<std::uint32_t>(metin.size()), uzunluk});
        baytlar_.push_back(ayrik);
        uzunluklar_.push_back(ayrik);
    } else {
        baytlar_.push_back(static_cast<std::uint16_t>(metin.size()));
        uzunluklar_.push_back(static_cast<std::uint16_t>(uzunluk));
    }
    ozetler_.push_back(paketle(sayilar));
    butun_.push_back(butun);
}

}  // namespace yanitor
