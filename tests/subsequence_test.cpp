#include "knowledge/subsequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "knowledge/utf8.h"
#include "plain_lookup.h"

namespace yanitor {
namespace {

// The LCS by the table, row by row, with every character from U+0800 on
// taken as the same one, as the bound takes them.
std::size_t duz_lcs(std::u32string_view a, std::u32string_view b) {
    const auto esit = [](char32_t x, char32_t y) { return x == y || (x >= 0x800 && y >= 0x800); };
    std::vector<std::size_t> onceki(b.size() + 1, 0), simdiki(b.size() + 1, 0);
    for (const char32_t x : a) {
        for (std::size_t j = 0; j < b.size(); ++j)
            simdiki[j + 1] = esit(x, b[j]) ? onceki[j] + 1 : std::max(onceki[j + 1], simdiki[j]);
        std::swap(onceki, simdiki);
    }
    return onceki[b.size()];
}

// Texts over a few characters of one to four bytes, the ASCII ones most
// common, so that long common subsequences and carries across words are
// common too.
std::string rastgele_metin(std::mt19937& uretec, std::size_t uzunluk) {
    static const char* const harfler[] = {"a", "a", "b", " ", "e",
                                          "ş", "ı", "İ", "€", "\U0001F600"};
    std::uniform_int_distribution<std::size_t> harf(0, std::size(harfler) - 1);
    std::string metin;
    for (; uzunluk > 0; --uzunluk) metin += harfler[harf(uretec)];
    return metin;
}

const char* yolun_adi(OrtakAltDizi::Yol yol) {
    switch (yol) {
        case OrtakAltDizi::Yol::en_iyisi:
            return "best";
        case OrtakAltDizi::Yol::avx2:
            return "AVX2";
        default:
            return "plain";
    }
}

OrtakAltDizi::Metin metin(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    return {p, p + s.size(), kod_noktasi_sayisi(s)};
}

// b's lengths on both sides of every row width the bound treats apart: one
// word, two, the wide registers' one and two (up to 8 and 16 words), and
// beyond.
constexpr std::size_t b_uzunluklari[] = {1,   40,  64,  65,   128,  129,  300,
                                         512, 513, 700, 1000, 1024, 1025, 1300};

// `sina(b_uzunluk, b, altdizi, yol)` for a random b of each of those lengths,
// with the bound made each way.
template <class F>
void her_boy_ve_yolla(std::mt19937& uretec, F sina) {
    for (const std::size_t b_uzunluk : b_uzunluklari) {
        const std::string b = rastgele_metin(uretec, b_uzunluk);
        for (const auto yol :
             {OrtakAltDizi::Yol::en_iyisi, OrtakAltDizi::Yol::avx2, OrtakAltDizi::Yol::duz}) {
            OrtakAltDizi altdizi(kod_noktalarina_ayir(b), yol);
            sina(b_uzunluk, b, altdizi, yol);
        }
    }
}

TEST(OrtakAltDizi, EveryWayGivesTheSubsequenceOrLessWhenItCannotReach) {
    std::mt19937 uretec(12);
    her_boy_ve_yolla(uretec, [&](std::size_t b_uzunluk, const std::string& b, OrtakAltDizi& altdizi,
                                 OrtakAltDizi::Yol yol) {
        for (int k = 0; k < 6; ++k) {
            std::uniform_int_distribution<std::size_t> uzunluk(0, b_uzunluk + b_uzunluk / 3 + 9);
            const std::string a = rastgele_metin(uretec, uzunluk(uretec));
            const std::size_t lcs = duz_lcs(kod_noktalarina_ayir(a), kod_noktalarina_ayir(b));
            SCOPED_TRACE(testing::Message() << "|b| " << b_uzunluk << ", |a| " << metin(a).uzunluk
                                            << ", LCS " << lcs << ", " << yolun_adi(yol));
            EXPECT_EQ(altdizi.sinir(metin(a), 0), lcs);
            // Around the LCS, and far above it, where it gives up early.
            for (const std::size_t gereken : {lcs, lcs + 1, lcs + lcs / 4 + 2}) {
                const std::size_t sinir = altdizi.sinir(metin(a), gereken);
                if (gereken <= lcs) {
                    EXPECT_EQ(sinir, lcs);
                } else {
                    EXPECT_LT(sinir, gereken);
                }
            }
        }
    });
}

// A search's tables are used again by the next one: nothing of the last
// one's characters may be left in them, nor in two searches alive at once.
TEST(OrtakAltDizi, TablesUsedAgainHoldOnlyTheirOwnSearchsCharacters) {
    const std::string onceki = "a\xc4\xb1\xc5\x9f\xf0\x9f\x98\x80z\xe2\x82\xac";  // aış😀z€
    const std::string sonraki = "bcd";
    for (const std::size_t tekrar : {std::size_t{1}, std::size_t{2}, std::size_t{20}}) {
        std::string a, b_onceki, b_sonraki;
        for (std::size_t k = 0; k < tekrar * 10; ++k) a += onceki;
        for (std::size_t k = 0; k < tekrar; ++k) b_onceki += onceki, b_sonraki += sonraki;
        SCOPED_TRACE(tekrar);
        { OrtakAltDizi eski(kod_noktalarina_ayir(b_onceki)); }
        OrtakAltDizi yeni(kod_noktalarina_ayir(b_sonraki));
        EXPECT_EQ(yeni.sinir(metin(a), 0), 0u);
        OrtakAltDizi birlikte(kod_noktalarina_ayir(b_onceki));
        EXPECT_EQ(yeni.sinir(metin(a), 0), 0u);
        EXPECT_EQ(birlikte.sinir(metin(a), 0), kod_noktasi_sayisi(b_onceki));
    }
}

TEST(OrtakAltDizi, SiftingKeepsExactlyThoseThatReach) {
    std::mt19937 uretec(34);
    her_boy_ve_yolla(uretec, [&](std::size_t b_uzunluk, const std::string& b, OrtakAltDizi& altdizi,
                                 OrtakAltDizi::Yol yol) {
        // Enough for every lane to take several in turn, of lengths far
        // apart (too short for a lane, too), needing what they have, one
        // more, or a little less.
        std::vector<std::string> metinler;
        std::vector<OrtakAltDizi::Aday> adaylar;
        std::vector<std::uint32_t> beklenen;
        for (std::uint32_t sira = 0; sira < 40; ++sira) {
            std::uniform_int_distribution<std::size_t> uzunluk(0,
                                                               sira % 4 ? 2 * b_uzunluk + 20 : 8);
            metinler.push_back(rastgele_metin(uretec, uzunluk(uretec)));
        }
        for (std::uint32_t sira = 0; sira < metinler.size(); ++sira) {
            const std::size_t lcs =
                duz_lcs(kod_noktalarina_ayir(metinler[sira]), kod_noktalarina_ayir(b));
            const std::size_t gereken = sira % 3 == 0 ? lcs + 1 : sira % 3 == 1 ? lcs : lcs / 2;
            adaylar.push_back({metin(metinler[sira]), gereken, 100 + sira});
            if (lcs >= gereken) beklenen.push_back(100 + sira);
        }
        std::vector<std::uint32_t> gecenler(adaylar.size());
        gecenler.resize(altdizi.suz(adaylar.data(), adaylar.size(), gecenler.data()));
        std::sort(gecenler.begin(), gecenler.end());
        SCOPED_TRACE(testing::Message() << "|b| " << b_uzunluk << ", " << yolun_adi(yol));
        EXPECT_EQ(gecenler, beklenen);
    });
}

}  // namespace
}  // namespace yanitor
