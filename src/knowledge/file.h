// Files as the platform has them: reads a piece at a time, atomic replacement and
// text files with the platform's line ends. The one place that knows how
// Windows and POSIX differ in handling files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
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
// needs a copy of its whole content in memory. Throws DosyaHatasi.
class OkunanDosya {
  public:
    explicit OkunanDosya(const std::filesystem::path& yol);
    ~OkunanDosya();
    OkunanDosya(const OkunanDosya&) = delete;
    OkunanDosya& operator=(const OkunanDosya&) = delete;

    // Up to `en_cok` bytes into `hedef`, fewer only at the end: 0 there.
    std::size_t oku(char* hedef, std::size_t en_cok);

  private:
    std::FILE* dosya_;
};

// Which file a path names, and how it looked: when two identities are equal,
// nobody replaced or changed the file in between, as far as the file system
// can tell (device and file number, size, modification time).
struct DosyaKimligi {
    std::uint64_t aygit = 0;
    std::uint64_t dugum = 0;
    std::uint64_t boyut = 0;
    std::int64_t degisme = 0;  // in the system's finest unit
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
// holder. Throws DosyaHatasi.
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
// takes the mode of the file it replaces. Throws DosyaHatasi, also for a lack
// of memory; another exception from `uret` passes through unchanged.
void atomik_yaz(const std::filesystem::path& yol,
                const std::function<void(const Bosaltici&)>& uret);

// Removes the temporary files that atomik_yaz left beside `yol` in runs that
// ended midway. Call it only while holding the DosyaKilidi of `yol`, under
// which every writer of `yol` writes: a temporary file seen then has no
// living writer.
void kalan_gecicileri_sil(const std::filesystem::path& yol) noexcept;

// Creates or truncates `yol` and writes `metin`, each '\n' as the platform's
// line end. Throws DosyaHatasi.
void metin_dosyasi_yaz(const std::filesystem::path& yol, std::string_view metin);

}  // namespace yanitor
