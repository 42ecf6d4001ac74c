// Files as the platform has them: whole-file reads, atomic replacement and
// text files with the platform's line ends. The one place that knows how
// Windows and POSIX differ in handling files.
#pragma once

#include <cstddef>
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

// The size of `yol` when it is a regular file.
std::optional<std::size_t> duzenli_dosya_boyutu(const std::filesystem::path& yol);

// Reads exactly `boyut` bytes of `yol` into `tampon`; false when the file
// cannot be opened, or is not (or no longer) that long.
bool dosyayi_tampona_oku(const std::filesystem::path& yol, char* tampon, std::size_t boyut);

// The whole content of `yol`. Throws DosyaHatasi.
std::string dosyayi_oku(const std::filesystem::path& yol);

// Receives the new content of a file in pieces.
using Bosaltici = std::function<void(std::string_view)>;

// Replaces `yol` with what `uret` hands to the given sink, atomically: on any
// failure the old file stays as it was and no temporary file is left.
// Throws DosyaHatasi.
void atomik_yaz(const std::filesystem::path& yol,
                const std::function<void(const Bosaltici&)>& uret);

// Creates or truncates `yol` and writes `metin`, each '\n' as the platform's
// line end. Throws DosyaHatasi.
void metin_dosyasi_yaz(const std::filesystem::path& yol, std::string_view metin);

}  // namespace yanitor
