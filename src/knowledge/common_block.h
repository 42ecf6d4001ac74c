// The longest common block of two texts in time linear in their lengths: a
// suffix automaton of the shorter one, walked along the other. The lookup's
// measure asks for it again on the parts before and after each block found,
// and a search by positions of equal characters takes |a| * |b| steps on a
// long repetitive text, where this one takes |a| + |b|.
//
// Texts are sequences of character numbers (any 32-bit values); the
// automaton's transitions are kept in one hash table, so a large alphabet
// costs no more than a small one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace yanitor {

class OrtakBlokArayici {
  public:
    using Harf = std::uint32_t;

    // a[i, i + k) == b[j, j + k); k == 0 when the texts share no character.
    struct Blok {
        std::uint32_t i, j, k;
        bool operator==(const Blok&) const = default;
    };

    // The longest common block of a and b; of equal lengths the one starting
    // first in a, and of those the one starting first in b (the measure's
    // tie rule, on which the blocks found after it depend). {0, 0, 0} when
    // there is none. `en_cok`: a length no common block exceeds (the block
    // around the parts, when they are parts), so that the search can stop
    // at the first block that long.
    Blok en_uzun(std::span<const Harf> a, std::span<const Harf> b,
                 std::uint32_t en_cok = 0xFFFFFFFF);

    // The automaton of x alone, for icerir: until en_uzun is called again.
    void kur(std::span<const Harf> x);
    // Whether p occurs in that x, in |p| steps.
    bool icerir(std::span<const Harf> p) const;

  private:
    static constexpr std::uint32_t yok = 0xFFFFFFFF;

    struct Durum {
        std::uint32_t uzunluk;    // of the longest text this state stands for
        std::uint32_t baglanti;   // the suffix link
        std::uint32_t ilk_son;    // where the first occurrence of its texts ends
        std::uint32_t ilk_kenar;  // its transitions, a list through Kenar::sonraki
    };
    struct Kenar {
        std::uint32_t durum, harf, hedef, sonraki;
    };

    void uzat(Harf c, std::uint32_t konum);
    std::uint32_t yeni_durum(std::uint32_t uzunluk, std::uint32_t baglanti, std::uint32_t ilk_son);
    std::uint32_t yuva(std::uint32_t durum, Harf c) const;
    std::uint32_t kenar_bul(std::uint32_t durum, Harf c) const;  // an index into kenarlar_, or yok
    void kenar_ekle(std::uint32_t durum, Harf c, std::uint32_t hedef);

    std::vector<Durum> durumlar_;
    std::vector<Kenar> kenarlar_;
    std::vector<std::uint32_t> tablo_;  // open addressing: an index into kenarlar_, or yok
    std::uint32_t maske_ = 0;
    std::uint32_t son_ = 0;  // the state of the whole text so far
};

}  // namespace yanitor
