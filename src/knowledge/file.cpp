#include "knowledge/file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace yanitor {
namespace {

[[noreturn]] void hata_ver(int hata_kodu) { throw DosyaHatasi(sistem_nedeni(hata_kodu)); }

// Every reason a file operation here can meet. Lowercase, without a final
// full stop: it goes inside a sentence.
constexpr std::pair<int, const char*> nedenler[] = {
    {EACCES, "erişim izni yok"},
    {EPERM, "bu işleme izin verilmiyor"},
    {ENOENT, "böyle bir dosya ya da klasör yok"},
    {ENOTDIR, "yolun bir parçası klasör değil"},
    {EISDIR, "bu bir klasör"},
    {ENOSPC, "diskte yer kalmadı"},
    {EFBIG, "dosya izin verilen boyuttan büyük"},
    {EROFS, "dosya sistemi salt okunur"},
    {EEXIST, "dosya zaten var"},
    {EMFILE, "programın açık dosya sınırı doldu"},
    {ENFILE, "sistemin açık dosya sınırı doldu"},
    {ENAMETOOLONG, "dosya adı çok uzun"},
    {EIO, "giriş/çıkış hatası"},
    {EBUSY, "dosya ya da aygıt kullanımda"},
    {ETXTBSY, "dosya kullanımda"},
    {ELOOP, "yolda çok fazla sembolik bağ var"},
#ifdef EDQUOT
    {EDQUOT, "disk kotası doldu"},
#endif
    {ENOMEM, "yeterli bellek yok"},
    {EXDEV, "dosya başka bir dosya sistemine taşınamaz"},
    {EINVAL, "geçersiz bağımsız değişken"},
    {EAGAIN, "kaynak geçici olarak kullanılamıyor"},
    {EINTR, "işlem yarıda kesildi"},
    {EBADF, "geçersiz dosya tanıtıcısı"},
    {ENXIO, "böyle bir aygıt ya da adres yok"},
    {ENODEV, "böyle bir aygıt yok"},
    {ESPIPE, "dosyada konumlanılamıyor"},
    {EPIPE, "bağlantı koptu"},
#ifdef ESTALE
    {ESTALE, "ağ dosyası artık geçerli değil"},
#endif
#ifdef EOVERFLOW
    {EOVERFLOW, "değer veri türü için çok büyük"},
#endif
};

std::string tablodaki_neden(int hata_kodu) {
    for (const auto& [kod, metin] : nedenler)
        if (kod == hata_kodu) return metin;
    return "sistem hatası " + std::to_string(hata_kodu);
}

#ifdef _WIN32
std::FILE* okumaya_ac(const std::filesystem::path& yol) { return _wfopen(yol.c_str(), L"rb"); }
std::FILE* yazmaya_ac(const std::filesystem::path& yol) { return _wfopen(yol.c_str(), L"wb"); }
int dosya_ac_yeni(const std::filesystem::path& yol) {
    return _wopen(yol.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
bool hepsini_yaz(int fd, std::string_view parca) {
    while (!parca.empty()) {
        const unsigned adim = static_cast<unsigned>(std::min<std::size_t>(parca.size(), 1u << 30));
        const int yazilan = _write(fd, parca.data(), adim);
        if (yazilan <= 0) return false;
        parca.remove_prefix(static_cast<std::size_t>(yazilan));
    }
    return true;
}
bool diske_aktar(int fd) { return _commit(fd) == 0; }
bool dosya_kapat(int fd) { return _close(fd) == 0; }
int surec_no() { return _getpid(); }
bool uzerine_tasi(const std::filesystem::path& kaynak, const std::filesystem::path& hedef) {
    if (MoveFileExW(kaynak.c_str(), hedef.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD kod = GetLastError();
    _doserrno = kod;  // for the system's own message
    errno = kod == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}
void izinleri_koru(int, const std::filesystem::path&) {}
#else
std::FILE* okumaya_ac(const std::filesystem::path& yol) { return std::fopen(yol.c_str(), "rb"); }
std::FILE* yazmaya_ac(const std::filesystem::path& yol) { return std::fopen(yol.c_str(), "wb"); }
int dosya_ac_yeni(const std::filesystem::path& yol) {
    return ::open(yol.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
bool hepsini_yaz(int fd, std::string_view parca) {
    while (!parca.empty()) {
        const ssize_t yazilan = ::write(fd, parca.data(), parca.size());
        if (yazilan < 0 && errno == EINTR) continue;
        if (yazilan <= 0) {
            if (yazilan == 0) errno = ENOSPC;
            return false;
        }
        parca.remove_prefix(static_cast<std::size_t>(yazilan));
    }
    return true;
}
bool diske_aktar(int fd) { return ::fsync(fd) == 0; }
bool dosya_kapat(int fd) { return ::close(fd) == 0; }
int surec_no() { return static_cast<int>(::getpid()); }
bool uzerine_tasi(const std::filesystem::path& kaynak, const std::filesystem::path& hedef) {
    return std::rename(kaynak.c_str(), hedef.c_str()) == 0;
}
// The new file replaces the old one, so it takes over the old one's mode.
void izinleri_koru(int fd, const std::filesystem::path& yol) {
    struct stat durum;
    if (::stat(yol.c_str(), &durum) == 0 && S_ISREG(durum.st_mode))
        ::fchmod(fd, durum.st_mode & 07777);
}
#endif

}  // namespace

#ifdef _WIN32
// The CRT keeps the system's error code of the failed call beside errno; the
// system's message for it is in the user's language. Failures that the CRT
// itself finds (no system call made) take the table.
std::string sistem_nedeni(int hata_kodu) {
    const unsigned long sistem_kodu = _doserrno;
    wchar_t* metin = nullptr;
    if (sistem_kodu == 0 ||
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, sistem_kodu, 0, reinterpret_cast<wchar_t*>(&metin), 0,
                       nullptr) == 0)
        return tablodaki_neden(hata_kodu);
    std::wstring genis(metin);
    LocalFree(metin);
    // Without the line end and the full stop: it goes inside a sentence.
    while (!genis.empty() && (genis.back() == L'\n' || genis.back() == L'\r' ||
                              genis.back() == L' ' || genis.back() == L'.'))
        genis.pop_back();
    const std::u8string utf8 = std::filesystem::path(genis).u8string();
    return {utf8.begin(), utf8.end()};
}
#else
std::string sistem_nedeni(int hata_kodu) { return tablodaki_neden(hata_kodu); }
#endif

std::filesystem::path utf8_yol(std::string_view yol) {
    return std::filesystem::path(std::u8string(yol.begin(), yol.end()));
}

std::string tam_yol(const std::filesystem::path& yol) {
    std::error_code hata;
    std::filesystem::path tam = std::filesystem::absolute(yol, hata);
    if (hata) tam = yol;
    const std::u8string utf8 = tam.lexically_normal().make_preferred().u8string();
    return {utf8.begin(), utf8.end()};
}

std::optional<std::size_t> duzenli_dosya_boyutu(const std::filesystem::path& yol) {
    std::error_code hata;
    if (!std::filesystem::is_regular_file(yol, hata)) return std::nullopt;
    const auto boyut = std::filesystem::file_size(yol, hata);
    if (hata) return std::nullopt;
    return static_cast<std::size_t>(boyut);
}

bool dosyayi_tampona_oku(const std::filesystem::path& yol, char* tampon, std::size_t boyut) {
    std::FILE* dosya = okumaya_ac(yol);
    if (!dosya) return false;
    const std::size_t okunan = std::fread(tampon, 1, boyut, dosya);
    const bool tamam = okunan == boyut && std::fgetc(dosya) == EOF && !std::ferror(dosya);
    std::fclose(dosya);
    return tamam;
}

std::string dosyayi_oku(const std::filesystem::path& yol) {
    std::FILE* dosya = okumaya_ac(yol);
    if (!dosya) hata_ver(errno);
    // Read straight into a string of the file's size: no copies as it grows.
    std::string icerik;
    std::error_code boyut_hatasi;  // e.g. not a regular file: read as it comes
    const auto boyut = std::filesystem::file_size(yol, boyut_hatasi);
    if (!boyut_hatasi) icerik.resize(static_cast<std::size_t>(boyut));
    std::size_t okunan = 0;
    for (;;) {
        if (okunan == icerik.size())
            icerik.resize(std::max<std::size_t>(2 * icerik.size(), 1 << 16));
        const std::size_t parca =
            std::fread(icerik.data() + okunan, 1, icerik.size() - okunan, dosya);
        if (parca == 0) break;
        okunan += parca;
    }
    icerik.resize(okunan);
    const bool hatali = std::ferror(dosya);
    const int hata = errno;
    std::fclose(dosya);
    if (hatali) hata_ver(hata);
    return icerik;
}

// The temporary file lives beside the target, so that the rename stays on one
// file system and is atomic. Its contents are complete and on disk before the
// rename, so a crash at any moment leaves either the old or the new file.
void atomik_yaz(const std::filesystem::path& yol,
                const std::function<void(const Bosaltici&)>& uret) {
    static std::atomic<unsigned> sayac{0};
    std::filesystem::path gecici = yol;
    gecici += ".tmp-" + std::to_string(surec_no()) + "-" + std::to_string(sayac++);

    const int fd = dosya_ac_yeni(gecici);
    if (fd < 0) hata_ver(errno);
    izinleri_koru(fd, yol);

    int hata = 0;
    bool basarili = true;
    const Bosaltici bosalt = [&](std::string_view parca) {
        if (basarili && !hepsini_yaz(fd, parca)) {
            basarili = false;
            hata = errno;
        }
    };
    uret(bosalt);
    if (basarili && !diske_aktar(fd)) {
        basarili = false;
        hata = errno;
    }
    if (!dosya_kapat(fd) && basarili) {
        basarili = false;
        hata = errno;
    }
    if (basarili && !uzerine_tasi(gecici, yol)) {
        basarili = false;
        hata = errno;
    }
    if (!basarili) {
        std::error_code yoksay;
        std::filesystem::remove(gecici, yoksay);
        hata_ver(hata);
    }
}

void metin_dosyasi_yaz(const std::filesystem::path& yol, std::string_view metin) {
    std::FILE* dosya = yazmaya_ac(yol);
    if (!dosya) hata_ver(errno);
    std::string yazilacak;
    yazilacak.reserve(metin.size());
    for (const char c : metin) {
        if (c == '\n') {
            yazilacak += satir_sonu;
        } else {
            yazilacak += c;
        }
    }
    const bool yazildi =
        std::fwrite(yazilacak.data(), 1, yazilacak.size(), dosya) == yazilacak.size();
    const int hata = errno;
    const bool kapandi = std::fclose(dosya) == 0;
    if (!yazildi || !kapandi) hata_ver(yazildi ? errno : hata);
}

}  // namespace yanitor
