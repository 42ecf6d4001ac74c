#include "knowledge/knowledge_base.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#endif

#include <algorithm>
#include <string>
#include <vector>

#include "call_observer.h"
#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"
#include "pencere.h"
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

// A large file is read in parts on several threads, through the one handle
// the load opened: the document is the one read in order.
TEST_F(VeritabaniniYukleTest, LargeFileReadInPartsGivesTheDocumentReadInOrder) {
    std::string icerik = "{\n  \"sorular\": [\n";
    for (int i = 0; i < 200000; ++i)
        icerik += "    {\n      \"soru\": \"Soru " + std::to_string(i) +
                  " \\u015fu mu?\",\n      \"cevap\": [{\"a\": 1}, {\"b\": \"},{\"}]\n    },\n";
    icerik += "    {\"soru\": \"son\", \"cevap\": \"c\"}\n  ]\n}\n";
    ASSERT_GT(icerik.size(), std::size_t{16} << 20);  // four parts of the default size
    yaz("veritabani.json", icerik);
    const Belge belge = veritabanini_yukle();
    EXPECT_EQ(tek_satirda(belge),
              tek_satirda(belgeyi_ayristir(icerik, "veritabani.json", Okuyucu::rapidjson)));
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

using test::diskteki_sorular;
using test::gozlenerek;
using test::hata_mesaji;
using test::Pencere;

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

// Only names of the rewrite's own pattern go: the user's files that merely
// start alike stay.
TEST_F(VeritabaninaYazTest, StaleTemporaryFilesAreRemovedByTheNextRewrite) {
    Pencere pencere;
    for (const char* ad : {"veritabani.json.yanitor-4242-0123456789abcdef",
                           "veritabani.json.yanitor-1-ffffffffffffffff"})
        yaz(ad, std::string(1000, 'x'));
    const std::vector<std::string> kalanlar = {"sohbet.txt.yanitor-1-0123456789abcdef",
                                               "veritabani.json.tmp-4242-0",
                                               "veritabani.json.tmp-yedek",
                                               "veritabani.json.yanitor--0123456789abcdef",
                                               "veritabani.json.yanitor-12-0123456789ABCDEF",
                                               "veritabani.json.yanitor-12-0123456789abcdef0",
                                               "veritabani.json.yanitor-yedek",
                                               "veritabani.json.yedek"};
    for (const std::string& ad : kalanlar) yaz(ad, "kalır");
    pencere.ogret("a", "1");
    std::vector<std::string> beklenen = kalanlar;
    beklenen.push_back("veritabani.json");
    std::sort(beklenen.begin(), beklenen.end());
    EXPECT_EQ(klasordekiler(), beklenen);
}

// Before a turn: a file changed elsewhere is read again, and the pairs this
// run could not save yet stay at its end; an unchanged file is not read.
TEST_F(VeritabaninaYazTest, ChangedFileIsReadAgainKeepingUnsavedPairs) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "eski", "cevap": "1"}]})");
    Pencere pencere;
    EXPECT_FALSE(degistiyse_yeniden_oku(pencere.belge, pencere.durum));
    gozlenerek([](DosyaCagrisi c) { return c == DosyaCagrisi::tasi ? EIO : 0; },
               [&] { hata_mesaji([&] { pencere.ogret("kaydedilemedi", "2"); }); });
    yaz("veritabani.json", R"({"sorular": [{"soru": "eski", "cevap": "düzeltildi"}, )"
                           R"({"soru": "elle", "cevap": "3"}]})");
    EXPECT_TRUE(degistiyse_yeniden_oku(pencere.belge, pencere.durum));
    EXPECT_EQ(soru_listesi(pencere.belge),
              (std::vector<std::string_view>{"eski", "elle", "kaydedilemedi"}));
    EXPECT_EQ(cevap_metni(*cevabini_bul("eski", pencere.belge)), "düzeltildi");
    EXPECT_FALSE(degistiyse_yeniden_oku(pencere.belge, pencere.durum));

    // Half saved: nothing changes in memory until it can be read.
    yaz("veritabani.json", R"({"sorular": [)");
    EXPECT_THROW(degistiyse_yeniden_oku(pencere.belge, pencere.durum), VeritabaniHatasi);
    EXPECT_EQ(soru_listesi(pencere.belge).size(), 3u);
    yaz("veritabani.json", R"({"sorular": [{"soru": "eski", "cevap": "düzeltildi"}, )"
                           R"({"soru": "elle", "cevap": "3"}]})");
    EXPECT_EQ(pencere.ogret("yeni", "4"), Yazim::yeniden_okundu);
    EXPECT_EQ(diskteki_sorular(),
              (std::vector<std::string>{"eski", "elle", "kaydedilemedi", "yeni"}));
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

// The read-only attribute freezes the file: refused before any rename is
// tried, so there is no wait for a rename that can never succeed.
TEST_F(VeritabaninaYazTest, ReadOnlyAttributeIsRefusedWithoutTryingTheRename) {
    Pencere pencere;
    pencere.ogret("bir", "1");
    const std::string eski = oku("veritabani.json");
    ASSERT_TRUE(SetFileAttributesW(L"veritabani.json", FILE_ATTRIBUTE_READONLY));
    int tasima = 0;
    cagri_gozlemcisi_ayarla([&](DosyaCagrisi c) {
        tasima += c == DosyaCagrisi::tasi;
        return 0;
    });
    std::string mesaj;
    try {
        pencere.ogret("iki", "2");
    } catch (const VeritabaniHatasi& e) {
        mesaj = e.what();
    }
    cagri_gozlemcisi_ayarla({});
    EXPECT_NE(mesaj.find("salt okunur"), std::string::npos) << mesaj;
    EXPECT_EQ(tasima, 0);
    EXPECT_EQ(oku("veritabani.json"), eski);
    ASSERT_TRUE(SetFileAttributesW(L"veritabani.json", FILE_ATTRIBUTE_NORMAL));
    pencere.ogret("üç", "3");
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"bir", "iki", "üç"}));
}

// MinGW's std::filesystem sees no links on Windows; the system resolves them.
TEST_F(VeritabaninaYazTest, SymbolicLinkIsFollowedOnWindowsToo) {
    std::filesystem::create_directories("senkron");
    yaz("senkron/gercek.json", R"({"sorular": []})");
    if (!CreateSymbolicLinkW(L"veritabani.json", L"senkron\\gercek.json",
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "symbolic links cannot be made here (error " << GetLastError() << ")";
    // Wine makes the link, but hands its target back neither through the
    // reparse point nor through GetFinalPathNameByHandleW.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        GTEST_SKIP() << "Wine cannot read back the links it makes";
    const auto hedefi = [] {
        return std::filesystem::weakly_canonical(baglantiyi_coz("veritabani.json"));
    };
    const std::filesystem::path gercek = std::filesystem::weakly_canonical("senkron/gercek.json");
    EXPECT_EQ(hedefi(), gercek);
    Pencere pencere;
    pencere.ogret("bağlı", "evet");
    // Still a link to the same file, which now holds the pair.
    EXPECT_EQ(hedefi(), gercek);
    EXPECT_NE(oku("senkron/gercek.json").find("ba\\u011fl\\u0131"), std::string::npos);
}

TEST_F(VeritabaninaYazTest, PathThatIsNoLinkStaysAsGiven) {
    yaz("veritabani.json", ilk_icerik());
    EXPECT_EQ(baglantiyi_coz("veritabani.json"), std::filesystem::path("veritabani.json"));
    EXPECT_EQ(baglantiyi_coz("yok.json"), std::filesystem::path("yok.json"));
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

// An editor saves (a new file renamed into place, as editors do) while a
// rewrite runs, after the rewrite looked at the file and before its rename:
// the edit is merged in, not overwritten. Both ways of rewriting are tried,
// the whole one (the first after a start) and the splice (the next ones).
TEST_F(VeritabaninaYazTest, HandEditSavedDuringTheRewriteIsMergedAgain) {
    Pencere pencere;
    for (const char* soru : {"bir", "iki"}) {
        SCOPED_TRACE(soru);
        bool kaydedildi = false;
        Yazim yazim{};
        gozlenerek(
            [&](DosyaCagrisi c) {
                if (c != DosyaCagrisi::kapat || kaydedildi) return 0;
                kaydedildi = true;
                // A second process: the editor.
                const pid_t cocuk = fork();
                if (cocuk == 0) {
                    Belge elle = belgeyi_ayristir(oku("veritabani.json"));
                    ogretilen_cifti_ekle(elle, std::string("elle ") + soru, "x");
                    yaz("veritabani.json.kaydediliyor", tek_satirda(elle));
                    std::rename("veritabani.json.kaydediliyor", "veritabani.json");
                    _exit(0);
                }
                int durum = 0;
                waitpid(cocuk, &durum, 0);
                return 0;
            },
            [&] { yazim = pencere.ogret(soru, "1"); });
        EXPECT_TRUE(kaydedildi);
        EXPECT_EQ(yazim, Yazim::yeniden_okundu);
        EXPECT_EQ(oku("veritabani.json"), yazili_bicim(pencere.belge));
    }
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"elle bir", "bir", "elle iki", "iki"}));
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

// An edit in place that keeps the size and both times (a tool that puts the
// modification time back, on a file system with coarse timestamps): the
// entries the next teaching puts in would land at a stale place. Here the
// edit moves every byte after the first entry by one.
TEST_F(VeritabaninaYazTest, EditInPlaceUnderTheSameIdentityIsMergedNotSplicedInto) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "eski", "cevap": "Ankara"}]})");
    Pencere pencere;
    pencere.ogret("bir", "1");
    std::string dosya = oku("veritabani.json");
    const std::size_t yer = dosya.find("\"cevap\": \"Ankara\"");
    ASSERT_NE(yer, std::string::npos);
    dosya.replace(yer, 17, "\"cevap\":\"Ankaraa\"");
    dosya += ' ';  // whitespace after the value: still the same size
    {
        std::fstream yerinde("veritabani.json", std::ios::in | std::ios::out | std::ios::binary);
        yerinde.write(dosya.data(), static_cast<std::streamsize>(dosya.size()));
    }
    // As the system would see it where nothing about the identity moved.
    pencere.durum.kimlik = dosya_kimligi("veritabani.json");
    EXPECT_EQ(pencere.ogret("iki", "2"), Yazim::yeniden_okundu);
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"eski", "bir", "iki"}));
    const Belge diskteki = veritabanini_yukle();
    EXPECT_EQ(cevap_metni(*cevabini_bul("eski", diskteki)), "Ankaraa");
}

TEST_F(VeritabaninaYazTest, ChangeTimeIsPartOfTheIdentity) {
    yaz("veritabani.json", ilk_icerik());
    const std::optional<DosyaKimligi> once = dosya_kimligi("veritabani.json");
    ASSERT_TRUE(once);
    ASSERT_EQ(::chmod("veritabani.json", 0640), 0);  // moves only the change time
    const std::optional<DosyaKimligi> sonra = dosya_kimligi("veritabani.json");
    ASSERT_TRUE(sonra);
    EXPECT_EQ(sonra->degisme, once->degisme);
    EXPECT_NE(sonra->durum_degisme, once->durum_degisme);
    EXPECT_NE(sonra, once);
}

// chmod 444 freezes a class's knowledge: nothing replaces the file, the pair
// stays in memory and is saved once the file may be written again.
TEST_F(VeritabaninaYazTest, WriteProtectedKnowledgeBaseIsNotReplaced) {
    Pencere pencere;
    pencere.ogret("bir", "1");
    const std::string eski = oku("veritabani.json");
    ASSERT_EQ(::chmod("veritabani.json", 0444), 0);
    const std::string mesaj = hata_mesaji([&] { pencere.ogret("iki", "2"); });
    EXPECT_NE(mesaj.find("salt okunur"), std::string::npos) << mesaj;
    EXPECT_EQ(oku("veritabani.json"), eski);
    EXPECT_NE(cevabini_bul("iki", pencere.belge), nullptr);
    ASSERT_EQ(::chmod("veritabani.json", 0644), 0);
    pencere.ogret("üç", "3");
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"bir", "iki", "üç"}));
}

TEST_F(VeritabaninaYazTest, LockFileThatMayOnlyBeReadStillLocks) {
    Pencere pencere;
    // The first open, for writing, is refused as for a read-only lock file.
    int acilis = 0;
    gozlenerek(
        [&](DosyaCagrisi c) { return c == DosyaCagrisi::kilit_ac && acilis++ == 0 ? EACCES : 0; },
        [&] { pencere.ogret("bir", "1"); });
    EXPECT_EQ(acilis, 2);
    EXPECT_EQ(diskteki_sorular(), std::vector<std::string>{"bir"});

    // Refused both ways: the message names the lock file, not the knowledge base.
    std::string mesaj;
    gozlenerek([](DosyaCagrisi c) { return c == DosyaCagrisi::kilit_ac ? EACCES : 0; },
               [&] { mesaj = hata_mesaji([&] { pencere.ogret("iki", "2"); }); });
    EXPECT_NE(mesaj.find("kilit dosyası " + tam_yol("veritabani.json.lock") +
                         " açılamadı: erişim izni yok"),
              std::string::npos)
        << mesaj;
}

TEST_F(VeritabaninaYazTest, LockFileThatIsASymbolicLinkIsNotFollowed) {
    Pencere pencere;
    std::filesystem::remove("veritabani.json.lock");
    std::filesystem::create_symlink("baska-yerde", "veritabani.json.lock");
    const std::string mesaj = hata_mesaji([&] { pencere.ogret("bir", "1"); });
    EXPECT_NE(mesaj.find("kilit dosyası"), std::string::npos) << mesaj;
    EXPECT_NE(mesaj.find("sembolik bağ"), std::string::npos) << mesaj;
    EXPECT_FALSE(std::filesystem::exists("baska-yerde"));
    EXPECT_EQ(diskteki_sorular(), std::vector<std::string>{});
}

// A folder shared by a group: a teaching by one member must leave the file
// to the group, with its owner, mode, attributes and access-control list.
TEST_F(VeritabaninaYazTest, OwnerGroupModeAndExtendedAttributesAreKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner";
    Pencere pencere;
    ASSERT_EQ(::chown("veritabani.json", 65534, 50), 0);
    ASSERT_EQ(::chmod("veritabani.json", 0660), 0);
    ASSERT_EQ(::setxattr("veritabani.json", "user.yanitor.sinif", "9-B", 3, 0), 0);
    // An access-control list in the kernel's form: owner rw, user 1234 rw,
    // group rw, mask rw, others none.
    const auto giris = [](std::uint16_t etiket, std::uint16_t izin, std::uint32_t kim) {
        std::string g(8, '\0');
        std::memcpy(g.data(), &etiket, 2);
        std::memcpy(g.data() + 2, &izin, 2);
        std::memcpy(g.data() + 4, &kim, 4);
        return g;
    };
    const std::uint32_t surum = 2, yok = 0xFFFFFFFF;
    std::string acl(4, '\0');
    std::memcpy(acl.data(), &surum, 4);
    acl += giris(0x01, 6, yok) + giris(0x02, 6, 1234) + giris(0x04, 6, yok) + giris(0x10, 6, yok) +
           giris(0x20, 0, yok);
    ASSERT_EQ(::setxattr("veritabani.json", "system.posix_acl_access", acl.data(), acl.size(), 0),
              0);

    pencere.ogret("bir", "1");
    pencere.ogret("iki", "2");  // the splice too
    struct stat durum;
    ASSERT_EQ(::stat("veritabani.json", &durum), 0);
    EXPECT_EQ(durum.st_uid, 65534u);
    EXPECT_EQ(durum.st_gid, 50u);
    EXPECT_EQ(durum.st_mode & 07777, 0660u);
    char deger[16] = {};
    EXPECT_EQ(::getxattr("veritabani.json", "user.yanitor.sinif", deger, sizeof deger), 3);
    EXPECT_STREQ(deger, "9-B");
    std::string okunan(64, '\0');
    const ssize_t n =
        ::getxattr("veritabani.json", "system.posix_acl_access", okunan.data(), okunan.size());
    ASSERT_GT(n, 0);
    okunan.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(okunan, acl);
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"bir", "iki"}));

    // What cannot be kept stops the rename.
    const std::string eski = oku("veritabani.json");
    for (const DosyaCagrisi cagri :
         {DosyaCagrisi::sahiplik, DosyaCagrisi::izinler, DosyaCagrisi::oznitelik}) {
        SCOPED_TRACE(static_cast<int>(cagri));
        ASSERT_EQ(::chown("veritabani.json", 65534, 50), 0);
        std::string mesaj;
        gozlenerek([&](DosyaCagrisi c) { return c == cagri ? EPERM : 0; },
                   [&] { mesaj = hata_mesaji([&] { pencere.ogret("üç", "3"); }); });
        EXPECT_NE(mesaj.find("bu işleme izin verilmiyor"), std::string::npos) << mesaj;
        EXPECT_EQ(oku("veritabani.json"), eski);
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    }
}

// On a nearly full disk a dead writer's leftover must not make this write
// fail too: it goes before the new temporary file is made.
TEST_F(VeritabaninaYazTest, DeadWritersTemporaryFilesGoBeforeTheWrite) {
    Pencere pencere;
    const char* kalan = "veritabani.json.yanitor-99999-00000000deadbeef";
    yaz(kalan, std::string(4096, 'x'));
    bool kalan_vardi = true;
    gozlenerek(
        [&](DosyaCagrisi c) {
            if (c == DosyaCagrisi::gecici_ac) kalan_vardi = std::filesystem::exists(kalan);
            return 0;
        },
        [&] { pencere.ogret("bir", "1"); });
    EXPECT_FALSE(kalan_vardi);
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}

// The rename is done, but its folder could not be flushed: said, and known
// as written, so the next teaching does not add the pair a second time.
TEST_F(VeritabaninaYazTest, FolderThatCannotBeFlushedIsReportedAndThePairCountsAsWritten) {
    Pencere pencere;
    pencere.ogret("bir", "1");
    try {
        gozlenerek([](DosyaCagrisi c) { return c == DosyaCagrisi::klasoru_aktar ? EIO : 0; },
                   [&] { pencere.ogret("iki", "2"); });
        ADD_FAILURE() << "no error";
    } catch (const GuvencesizKayit& e) {
        EXPECT_NE(std::string(e.what()).find("giriş/çıkış hatası"), std::string::npos) << e.what();
        EXPECT_EQ(e.yazim, Yazim::yazildi);
    }
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"bir", "iki"}));
    EXPECT_EQ(pencere.ogret("üç", "3"), Yazim::yazildi);
    EXPECT_EQ(diskteki_sorular(), (std::vector<std::string>{"bir", "iki", "üç"}));
}

TEST_F(VeritabaniniYukleTest, FifoAsKnowledgeBaseIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo("veritabani.json", 0600), 0);
    const std::string mesaj = hata_mesaji([] { veritabanini_yukle(); });
    EXPECT_EQ(mesaj, tam_yol("veritabani.json") +
                         " okunamadı: bu düzenli bir dosya değil, adlandırılmış bir boru (FIFO).");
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
