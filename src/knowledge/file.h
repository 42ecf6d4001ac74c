// Files as the platform has them: reads a piece at a time, atomic replacement and
// text files with the platform's line ends. The one place that knows how
// Windows and POSIX differ in handling files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace yanitor {

#ifdef _WIN32
inline constexpr std::string_view satir_sonu = "\r\n";
#else
inline constexpr std::string_view satir_sonu = "\n";
#endif

// A file operation failed; what() is the system's reason, in Turkish, for a
// message that names the file.
struct DosyaHatasi : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The new content is in place, but the folder that holds it could not be
// flushed to disk after the rename: a power loss may still bring the old
// content back.
struct KlasorAktarilamadi : DosyaHatasi {
    using DosyaHatasi::DosyaHatasi;
};

// The file-system calls that reading, locking and replacing a file make, as a
// test sees them (tests/io_failure_test.cpp fails each in turn).
enum class DosyaCagrisi {
    kilit_ac,       // opening or creating the lock file
    kilitle,        // taking the lock
    okumaya_ac,     // opening a file for reading
    oku,            // one read
    gecici_ac,      // creating the temporary file (or a text file)
    yaz,            // one write
    diske_aktar,    // flushing the temporary file to disk
    sahiplik,       // giving it the old file's owner and group
    izinler,        // giving it the old file's mode
    oznitelik,      // copying one extended attribute (ACLs among them)
    kapat,          // closing it
    tasi,           // the rename over the old file
    klasoru_ac,     // opening its folder to flush the rename
    klasoru_aktar,  // flushing the folder
    sil,            // removing a temporary file
};

// Called before each of those calls: 0 lets it run, an error number (errno's
// kind) makes it fail with that error instead. For tests only; none by
// default.
using CagriGozlemcisi = std::function<int(DosyaCagrisi)>;
void cagri_gozlemcisi_ayarla(CagriGozlemcisi gozlemci);

// The reason for the error number `hata_kodu` (errno), as a Turkish message
// shows it: "erişim izni yok". On Windows the system's own text, in the
// user's language, where the system names the failure.
std::string sistem_nedeni(int hata_kodu);

// A path from the UTF-8 text that Tcl and the JSON parser hand over.
std::filesystem::path utf8_yol(std::string_view yol);

// `yol` made absolute, in the platform's own notation, as UTF-8: how a
// message names a file, so that a user who started the program from a
// desktop knows which folder is meant.
std::string tam_yol(const std::filesystem::path& yol);

// A file read from its start a piece at a time, so that a large file never
// needs a copy of its whole content in memory. Anything but a regular file
// (after following links: a FIFO, a device, a folder) is refused before it
// is opened, so that it cannot hang the reader. Throws DosyaHatasi.
class OkunanDosya {
  public:
    explicit OkunanDosya(const std::filesystem::path& yol);
    ~OkunanDosya();
    OkunanDosya(const OkunanDosya&) = delete;
    OkunanDosya& operator=(const OkunanDosya&) = delete;

    // Up to `en_cok` bytes into `hedef`, fewer only at the end: 0 there.
    std::size_t oku(char* hedef, std::size_t en_cok);
    // Skips the next `n` bytes.
    void atla(std::uint64_t n);
    // The same from `konum` on, whatever has been read: safe from several
    // threads at once, and the position `oku` reads from stays where it was.
    std::size_t konumdan_oku(std::uint64_t konum, char* hedef, std::size_t en_cok) const;
    // The file's size now.
    std::uint64_t boyut() const;

  private:
    std::intptr_t tutamak_;
};

// Which file a path names, and how it looked: when two identities are equal,
// nobody replaced or changed the file in between, as far as the file system
// can tell (device and file number, size, modification time, and the change
// time, which an edit moves even where a tool puts the modification time
// back).
struct DosyaKimligi {
    std::uint64_t aygit = 0;
    std::uint64_t dugum = 0;
    std::uint64_t boyut = 0;
    std::int64_t degisme = 0;        // in the system's finest unit
    std::int64_t durum_degisme = 0;  // the change time, likewise
    bool operator==(const DosyaKimligi&) const = default;
};

// The identity of the regular file at `yol`; none when nothing is there or it
// is not a regular file.
std::optional<DosyaKimligi> dosya_kimligi(const std::filesystem::path& yol);

// `yol` with its symbolic links followed to the file they end at, so that a
// rewrite replaces that file in its own folder and the links keep pointing at
// it. A path that is no link, and one whose link cannot be read, stay as given.
std::filesystem::path baglantiyi_coz(const std::filesystem::path& yol);

// An advisory lock that every writer of `yol` takes around its
// read-check-rename, held for the object's lifetime. It is taken on the file
// `yol` + ".lock" beside it: `yol` itself is replaced by each rename, and a
// lock on a replaced file locks nothing. Waits up to ten seconds for another
// holder. A lock file that may only be read is locked all the same; one that
// is a symbolic link is not followed. Throws DosyaHatasi, naming the lock
// file when that is what failed.
class DosyaKilidi {
  public:
    explicit DosyaKilidi(const std::filesystem::path& yol);
    ~DosyaKilidi();
    DosyaKilidi(const DosyaKilidi&) = delete;
    DosyaKilidi& operator=(const DosyaKilidi&) = delete;

  private:
    std::intptr_t tutamak_;
};

// Receives the new content of a file in pieces.
using Bosaltici = std::function<void(std::string_view)>;

// Replaces `yol` with what `uret` hands to the given sink, atomically: on any
// failure the old file stays as it was and no temporary file is left. The
// temporary file is readable by its owner only until it is complete; then it
// takes the owner, group, mode and extended attributes (access-control lists
// among them) of the file it replaces, and when one of those cannot be kept
// the file is not replaced. A write-protected file is not replaced either.
// After the rename the folder is flushed too, so that the new name survives a
// power loss.
//
// `tasimadan_once` runs right before the rename, when the new content is
// complete and on disk: when it says no, nothing is renamed and false is
// returned (the caller found the file changed meanwhile).
//
// Throws DosyaHatasi, also for a lack of memory, and KlasorAktarilamadi when
// only the folder's flush failed; another exception from `uret` passes
// through unchanged.
bool atomik_yaz(const std::filesystem::path& yol, const std::function<void(const Bosaltici&)>& uret,
                const std::function<bool()>& tasimadan_once = {});

// Removes the temporary files that atomik_yaz left beside `yol` in runs that
// ended midway: only names of exactly its own pattern, never a file of the
// user's that merely starts alike. Call it only while holding the
// DosyaKilidi of `yol`, under which every writer of `yol` writes: a
// temporary file seen then has no living writer.
void kalan_gecicileri_sil(const std::filesystem::path& yol) noexcept;

// Whether `ad` is the name of a temporary file that atomik_yaz makes for a
// file named `hedef_adi`: "<hedef_adi>.yanitor-<process>-<16 hex digits>".
bool gecici_dosya_adi_mi(std::string_view hedef_adi, std::string_view ad);

// Creates or truncates `yol` and writes `metin`, each '\n' as the platform's
// line end. Throws DosyaHatasi.
void metin_dosyasi_yaz(const std::filesystem::path& yol, std::string_view metin);

}  // namespace yanitor
