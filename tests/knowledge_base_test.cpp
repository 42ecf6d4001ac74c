#include "knowledge/knowledge_base.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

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

// --- A file changed while the program runs ---

// The questions of `sorular` in the file on disk, in order.
std::vector<std::string> diskteki_sorular() {
    const Belge diskteki = veritabanini_yukle();
    std::vector<std::string> sorular;
    for (const std::string_view soru : soru_listesi(diskteki)) sorular.emplace_back(soru);
    return sorular;
}

// One window's run: its document and what it knows of the file.
struct Pencere {
    DosyaDurumu durum;
    Belge belge = veritabanini_yukle(durum);

    Yazim ogret(const std::string& soru, const std::string& cevap) {
        ogretilen_cifti_ekle(belge, soru, cevap);
        return veritabanina_yaz(belge, durum);
    }
};

TEST_F(VeritabaninaYazTest, TwoWindowsTeachingAlternatelyKeepEveryPairInOrder) {
    Pencere birinci, ikinci;
    std::vector<std::string> sira;
    for (int tur = 0; tur < 4; ++tur) {
        for (Pencere* p : {&birinci, &ikinci}) {
            const std::string soru = (p == &birinci ? "birinci " : "ikinci ") + std::to_string(tur);
            SCOPED_TRACE(soru);
            const bool ilk_yazma = tur == 0 && p == &birinci;
            EXPECT_EQ(p->ogret(soru, "cevap"), ilk_yazma ? Yazim::yazildi : Yazim::yeniden_okundu);
            sira.push_back(soru);
            EXPECT_EQ(diskteki_sorular(), sira);
            // The other window's pairs answer here too.
            ASSERT_NE(cevabini_bul(sira.front(), p->belge), nullptr);
            EXPECT_EQ(soru_listesi(p->belge).size(), sira.size());
        }
    }
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

TEST_F(VeritabaninaYazTest, UnchangedFileIsWrittenFromMemory) {
    Pencere pencere;
    EXPECT_EQ(pencere.ogret("a", "1"), Yazim::yazildi);
    EXPECT_EQ(pencere.ogret("b", "2"), Yazim::yazildi);
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"a", "b"}));
}

// After a whole rewrite, the next ones of an unchanged file copy it and put
// only the new entries in: the file must still be the whole written form of
// the document, whatever stands around `sorular`, also across a hand edit
// (which makes the next rewrite whole again).
TEST_F(VeritabaninaYazTest, LaterRewritesOfAnUnchangedFileAreTheWholeWrittenForm) {
    const std::string dosyalar[] = {
        ilk_icerik(),
        R"({"önce": [1, {"a": null}], "sorular": [{"soru": "eski", "cevap": {"x": [true]}}],)"
        R"( "sonra": {"soru": "değil"}})",
    };
    for (const std::string& ilk : dosyalar) {
        SCOPED_TRACE(ilk);
        yaz("veritabani.json", ilk);
        Pencere pencere;
        const auto ogret_ve_bak = [&](const std::string& soru, Yazim beklenen) {
            SCOPED_TRACE(soru);
            EXPECT_EQ(pencere.ogret(soru, "cevap \"" + soru + "\"\n"), beklenen);
            EXPECT_EQ(oku("veritabani.json"), yazili_bicim(pencere.belge));
        };
        ogret_ve_bak("bir", Yazim::yazildi);
        ogret_ve_bak("iki ğüş 😀", Yazim::yazildi);
        ogret_ve_bak("üç", Yazim::yazildi);
        Belge elle = belgeyi_ayristir(oku("veritabani.json"));
        ogretilen_cifti_ekle(elle, "elle", "eklendi");
        yaz("veritabani.json", tek_satirda(elle));
        ogret_ve_bak("dört", Yazim::yeniden_okundu);
        ogret_ve_bak("beş", Yazim::yazildi);
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    }
}

TEST_F(VeritabaninaYazTest, EntryAppendedByHandSurvivesATeaching) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "eski", "cevap": "1"}]})");
    Pencere pencere;
    // A hand edit while the program runs: a member of its own at the top,
    // an entry with an unknown member.
    yaz("veritabani.json",
        "{\"not\": \"elle\", \"sorular\": [{\"soru\": \"eski\", \"cevap\": \"1\"}, "
        "{\"soru\": \"elle\", \"cevap\": \"eklendi\", \"kaynak\": [1, true]}]}");
    EXPECT_EQ(pencere.ogret("öğretilen", "2"), Yazim::yeniden_okundu);
    EXPECT_EQ(oku("veritabani.json"),
              satirlar("{\n"
                       "  \"not\": \"elle\",\n"
                       "  \"sorular\": [\n"
                       "    {\n      \"soru\": \"eski\",\n      \"cevap\": \"1\"\n    },\n"
                       "    {\n      \"soru\": \"elle\",\n      \"cevap\": \"eklendi\",\n"
                       "      \"kaynak\": [\n        1,\n        true\n      ]\n    },\n"
                       "    {\n      \"soru\": \"\\u00f6\\u011fretilen\",\n      \"cevap\": \"2\"\n"
                       "    }\n"
                       "  ]\n"
                       "}"));
    const Deger* cevap = cevabini_bul("elle", pencere.belge);
    ASSERT_NE(cevap, nullptr);
    EXPECT_EQ(cevap_metni(*cevap), "eklendi");
    EXPECT_EQ(pencere.ogret("sonra", "3"), Yazim::yazildi);
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"eski", "elle", "öğretilen", "sonra"}));
}

TEST_F(VeritabaninaYazTest, ChangedFileThatCannotBeReadIsLeftAsItIs) {
    struct Durum {
        const char* elle;
        const char* neden;
    };
    for (const Durum& d :
         {Durum{"{\"sorular\": [{\"soru\": \"yar", "geçerli bir JSON değil"},
          Durum{"", "veritabani.json boş"}, Durum{"{\"baska\": []}", "\"sorular\" dizisi yok"}}) {
        SCOPED_TRACE(d.elle);
        std::filesystem::remove("veritabani.json");
        Pencere pencere;
        EXPECT_EQ(pencere.ogret("ilk", "1"), Yazim::yazildi);
        yaz("veritabani.json", d.elle);
        try {
            pencere.ogret("ikinci", "2");
            ADD_FAILURE() << "a half-saved hand edit was overwritten";
        } catch (const VeritabaniHatasi& e) {
            const std::string mesaj = e.what();
            EXPECT_NE(mesaj.find("veritabani.json yazılamadı"), std::string::npos) << mesaj;
            EXPECT_NE(mesaj.find(d.neden), std::string::npos) << mesaj;
            EXPECT_NE(mesaj.find("Dosyaya dokunulmadı"), std::string::npos) << mesaj;
        }
        EXPECT_EQ(oku("veritabani.json"), d.elle);
        EXPECT_EQ(soru_listesi(pencere.belge), (std::vector<std::string_view>{"ilk", "ikinci"}));

        // The edit is finished: the pair kept in memory is written with the next.
        yaz("veritabani.json",
            R"({"sorular": [{"soru": "ilk", "cevap": "1"}, {"soru": "elle", "cevap": "x"}]})");
        EXPECT_EQ(pencere.ogret("üçüncü", "3"), Yazim::yeniden_okundu);
        EXPECT_EQ(diskteki_sorular(),
                  (std::vector<std::string>{"ilk", "elle", "ikinci", "üçüncü"}));
        EXPECT_EQ(soru_listesi(pencere.belge).size(), 4u);
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    }
}

TEST_F(VeritabaninaYazTest, DeletedFileIsWrittenAgainFromMemory) {
    Pencere pencere;
    pencere.ogret("a", "1");
    std::filesystem::remove("veritabani.json");
    EXPECT_EQ(pencere.ogret("b", "2"), Yazim::yazildi);
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(VeritabaninaYazTest, StaleTemporaryFilesAreRemovedByTheNextRewrite) {
    Pencere pencere;
    for (const char* ad : {"veritabani.json.tmp-4242-0", "veritabani.json.tmp-4242-1"})
        yaz(ad, std::string(1000, 'x'));
    yaz("veritabani.json.yedek", "kalır");
    yaz("sohbet.txt.tmp-1-0", "kalır");
    pencere.ogret("a", "1");
    EXPECT_EQ(klasordekiler(), (std::vector<std::string>{"sohbet.txt.tmp-1-0", "veritabani.json",
                                                         "veritabani.json.yedek"}));
}

#ifdef _WIN32
// A handle without delete sharing, as a scanner, a sync client or an editor
// holds one, makes every rename over the file fail while it is open.
HANDLE dosyayi_tut(const wchar_t* yol) {
    return CreateFileW(yol, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(VeritabaninaYazTest, RenameWaitsForAHandleThatIsSoonClosed) {
    Pencere pencere;
    const HANDLE tutan = dosyayi_tut(L"veritabani.json");
    ASSERT_NE(tutan, INVALID_HANDLE_VALUE);
    std::thread birakan([&] {
        Sleep(700);
        CloseHandle(tutan);
    });
    EXPECT_EQ(pencere.ogret("tutulurken", "yazıldı"), Yazim::yazildi);
    birakan.join();
    EXPECT_EQ(diskteki_sorular(), std::vector<std::string>{"tutulurken"});
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

TEST_F(VeritabaninaYazTest, HandleHeldTooLongIsReportedWithTheSystemsReason) {
    Pencere pencere;
    const std::string eski = oku("veritabani.json");
    const HANDLE tutan = dosyayi_tut(L"veritabani.json");
    ASSERT_NE(tutan, INVALID_HANDLE_VALUE);
    try {
        pencere.ogret("tutulurken", "yazılamaz");
        ADD_FAILURE() << "renamed over a file held open";
    } catch (const VeritabaniHatasi& e) {
        const std::string mesaj = e.what();
        const std::string onek = tam_yol("veritabani.json") + " yazılamadı: ";
        ASSERT_EQ(mesaj.rfind(onek, 0), 0u) << mesaj;
        EXPECT_EQ(mesaj.find("Windows hatası"), std::string::npos) << mesaj;
        EXPECT_GT(mesaj.size(),
                  onek.size() + std::string(". Dosyanın önceki içeriği değişmedi.").size())
            << mesaj;
    }
    CloseHandle(tutan);
    EXPECT_EQ(oku("veritabani.json"), eski);
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    EXPECT_EQ(pencere.ogret("sonra", "yazıldı"), Yazim::yazildi);
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"tutulurken", "sonra"}));
}
#endif

#ifndef _WIN32
TEST_F(VeritabaninaYazTest, TwoProcessesTeachingAtOnceLoseNoPair) {
    veritabanini_yukle();
    constexpr int her_biri = 40;
    // Both start when the pipe is closed, so that their rewrites overlap.
    int baslama[2];
    ASSERT_EQ(pipe(baslama), 0);
    std::vector<pid_t> cocuklar;
    for (const char* ad : {"a", "b"}) {
        const pid_t cocuk = fork();
        ASSERT_GE(cocuk, 0);
        if (cocuk == 0) {
            close(baslama[1]);
            char bayt;
            while (read(baslama[0], &bayt, 1) < 0) {
            }
            int durum = 0;
            try {
                Pencere pencere;
                for (int i = 0; i < her_biri; ++i) pencere.ogret(ad + std::to_string(i), "c");
            } catch (...) {
                durum = 1;
            }
            _exit(durum);
        }
        cocuklar.push_back(cocuk);
    }
    close(baslama[0]);
    close(baslama[1]);
    for (const pid_t cocuk : cocuklar) {
        int durum = 0;
        ASSERT_EQ(waitpid(cocuk, &durum, 0), cocuk);
        EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0) << "a writer failed";
    }
    // Every pair is there once, and each window's in the order it taught them.
    const std::vector<std::string> sorular = diskteki_sorular();
    ASSERT_EQ(sorular.size(), 2u * her_biri);
    for (const char ad : {'a', 'b'}) {
        int sonraki = 0;
        for (const std::string& soru : sorular) {
            if (soru[0] == ad) {
                EXPECT_EQ(soru, ad + std::to_string(sonraki++));
            }
        }
        EXPECT_EQ(sonraki, her_biri) << ad;
    }
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

TEST_F(VeritabaninaYazTest, SymbolicLinkIsFollowedAndItsTargetRewrittenInPlace) {
    std::filesystem::create_directories("senkron/alt");
    yaz("senkron/alt/gercek.json", R"({"sorular": []})");
    std::filesystem::create_symlink("gercek.json", "senkron/alt/bag.json");
    std::filesystem::create_symlink("senkron/alt/bag.json", "veritabani.json");
    Pencere pencere;
    pencere.ogret("bağlı", "evet");
    EXPECT_TRUE(std::filesystem::is_symlink("veritabani.json"));
    EXPECT_TRUE(std::filesystem::is_symlink("senkron/alt/bag.json"));
    EXPECT_NE(oku("senkron/alt/gercek.json").find("ba\\u011fl\\u0131"), std::string::npos);
    EXPECT_EQ(klasordekiler(), (std::vector<std::string>{"senkron", "veritabani.json"}));
    std::vector<std::string> hedefteki;
    for (const auto& g : std::filesystem::directory_iterator("senkron/alt"))
        hedefteki.push_back(g.path().filename().string());
    std::sort(hedefteki.begin(), hedefteki.end());
    EXPECT_EQ(hedefteki, (std::vector<std::string>{"bag.json", "gercek.json", "gercek.json.lock"}));
    // A link to a file not made yet: the file is made where the link points.
    std::filesystem::remove("senkron/alt/gercek.json");
    EXPECT_EQ(veritabanini_yukle()["sorular"].Size(), 0u);
    EXPECT_EQ(oku("senkron/alt/gercek.json"), ilk_icerik());
}
#endif

}  // namespace
}  // namespace yanitor
