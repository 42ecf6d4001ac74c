// The stored questions the lookup searches, kept from one turn to the next
// with a small summary of each, so that a turn bounds most candidates without
// decoding their texts: the length, the characters counted in a few buckets,
// and the text once more as one byte per character (a number in an alphabet
// of the list's own). Built once from the knowledge base and extended with
// each taught question; the texts themselves stay where they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace yanitor {

// A character's bucket in a summary, by its number in the list's alphabet
// (see AdayListesi): the first characters met, which in a real knowledge
// base are the common letters, each get one of their own.
inline constexpr std::size_t kova_sayisi = 32;
inline std::size_t kovasi(std::uint8_t numara) { return numara % kova_sayisi; }

// Occurrences of each bucket's characters, four bits each; 15 stands for
// "15 or more", so that the counts stay an upper bound.
struct Ozet {
    static constexpr unsigned doymus = 15;
    std::array<std::uint8_t, kova_sayisi / 2> kovalar{};  // bucket 2k low, 2k + 1 high
    unsigned kova(std::size_t k) const { return (kovalar[k / 2] >> (k % 2 * 4)) & 0x0F; }
};

class AdayListesi {
  public:
    // Character numbers: 1 to 255 for the first 255 characters met, 0 for
    // every later one.
    static constexpr std::size_t en_cok_harf = 255;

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
    // The candidate's characters as decoded, by number.
    std::span<const std::uint8_t> harfler(std::size_t i) const {
        return {harfler_.data() + baslar_[i], baslar_[i + 1] - baslar_[i]};
    }
    // The character of each number from 1 on (index 0 unused), and the
    // number of a character (0: none of its own).
    const std::vector<char32_t>& alfabe() const { return alfabe_; }
    std::uint8_t numarasi(char32_t kod) const;

  private:
    std::uint8_t numara(char32_t kod);

    std::vector<std::string_view> metinler_;
    std::vector<std::uint32_t> uzunluklar_;
    std::vector<Ozet> ozetler_;
    std::vector<std::uint8_t> harfler_;
    std::vector<std::size_t> baslar_{0};  // candidate i's characters: [baslar_[i], baslar_[i + 1])
    std::vector<char32_t> alfabe_{0};
    std::array<std::uint8_t, 0x800> kucuk_numara_{};  // numbers of code points below U+0800
    std::unordered_map<char32_t, std::uint8_t> buyuk_numara_;
};

}  // namespace yanitor
