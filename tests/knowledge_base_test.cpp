#include "knowledge/knowledge_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "temp_dir.h"

namespace yanitor {
namespace {

std::string bicimle(const std::string& json) { return yazili_bicim(belgeyi_ayristir(json), "\n"); }

// --- Written form ---

TEST(YaziliBicim, EscapesStringsAsTable) {
    struct Durum {
        const char* json;      // a string as it may stand in a file
        const char* beklenen;  // how it is written back
    };
    const Durum durumlar[] = {
        {R"("düz metin")", R"("d\u00fcz metin")"},
        {R"("ılık çğşöüİ")", R"("\u0131l\u0131k \u00e7\u011f\u015f\u00f6\u00fc\u0130")"},
        {"\"\U0001F600\"", R"("\ud83d\ude00")"},
        {R"("\ud83d\ude00")", R"("\ud83d\ude00")"},
        {R"("tırnak \" ters \\ bölü / ")", R"("t\u0131rnak \" ters \\ b\u00f6l\u00fc / ")"},
        {R"("\/")", R"("/")"},
        {R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        {R"("\u0000\u0001\u001f\u007f")", R"("\u0000\u0001\u001f\u007f")"},
        {"\"\x7f\"", R"("\u007f")"},
        {R"("\u00E9")", R"("\u00e9")"},
        {R"("~ !")", R"("~ !")"},
        {R"("")", R"("")"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.json);
        EXPECT_EQ(bicimle(d.json), d.beklenen);
    }
}

TEST(YaziliBicim, LayoutAndMemberOrder) {
    const std::string girdi =
        R"({"z": 1, "sorular": [{"soru": "a", "ek": {"y": [], "x": {}}, "cevap": "b"}], )"
        R"("a": [true, false, null, -2, 1.5, 1e300, 2.0, [[]]]})";
    const std::string beklenen =
        "{\n"
        "  \"z\": 1,\n"
        "  \"sorular\": [\n"
        "    {\n"
        "      \"soru\": \"a\",\n"
        "      \"ek\": {\n"
        "        \"y\": [],\n"
        "        \"x\": {}\n"
        "      },\n"
        "      \"cevap\": \"b\"\n"
        "    }\n"
        "  ],\n"
        "  \"a\": [\n"
        "    true,\n"
        "    false,\n"
        "    null,\n"
        "    -2,\n"
        "    1.5,\n"
        "    1e+300,\n"
        "    2.0,\n"
        "    [\n"
        "      []\n"
        "    ]\n"
        "  ]\n"
        "}";
    EXPECT_EQ(bicimle(girdi), beklenen);
    EXPECT_EQ(bicimle(beklenen), beklenen);
}

TEST(YaziliBicim, PlatformLineEnds) {
    EXPECT_EQ(yazili_bicim(belgeyi_ayristir(R"({"a": [1]})"), "\r\n"),
              "{\r\n  \"a\": [\r\n    1\r\n  ]\r\n}");
}

TEST(YaziliBicim, RepeatedMemberNamesAreKept) {
    EXPECT_EQ(bicimle(R"({"a": 1, "a": 2})"), "{\n  \"a\": 1,\n  \"a\": 2\n}");
}

TEST(YaziliBicim, DeepNestingIsWrittenWithoutRecursion) {
    const std::string json = std::string(en_derin_ic_ice, '[') + std::string(en_derin_ic_ice, ']');
    const std::string yazilan = yazili_bicim(belgeyi_ayristir(json), "\n");
    EXPECT_EQ(std::count(yazilan.begin(), yazilan.end(), '['), static_cast<long>(en_derin_ic_ice));
    EXPECT_EQ(yazili_bicim(belgeyi_ayristir(yazilan), "\n"), yazilan);
}

TEST(IlkIcerik, IsThreeLinesWithoutFinalLineBreak) {
    EXPECT_EQ(ilk_icerik(), std::string("{") + std::string(satir_sonu) + "  \"sorular\": []" +
                                std::string(satir_sonu) + "}");
    EXPECT_EQ(yazili_bicim(belgeyi_ayristir(ilk_icerik())), ilk_icerik());
}

// --- Reading ---

TEST(BelgeyiAyristir, SkipsByteOrderMarkAndAcceptsCrLf) {
    const Belge belge = belgeyi_ayristir("\xEF\xBB\xBF{\r\n  \"sorular\": []\r\n}");
    EXPECT_TRUE(belge["sorular"].IsArray());
}

TEST(BelgeyiAyristir, RefusesWithTurkishMessages) {
    struct Durum {
        std::string icerik;
        std::string mesaj_parcasi;
    };
    const Durum durumlar[] = {
        {"", "veritabani.json boş"},
        {" \r\n\t ", "veritabani.json boş"},
        {"\xEF\xBB\xBF", "veritabani.json boş"},
        {"{\n  \"sorular\": [,]\n}", "veritabani.json geçerli bir JSON değil (satır 2, sütun 15)"},
        {"{\"ı\": x}", "(satır 1, sütun 7)"},
        {"{} {}", "fazladan içerik"},
        {"\"\xff\"", "UTF-8"},
        {R"(["\ud800"])", "vekil"},
        {"[1e400]", "sayı çok büyük"},
        {"{\"a\": \"kapanmayan", "tırnağı eksik"},
        {"{\"a\": 1, \"derin\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "çok derin iç içe yapılar içeriyor (satır 1, sütun 1018): en çok 1000 düzey"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.icerik);
        try {
            belgeyi_ayristir(d.icerik);
            ADD_FAILURE() << "accepted";
        } catch (const VeritabaniHatasi& e) {
            EXPECT_NE(std::string(e.what()).find(d.mesaj_parcasi), std::string::npos) << e.what();
        }
    }
}

// --- The file ---

using Veritabani = test::GeciciKlasor;

TEST_F(Veritabani, MissingFileIsCreatedWithInitialContent) {
    const Belge belge = veritabanini_yukle();
    EXPECT_EQ(oku("veritabani.json"), ilk_icerik());
    ASSERT_TRUE(belge["sorular"].IsArray());
    EXPECT_EQ(belge["sorular"].Size(), 0u);
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

TEST_F(Veritabani, ExistingFileIsNotRewrittenAtStart) {
    const std::string elle = "{\"sorular\":[{\"soru\":\"ılık\",\"cevap\":\"x\"}],\"not\":1}\n\n";
    yaz("veritabani.json", elle);
    const Belge belge = veritabanini_yukle();
    EXPECT_EQ(oku("veritabani.json"), elle);
    EXPECT_EQ(std::string(belge["sorular"][0]["soru"].GetString()), "ılık");
}

TEST_F(Veritabani, TaughtPairRoundTripsThroughTheFile) {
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

TEST_F(Veritabani, UnreadableFileIsALoadError) {
    std::filesystem::create_directory("veritabani.json");
    EXPECT_THROW(veritabanini_yukle(), VeritabaniHatasi);
}

TEST_F(Veritabani, FailedRewriteLeavesNoTemporaryFile) {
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
TEST_F(Veritabani, FailedWriteMidwayKeepsOldContent) {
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

// --- The shape the question turn relies on ---

TEST(BelgeninSekli, QuestionsAnswersAndOddShapes) {
    const Belge belge = belgeyi_ayristir(
        R"({"sorular": [{"soru": "a", "cevap": "1"}, {"soru": "b", "cevap": 2}, {"soru": "a", "cevap": "3"},)"
        R"( {"soru": "c", "cevap": {"x": ["ı"]}}]})");
    EXPECT_EQ(soru_listesi(belge), (std::vector<std::string_view>{"a", "b", "a", "c"}));
    EXPECT_EQ(cevap_metni(*cevabini_bul("a", belge)), "1");  // the earliest entry wins
    EXPECT_EQ(cevap_metni(*cevabini_bul("b", belge)), "2");
    EXPECT_EQ(cevap_metni(*cevabini_bul("c", belge)), "{\"x\": [\"ı\"]}");
    EXPECT_EQ(cevabini_bul("A", belge), nullptr);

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
