#include "knowledge/file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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

TEST_F(AtomikYazTest, ExceptionWhileProducingLeavesTheOldFileAndNoTemporaryFile) {
    yaz("dosya", "eski");
    try {
        atomik_yaz("dosya", [](const Bosaltici& bosalt) {
            bosalt("yarım");
            throw std::bad_alloc();
        });
        ADD_FAILURE() << "written";
    } catch (const DosyaHatasi& e) {
        // A lack of memory is a failed write like any other.
        EXPECT_EQ(std::string(e.what()), "yeterli bellek yok");
    }
    EXPECT_THROW(atomik_yaz("dosya",
                            [](const Bosaltici& bosalt) {
                                bosalt("yarım");
                                throw std::runtime_error("üretilemedi");
                            }),
                 std::runtime_error);
    EXPECT_EQ(oku("dosya"), "eski");
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"dosya"});
}

#ifndef _WIN32
TEST_F(AtomikYazTest, TemporaryFileIsOwnerOnlyUntilItTakesTheOldFilesMode) {
    const mode_t maske = ::umask(022);
    for (const mode_t eski : {0644, 0600, 0640, 0}) {
        SCOPED_TRACE(eski);
        std::filesystem::remove("dosya");
        if (eski) {
            yaz("dosya", "eski");
            ::chmod("dosya", eski);
        }
        mode_t yazilirken = 0;
        atomik_yaz("dosya", [&](const Bosaltici& bosalt) {
            bosalt("yeni");
            for (const std::string& ad : klasordekiler()) {
                struct stat durum;
                if (ad.rfind("dosya.tmp-", 0) == 0 && ::stat(ad.c_str(), &durum) == 0)
                    yazilirken = durum.st_mode & 07777;
            }
        });
        EXPECT_EQ(yazilirken, 0600u);
        struct stat durum;
        ASSERT_EQ(::stat("dosya", &durum), 0);
        EXPECT_EQ(durum.st_mode & 07777, eski ? eski : 0644u);
    }
    ::umask(maske);
}
#endif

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

#ifndef _WIN32
// Every reason a file operation here can meet reads in Turkish, each its own.
// (Windows takes the system's own texts.)
TEST(SistemNedeni, EveryReasonAFileOperationMeetsIsTurkish) {
    const int kodlar[] = {
        EACCES, EPERM, ENOENT, ENOTDIR, EISDIR, ENOSPC,       EFBIG,  EROFS, EEXIST, EMFILE,
        ENFILE, EIO,   EBUSY,  ETXTBSY, ELOOP,  ENAMETOOLONG, ENOMEM, EXDEV, EINVAL,
#ifdef EDQUOT
        EDQUOT,
#endif
    };
    std::set<std::string> gorulen;
    for (const int kod : kodlar) {
        SCOPED_TRACE(std::generic_category().message(kod));
        const std::string neden = sistem_nedeni(kod);
        EXPECT_EQ(neden.rfind("sistem hatası", 0), std::string::npos) << neden;
        EXPECT_NE(neden, std::generic_category().message(kod));
        EXPECT_TRUE(gorulen.insert(neden).second) << neden;
        // Inside a sentence: no capital first letter, no full stop.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(neden[0]))) << neden;
        EXPECT_NE(neden.back(), '.');
    }
    EXPECT_EQ(sistem_nedeni(0x7654), "sistem hatası 30292");
}

TEST_F(MetinDosyasiYazTest, ReasonsAreTheTurkishOnes) {
    std::filesystem::create_directory("klasor");
    const std::pair<const char*, const char*> durumlar[] = {
        {"yok/sohbet.txt", "böyle bir dosya ya da klasör yok"},
        {"klasor", "bu bir klasör"},
    };
    for (const auto& [yol, neden] : durumlar) {
        SCOPED_TRACE(yol);
        try {
            metin_dosyasi_yaz(utf8_yol(yol), "a\n");
            ADD_FAILURE() << "written";
        } catch (const DosyaHatasi& e) {
            EXPECT_EQ(std::string(e.what()), neden);
        }
    }
}
#endif

}  // namespace
}  // namespace yanitor
