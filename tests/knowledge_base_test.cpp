#include "knowledge/knowledge_base.h"

#include <gtest/gtest.h>

#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"
#include "temp_dir.h"

namespace yanitor {
namespace {

TEST(IlkIcerik, IsThreeLinesWithoutFinalLineBreak) {
    EXPECT_EQ(ilk_icerik(), std::string("{") + std::string(satir_sonu) + "  \"sorular\": []" +
                                std::string(satir_sonu) + "}");
    EXPECT_EQ(yazili_bicim(belgeyi_ayristir(ilk_icerik())), ilk_icerik());
}

using VeritabaniniYukleTest = test::GeciciKlasor;
using VeritabaninaYazTest = test::GeciciKlasor;

TEST_F(VeritabaniniYukleTest, MissingFileIsCreatedWithInitialContent) {
    const Belge belge = veritabanini_yukle();
    EXPECT_EQ(oku("veritabani.json"), ilk_icerik());
    ASSERT_TRUE(belge["sorular"].IsArray());
    EXPECT_EQ(belge["sorular"].Size(), 0u);
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

TEST_F(VeritabaniniYukleTest, ExistingFileIsNotRewrittenAtStart) {
    const std::string elle = "{\"sorular\":[{\"soru\":\"ılık\",\"cevap\":\"x\"}],\"not\":1}\n\n";
    yaz("veritabani.json", elle);
    const Belge belge = veritabanini_yukle();
    EXPECT_EQ(oku("veritabani.json"), elle);
    EXPECT_EQ(std::string(belge["sorular"][0]["soru"].GetString()), "ılık");
}

TEST_F(VeritabaninaYazTest, TaughtPairRoundTripsThroughTheFile) {
    yaz("veritabani.json",
        R"({"once": {"b": 1, "a": 2}, "sorular": [{"soru": "s", "cevap": "c", "ek": 0}]})");
    Belge belge = veritabanini_yukle();
    ogretilen_cifti_ekle(belge, "Nasılsın? 😀", "İyiyim \"sağ ol\"\\");
    veritabanina_yaz(belge);
    EXPECT_EQ(oku("veritabani.json"),
              satirlar("{\n"
                       "  \"once\": {\n"
                       "    \"b\": 1,\n"
                       "    \"a\": 2\n"
                       "  },\n"
                       "  \"sorular\": [\n"
                       "    {\n"
                       "      \"soru\": \"s\",\n"
                       "      \"cevap\": \"c\",\n"
                       "      \"ek\": 0\n"
                       "    },\n"
                       "    {\n"
                       "      \"soru\": \"Nas\\u0131ls\\u0131n? \\ud83d\\ude00\",\n"
                       "      \"cevap\": \"\\u0130yiyim \\\"sa\\u011f ol\\\"\\\\\"\n"
                       "    }\n"
                       "  ]\n"
                       "}"));
    const Belge tekrar = veritabanini_yukle();
    const Deger* cevap = cevabini_bul("Nasılsın? 😀", tekrar);
    ASSERT_NE(cevap, nullptr);
    EXPECT_EQ(cevap_metni(*cevap), "İyiyim \"sağ ol\"\\");
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

TEST_F(VeritabaniniYukleTest, UnreadableFileIsALoadError) {
    std::filesystem::create_directory("veritabani.json");
    EXPECT_THROW(veritabanini_yukle(), VeritabaniHatasi);
}

TEST_F(VeritabaninaYazTest, FailedRewriteLeavesNoTemporaryFile) {
    Belge belge = belgeyi_ayristir(ilk_icerik());
    ogretilen_cifti_ekle(belge, "a", "b");
    std::filesystem::create_directories("veritabani.json/icinde");
    try {
        veritabanina_yaz(belge);
        ADD_FAILURE() << "a directory was replaced";
    } catch (const VeritabaniHatasi& e) {
        EXPECT_NE(std::string(e.what()).find("veritabani.json yazılamadı"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory("veritabani.json/icinde"));
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

#ifndef _WIN32
TEST_F(VeritabaninaYazTest, FailedWriteMidwayKeepsOldContent) {
    const std::string eski = R"({"sorular": [{"soru": "eski", "cevap": "kayıt"}]})";
    yaz("veritabani.json", eski);
    Belge belge = veritabanini_yukle();
    ogretilen_cifti_ekle(belge, std::string(4000, 'x'), "b");
    {
        const test::DosyaBoyutuSiniri sinir(1000);
        try {
            veritabanina_yaz(belge);
            ADD_FAILURE() << "the write did not fail";
        } catch (const VeritabaniHatasi& e) {
            EXPECT_NE(std::string(e.what()).find("veritabani.json yazılamadı: "), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("önceki içeriği değişmedi"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(oku("veritabani.json"), eski);
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    veritabanina_yaz(belge);  // and succeeds once there is room
    EXPECT_EQ(veritabanini_yukle()["sorular"].Size(), 2u);
}
#endif

}  // namespace
}  // namespace yanitor
