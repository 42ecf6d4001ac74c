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
          R"({"sorular": [{"cevap": "x"}]})", R"({"sorular": [{"soru": 5, "cevap": "x"}]})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(soru_listesi(belgeyi_ayristir(json)), BicimHatasi);
    }
    Belge dizi = belgeyi_ayristir("[]");
    EXPECT_THROW(ogretilen_cifti_ekle(dizi, "a", "b"), BicimHatasi);
    EXPECT_THROW(cevabini_bul("a", belgeyi_ayristir(R"({"sorular": [{"soru": "a"}]})")),
                 BicimHatasi);
}

}  // namespace
}  // namespace yanitor
