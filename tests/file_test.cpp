/*
 * Tests the file layer from a fresh temporary working folder. atomik_yaz builds a replacement file
 * from the pieces its producer hands to a Bosaltici and then swaps it in; the tests check that
 * success leaves only the target and that any failure keeps the old content with no temporary file
 * beside it. cagri_gozlemcisi_ayarla installs an observer of each system call kind, which lets a
 * test check the order of flush, rename and folder flush. Other tests cover the temporary-name
 * pattern, OkunanDosya's refusal of anything but a regular file, metin_dosyasi_yaz, and the
 * Turkish reasons that sistem_nedeni gives.
 */
#include "knowledge/file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "temp_dir.h"

namespace yanitor {
namespace {

using AtomikYazTest = test::GeciciKlasor;
using MetinDosyasiYazTest = test::GeciciKlasor;

// The old content is longer than the new one, so any leftover tail would show if the file were
// overwritten in place instead of replaced; the empty middle piece must add nothing.
TEST_F(AtomikYazTest, ReplacesTheFileWithWhatIsProducedInPieces) {
    yaz("dosya", "eski içerik, uzun olan");
    atomik_yaz("dosya", [](const Bosaltici& bosalt) {
        bosalt("yeni ");
        bosalt("");
        bosalt("içerik");
    });
    EXPECT_EQ(oku("dosya"), "yeni içerik");
    // A single entry in the folder proves that the temporary file became the target rather than
    // staying beside it.
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"dosya"});
}

// The target is a non-empty folder, which the final rename cannot replace, so the write fails only
// after the temporary file has been written.
TEST_F(AtomikYazTest, FailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
    std::filesystem::create_directories("klasor/icinde");
    // The failure surfaces as DosyaHatasi, and the folder with its child must be left as it was.
    EXPECT_THROW(atomik_yaz("klasor", [](const Bosaltici& bosalt) { bosalt("x"); }), DosyaHatasi);
    EXPECT_TRUE(std::filesystem::is_directory("klasor/icinde"));
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"klasor"});
}

// An exception thrown by the producer after a piece was already written must not reach the target.
TEST_F(AtomikYazTest, ExceptionWhileProducingLeavesTheOldFileAndNoTemporaryFile) {
    yaz("dosya", "eski");
    try {
        atomik_yaz("dosya", [](const Bosaltici& bosalt) {
            bosalt("yarım");
            // std::bad_alloc is turned into DosyaHatasi with a Turkish text, while other
            // exceptions keep their own type.
            throw std::bad_alloc();
        });
        ADD_FAILURE() << "written";
    } catch (const DosyaHatasi& e) {
        // A lack of memory is a failed write like any other.
        EXPECT_EQ(std::string(e.what()), "yeterli bellek yok");
    }
    // A std::runtime_error from the producer passes through atomik_yaz unchanged, after the
    // temporary file is removed.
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
// umask 022 makes the expected modes fixed: with no old file (the 0 case) the result is 0666 &
// ~022, which is 0644. The mask is restored at the end.
TEST_F(AtomikYazTest, TemporaryFileIsOwnerOnlyUntilItTakesTheOldFilesMode) {
    const mode_t maske = ::umask(022);
    for (const mode_t eski : {0644, 0600, 0640, 0}) {
        SCOPED_TRACE(eski);
        std::filesystem::remove("dosya");
        if (eski) {
            yaz("dosya", "eski");
            ::chmod("dosya", eski);
        }
        // Filled from inside the producer, while the temporary file exists, so it shows the mode
        // during writing.
        mode_t yazilirken = 0;
        atomik_yaz("dosya", [&](const Bosaltici& bosalt) {
            bosalt("yeni");
            for (const std::string& ad : klasordekiler()) {
                struct stat durum;
                // Among the folder's entries only the one matching the rewrite's own
                // temporary-name pattern is inspected.
                if (gecici_dosya_adi_mi("dosya", ad) && ::stat(ad.c_str(), &durum) == 0)
                    yazilirken = durum.st_mode & 07777;
            }
        });
        // Whatever the old file's mode, the temporary file stays owner-only while its content is
        // written.
        EXPECT_EQ(yazilirken, 0600u);
        struct stat durum;
        ASSERT_EQ(::stat("dosya", &durum), 0);
        // After the rename the file carries the old file's mode, or 0644 under umask 022 when
        // there was no old file.
        EXPECT_EQ(durum.st_mode & 07777, eski ? eski : 0644u);
    }
    ::umask(maske);
}
#endif

// The calls of a rewrite as the seam sees them, in order, each kind once
// however often it came in a row.
std::vector<DosyaCagrisi> cagrilari_izle(const std::function<void()>& yap) {
    // Collected in order; the observer returns 0 for every call it sees.
    std::vector<DosyaCagrisi> cagrilar;
    cagri_gozlemcisi_ayarla([&](DosyaCagrisi c) {
        // Consecutive calls of the same kind collapse into one, so a write split into several
        // system calls shows up once.
        if (cagrilar.empty() || cagrilar.back() != c) cagrilar.push_back(c);
        return 0;
    });
    yap();
    // The observer is cleared so that later calls in the same process are not recorded into a
    // vector that no longer exists.
    cagri_gozlemcisi_ayarla({});
    return cagrilar;
}

// Content first on disk, then the rename, then the folder that holds the new
// name: only in that order does a power loss leave the old or the new file.
TEST_F(AtomikYazTest, ContentIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    // An existing file is needed so that the rename really replaces something.
    yaz("dosya", "eski");
    using C = DosyaCagrisi;
    const std::vector<C> cagrilar = cagrilari_izle(
        [] { atomik_yaz("dosya", [](const Bosaltici& bosalt) { bosalt("yeni"); }); });
#ifdef _WIN32
    // MOVEFILE_WRITE_THROUGH: the rename returns once it is on disk.
    EXPECT_EQ(cagrilar, (std::vector<C>{C::gecici_ac, C::yaz, C::diske_aktar, C::kapat, C::tasi}));
#else
    // On POSIX the mode is copied before close, and the folder holding the new name is opened and
    // flushed after the rename.
    EXPECT_EQ(cagrilar, (std::vector<C>{C::gecici_ac, C::yaz, C::diske_aktar, C::izinler, C::kapat,
                                        C::tasi, C::klasoru_ac, C::klasoru_aktar}));
#endif
    EXPECT_EQ(oku("dosya"), "yeni");
}

// The third argument is asked before the rename; false makes atomik_yaz return false and discard
// the temporary file.
TEST_F(AtomikYazTest, SaidNoBeforeTheRenameLeavesTheFileAndNoTemporaryFile) {
    yaz("dosya", "eski");
    EXPECT_FALSE(atomik_yaz(
        "dosya", [](const Bosaltici& bosalt) { bosalt("yeni"); }, [] { return false; }));
    EXPECT_EQ(oku("dosya"), "eski");
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"dosya"});
}

// The accepted names are the target name, then ".yanitor-", a non-empty decimal number, "-" and
// exactly 16 lowercase hex digits. For example, 15 or 17 digits, uppercase hex, an empty or
// non-digit number, another prefix or another base name all fail.
TEST(GeciciDosyaAdiMi, IsExactlyTheRewritesOwnPattern) {
    const std::pair<const char*, bool> durumlar[] = {
        {"v.json.yanitor-12-0123456789abcdef", true},
        {"v.json.yanitor-1-ffffffffffffffff", true},
        {"v.json.yanitor-12-0123456789abcde", false},
        {"v.json.yanitor-12-0123456789abcdef0", false},
        {"v.json.yanitor-12-0123456789ABCDEF", false},
        {"v.json.yanitor--0123456789abcdef", false},
        {"v.json.yanitor-x-0123456789abcdef", false},
        {"v.json.yanitor-yedek", false},
        {"v.json.tmp-12-0", false},
        {"w.json.yanitor-12-0123456789abcdef", false},
        {"v.json", false},
    };
    for (const auto& [ad, beklenen] : durumlar) {
        SCOPED_TRACE(ad);
        // The first argument is the target's name and the second is the entry name being tested.
        EXPECT_EQ(gecici_dosya_adi_mi("v.json", ad), beklenen);
    }
}

#ifndef _WIN32
// Modes 0444, 0400 and 0 all lack the owner's write bit, so the write is refused with "salt
// okunur" and the file is left as it is.
TEST_F(AtomikYazTest, WriteProtectedFileIsNotReplaced) {
    for (const mode_t mod : {0444, 0400, 0}) {
        SCOPED_TRACE(mod);
        yaz("dosya", "eski");
        ::chmod("dosya", mod);
        try {
            atomik_yaz("dosya", [](const Bosaltici& bosalt) { bosalt("yeni"); });
            ADD_FAILURE() << "replaced";
        } catch (const DosyaHatasi& e) {
            EXPECT_NE(std::string(e.what()).find("salt okunur"), std::string::npos) << e.what();
        }
        EXPECT_EQ(oku("dosya"), "eski");
        // The mode is put back to 0644 afterwards so that the next iteration's yaz and the
        // fixture's cleanup can write to the file.
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"dosya"});
        ::chmod("dosya", 0644);
    }
}

// A FIFO would make the reader wait for a writer for ever, with no window
// shown; a device may do anything when opened.
TEST(OkunanDosyaTest, AnythingButARegularFileIsRefusedBeforeItIsOpened) {
    // This test is not on the fixture, so it makes and clears its own folder; removing the folder
    // first drops any leftovers from an earlier run.
    const std::filesystem::path klasor = std::filesystem::temp_directory_path() / "yanitor-fifo";
    std::filesystem::remove_all(klasor);
    std::filesystem::create_directories(klasor);
    ASSERT_EQ(::mkfifo((klasor / "boru").c_str(), 0600), 0);
    // The link leads to the pipe, so the check follows links and reports the pipe itself.
    std::filesystem::create_symlink(klasor / "boru", klasor / "bag");
    const std::pair<std::filesystem::path, const char*> durumlar[] = {
        {klasor / "boru", "adlandırılmış bir boru"},
        {klasor / "bag", "adlandırılmış bir boru"},
        {"/dev/null", "aygıt"},
        {klasor, "bu bir klasör"},
    };
    for (const auto& [yol, neden] : durumlar) {
        SCOPED_TRACE(yol);
        try {
            // The constructor itself must throw, naming the file's kind in the message.
            OkunanDosya dosya(yol);
            ADD_FAILURE() << "opened";
        } catch (const DosyaHatasi& e) {
            EXPECT_NE(std::string(e.what()).find(neden), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(klasor);
}
#endif

// The old 100-byte file is longer than the new text, so the expected result also proves that the
// file was truncated; satirlar gives the platform's line ends.
TEST_F(MetinDosyasiYazTest, WritesThePlatformsLineEndsAndTruncates) {
    yaz("sohbet.txt", std::string(100, 'x'));
    metin_dosyasi_yaz("sohbet.txt", "Siz: a\nYanitor: b\n\n");
    EXPECT_EQ(oku("sohbet.txt"), satirlar("Siz: a\nYanitor: b\n\n"));
}

// The parent folder "yok" does not exist, so opening fails and the message must carry some reason.
TEST_F(MetinDosyasiYazTest, MissingFolderIsReportedWithTheSystemsReason) {
    try {
        metin_dosyasi_yaz(utf8_yol("yok/sohbet.txt"), "a\n");
        ADD_FAILURE() << "written";
    } catch (const DosyaHatasi& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    // Nothing is created, not even the folder.
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{});
}

#ifndef _WIN32
// Every reason a file operation here can meet reads in Turkish, each its own.
// (Windows takes the system's own texts.)
TEST(SistemNedeni, EveryReasonAFileOperationMeetsIsTurkish) {
    // EDQUOT is not defined on every platform, hence the guard.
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
        // rfind with position 0 tests for a prefix: no known code may fall back to the generic
        // "sistem hatası" text.
        EXPECT_EQ(neden.rfind("sistem hatası", 0), std::string::npos) << neden;
        // The reason must differ from the C library's own English message for the same code.
        EXPECT_NE(neden, std::generic_category().message(kod));
        // Inserting into the set fails on a duplicate, so two codes can never share one text.
        EXPECT_TRUE(gorulen.insert(neden).second) << neden;
        // Inside a sentence: no capital first letter, no full stop.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(neden[0]))) << neden;
        EXPECT_NE(neden.back(), '.');
    }
    // An unknown code falls back to "sistem hatası" followed by the code in decimal; 0x7654 is
    // 30292.
    EXPECT_EQ(sistem_nedeni(0x7654), "sistem hatası 30292");
}

// The exact Turkish texts for a missing parent folder and for a target that is a folder.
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
