// The longest common subsequence of a stored question and the typed one, as an
// upper bound on the lookup's measure: the matching blocks lie in the same
// order in both texts, so together they are a common subsequence, and their
// total M is at most the LCS. The bound the lookup checks last before scoring
// a candidate, and the one that most of a new question's turn goes into.
//
// Bit-parallel (Allison and Dix; Hyyro): one row of the table in |b| / 64
// words, worked out a character of the candidate at a time. Rows of one or
// two words (b up to 128 characters, nearly every question) are worked out
// three candidates at once; on a processor with AVX-512 or AVX2, rows of up
// to 1,024 characters in its vector registers, two candidates at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace yanitor {

class OrtakAltDizi {
  public:
    // A candidate's text of whole characters (AdayListesi::butun), and its
    // length in characters.
    struct Metin {
        const unsigned char* p;
        const unsigned char* son;
        std::size_t uzunluk;
    };

    // How the rows are worked out: the best way this processor has; AVX2
    // even where it has AVX-512; or the plain way that every processor has
    // (to test the ways against each other).
    enum class Yol { en_iyisi, avx2, duz };

    // b: the typed text's characters; sinir and suz need it not empty.
    explicit OrtakAltDizi(std::u32string_view b, Yol yol = Yol::en_iyisi);
    ~OrtakAltDizi();
    OrtakAltDizi(const OrtakAltDizi&) = delete;
    OrtakAltDizi& operator=(const OrtakAltDizi&) = delete;

    // The LCS of the candidate and b, or, as soon as it cannot reach
    // `gereken`, something less. Characters from U+0800 on count as one
    // another's equal: a looser match for those (rare) characters, which can
    // only raise the LCS, so the bound stays a bound.
    std::size_t sinir(Metin a, std::size_t gereken);

    // A candidate to bound: its text, the bound it needs and its place.
    struct Aday {
        Metin metin;
        std::size_t gereken;
        std::uint32_t sira;
    };
    // Bounds each of the `n` candidates and writes the places of those whose
    // bound reaches what they need to `gecenler`, in no set order; returns
    // how many. Several candidates are worked out side by side where that is
    // faster: each step waits for the one before it in its own candidate
    // only, so the others fill the processor's idle slots.
    std::size_t suz(const Aday* adaylar, std::size_t n, std::uint32_t* gecenler);

    // The row of the character that starts at a byte, by that byte and the
    // next one (256 apart); 0, an empty row, for a byte inside a character.
    // With rows of one word or two, the rows themselves by the byte and the
    // low six bits of the next. All zeros but where b's characters are.
    struct Tablolar {
        std::vector<std::uint16_t> cift = std::vector<std::uint16_t>(0x10000);
        std::vector<std::uint64_t> kisa;
    };

  private:
    template <class T>
    struct Serit;
    template <class T>
    std::size_t seritlerle_suz(const Aday* adaylar, std::size_t n, std::uint32_t* gecenler) const;
    std::size_t sinir_hesapla(Metin a, std::size_t gereken);

    std::size_t b_uzunluk_;
    std::size_t kelime_;                  // words in a row
    std::vector<std::uint64_t> eslesme_;  // the match rows, by row, then word
    // Writes the tables' places for b's characters, or zeros there.
    void tablolari_yaz(bool sifirla);

    // The row of b's characters below U+0800 (0: not in b).
    std::vector<std::uint16_t> kucuk_satir_;
    bool uzun_var_ = false;  // whether b has characters from U+0800 on (one row for all)
    std::unique_ptr<Tablolar> tablolar_;
    // Rows in vector registers: of AVX-512 (1) or AVX2 (2), 0 when not;
    // the registers a row needs, and the match rows padded to them.
    int genis_yol_ = 0;
    std::size_t genis_ = 0;
    std::vector<std::uint64_t> genis_eslesme_;
    std::vector<std::uint64_t> satir_;  // the row, when it does not fit in registers
};

}  // namespace yanitor
