// The stored questions the lookup searches, kept from one turn to the next
// with a small summary of each, so that a turn bounds most candidates without
// reading their texts: the length and the characters counted in a few
// buckets. Built once from the knowledge base and extended with each taught
// question; the texts themselves stay where they are. Kept small (24 bytes a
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

    std::size_t size() const { return konumlar_.size(); }
    bool empty() const { return konumlar_.empty(); }
    std::string_view operator[](std::size_t i) const { return {veri(i), bayt(i)}; }
    const char* veri(std::size_t i) const {
        const std::uint32_t konum = konumlar_[i];
        return konum != ayrik_konum ? reinterpret_cast<const char*>(tabanlar_[i / grup] + konum)
                                    : ayrik_yerler_.at(i);
    }
    std::size_t bayt(std::size_t i) const {
        const std::uint16_t bayt = baytlar_[i];
        return bayt != ayrik ? bayt : ayrik_uzunluklar_.at(i).bayt;
    }
    // Length in characters as siradaki_kod_noktasi decodes them, one by one.
    std::uint32_t uzunluk(std::size_t i) const {
        const std::uint16_t uzunluk = uzunluklar_[i];
        return uzunluk != ayrik ? uzunluk : ayrik_uzunluklar_.at(i).uzunluk;
    }
    // The length as kept for every candidate, for a pass over them all:
    // uzun stands for itself or any greater length (see uzunluk).
    static constexpr std::uint16_t uzun = 0xFFFF;
    std::uint16_t kisa_uzunluk(std::size_t i) const { return uzunluklar_[i]; }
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

    // Where each text is, in four bytes: its offset from the first text of
    // its group of `grup`. The texts of a knowledge base lie one after
    // another in a few large blocks, so nearly every offset fits; one that
    // does not (a text before its group's first, or 4 GB past it) is kept
    // aside. So are lengths of 65,535 bytes or more, their two bytes here
    // saying `ayrik`.
    static constexpr std::size_t grup = 64;
    static constexpr std::uint16_t ayrik = uzun;
    static constexpr std::uint32_t ayrik_konum = 0xFFFFFFFF;
    struct Uzunluklar {
        std::uint32_t bayt, uzunluk;
    };
    std::vector<std::uintptr_t> tabanlar_;  // addresses, since the texts need not share an array
    std::vector<std::uint32_t> konumlar_;
    std::vector<std::uint16_t> baytlar_;
    std::vector<std::uint16_t> uzunluklar_;
    std::unordered_map<std::size_t, const char*> ayrik_yerler_;
    std::unordered_map<std::size_t, Uzunluklar> ayrik_uzunluklar_;
    std::vector<Ozet> ozetler_;
    std::vector<bool> butun_;
    std::size_t harf_sayisi_ = 1;                     // the numbers given so far, 0 included
    std::array<std::uint8_t, 0x800> kucuk_numara_{};  // numbers of code points below U+0800
    std::unordered_map<char32_t, std::uint8_t> buyuk_numara_;
};

}  // namespace yanitor
