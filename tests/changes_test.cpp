// The changes of Bilgi Tabanı (knowledge/changes.h): corrections, additions,
// removals and their undos, each saved at once, with the file changed by
// others in between.
#include "knowledge/changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "call_observer.h"
#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"
#include "pencere.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace yanitor {
namespace {

using test::gozlenerek;
using test::hata_mesaji;

using DegisiklikTest = test::GeciciKlasor;

// A Bilgi Tabanı window: its document and what it knows of the file.
struct BilgiPenceresi {
    DosyaDurumu durum;
    Belge belge = veritabanini_yukle(durum);

    KaydedilenDegisiklik kaydet(const Degisiklik& degisiklik) {
        return degisikligi_kaydet(belge, durum, degisiklik);
    }
};

// What a message says for an injected EIO: the Turkish reason, or on Windows
// the system's own text for the failure it stands for.
#ifdef _WIN32
constexpr const char* eio_nedeni = "yazılamadı: ";
#else
constexpr const char* eio_nedeni = "giriş/çıkış hatası";
#endif

// The written form of a file's content: what a rewrite of it writes.
std::string yazilmis(const std::string& json) { return yazili_bicim(belgeyi_ayristir(json)); }

// Saves `icerik` as editors do, through a new file renamed into place: a
// file of its own, whose identity differs however soon after the last
// rewrite it comes.
void elle_kaydet(const std::string& icerik) {
    { std::ofstream("veritabani.json.elle", std::ios::binary) << icerik; }
    // std::filesystem's rename replaces the target on Windows too.
    std::error_code hata;
    std::filesystem::rename("veritabani.json.elle", "veritabani.json", hata);
    ASSERT_FALSE(hata) << hata.message();
}

// --- What each change does to the file ---

const char* const cevresi_once =
    R"({"önce": {"b": 1, "a": 2}, "sorular": [{"soru": "ilk", "cevap": "1"}, )";
const char* const cevresi_sonra = R"(, {"soru": "son", "cevap": "3"}], "sonra": 1e400})";
std::string cevresinde(const std::string& kayit) { return cevresi_once + kayit + cevresi_sonra; }

TEST_F(DegisiklikTest, EditReplacesQuestionAndAnswerInPlaceAndKeepsEverythingElse) {
    struct Durum {
        const char* kayit;
        const char* duzeltilmis;
    };
    for (
        const Durum& d : {
            Durum{
                R"({"once": 1, "soru": "s", "ara": [true, 1.50], "cevap": "c", "son": {"x": null}})",
                R"({"once": 1, "soru": "yeni ğ", "ara": [true, 1.50], "cevap": "yeni c", "son": {"x": null}})"},
            // Values no window teaches, in the other order.
            Durum{R"({"cevap": {"a": [1]}, "soru": -0})",
                  R"({"cevap": "yeni c", "soru": "yeni ğ"})"},
            // Missing members go to the end, and the undo takes them away.
            Durum{R"({"soru": "s", "ek": 0})", R"({"soru": "yeni ğ", "ek": 0, "cevap": "yeni c"})"},
            Durum{R"({"ek": 0})", R"({"ek": 0, "soru": "yeni ğ", "cevap": "yeni c"})"},
            // Of two members of one name, the first is the one the turn reads.
            Durum{R"({"soru": "s", "cevap": "c", "soru": "ikinci"})",
                  R"({"soru": "yeni ğ", "cevap": "yeni c", "soru": "ikinci"})"},
        }) {
        SCOPED_TRACE(d.kayit);
        const std::string ilk = cevresinde(d.kayit);
        yaz("veritabani.json", ilk);
        BilgiPenceresi pencere;
        const KaydedilenDegisiklik k =
            pencere.kaydet(Degisiklik::duzeltme(pencere.belge, 1, "yeni ğ", "yeni c"));
        EXPECT_EQ(k.yazim, Yazim::yazildi);
        EXPECT_EQ(k.yapilan.tur(), DegisiklikTuru::duzeltme);
        EXPECT_EQ(k.yapilan.sira(), std::optional<std::size_t>(1));
        EXPECT_EQ(oku("veritabani.json"), yazilmis(cevresinde(d.duzeltilmis)));
        EXPECT_EQ(yazili_bicim(pencere.belge), oku("veritabani.json"));

        const KaydedilenDegisiklik geri = pencere.kaydet(k.yapilan.tersi());
        EXPECT_EQ(geri.yapilan.sira(), std::optional<std::size_t>(1));
        EXPECT_EQ(oku("veritabani.json"), yazilmis(ilk));
        EXPECT_EQ(yazili_bicim(pencere.belge), oku("veritabani.json"));
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    }
}

TEST_F(DegisiklikTest, AdditionGoesToTheEndAsATeachingWritesIt) {
    yaz("veritabani.json", cevresinde(R"({"soru": "orta", "cevap": "2"})"));
    BilgiPenceresi pencere;
    test::Pencere ogreten;
    ogreten.ogret("öğretilen", "İyi \"mi\"?");
    const std::string ogretilmis = oku("veritabani.json");

    std::filesystem::remove("veritabani.json");
    yaz("veritabani.json", cevresinde(R"({"soru": "orta", "cevap": "2"})"));
    BilgiPenceresi eklenen;
    const KaydedilenDegisiklik k = eklenen.kaydet(Degisiklik::ekleme("öğretilen", "İyi \"mi\"?"));
    EXPECT_EQ(k.yapilan.sira(), std::optional<std::size_t>(3));
    EXPECT_EQ(oku("veritabani.json"), ogretilmis);

    pencere.kaydet(k.yapilan.tersi());
    EXPECT_EQ(oku("veritabani.json"), yazilmis(cevresinde(R"({"soru": "orta", "cevap": "2"})")));
}

// The entry goes whole, members Yanitor does not know included, also members
// added by hand after the window read the file; the undo brings all of it
// back at its place.
TEST_F(DegisiklikTest, RemovalTakesTheWholeEntryAndUndoPutsItBackAtItsPlace) {
    const std::string kayit = R"({"ek": [1, {"z": "ü"}], "soru": "s", "cevap": "c", "not": -0})";
    yaz("veritabani.json", cevresinde(kayit));
    BilgiPenceresi pencere;
    const KaydedilenDegisiklik k = pencere.kaydet(Degisiklik::silme(pencere.belge, 1));
    EXPECT_EQ(k.yapilan.sira(), std::optional<std::size_t>(1));
    EXPECT_EQ(oku("veritabani.json"),
              yazilmis(R"({"önce": {"b": 1, "a": 2}, "sorular": [{"soru": "ilk", "cevap": "1"},)"
                       R"( {"soru": "son", "cevap": "3"}], "sonra": 1e400})"));
    const KaydedilenDegisiklik geri = pencere.kaydet(k.yapilan.tersi());
    EXPECT_EQ(geri.yapilan.tur(), DegisiklikTuru::ekleme);
    EXPECT_EQ(oku("veritabani.json"), yazilmis(cevresinde(kayit)));

    // A window that read the file before an entry was put in front and the
    // entry gained a member by hand.
    BilgiPenceresi eski;
    const std::string elle =
        R"({"önce": {"b": 1, "a": 2}, "sorular": [{"soru": "yeni", "cevap": "0"},)"
        R"( {"soru": "ilk", "cevap": "1"},)"
        R"( {"ek": [1, {"z": "ü"}], "soru": "s", "cevap": "c", "not": -0, "elle": true},)"
        R"( {"soru": "son", "cevap": "3"}], "sonra": 1e400})";
    elle_kaydet(elle);
    const KaydedilenDegisiklik kaydirilmis = eski.kaydet(Degisiklik::silme(eski.belge, 1));
    EXPECT_EQ(kaydirilmis.yazim, Yazim::yeniden_okundu);
    EXPECT_EQ(kaydirilmis.yapilan.sira(), std::optional<std::size_t>(2));
    EXPECT_EQ(yazili_bicim(eski.belge), oku("veritabani.json"));
    EXPECT_EQ(test::diskteki_sorular(), (std::vector<std::string>{"yeni", "ilk", "son"}));
    eski.kaydet(kaydirilmis.yapilan.tersi());
    EXPECT_EQ(oku("veritabani.json"), yazilmis(elle));
}

// Of entries holding the same question and answer, the one at the place is
// meant; moved, the first that holds them.
TEST_F(DegisiklikTest, EditOfAMovedEntryLandsOnTheFirstThatHoldsItsQuestionAndAnswer) {
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "a", "cevap": "1"}, {"soru": "b", "cevap": "2"}, {"soru": "b", "cevap": "2", "ek": 0}]})");
    BilgiPenceresi pencere;
    // Unchanged file: the entry at the place, though an equal one is before it.
    EXPECT_EQ(pencere.kaydet(Degisiklik::duzeltme(pencere.belge, 2, "b", "3")).yapilan.sira(),
              std::optional<std::size_t>(2));
    BilgiPenceresi eski;
    elle_kaydet(
        R"({"sorular": [{"soru": "b", "cevap": "2"}, {"soru": "a", "cevap": "1"}, {"soru": "b", "cevap": "3", "ek": 0}]})");
    // The entry at place 1 now holds other values: the first "b"/"2" is meant.
    const KaydedilenDegisiklik k = eski.kaydet(Degisiklik::duzeltme(eski.belge, 1, "b", "yeni"));
    EXPECT_EQ(k.yazim, Yazim::yeniden_okundu);
    EXPECT_EQ(k.yapilan.sira(), std::optional<std::size_t>(0));
    EXPECT_EQ(
        oku("veritabani.json"),
        yazilmis(
            R"({"sorular": [{"soru": "b", "cevap": "yeni"}, {"soru": "a", "cevap": "1"}, {"soru": "b", "cevap": "3", "ek": 0}]})"));
}

TEST_F(DegisiklikTest, EntryChangedElsewhereIsReportedAndNothingChanges) {
    const std::string ilk =
        R"({"sorular": [{"soru": "s", "cevap": "c"}, {"soru": "t", "cevap": 1.50}]})";
    struct Durum {
        const char* ad;
        // What the window does first, and the change then refused.
        std::function<Degisiklik(BilgiPenceresi&)> hazirla;
        // The hand edit in between, if any.
        const char* elle;
    };
    const std::vector<Durum> durumlar = {
        {"edit of an entry changed by hand",
         [](BilgiPenceresi& p) { return Degisiklik::duzeltme(p.belge, 0, "s", "yeni"); },
         R"({"sorular": [{"soru": "s", "cevap": "değişti"}, {"soru": "t", "cevap": 1.50}]})"},
        {"removal of an entry whose number was rewritten by hand",
         [](BilgiPenceresi& p) { return Degisiklik::silme(p.belge, 1); },
         R"({"sorular": [{"soru": "s", "cevap": "c"}, {"soru": "t", "cevap": 1.5}]})"},
        {"removal of an entry removed by hand",
         [](BilgiPenceresi& p) { return Degisiklik::silme(p.belge, 0); },
         R"({"sorular": [{"soru": "t", "cevap": 1.50}]})"},
        {"undo of an addition that was edited by hand",
         [](BilgiPenceresi& p) { return p.kaydet(Degisiklik::ekleme("y", "z")).yapilan.tersi(); },
         R"({"sorular": [{"soru": "s", "cevap": "c"}, {"soru": "t", "cevap": 1.50}, {"soru": "y", "cevap": "z!"}]})"},
        {"the same undo twice in one window",
         [](BilgiPenceresi& p) {
             const Degisiklik geri =
                 p.kaydet(Degisiklik::duzeltme(p.belge, 0, "s", "yeni")).yapilan.tersi();
             p.kaydet(geri);
             return geri;
         },
         nullptr},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        yaz("veritabani.json", ilk);
        BilgiPenceresi pencere;
        const Degisiklik degisiklik = d.hazirla(pencere);
        if (d.elle) elle_kaydet(d.elle);
        const std::string dosya = oku("veritabani.json");
        const std::string bellek = yazili_bicim(pencere.belge);
        const std::optional<DosyaKimligi> kimlik = pencere.durum.kimlik;
        try {
            pencere.kaydet(degisiklik);
            ADD_FAILURE() << "a changed entry was changed";
        } catch (const KayitDegismis& e) {
            EXPECT_STREQ(e.what(), "Bu kayıt bu arada başka bir yerde değiştirilmiş.");
        }
        EXPECT_EQ(oku("veritabani.json"), dosya);
        EXPECT_EQ(yazili_bicim(pencere.belge), bellek);
        EXPECT_EQ(pencere.durum.kimlik, kimlik);
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    }
}

// Several changes in one save (an import undone: its entries removed, the
// last first), each made to what the one before left; the file unchanged and
// changed meanwhile (a pair taught at the end). When one of them finds no
// entry, none is made: not on disk, not in memory.
TEST_F(DegisiklikTest, SeveralChangesAreSavedTogetherAllOrNone) {
    const std::string ilk =
        R"({"sorular": [{"soru": "a", "cevap": "1"}, {"soru": "b", "cevap": "2"}, {"soru": "c", "cevap": "3", "ek": 0}]})";
    for (const bool degisti : {false, true}) {
        SCOPED_TRACE(degisti ? "file changed meanwhile" : "file unchanged");
        yaz("veritabani.json", ilk);
        BilgiPenceresi pencere;
        const std::vector<Degisiklik> silinecekler = {Degisiklik::silme(pencere.belge, 2),
                                                      Degisiklik::silme(pencere.belge, 1)};
        if (degisti) {
            BilgiPenceresi sohbet;
            ogretilen_cifti_ekle(sohbet.belge, "öğretilen", "x");
            ASSERT_EQ(veritabanina_yaz(sohbet.belge, sohbet.durum), Yazim::yazildi);
        }
        const KaydedilenDegisiklikler k =
            degisiklikleri_kaydet(pencere.belge, pencere.durum, silinecekler);
        EXPECT_EQ(k.yazim, degisti ? Yazim::yeniden_okundu : Yazim::yazildi);
        ASSERT_EQ(k.yapilanlar.size(), 2u);
        EXPECT_EQ(k.yapilanlar[0].sira(), std::optional<std::size_t>(2));
        EXPECT_EQ(k.yapilanlar[1].sira(), std::optional<std::size_t>(1));
        const std::vector<std::string> kalan =
            degisti ? std::vector<std::string>{"a", "öğretilen"} : std::vector<std::string>{"a"};
        EXPECT_EQ(test::diskteki_sorular(), kalan);
        EXPECT_EQ(yazili_bicim(pencere.belge), oku("veritabani.json"));

        // Undone the other way round: the entries back at their places.
        degisiklikleri_kaydet(pencere.belge, pencere.durum,
                              {k.yapilanlar[1].tersi(), k.yapilanlar[0].tersi()});
        const std::string geri =
            degisti
                ? yazilmis(
                      R"({"sorular": [{"soru": "a", "cevap": "1"}, {"soru": "b", "cevap": "2"}, )"
                      R"({"soru": "c", "cevap": "3", "ek": 0}, {"soru": "öğretilen", "cevap": "x"}]})")
                : yazilmis(ilk);
        EXPECT_EQ(oku("veritabani.json"), geri);

        // The second of two removals finds its entry gone by hand.
        BilgiPenceresi eski;
        const std::vector<Degisiklik> ikisi = {Degisiklik::silme(eski.belge, 0),
                                               Degisiklik::silme(eski.belge, 1)};
        if (degisti) {
            BilgiPenceresi elle;
            elle.kaydet(Degisiklik::duzeltme(elle.belge, 1, "b", "değişti"));
        } else {
            eski.kaydet(Degisiklik::duzeltme(eski.belge, 1, "b", "değişti"));
        }
        const std::string dosya = oku("veritabani.json");
        const std::string bellek = yazili_bicim(eski.belge);
        EXPECT_THROW(degisiklikleri_kaydet(eski.belge, eski.durum, ikisi), KayitDegismis);
        EXPECT_EQ(oku("veritabani.json"), dosya);
        EXPECT_EQ(yazili_bicim(eski.belge), bellek);
    }
}

// A rename that fails (EIO), and a changed file that cannot be read: the
// file is byte for byte as it was, and so is what the window holds, and the
// message says why. Each change is tried on an unchanged file (changed in
// memory, then taken back) and on a changed one (changed in a copy).
TEST_F(DegisiklikTest, FailedSaveChangesNothingAndNamesTheCause) {
    const std::string ilk =
        R"({"sorular": [{"soru": "s", "cevap": "c", "ek": 0}, {"soru": "t", "cevap": "d"}], "son": 1})";
    // Each made from a copy of the window's document.
    const std::vector<std::pair<const char*, std::function<Degisiklik(Belge&)>>> degisiklikler = {
        {"edit", [](Belge& b) { return Degisiklik::duzeltme(b, 0, "x", "y"); }},
        {"addition", [](Belge&) { return Degisiklik::ekleme("x", "y"); }},
        {"removal", [](Belge& b) { return Degisiklik::silme(b, 0); }},
        {"undone removal",
         [](Belge& b) { return Degisiklik::silme(b, 1).uygula(b).value().tersi(); }},
    };
    for (const auto& [ad, yap] : degisiklikler) {
        for (const bool degismis : {false, true}) {
            SCOPED_TRACE(std::string(ad) + (degismis ? ", file changed by hand" : ""));
            yaz("veritabani.json", ilk);
            BilgiPenceresi pencere;
            Belge kopya;
            kopya.CopyFrom(pencere.belge, kopya.GetAllocator());
            const Degisiklik degisiklik = yap(kopya);
            if (degismis) elle_kaydet(ilk + " ");
            const std::string dosya = oku("veritabani.json");
            const std::string bellek = yazili_bicim(pencere.belge);
            const std::optional<DosyaKimligi> kimlik = pencere.durum.kimlik;
            const auto ayni_kaldi = [&] {
                EXPECT_EQ(oku("veritabani.json"), dosya);
                EXPECT_EQ(yazili_bicim(pencere.belge), bellek);
                EXPECT_EQ(pencere.durum.kimlik, kimlik);
                EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
            };

            std::string mesaj;
            gozlenerek([](DosyaCagrisi c) { return c == DosyaCagrisi::tasi ? EIO : 0; },
                       [&] { mesaj = hata_mesaji([&] { pencere.kaydet(degisiklik); }); });
            EXPECT_EQ(mesaj.rfind(tam_yol("veritabani.json") + " yazılamadı: ", 0), 0u) << mesaj;
            EXPECT_NE(mesaj.find(eio_nedeni), std::string::npos) << mesaj;
            EXPECT_NE(mesaj.find("Dosyanın önceki içeriği değişmedi."), std::string::npos) << mesaj;
            ayni_kaldi();

            elle_kaydet(R"({"sorular": [{"soru": "yar)");
            const std::string bozuk = oku("veritabani.json");
            mesaj = hata_mesaji([&] { pencere.kaydet(degisiklik); });
            EXPECT_NE(mesaj.find("değiştirilmiş ve okunamıyor"), std::string::npos) << mesaj;
            EXPECT_NE(mesaj.find("geçerli bir JSON değil"), std::string::npos) << mesaj;
            EXPECT_NE(mesaj.find("Dosyaya dokunulmadı"), std::string::npos) << mesaj;
            EXPECT_EQ(oku("veritabani.json"), bozuk);
            EXPECT_EQ(yazili_bicim(pencere.belge), bellek);

            // Once the file may be written, the change is saved once.
            elle_kaydet(dosya);
            Belge beklenen = belgeyi_ayristir(dosya);
            ASSERT_TRUE(degisiklik.uygula(beklenen));
            pencere.kaydet(degisiklik);
            EXPECT_EQ(oku("veritabani.json"), yazili_bicim(beklenen));
        }
    }
}

#ifndef _WIN32
// Windows writes the rename through: there is no folder to flush.
// The rename is done but the folder could not be flushed: said, and the
// window knows the file as written, so the change can be undone.
TEST_F(DegisiklikTest, FolderThatCannotBeFlushedIsReportedAndTheChangeCountsAsMade) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "s", "cevap": "c"}]})");
    BilgiPenceresi pencere;
    std::optional<Degisiklik> yapilan;
    gozlenerek(
        [](DosyaCagrisi c) { return c == DosyaCagrisi::klasoru_aktar ? EIO : 0; },
        [&] {
            try {
                pencere.kaydet(Degisiklik::duzeltme(pencere.belge, 0, "s", "yeni"));
                ADD_FAILURE() << "no error";
            } catch (const GuvencesizDegisiklik& e) {
                EXPECT_NE(std::string(e.what()).find("giriş/çıkış hatası"), std::string::npos)
                    << e.what();
                EXPECT_EQ(e.yazim, Yazim::yazildi);
                yapilan = e.yapilanlar.front();
            }
        });
    ASSERT_TRUE(yapilan);
    EXPECT_EQ(yazili_bicim(pencere.belge), oku("veritabani.json"));
    EXPECT_EQ(pencere.kaydet(yapilan->tersi()).yazim, Yazim::yazildi);
    EXPECT_EQ(oku("veritabani.json"), yazilmis(R"({"sorular": [{"soru": "s", "cevap": "c"}]})"));
}

// What a save leaves in the window is what a taught pair's rewrite carries on
// from: the next pair is spliced into the unchanged file, without a read.
#endif

#ifndef _WIN32
// Every file-system call of a correction's save failed in turn, and the
// process ended at each in turn: the file is then the old or the new form
// and loads, a reported failure names its cause, and the next save (or a
// window started afresh) saves the correction once, leaving no temporary file.
TEST_F(DegisiklikTest, EveryFailedCallOfASaveLeavesTheOldOrTheNewFile) {
    const std::string ilk = R"({"sorular": [{"soru": "Başkent?", "cevap": "İstanbul", "not": 1}, )"
                            R"({"soru": "Renk?", "cevap": "mavi"}]})";
    const auto duzelt = [](BilgiPenceresi& p) {
        return p.kaydet(Degisiklik::duzeltme(p.belge, 0, "Başkent?", "Ankara"));
    };
    // A window that saved before copies the file around the entry; one
    // that only read it writes it whole.
    for (const bool yazmis : {false, true}) {
        SCOPED_TRACE(yazmis ? "after a save" : "after reading");
        const auto acilan = [&] {
            auto p = std::make_unique<BilgiPenceresi>();
            if (yazmis) p->kaydet(Degisiklik::duzeltme(p->belge, 1, "Renk?", "mavi"));
            return p;
        };
        // The calls of a clean save, and the file before and after it.
        yaz("veritabani.json", ilk);
        std::string eski;
        std::size_t cagri_sayisi = 0;
        {
            const auto pencere = acilan();
            BilgiPenceresi& p = *pencere;
            eski = oku("veritabani.json");
            gozlenerek(
                [&](DosyaCagrisi) {
                    ++cagri_sayisi;
                    return 0;
                },
                [&] { duzelt(p); });
        }
        const std::string yeni = oku("veritabani.json");
        ASSERT_GT(cagri_sayisi, 8u);

        const auto temiz_mi = [&] {
            for (const auto& g : std::filesystem::directory_iterator("."))
                EXPECT_FALSE(gecici_dosya_adi_mi("veritabani.json", g.path().filename().string()))
                    << g.path();
        };
        for (std::size_t k = 0; k < cagri_sayisi; ++k) {
            for (const int hata : {EIO, ENOSPC, EACCES, EINTR}) {
                SCOPED_TRACE("call " + std::to_string(k) + ", error " + std::to_string(hata));
                yaz("veritabani.json", ilk);
                const auto pencere = acilan();
                BilgiPenceresi& p = *pencere;
                std::size_t sira = 0;
                std::string mesaj;
                gozlenerek([&](DosyaCagrisi) { return sira++ == k ? hata : 0; },
                           [&] {
                               try {
                                   duzelt(p);
                               } catch (const KayitDegismis&) {
                                   ADD_FAILURE() << "the entry was taken for gone";
                               } catch (const GuvencesizKayit& e) {
                                   mesaj = e.what();
                               } catch (const VeritabaniHatasi& e) {
                                   mesaj = e.what();
                               }
                           });
                const std::string simdi = oku("veritabani.json");
                ASSERT_TRUE(simdi == eski || simdi == yeni);
                EXPECT_NO_THROW(veritabanini_yukle());
                if (simdi == eski) {
                    EXPECT_NE(mesaj.find(sistem_nedeni(hata)), std::string::npos) << mesaj;
                    duzelt(p);  // tried again, with nothing failing
                    EXPECT_EQ(oku("veritabani.json"), yeni);
                }
                temiz_mi();
            }

            SCOPED_TRACE("process ended at call " + std::to_string(k));
            yaz("veritabani.json", ilk);
            const pid_t cocuk = fork();
            ASSERT_GE(cocuk, 0);
            if (cocuk == 0) {
                const auto pencere = acilan();
                BilgiPenceresi& p = *pencere;
                std::size_t sira = 0;
                cagri_gozlemcisi_ayarla([&](DosyaCagrisi) {
                    if (sira++ == k) ::raise(SIGKILL);
                    return 0;
                });
                try {
                    duzelt(p);
                } catch (...) {
                }
                _exit(0);
            }
            int durum = 0;
            ASSERT_EQ(waitpid(cocuk, &durum, 0), cocuk);
            const std::string simdi = oku("veritabani.json");
            ASSERT_TRUE(simdi == eski || simdi == yeni);
            BilgiPenceresi sonra;
            if (simdi == eski) duzelt(sonra);
            // The next save in a run started afresh leaves no dead writer's file.
            sonra.kaydet(Degisiklik::ekleme("Sonra?", "evet"));
            EXPECT_EQ(soru_listesi(sonra.belge),
                      (std::vector<std::string_view>{"Başkent?", "Renk?", "Sonra?"}));
            EXPECT_EQ(cevap_metni(*cevabini_bul("Başkent?", sonra.belge)), "Ankara");
            temiz_mi();
        }
    }
}
#endif

TEST_F(DegisiklikTest, TeachingAfterASaveCarriesOnFromTheSavedFile) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "s", "cevap": "c"}], "son": 1})");
    BilgiPenceresi pencere;
    pencere.kaydet(Degisiklik::duzeltme(pencere.belge, 0, "s", "yeni"));
    ogretilen_cifti_ekle(pencere.belge, "öğretilen", "1");
    EXPECT_EQ(veritabanina_yaz(pencere.belge, pencere.durum), Yazim::yazildi);
    EXPECT_EQ(oku("veritabani.json"), yazili_bicim(pencere.belge));
    EXPECT_EQ(test::diskteki_sorular(), (std::vector<std::string>{"s", "öğretilen"}));

    // A pair taught but not saved (the folder was full, say) is kept at the
    // end of a changed file's entries.
    ogretilen_cifti_ekle(pencere.belge, "bekleyen", "2");
    test::Pencere baska;
    baska.ogret("başka", "3");
    EXPECT_EQ(pencere.kaydet(Degisiklik::silme(pencere.belge, 0)).yazim, Yazim::yeniden_okundu);
    EXPECT_EQ(test::diskteki_sorular(),
              (std::vector<std::string>{"öğretilen", "başka", "bekleyen"}));
    EXPECT_EQ(oku("veritabani.json"), yazili_bicim(pencere.belge));
}

// --- A saved change copies the file around the entry it changes ---

// How a save went, as the file system saw it: whether it read the file (a
// save that splices copies it, a whole rewrite of an unchanged file reads
// nothing), and how many new files it began (a splice that found the file
// not as it expected begins the whole rewrite after it).
struct Cagrilar {
    bool okudu = false;
    int yeni_dosya = 0;
};
template <typename Yap>
Cagrilar cagrilariyla(Yap yap) {
    Cagrilar c;
    gozlenerek(
        [&](DosyaCagrisi cagri) {
            c.okudu |= cagri == DosyaCagrisi::okumaya_ac;
            c.yeni_dosya += cagri == DosyaCagrisi::gecici_ac;
            return 0;
        },
        yap);
    return c;
}

// Random corrections, removals, additions and undos, at the first and the
// last entry as well as between, each saved: the file is after every save
// exactly what the whole rewrite of the window's document writes, and every
// save after one that wrote the file copied it, but for a change to or from
// an empty `sorular`.
TEST_F(DegisiklikTest, SavedChangesSplicedIntoTheFileAreTheWholeWrittenForm) {
    const std::vector<std::string> metinler = {
        "tek", "Başkent?", "İSTANBUL \"mi\"\\ş", "satır\nsonu,\n    {", "\t\u0001", "😀 ğ",
        "",    "    ,"};
    // Texts, and what a hand edit puts in an answer.
    const char* const basta[] = {
        R"({"sorular": [{"soru": "tek", "cevap": "1"}]})",
        R"({"önce": [1, {"a": [2, "    "]}], "sorular": [{"soru": "a", "cevap": 5},)"
        R"( {"cevap": {"x": [1, "ş"]}, "soru": "b", "ek": null}, "yalnız metin",)"
        R"( {"soru": "c", "cevap": [[], {}]}], "sonra": [[], {"sorular": [1]}, "x"]})",
        "{\"sorular\": [], \"son\": 1}",
    };
    // Many entries, so that the places the file's entries are known by
    // move with the changes.
    std::string cok = R"({"sorular": [)";
    for (int i = 0; i < 2500; ++i)
        cok += (i ? ", " : "") + (R"({"soru": "soru )" + std::to_string(i) + R"(", "cevap": "c"})");
    cok += "]}";
    std::vector<std::string> baslangiclar(std::begin(basta), std::end(basta));
    baslangiclar.push_back(cok);
    for (const std::string& ilk : baslangiclar) {
        for (const unsigned tohum : {1u, 2u, 3u}) {
            SCOPED_TRACE(ilk.substr(0, 80) + ", seed " + std::to_string(tohum));
            std::mt19937 rastgele(tohum);
            const auto zar = [&](std::size_t n) {
                return static_cast<std::size_t>(rastgele() % static_cast<unsigned>(n));
            };
            const auto metin = [&] { return metinler[zar(metinler.size())]; };
            yaz("veritabani.json", ilk);
            BilgiPenceresi pencere;
            std::vector<Degisiklik> geri_alinacak;
            bool yazdi = false;  // whether this window wrote the file yet
            std::size_t kopyalanan = 0;
            for (int adim = 0; adim < 40; ++adim) {
                SCOPED_TRACE("step " + std::to_string(adim));
                const Deger& sorular = *sorular_dizisi(pencere.belge);
                const std::size_t once = sorular.Size();
                // The first, the last or any entry.
                const std::size_t sira = once == 0     ? 0
                                         : zar(3) == 0 ? 0
                                         : zar(2)      ? once - 1
                                                       : zar(once);
                const std::size_t tur = zar(8);
                const bool geri = tur < 2 && !geri_alinacak.empty();
                std::optional<Degisiklik> d;
                if (geri) {
                    d = geri_alinacak.back().tersi();
                    geri_alinacak.pop_back();
                } else if (tur < 4 && once > 0 &&
                           sorular[static_cast<rapidjson::SizeType>(sira)].IsObject()) {
                    d = Degisiklik::duzeltme(pencere.belge, sira, metin(), metin());
                } else if (tur < 6 && once > 0) {
                    d = Degisiklik::silme(pencere.belge, sira);
                } else {
                    d = Degisiklik::ekleme(metin(), metin());
                }
                std::optional<KaydedilenDegisiklik> k;
                const Cagrilar c = cagrilariyla([&] { k = pencere.kaydet(*d); });
                const bool okudu = c.okudu;
                EXPECT_EQ(c.yeni_dosya, 1);
                const std::size_t sonra = sorular_dizisi(pencere.belge)->Size();
                EXPECT_EQ(k->yazim, Yazim::yazildi);
                ASSERT_EQ(oku("veritabani.json"), yazili_bicim(pencere.belge));
                EXPECT_EQ(okudu, yazdi && once > 0 && sonra > 0);
                kopyalanan += okudu;
                if (!geri) geri_alinacak.push_back(k->yapilan);
                yazdi = true;
            }
            EXPECT_GT(kopyalanan, 10u);
            EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
        }
    }
}

// A file that does not hold, where the change goes, the bytes this run wrote
// there (changed in place, its identity taken for unchanged) is written
// whole: never a splice into bytes that are not the entry. The entries come
// first, far enough from the end that only the splice itself can tell.
TEST_F(DegisiklikTest, FileNotHoldingTheEntryWhereItWasWrittenIsWrittenWhole) {
    struct Durum {
        const char* ne;
        std::size_t sira;
        const char* eski;
        const char* yeni;
    };
    std::string sonrakiler;
    for (int i = 0; i < 200; ++i)
        sonrakiler += R"(, {"soru": "sonraki )" + std::to_string(i) + R"(", "cevap": "4"})";
    for (const Durum& d : {
             // Another break before an entry, where the splice would look
             // for the entry: the bytes there are not it.
             Durum{"a member moved to the entries' indentation", 2,
                   "\"orta\",\n      \"cevap\": \"2\"", "\"orta\",\n    \"cevap\":   \"2\""},
             Durum{"an entry before it longer", 1, "\"ilk\"", "\"ilk \""},
             Durum{"the last entry", 202, "\"sonraki 199\"", "\"SONRAKI 199\""},
         }) {
        SCOPED_TRACE(d.ne);
        yaz("veritabani.json", R"({"sorular": [{"soru": "ilk", "cevap": "1"}, )"
                               R"({"soru": "orta", "cevap": "2"}, {"soru": "son", "cevap": "3"})" +
                                   sonrakiler + "]}");
        BilgiPenceresi pencere;
        pencere.kaydet(Degisiklik::duzeltme(pencere.belge, 1, "orta", "2"));
        std::string icerik = oku("veritabani.json");
        const std::string eski = satirlar(d.eski), yeni = satirlar(d.yeni);
        const std::size_t yer = icerik.find(eski);
        ASSERT_NE(yer, std::string::npos);
        icerik.replace(yer, eski.size(), yeni);
        yaz("veritabani.json", icerik);
        pencere.durum.kimlik = dosya_kimligi("veritabani.json");

        // A file of another size is known at once; one of the same size is
        // read.
        EXPECT_EQ(
            cagrilariyla([&] {
                pencere.kaydet(Degisiklik::duzeltme(pencere.belge, d.sira, "düzeltilen", "yeni"));
            }).okudu,
            eski.size() == yeni.size());
        EXPECT_EQ(oku("veritabani.json"), yazili_bicim(pencere.belge));
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    }
}

// --- Against a plain model: two Bilgi Tabanı windows, a chat window and hand
// edits on one file ---

// An object as the model keeps it: its members in order, each value as one
// line of JSON, exactly as written (1.50 stays 1.50).
using Uyeler = std::vector<std::pair<std::string, std::string>>;

std::optional<std::string> ilk_uye(const Uyeler& uyeler, const std::string& ad) {
    for (const auto& [n, v] : uyeler)
        if (n == ad) return v;
    return std::nullopt;
}

struct ModelKaydi {
    Uyeler uyeler;
    int kimden = 0;  // who put it in: 0 the file or a hand edit, 1 and 2 the windows, 3 the chat
};

struct Model {
    Uyeler ust;  // the top-level members; the value of "sorular" is not used
    std::vector<ModelKaydi> sorular;
};

// A member's name and colon, after a comma unless it is the first.
void uye_adi_ekle(std::string& metin, const std::string& ad) {
    if (metin.size() > 1) metin += ',';
    metin.append("\"").append(ad).append("\":");
}
std::string nesne_metni(const Uyeler& uyeler) {
    std::string metin = "{";
    for (const auto& [ad, deger] : uyeler) {
        uye_adi_ekle(metin, ad);
        metin += deger;
    }
    return metin + "}";
}
std::string dosya_metni(const Model& model) {
    std::string metin = "{";
    for (const auto& [ad, deger] : model.ust) {
        uye_adi_ekle(metin, ad);
        if (ad != "sorular") {
            metin += deger;
            continue;
        }
        metin += '[';
        for (std::size_t i = 0; i < model.sorular.size(); ++i) {
            if (i) metin += ',';
            metin += nesne_metni(model.sorular[i].uyeler);
        }
        metin += ']';
    }
    return metin + "}";
}

Uyeler uyeleri(const Deger& nesne) {
    Uyeler uyeler;
    for (auto u = nesne.MemberBegin(); u != nesne.MemberEnd(); ++u)
        uyeler.emplace_back(u->name.GetString(), tek_satirda(u->value));
    return uyeler;
}
// The entries of a document, each as the model writes it.
std::vector<std::string> kayit_metinleri(const Belge& belge) {
    std::vector<std::string> metinler;
    for (const Deger& kayit : belge["sorular"].GetArray())
        metinler.push_back(kayit.IsObject() ? nesne_metni(uyeleri(kayit)) : tek_satirda(kayit));
    return metinler;
}
std::vector<std::string> kayit_metinleri(const Model& model) {
    std::vector<std::string> metinler;
    for (const ModelKaydi& k : model.sorular) metinler.push_back(nesne_metni(k.uyeler));
    return metinler;
}
std::vector<std::string> ust_adlari(const Belge& belge) {
    std::vector<std::string> adlar;
    for (auto u = belge.MemberBegin(); u != belge.MemberEnd(); ++u)
        adlar.push_back(
            std::string(u->name.GetString()) + "=" +
            (std::string_view(u->name.GetString()) == "sorular" ? "" : tek_satirda(u->value)));
    return adlar;
}
std::vector<std::string> ust_adlari(const Model& model) {
    std::vector<std::string> adlar;
    for (const auto& [ad, deger] : model.ust) adlar.push_back(ad + "=" + deger);
    return adlar;
}

// A change by the obvious rules: the entry at the place if it holds the same
// question and answer, else the first that does, else nothing.
struct ModelDegisikligi {
    DegisiklikTuru tur;
    std::optional<std::size_t> sira;
    ModelKaydi kayit;                              // an addition's or removal's
    std::optional<std::string> soru[2], cevap[2];  // a correction's, before and after
};

ModelDegisikligi tersi(const ModelDegisikligi& d) {
    ModelDegisikligi t = d;
    if (d.tur == DegisiklikTuru::ekleme) t.tur = DegisiklikTuru::silme;
    if (d.tur == DegisiklikTuru::silme) t.tur = DegisiklikTuru::ekleme;
    std::swap(t.soru[0], t.soru[1]);
    std::swap(t.cevap[0], t.cevap[1]);
    return t;
}

std::optional<ModelDegisikligi> uygula(Model& model, const ModelDegisikligi& d) {
    auto& sorular = model.sorular;
    ModelDegisikligi yapilan = d;
    if (d.tur == DegisiklikTuru::ekleme) {
        const std::size_t yer = d.sira && *d.sira < sorular.size() ? *d.sira : sorular.size();
        sorular.insert(sorular.begin() + static_cast<std::ptrdiff_t>(yer), d.kayit);
        yapilan.sira = yer;
        return yapilan;
    }
    const bool silme = d.tur == DegisiklikTuru::silme;
    const std::optional<std::string> soru = silme ? ilk_uye(d.kayit.uyeler, "soru") : d.soru[0];
    const std::optional<std::string> cevap = silme ? ilk_uye(d.kayit.uyeler, "cevap") : d.cevap[0];
    const auto tutar = [&](std::size_t i) {
        return ilk_uye(sorular[i].uyeler, "soru") == soru &&
               ilk_uye(sorular[i].uyeler, "cevap") == cevap;
    };
    std::optional<std::size_t> hedef;
    if (d.sira && *d.sira < sorular.size() && tutar(*d.sira)) hedef = d.sira;
    for (std::size_t i = 0; !hedef && i < sorular.size(); ++i)
        if (tutar(i)) hedef = i;
    if (!hedef) return std::nullopt;
    yapilan.sira = hedef;
    if (silme) {
        yapilan.kayit = sorular[*hedef];
        sorular.erase(sorular.begin() + static_cast<std::ptrdiff_t>(*hedef));
        return yapilan;
    }
    Uyeler& uyeler = sorular[*hedef].uyeler;
    const auto koy = [&](const std::string& ad, const std::optional<std::string>& yeni) {
        auto u = std::find_if(uyeler.begin(), uyeler.end(), [&](auto& p) { return p.first == ad; });
        if (u != uyeler.end() && yeni) u->second = *yeni;
        if (u != uyeler.end() && !yeni) uyeler.erase(u);
        if (u == uyeler.end() && yeni) uyeler.emplace_back(ad, *yeni);
    };
    koy("soru", d.soru[1]);
    koy("cevap", d.cevap[1]);
    return yapilan;
}

std::string metin_json(const std::string& metin) { return "\"" + metin + "\""; }

// Few texts, so that many entries share a question, an answer or both.
const std::vector<std::string> sorular_havuzu = {"a", "b", "ılık", "a b"};
const std::vector<std::string> cevaplar_havuzu = {"1", "2", "ğ"};
// Values only a hand edit puts in, each as tek_satirda writes it.
const std::vector<std::string> elle_degerler = {"1.50",  "-0",    "1e400", R"({"x": [true, null]})",
                                                "\"1\"", "false", "[]"};

TEST_F(DegisiklikTest, RandomChangesFromTwoWindowsWithTeachingsAndHandEditsMatchAPlainModel) {
    for (const unsigned tohum : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(tohum));
        std::mt19937 rastgele(tohum);
        const auto zar = [&](std::size_t n) {
            return static_cast<std::size_t>(rastgele() % static_cast<unsigned>(n));
        };
        const auto sec = [&](const std::vector<std::string>& v) { return v[zar(v.size())]; };
        // The text of a text's JSON (the pools need no escapes).
        const auto metni = [](const std::string& json) { return json.substr(1, json.size() - 2); };
        const auto yeni_kayit = [&](int kimden) {
            return ModelKaydi{{{"soru", metin_json(sec(sorular_havuzu))},
                               {"cevap", metin_json(sec(cevaplar_havuzu))}},
                              kimden};
        };

        Model model;
        model.ust = {{"önce", R"({"b": 1, "a": 2})"}, {"sorular", ""}, {"sonra", "-0"}};
        for (int i = 0; i < 3; ++i) model.sorular.push_back(yeni_kayit(0));
        std::filesystem::remove("veritabani.json");
        yaz("veritabani.json", dosya_metni(model));
        BilgiPenceresi pencereler[2];
        test::Pencere sohbet;
        // Each window's undo list, as it holds it and as the model does.
        std::vector<std::pair<Degisiklik, ModelDegisikligi>> geri_alinacak[2];

        // One hand edit of the model: an entry appended, a member added, a
        // question or an answer rewritten (or the answer taken away), an
        // entry removed, a member added at the top.
        const auto elle_degistir = [&](Model& m) {
            const std::size_t n = m.sorular.size();
            switch (n == 0 ? 0 : zar(6)) {
                case 0:
                    m.sorular.push_back(yeni_kayit(0));
                    break;
                case 1:
                    m.sorular[zar(n)].uyeler.emplace_back(zar(2) ? "ek" : "kaynak",
                                                          sec(elle_degerler));
                    break;
                case 2: {
                    Uyeler& u = m.sorular[zar(n)].uyeler;
                    for (auto& [ad, deger] : u)
                        if (ad == "cevap")
                            deger = zar(2) ? sec(elle_degerler) : metin_json(sec(cevaplar_havuzu));
                    break;
                }
                case 3: {
                    Uyeler& u = m.sorular[zar(n)].uyeler;
                    for (auto& [ad, deger] : u)
                        if (ad == "soru") deger = metin_json(sec(sorular_havuzu));
                    if (zar(4) == 0)
                        u.erase(std::remove_if(u.begin(), u.end(),
                                               [](auto& p) { return p.first == "cevap"; }),
                                u.end());
                    break;
                }
                case 4:
                    m.sorular.erase(m.sorular.begin() + static_cast<std::ptrdiff_t>(zar(n)));
                    break;
                default:
                    m.ust.emplace_back("elle" + std::to_string(m.ust.size()), sec(elle_degerler));
            }
        };

        for (int adim = 0; adim < 60; ++adim) {
            const std::size_t secim = zar(100);
            const int yazan = static_cast<int>(zar(2));  // the window, when one acts
            BilgiPenceresi& pencere = pencereler[yazan];
            std::string ne;
            bool pencere_yazdi = false;

            if (secim < 12) {
                ne = "hand edit";
                elle_degistir(model);
                elle_kaydet(dosya_metni(model));
            } else if (secim < 20) {
                ne = "chat window teaches";
                const ModelKaydi k = yeni_kayit(3);
                sohbet.ogret(metni(k.uyeler[0].second), metni(k.uyeler[1].second));
                model.sorular.push_back(k);
            } else if (secim < 27) {
                ne = "window " + std::to_string(yazan) + " teaches as a chat window";
                const ModelKaydi k = yeni_kayit(yazan + 1);
                ogretilen_cifti_ekle(pencere.belge, metni(k.uyeler[0].second),
                                     metni(k.uyeler[1].second));
                veritabanina_yaz(pencere.belge, pencere.durum);
                model.sorular.push_back(k);
                pencere_yazdi = true;
            } else {
                // A change in a window, made from what the window shows.
                const Deger& sorular = pencere.belge["sorular"];
                const std::size_t n = sorular.Size();
                std::size_t tur = zar(100);
                if (n == 0 && tur < 60) tur = 99;
                if (tur >= 80 && geri_alinacak[yazan].empty()) tur = 70;
                std::optional<Degisiklik> degisiklik;
                ModelDegisikligi md{};
                bool geri_alma = false;
                const std::string s = sec(sorular_havuzu), c = sec(cevaplar_havuzu);
                if (tur < 35) {
                    const std::size_t i = zar(n);
                    ne = "edit of " + std::to_string(i);
                    degisiklik = Degisiklik::duzeltme(pencere.belge, i, s, c);
                    const Uyeler u = uyeleri(sorular[static_cast<rapidjson::SizeType>(i)]);
                    md = {DegisiklikTuru::duzeltme,
                          i,
                          {},
                          {ilk_uye(u, "soru"), metin_json(s)},
                          {ilk_uye(u, "cevap"), metin_json(c)}};
                } else if (tur < 60) {
                    const std::size_t i = zar(n);
                    ne = "removal of " + std::to_string(i);
                    degisiklik = Degisiklik::silme(pencere.belge, i);
                    md = {DegisiklikTuru::silme,
                          i,
                          {uyeleri(sorular[static_cast<rapidjson::SizeType>(i)]), 0},
                          {},
                          {}};
                } else if (tur < 80) {
                    ne = "addition";
                    degisiklik = Degisiklik::ekleme(s, c);
                    md = {DegisiklikTuru::ekleme,
                          std::nullopt,
                          {{{"soru", metin_json(s)}, {"cevap", metin_json(c)}}, yazan + 1},
                          {},
                          {}};
                } else {
                    ne = "undo";
                    geri_alma = true;
                    auto [yapilan, model_yapilan] = std::move(geri_alinacak[yazan].back());
                    geri_alinacak[yazan].pop_back();
                    degisiklik = yapilan.tersi();
                    md = tersi(model_yapilan);
                }
                ne = "window " + std::to_string(yazan) + ": " + ne;
                SCOPED_TRACE("step " + std::to_string(adim) + ", " + ne);

                // Sometimes an editor saves while the rewrite runs, and
                // sometimes the rename fails.
                const std::size_t olay = zar(10);
                const bool editor = olay == 0, bozuk = olay == 1;
                Model elle = model;
                if (editor) elle_degistir(elle);
                bool kaydedildi = false;
                CagriGozlemcisi gozlemci = [&](DosyaCagrisi cagri) {
                    if (bozuk && cagri == DosyaCagrisi::tasi) return EIO;
                    if (editor && cagri == DosyaCagrisi::kapat && !kaydedildi) {
                        kaydedildi = true;
                        elle_kaydet(dosya_metni(elle));
                    }
                    return 0;
                };

                const std::string dosya = oku("veritabani.json");
                const std::string bellek = yazili_bicim(pencere.belge);
                // The entry is looked for before anything is written: gone
                // then, the editor never comes to save.
                Model once = model;
                const bool once_var = uygula(once, md).has_value();
                Model sonra = editor && once_var ? elle : model;
                const std::optional<ModelDegisikligi> beklenen =
                    once_var ? uygula(sonra, md) : std::nullopt;
                std::optional<KaydedilenDegisiklik> kaydedilen;
                std::string mesaj;
                gozlenerek(gozlemci, [&] {
                    try {
                        kaydedilen = pencere.kaydet(*degisiklik);
                    } catch (const VeritabaniHatasi& e) {
                        mesaj = e.what();
                    }
                });
                EXPECT_EQ(kaydedildi, editor && once_var);
                if (kaydedildi) model = elle;
                if (!beklenen) {
                    EXPECT_EQ(mesaj, kayit_degismis_mesaji);
                    EXPECT_EQ(yazili_bicim(pencere.belge), bellek);
                } else if (bozuk) {
                    EXPECT_NE(mesaj.find(eio_nedeni), std::string::npos) << mesaj;
                    EXPECT_EQ(oku("veritabani.json"), dosya);
                    EXPECT_EQ(yazili_bicim(pencere.belge), bellek);
                    // Still to be undone.
                    if (geri_alma)
                        geri_alinacak[yazan].emplace_back(degisiklik->tersi(), tersi(md));
                } else {
                    ASSERT_TRUE(kaydedilen) << mesaj;
                    EXPECT_EQ(kaydedilen->yapilan.sira(), beklenen->sira);
                    model = std::move(sonra);
                    pencere_yazdi = true;
                    // An undo may itself be undone (a redo).
                    if (!geri_alma || zar(2))
                        geri_alinacak[yazan].emplace_back(kaydedilen->yapilan, *beklenen);
                }
            }

            SCOPED_TRACE("step " + std::to_string(adim) + ", " + ne);
            const Belge diskteki = veritabanini_yukle();
            ASSERT_EQ(kayit_metinleri(diskteki), kayit_metinleri(model));
            ASSERT_EQ(ust_adlari(diskteki), ust_adlari(model));
            if (pencere_yazdi) {
                EXPECT_EQ(yazili_bicim(pencere.belge), oku("veritabani.json"));
            }
            // What the other window put in is all there, at its place.
            const std::vector<std::string> dosyadaki = kayit_metinleri(diskteki);
            for (std::size_t i = 0; i < model.sorular.size(); ++i) {
                if (model.sorular[i].kimden == 2 - yazan) {
                    EXPECT_EQ(dosyadaki[i], nesne_metni(model.sorular[i].uyeler)) << i;
                }
            }
        }
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    }
}

#ifndef _WIN32
// Two Bilgi Tabanı windows in two processes, each adding entries and undoing
// every other addition at once, take turns through the lock: what each kept
// is there, once, in its order.
TEST_F(DegisiklikTest, TwoProcessesChangingAtOnceLoseNothing) {
    veritabanini_yukle();
    constexpr int her_biri = 16;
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
                BilgiPenceresi pencere;
                for (int i = 0; i < her_biri; ++i) {
                    const KaydedilenDegisiklik k =
                        pencere.kaydet(Degisiklik::ekleme(ad + std::to_string(i), "c"));
                    if (i % 2) pencere.kaydet(k.yapilan.tersi());
                }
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
        EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0) << "a window failed";
    }
    const std::vector<std::string> sorular = test::diskteki_sorular();
    ASSERT_EQ(sorular.size(), std::size_t{her_biri});
    for (const char ad : {'a', 'b'}) {
        int sonraki = 0;
        for (const std::string& soru : sorular) {
            if (soru[0] == ad) {
                EXPECT_EQ(soru, ad + std::to_string(sonraki));
                sonraki += 2;
            }
        }
        EXPECT_EQ(sonraki, her_biri) << ad;
    }
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
}
#endif

}  // namespace
}  // namespace yanitor
