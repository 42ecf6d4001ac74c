// The stored questions the lookup searches, kept from one turn to the next
// with a small summary of each (its length and its characters counted in a
// few buckets), so that a turn bounds most candidates without reading their
// texts. Built once from the knowledge base and extended with each taught
// question; the texts themselves stay where they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace yanitor {

// A character's bucket in a summary.
inline constexpr std::size_t kova_sayisi = 32;
inline std::size_t kovasi(char32_t kod) {
    return (static_cast<std::uint32_t>(kod) * 0x9E3779B1u) >> 27;
}

// Occurrences of each bucket's characters, four bits each; 15 stands for
// "15 or more", so that the counts stay an upper bound.
struct Ozet {
    static constexpr unsigned doymus = 15;
    std::array<std::uint8_t, kova_sayisi / 2> kovalar{};  // bucket 2k low, 2k + 1 high
    unsigned kova(std::size_t k) const { return (kovalar[k / 2] >> (k % 2 * 4)) & 0x0F; }
};

class AdayListesi {
  public:
    AdayListesi() = default;
    explicit AdayListesi(const std::vector<std::string_view>& metinler);

    // A new candidate at the end.
    void ekle(std::string_view metin);

    std::size_t size() const { return metinler_.size(); }
    bool empty() const { return metinler_.empty(); }
    const std::vector<std::string_view>& metinler() const { return metinler_; }
    std::string_view operator[](std::size_t i) const { return metinler_[i]; }
    // Length in code points, counted as kod_noktasi_sayisi does.
    std::uint32_t uzunluk(std::size_t i) const { return uzunluklar_[i]; }
    const Ozet& ozet(std::size_t i) const { return ozetler_[i]; }

  private:
    std::vector<std::string_view> metinler_;
    std::vector<std::uint32_t> uzunluklar_;
    std::vector<Ozet> ozetler_;
};

// The summary of one text.
Ozet ozet_cikar(std::string_view metin);

}  // namespace yanitor
