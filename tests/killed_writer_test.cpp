// A process killed at any moment of a rewrite leaves veritabani.json as
// either its old or its new written form, and the file loads.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"
#include "temp_dir.h"

namespace yanitor {
namespace {

using VeritabaninaYazTest = test::GeciciKlasor;

TEST_F(VeritabaninaYazTest, KilledWriterLeavesTheOldOrTheNewWrittenForm) {
    // Two large knowledge bases, written over each other in turn by a child
    // process that is killed at a random moment.
    Belge eski = belgeyi_ayristir(ilk_icerik());
    for (int n = 0; n < 20000; ++n)
        ogretilen_cifti_ekle(eski, "soru " + std::to_string(n) + " ılık çay?",
                             "cevap " + std::to_string(n) + " \U0001F600");
    Belge yeni;
    yeni.CopyFrom(eski, yeni.GetAllocator());
    ogretilen_cifti_ekle(yeni, "son soru", "son cevap");
    const std::string eski_bicim = yazili_bicim(eski), yeni_bicim = yazili_bicim(yeni);

    veritabanina_yaz(eski);
    const auto bas = std::chrono::steady_clock::now();
    veritabanina_yaz(yeni);
    veritabanina_yaz(eski);
    const auto bir_yazma = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - bas) /
                           2;

    std::mt19937 uretec(11);
    std::uniform_int_distribution<long> bekleme(0, 3 * bir_yazma.count() + 1000);
    int yarida_kalan = 0;
    for (int tur = 0; tur < 40; ++tur) {
        SCOPED_TRACE("round " + std::to_string(tur));
        const pid_t cocuk = fork();
        ASSERT_GE(cocuk, 0);
        if (cocuk == 0) {
            try {
                for (;;) {
                    veritabanina_yaz(yeni);
                    veritabanina_yaz(eski);
                }
            } catch (...) {
            }
            _exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(bekleme(uretec)));
        kill(cocuk, SIGKILL);
        int durum = 0;
        ASSERT_EQ(waitpid(cocuk, &durum, 0), cocuk);
        ASSERT_TRUE(WIFSIGNALED(durum) && WTERMSIG(durum) == SIGKILL) << "the writer failed";

        const std::string dosya = oku("veritabani.json");
        ASSERT_TRUE(dosya == eski_bicim || dosya == yeni_bicim)
            << "neither form: " << dosya.size() << " bytes";
        const auto boyut = veritabanini_yukle()["sorular"].Size();
        EXPECT_EQ(boyut, dosya == eski_bicim ? 20000u : 20001u);

        // A kill in the middle of a write leaves that write's temporary file.
        for (const std::string& ad : klasordekiler()) {
            if (ad == "veritabani.json") continue;
            EXPECT_TRUE(gecici_dosya_adi_mi("veritabani.json", ad)) << ad;
            std::filesystem::remove(ad);
            ++yarida_kalan;
        }
    }
    EXPECT_GT(yarida_kalan, 0) << "no kill landed in the middle of a write";
}

}  // namespace
}  // namespace yanitor
#endif
