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

// Where a text is and how long, kept in a few bytes, come back whole
// whatever the texts' addresses: in one buffer in order, backwards (each
// before its group's first), and far apart; and for lengths about 65,535
// bytes, where two bytes no longer hold them.
TEST(AdayListesi, GivesBackEveryTextWhereverItLies) {
    std::string tampon;
    for (int i = 0; i < 300; ++i) tampon += "soru " + std::to_string(i) + "ş;";
    std::vector<std::string_view> sirali, ters;
    for (std::size_t bas = 0; bas < tampon.size();) {
        const std::size_t son = tampon.find(';', bas);
        sirali.push_back(std::string_view(tampon).substr(bas, son - bas));
        bas = son + 1;
    }
    ters.assign(sirali.rbegin(), sirali.rend());
    const std::string uzun(200000, 'x'), cok_uzun = std::string(70000, 'a') + "ğ";
    std::vector<std::string_view> uzak;
    for (int i = 0; i < 200; ++i) {
        uzak.push_back(i % 3 == 0 ? std::string_view(uzun) : sirali[static_cast<std::size_t>(i)]);
        if (i % 7 == 0) uzak.push_back(cok_uzun);
        if (i % 11 == 0) uzak.push_back(std::string_view(uzun).substr(0, 65534 + i % 3));
        if (i % 13 == 0) uzak.push_back("sabit");
    }
    for (const auto* metinler : {&sirali, &ters, &uzak}) {
        const AdayListesi liste(*metinler);
        ASSERT_EQ(liste.size(), metinler->size());
        for (std::size_t i = 0; i < liste.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string_view m = (*metinler)[i];
            ASSERT_EQ(liste.veri(i), m.data());
            ASSERT_EQ(liste.bayt(i), m.size());
            ASSERT_EQ(liste.uzunluk(i), kod_noktasi_sayisi(m));
            ASSERT_EQ(liste.kisa_uzunluk(i),
                      std::min<std::size_t>(liste.uzunluk(i), AdayListesi::uzun));
        }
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
