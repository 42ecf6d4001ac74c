// The stored questions the lookup searches, kept from one turn to the next
// with a small summary of each, so that a turn bounds most candidates without
// reading their texts: the length and the characters counted in a few
// buckets. Built once from the knowledge base and extended with each taught
// question; the texts themselves stay where they are. Kept small (32 bytes a
// question), since it lives beside the whole document for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
    bool operator==(const Ozet&) const = default;
};

class AdayListesi {
  public:
    // Character numbers: 1 to 255 for the first 255 characters met, 0 for
    // every later one.
    static constexpr std::size_t en_cok_harf = 255;

    AdayListesi() = default;
    explicit AdayListesi(const std::vector<std::string_view>& metinler);

    // Room for `n` candidates in all, and an eighth more for those that a
    // run adds: room that is never used costs address space only, since a
    // large block's pages are not in memory until written.
    void reserve(std::size_t n);
    // A new candidate at the end.
    void ekle(std::string_view metin);

    std::size_t size() const { return metinler_.size(); }
    bool empty() const { return metinler_.empty(); }
    std::string_view operator[](std::size_t i) const { return {metinler_[i], baytlar_[i]}; }
    const char* veri(std::size_t i) const { return metinler_[i]; }
    std::size_t bayt(std::size_t i) const { return baytlar_[i]; }
    // Length in characters as siradaki_kod_noktasi decodes them, one by one.
    std::uint32_t uzunluk(std::size_t i) const { return uzunluklar_[i]; }
    const Ozet& ozet(std::size_t i) const { return ozetler_[i]; }
    // Whether every step of decoding the text is a whole character of one
    // to four bytes (no stray or cut-off byte), none below U+0800 in more
    // than two: true of every text a JSON parser or Tcl hands over.
    bool butun(std::size_t i) const { return butun_[i]; }
    // The number of a character (0: none of its own).
    std::uint8_t numarasi(char32_t kod) const;
    // The summary a candidate `metin` would have: equal texts have equal
    // summaries.
    Ozet ozetle(std::string_view metin) const;

  private:
    std::uint8_t numara(char32_t kod);
    // Before a vector fills up: grown by an eighth (reserve), not doubled,
    // so that a taught pair never makes a million-entry list take twice its
    // room.
    void yer_ac();

    std::vector<const char*> metinler_;
    std::vector<std::uint32_t> baytlar_;
    std::vector<std::uint32_t> uzunluklar_;
    std::vector<Ozet> ozetler_;
    std::vector<bool> butun_;
    std::size_t harf_sayisi_ = 1;                     // the numbers given so far, 0 included
    std::array<std::uint8_t, 0x800> kucuk_numara_{};  // numbers of code points below U+0800
    std::unordered_map<char32_t, std::uint8_t> buyuk_numara_;
};

}  // namespace yanitor
