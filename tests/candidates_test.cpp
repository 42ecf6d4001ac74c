#include "knowledge/candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knowledge/utf8.h"

namespace yanitor {
namespace {

// The bucket counts are an upper bound only if a count never wraps: past 15
// it stays at 15, read as "any number".
TEST(OzetCikar, CountsEachBucketAndSaturates) {
    const std::string metin = std::string(20, 'a') + "bış😀";
    const Ozet ozet = ozet_cikar(metin);
    std::vector<unsigned> beklenen(kova_sayisi, 0);
    beklenen[kovasi(U'a')] = Ozet::doymus;
    for (const char32_t kod : {U'b', U'ı', U'ş', U'😀'}) ++beklenen[kovasi(kod)];
    for (unsigned& n : beklenen) n = std::min(n, Ozet::doymus);
    for (std::size_t k = 0; k < kova_sayisi; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ozet.kova(k), beklenen[k]);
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
        EXPECT_EQ(eklenen[i].data(), metinler[i].data());
        EXPECT_EQ(eklenen.uzunluk(i), kod_noktasi_sayisi(metinler[i]));
        EXPECT_EQ(eklenen.uzunluk(i), hepsi.uzunluk(i));
        EXPECT_EQ(eklenen.ozet(i).kovalar, hepsi.ozet(i).kovalar);
    }
}

}  // namespace
}  // namespace yanitor
