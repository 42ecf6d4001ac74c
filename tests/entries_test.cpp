#include "knowledge/entries.h"

#include <gtest/gtest.h>

#include "knowledge/parse.h"

namespace yanitor {
namespace {

TEST(CevabiniBul, EarliestEntryWinsAndNonTextAnswersShowAsJson) {
    const Belge belge = belgeyi_ayristir(
        R"({"sorular": [{"soru": "a", "cevap": "1"}, {"soru": "b", "cevap": 2}, {"soru": "a", "cevap": "3"},)"
        R"( {"soru": "c", "cevap": {"x": ["ı"]}}]})");
    EXPECT_EQ(soru_listesi(belge), (std::vector<std::string_view>{"a", "b", "a", "c"}));
    EXPECT_EQ(cevap_metni(*cevabini_bul("a", belge)), "1");  // the earliest entry wins
    EXPECT_EQ(cevap_metni(*cevabini_bul("b", belge)), "2");
    EXPECT_EQ(cevap_metni(*cevabini_bul("c", belge)), "{\"x\": [\"ı\"]}");
    EXPECT_EQ(cevabini_bul("A", belge), nullptr);
}

TEST(SoruListesi, DocumentsOfAnotherShapeAreRefused) {
    for (const char* json :
         {"[]", "{}", R"({"sorular": {}})", R"({"sorular": [1]})",
          R"({"sorular": [{"cevap": "x"}]})", R"({"sorular": [{"soru": 5, "cevap": "x"}]})",
          R"({"sorular": [{"soru": "a", "cevap": "x"}, {"soru": -1.5e400, "cevap": "y"}]})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(soru_listesi(belgeyi_ayristir(json)), BicimHatasi);
    }
    Belge dizi = belgeyi_ayristir("[]");
    EXPECT_THROW(ogretilen_cifti_ekle(dizi, "a", "b"), BicimHatasi);
    EXPECT_THROW(cevabini_bul("a", belgeyi_ayristir(R"({"sorular": [{"soru": "a"}]})")),
                 BicimHatasi);
}

// A number is kept as a marked string value: not one of them is a question
// or a text answer, whoever asks, and a taught text that starts with the mark
// (no UTF-8 does) stays a text.
TEST(CevabiniBul, NumbersAreNeverTexts) {
    Belge belge = belgeyi_ayristir(
        R"({"sorular": [{"soru": 5, "cevap": "sayı"}, {"soru": 123456789012345678901234567890,)"
        R"( "cevap": "uzun"}, {"soru": "s", "cevap": -0}]})");
    const std::string isaret(1, sayi_isareti);
    EXPECT_EQ(cevabini_bul("5", belge), nullptr);
    EXPECT_EQ(cevabini_bul(isaret + "5", belge), nullptr);
    EXPECT_EQ(cevabini_bul(isaret + "123456789012345678901234567890", belge), nullptr);
    EXPECT_EQ(cevap_metni(*cevabini_bul("s", belge)), "-0");

    ogretilen_cifti_ekle(belge, isaret + "5", isaret + "-0");
    EXPECT_TRUE(metin_mi(belge["sorular"][3]["soru"]));
    EXPECT_EQ(cevap_metni(*cevabini_bul("\uFFFD5", belge)), "\uFFFD-0");
}

}  // namespace
}  // namespace yanitor
