#include "knowledge/file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace yanitor {
namespace {

using AtomikYazTest = test::GeciciKlasor;
using MetinDosyasiYazTest = test::GeciciKlasor;

TEST_F(AtomikYazTest, ReplacesTheFileWithWhatIsProducedInPieces) {
    yaz("dosya", "eski içerik, uzun olan");
    atomik_yaz("dosya", [](const Bosaltici& bosalt) {
        bosalt("yeni ");
        bosalt("");
        bosalt("içerik");
    });
    EXPECT_EQ(oku("dosya"), "yeni içerik");
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"dosya"});
}

TEST_F(AtomikYazTest, FailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
    std::filesystem::create_directories("klasor/icinde");
    EXPECT_THROW(atomik_yaz("klasor", [](const Bosaltici& bosalt) { bosalt("x"); }), DosyaHatasi);
    EXPECT_TRUE(std::filesystem::is_directory("klasor/icinde"));
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"klasor"});
}

TEST_F(MetinDosyasiYazTest, WritesThePlatformsLineEndsAndTruncates) {
    yaz("sohbet.txt", std::string(100, 'x'));
    metin_dosyasi_yaz("sohbet.txt", "Siz: a\nYanitor: b\n\n");
    EXPECT_EQ(oku("sohbet.txt"), satirlar("Siz: a\nYanitor: b\n\n"));
}

TEST_F(MetinDosyasiYazTest, MissingFolderIsReportedWithTheSystemsReason) {
    try {
        metin_dosyasi_yaz(utf8_yol("yok/sohbet.txt"), "a\n");
        ADD_FAILURE() << "written";
    } catch (const DosyaHatasi& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{});
}

}  // namespace
}  // namespace yanitor
