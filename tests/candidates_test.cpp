#include "knowledge/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "knowledge/utf8.h"
#include "plain_lookup.h"

namespace yanitor {
namespace {

// The bucket counts are an upper bound only if a count never wraps: past 15
// it stays at 15, read as "any number".
TEST(AdayListesi, CountsEachBucketAndSaturates) {
    const std::string metin = std::string(20, 'a') + "bış😀";
    const AdayListesi liste(std::vector<std::string_view>{metin});
    std::vector<unsigned> beklenen(kova_sayisi, 0);
    for (const char32_t kod : kod_noktalarina_ayir(metin)) ++beklenen[kovasi(liste.numarasi(kod))];
    for (unsigned& n : beklenen) n = std::min(n, Ozet::doymus);
    EXPECT_EQ(beklenen[kovasi(liste.numarasi(U'a'))], Ozet::doymus);
    for (std::size_t k = 0; k < kova_sayisi; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(liste.ozet(0).kova(k), beklenen[k]);
    }
}

// Past 255 characters the alphabet is full: later characters share the
// number 0 (and so the bucket of number 0).
TEST(AdayListesi, NumbersCharactersUntilAlphabetIsFull) {
    std::string metin;
    for (char32_t kod = 0x4E00; kod < 0x4E00 + 300; ++kod) {  // three bytes each
        utf8_ekle(metin, kod);
    }
    const AdayListesi liste(std::vector<std::string_view>{metin});
    EXPECT_EQ(liste.uzunluk(0), 300u);
    for (std::size_t i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(liste.numarasi(static_cast<char32_t>(0x4E00 + i)),
                  i < AdayListesi::en_cok_harf ? i + 1 : 0);
    }
}

// The length counts the steps of decoding, as the measure does, and a text
// with a malformed byte is told apart: the lookup's byte-wise bound holds for
// whole characters only.
TEST(AdayListesi, CountsDecodingStepsAndMarksMalformedTexts) {
    const struct {
        std::string metin;
        bool butun;
    } durumlar[] = {
        {"", true},
        {"kedi", true},
        {"ağaç ışık", true},
        {"😀 €", true},
        {"\xC3", false},
        {"a\x80"
         "b",
         false},
        {"\xE2\x82"
         "a",
         false},
        {"\xF5\x80\x80\x80", false},
        {"\xC0\xA0", true},
        {"\xE0\x81\xA2", false},
        {"\xF0\x80\x81\xA1", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.metin);
        const AdayListesi liste(std::vector<std::string_view>{d.metin});
        EXPECT_EQ(liste.uzunluk(0), kod_noktalarina_ayir(d.metin).size());
        EXPECT_EQ(liste.butun(0), d.butun);
        EXPECT_EQ(liste[0], d.metin);
        EXPECT_EQ(liste.bayt(0), d.metin.size());
    }
}

TEST(AdayListesi, AddedCandidatesAreSummarizedLikeListedOnes) {
    const std::vector<std::string> metinler = {"", "kedi", "İstanbul nerede?", "😀 ş ı"};
    const std::vector<std::string_view> gorunumler(metinler.begin(), metinler.end());
    const AdayListesi hepsi(gorunumler);
    AdayListesi eklenen;
    for (const std::string_view m : gorunumler) eklenen.ekle(m);
    ASSERT_EQ(eklenen.size(), hepsi.size());
    for (std::size_t i = 0; i < hepsi.size(); ++i) {
        SCOPED_TRACE(metinler[i]);
        EXPECT_EQ(eklenen.veri(i), metinler[i].data());
        EXPECT_EQ(eklenen.uzunluk(i), kod_noktasi_sayisi(metinler[i]));
        EXPECT_EQ(eklenen.uzunluk(i), hepsi.uzunluk(i));
        EXPECT_EQ(eklenen.ozet(i).kovalar, hepsi.ozet(i).kovalar);
        EXPECT_TRUE(eklenen.butun(i));
    }
}

}  // namespace
}  // namespace yanitor
