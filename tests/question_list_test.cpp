#include "knowledge/question_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knowledge/lookup.h"
#include "knowledge/parse.h"

namespace yanitor {
namespace {

// Short texts live inside their JSON values, and appending moves the array
// of entries many times over: the list's views must still be the document's
// texts (under AddressSanitizer, a view left behind would be reported).
TEST(OgretilenCiftiEkle, ListStaysTheDocumentsQuestionsAcrossManyTeachings) {
    Belge veritabani = belgeyi_ayristir(R"({"sorular": [{"soru": "ilk", "cevap": "bir"}]})");
    AdayListesi adaylar = aday_listesi(veritabani);
    for (int k = 0; k < 300; ++k) {
        const std::string n = std::to_string(k);
        ogretilen_cifti_ekle(veritabani, adaylar, std::string(1, 's').append(n),
                             std::string(1, 'c').append(n));
    }

    const std::vector<std::string_view> sorular = soru_listesi(veritabani);
    ASSERT_EQ(adaylar.size(), sorular.size());
    for (std::size_t i = 0; i < sorular.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(adaylar[i], sorular[i]);
        EXPECT_EQ(adaylar[i].data(), sorular[i].data());
    }
    const auto bulunan = yakin_sonuc_bul("s123", adaylar);
    ASSERT_TRUE(bulunan);
    EXPECT_EQ(cevap_metni(*cevabini_bul(*bulunan, veritabani)), "c123");
}

TEST(AdayListesi, IsRefusedForDocumentWithoutQuestionList) {
    EXPECT_THROW(aday_listesi(belgeyi_ayristir(R"({"baska": []})")), BicimHatasi);
}

}  // namespace
}  // namespace yanitor
