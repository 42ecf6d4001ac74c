#include "knowledge/common_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace yanitor {
namespace {

using Harfler = std::vector<OrtakBlokArayici::Harf>;
using Blok = OrtakBlokArayici::Blok;

// Every pair of starts, each block grown as far as it goes; a block replaces
// the best so far only when strictly longer, so of equal lengths the first
// in a, then in b, stays.
Blok duz_en_uzun(const Harfler& a, const Harfler& b) {
    Blok en_iyi{0, 0, 0};
    for (std::uint32_t i = 0; i < a.size(); ++i)
        for (std::uint32_t j = 0; j < b.size(); ++j) {
            std::uint32_t k = 0;
            while (i + k < a.size() && j + k < b.size() && a[i + k] == b[j + k]) ++k;
            if (k > en_iyi.k) en_iyi = {i, j, k};
        }
    return en_iyi;
}

std::string yaz(const Harfler& x) {
    std::string s;
    for (const auto c : x) s += c < 26 ? static_cast<char>('a' + c) : '#';
    return s;
}

// Random characters of an alphabet of `harf` letters.
Harfler rastgele(std::mt19937& u, std::size_t uzunluk, std::uint32_t harf) {
    Harfler x(uzunluk);
    for (auto& c : x) c = static_cast<std::uint32_t>(u() % harf);
    return x;
}

// Runs of one letter, or of two in turn, with a few letters changed, put in
// or taken out: every block has many equal rivals.
Harfler tekrarli(std::mt19937& u, std::size_t uzunluk, std::uint32_t donem) {
    Harfler x(uzunluk);
    for (std::size_t i = 0; i < uzunluk; ++i) x[i] = static_cast<std::uint32_t>(i % donem);
    for (std::size_t n = u() % 4; n > 0 && !x.empty(); --n) {
        const std::size_t yer = u() % x.size();
        switch (u() % 3) {
            case 0:
                x[yer] = 2;
                break;
            case 1:
                x.insert(x.begin() + static_cast<std::ptrdiff_t>(yer), u() % 3);
                break;
            default:
                x.erase(x.begin() + static_cast<std::ptrdiff_t>(yer));
        }
    }
    return x;
}

// With no bound on the length, and with the longest block's own length as
// the bound (as the lookup gives it for parts), where the search may stop
// at the first block that long.
void duz_aramayla_ayni(OrtakBlokArayici& arayici, const Harfler& a, const Harfler& b) {
    const Blok beklenen = duz_en_uzun(a, b);
    ASSERT_EQ(arayici.en_uzun(a, b), beklenen) << "a=" << yaz(a) << " b=" << yaz(b);
    ASSERT_EQ(arayici.en_uzun(a, b, beklenen.k), beklenen) << "a=" << yaz(a) << " b=" << yaz(b);
}

TEST(OrtakBlok, GivesHandWorkedBlocks) {
    struct Durum {
        Harfler a, b;
        Blok beklenen;
    };
    const Durum durumlar[] = {
        {{}, {}, {0, 0, 0}},
        {{0, 1}, {}, {0, 0, 0}},
        {{0, 1}, {2, 3}, {0, 0, 0}},
        {{0, 1, 2}, {0, 1, 2}, {0, 0, 3}},
        // Ties in a: "ab" at 0 and 3 of a, at 0 of b; the first in a wins.
        {{0, 1, 2, 0, 1}, {0, 1}, {0, 0, 2}},
        // Ties in b only: the first in b wins, from either side's automaton.
        {{0, 1}, {0, 1, 2, 0, 1}, {0, 0, 2}},
        {{3, 0, 1}, {2, 0, 1, 2, 0, 1, 2}, {1, 1, 2}},
        // The first in a beats the first in b: "ba" starts at 0 of b, "aa"
        // at 0 of a.
        {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 2}},
        {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 2, 2}},
        // Characters anywhere in 32 bits.
        {{0xFFFFFFFF, 0x80000000, 7}, {7, 0xFFFFFFFF, 0x80000000}, {0, 1, 2}},
    };
    OrtakBlokArayici arayici;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE("a=" + yaz(d.a) + " b=" + yaz(d.b));
        EXPECT_EQ(arayici.en_uzun(d.a, d.b), d.beklenen);
        EXPECT_EQ(duz_en_uzun(d.a, d.b), d.beklenen);
    }
}

// One arayici for all, as the lookup reuses it: nothing of one search may
// leak into the next.
TEST(OrtakBlok, MatchesPlainSearchOnRandomTexts) {
    std::mt19937 u(22);
    OrtakBlokArayici arayici;
    for (const std::uint32_t harf : {1u, 2u, 3u, 5u, 30u}) {
        SCOPED_TRACE("alphabet of " + std::to_string(harf));
        for (int n = 0; n < 400; ++n) {
            const Harfler a = rastgele(u, u() % 40, harf), b = rastgele(u, u() % 40, harf);
            duz_aramayla_ayni(arayici, a, b);
        }
    }
}

TEST(OrtakBlok, MatchesPlainSearchOnRepetitiveTexts) {
    std::mt19937 u(2026);
    OrtakBlokArayici arayici;
    for (const std::uint32_t donem : {1u, 2u, 3u}) {
        SCOPED_TRACE("runs of period " + std::to_string(donem));
        for (int n = 0; n < 150; ++n) {
            const Harfler a = tekrarli(u, u() % 120, donem), b = tekrarli(u, u() % 120, donem);
            duz_aramayla_ayni(arayici, a, b);
            // And the sides swapped: the automaton is made of the shorter one.
            duz_aramayla_ayni(arayici, b, a);
        }
    }
}

TEST(OrtakBlok, KnowsWhichTextsOccur) {
    std::mt19937 u(7);
    OrtakBlokArayici arayici;
    for (const std::uint32_t donem : {1u, 2u, 3u}) {
        SCOPED_TRACE("runs of period " + std::to_string(donem));
        for (int n = 0; n < 100; ++n) {
            const Harfler x = tekrarli(u, u() % 60, donem);
            arayici.kur(x);
            for (int k = 0; k < 10; ++k) {
                const Harfler p = tekrarli(u, u() % 8, donem);
                const bool var =
                    p.empty() || std::search(x.begin(), x.end(), p.begin(), p.end()) != x.end();
                ASSERT_EQ(arayici.icerir(p), var) << "x=" << yaz(x) << " p=" << yaz(p);
            }
        }
    }
}

}  // namespace
}  // namespace yanitor
