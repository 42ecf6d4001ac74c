#include "knowledge/file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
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

constexpr const char* bellek_yetmedi = "yeterli bellek yok";
constexpr const char* kilit_bekleme_asildi =
    "dosya başka bir Yanitor penceresi tarafından kilitli tutuluyor";
constexpr std::string_view gecici_eki = ".tmp-";

std::filesystem::path kilit_yolu(const std::filesystem::path& yol) {
    std::filesystem::path kilit = yol;
    kilit += ".lock";
    return kilit;
}

// Waits for `dene` to succeed, in short steps, for up to `sure`.
template <typename Dene>
bool bekleyerek_dene(std::chrono::milliseconds sure, Dene dene) {
    const auto son = std::chrono::steady_clock::now() + sure;
    for (;;) {
        if (dene()) return true;
        if (std::chrono::steady_clock::now() >= son) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

#ifdef _WIN32
// The system's own wording of a Windows error, in the user's language.
std::string windows_nedeni(DWORD kod) {
    wchar_t* metin = nullptr;
    const DWORD uzunluk = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, kod, 0, reinterpret_cast<wchar_t*>(&metin), 0, nullptr);
    std::string sonuc;
    if (uzunluk > 0 && metin) {
        const int bayt = WideCharToMultiByte(CP_UTF8, 0, metin, static_cast<int>(uzunluk), nullptr,
                                             0, nullptr, nullptr);
        sonuc.resize(static_cast<std::size_t>(bayt > 0 ? bayt : 0));
        if (bayt > 0)
            WideCharToMultiByte(CP_UTF8, 0, metin, static_cast<int>(uzunluk), sonuc.data(), bayt,
                                nullptr, nullptr);
    }
    if (metin) LocalFree(metin);
    while (!sonuc.empty() && (sonuc.back() == '\n' || sonuc.back() == '\r' || sonuc.back() == ' ' ||
                              sonuc.back() == '.'))
        sonuc.pop_back();
    if (sonuc.empty()) sonuc = "Windows hatası " + std::to_string(kod);
    return sonuc;
}
[[noreturn]] void sistem_hatasi_ver(DWORD kod) { throw DosyaHatasi(windows_nedeni(kod)); }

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
// Another process holding the old file open (an antivirus scanner, a sync
// client, an editor) makes the rename fail for as long as it holds it: that
// is waited out for about two seconds.
void uzerine_tasi(const std::filesystem::path& kaynak, const std::filesystem::path& hedef) {
    DWORD kod = 0;
    const bool tasindi = bekleyerek_dene(std::chrono::seconds(2), [&] {
        if (MoveFileExW(kaynak.c_str(), hedef.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        kod = GetLastError();
        if (kod != ERROR_ACCESS_DENIED && kod != ERROR_SHARING_VIOLATION &&
            kod != ERROR_LOCK_VIOLATION)
            sistem_hatasi_ver(kod);
        return false;
    });
    if (!tasindi) sistem_hatasi_ver(kod);
}
void modu_ver(int, const std::filesystem::path&) {}

std::optional<DosyaKimligi> kimlik_oku(const std::filesystem::path& yol) {
    const HANDLE h =
        CreateFileW(yol.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION bilgi;
    const bool okundu = GetFileInformationByHandle(h, &bilgi);
    CloseHandle(h);
    if (!okundu || (bilgi.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    const auto birlestir = [](DWORD yuksek, DWORD alcak) {
        return (static_cast<std::uint64_t>(yuksek) << 32) | alcak;
    };
    DosyaKimligi k;
    k.aygit = bilgi.dwVolumeSerialNumber;
    k.dugum = birlestir(bilgi.nFileIndexHigh, bilgi.nFileIndexLow);
    k.boyut = birlestir(bilgi.nFileSizeHigh, bilgi.nFileSizeLow);
    k.degisme = static_cast<std::int64_t>(
        birlestir(bilgi.ftLastWriteTime.dwHighDateTime, bilgi.ftLastWriteTime.dwLowDateTime));
    return k;
}

std::intptr_t kilitle(const std::filesystem::path& yol) {
    const HANDLE h = CreateFileW(kilit_yolu(yol).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) sistem_hatasi_ver(GetLastError());
    const bool alindi = bekleyerek_dene(std::chrono::seconds(10), [&] {
        OVERLAPPED yer{};
        return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &yer) !=
               0;
    });
    if (!alindi) {
        CloseHandle(h);
        throw DosyaHatasi(kilit_bekleme_asildi);
    }
    return reinterpret_cast<std::intptr_t>(h);
}
void kilidi_birak(std::intptr_t tutamak) {
    const HANDLE h = reinterpret_cast<HANDLE>(tutamak);
    OVERLAPPED yer{};
    UnlockFileEx(h, 0, 1, 0, &yer);
    CloseHandle(h);
}
#else
std::FILE* okumaya_ac(const std::filesystem::path& yol) { return std::fopen(yol.c_str(), "rb"); }
std::FILE* yazmaya_ac(const std::filesystem::path& yol) { return std::fopen(yol.c_str(), "wb"); }
// Owner only while the content is being written: the file it replaces may be
// private.
int dosya_ac_yeni(const std::filesystem::path& yol) {
    return ::open(yol.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
void uzerine_tasi(const std::filesystem::path& kaynak, const std::filesystem::path& hedef) {
    if (std::rename(kaynak.c_str(), hedef.c_str()) != 0) hata_ver(errno);
}
// The new file replaces the old one, so it takes over the old one's mode; a
// first file gets the mode any new file gets.
void modu_ver(int fd, const std::filesystem::path& yol) {
    struct stat durum;
    mode_t mod;
    if (::stat(yol.c_str(), &durum) == 0 && S_ISREG(durum.st_mode)) {
        mod = durum.st_mode & 07777;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        mod = 0666 & ~maske;
    }
    if (::fchmod(fd, mod) != 0) hata_ver(errno);
}

std::optional<DosyaKimligi> kimlik_oku(const std::filesystem::path& yol) {
    struct stat durum;
    if (::stat(yol.c_str(), &durum) != 0 || !S_ISREG(durum.st_mode)) return std::nullopt;
    DosyaKimligi k;
    k.aygit = static_cast<std::uint64_t>(durum.st_dev);
    k.dugum = static_cast<std::uint64_t>(durum.st_ino);
    k.boyut = static_cast<std::uint64_t>(durum.st_size);
    k.degisme = static_cast<std::int64_t>(durum.st_mtim.tv_sec) * 1000000000 +
                static_cast<std::int64_t>(durum.st_mtim.tv_nsec);
    return k;
}

std::intptr_t kilitle(const std::filesystem::path& yol) {
    const int fd = ::open(kilit_yolu(yol).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) hata_ver(errno);
    int hata = 0;
    const bool alindi = bekleyerek_dene(std::chrono::seconds(10), [&] {
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            hata = errno;
            return false;
        }
        return true;
    });
    if (!alindi) {
        ::close(fd);
        if (hata == EWOULDBLOCK) throw DosyaHatasi(kilit_bekleme_asildi);
        hata_ver(hata);
    }
    return fd;
}
void kilidi_birak(std::intptr_t tutamak) { ::close(static_cast<int>(tutamak)); }
#endif

// The temporary file of one rewrite: closed and removed on every way out,
// unless it was renamed over its target.
class GeciciDosya {
  public:
    explicit GeciciDosya(std::filesystem::path yol) : yol_(std::move(yol)) {
        fd_ = dosya_ac_yeni(yol_);
        if (fd_ < 0) hata_ver(errno);
    }
    ~GeciciDosya() {
        if (fd_ >= 0) dosya_kapat(fd_);
        if (!tasindi_) {
            std::error_code yoksay;
            std::filesystem::remove(yol_, yoksay);
        }
    }
    GeciciDosya(const GeciciDosya&) = delete;
    GeciciDosya& operator=(const GeciciDosya&) = delete;

    int fd() const { return fd_; }
    void kapat() {
        const int fd = std::exchange(fd_, -1);
        if (!dosya_kapat(fd)) hata_ver(errno);
    }
    void uzerine_tasi(const std::filesystem::path& hedef) {
        yanitor::uzerine_tasi(yol_, hedef);
        tasindi_ = true;
    }

  private:
    std::filesystem::path yol_;
    int fd_ = -1;
    bool tasindi_ = false;
};

}  // namespace

#ifdef _WIN32
// The CRT keeps the system's error code of the failed call beside errno; the
// system's message for it is in the user's language. Failures that the CRT
// itself finds (no system call made) take the table.
std::string sistem_nedeni(int hata_kodu) {
    const unsigned long sistem_kodu = _doserrno;
    return sistem_kodu == 0 ? tablodaki_neden(hata_kodu) : windows_nedeni(sistem_kodu);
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

OkunanDosya::OkunanDosya(const std::filesystem::path& yol) : dosya_(okumaya_ac(yol)) {
    if (!dosya_) hata_ver(errno);
}

OkunanDosya::~OkunanDosya() { std::fclose(dosya_); }

std::size_t OkunanDosya::oku(char* hedef, std::size_t en_cok) {
    const std::size_t okunan = std::fread(hedef, 1, en_cok, dosya_);
    if (okunan < en_cok && std::ferror(dosya_)) hata_ver(errno ? errno : EIO);
    return okunan;
}

std::optional<DosyaKimligi> dosya_kimligi(const std::filesystem::path& yol) {
    return kimlik_oku(yol);
}

std::filesystem::path baglantiyi_coz(const std::filesystem::path& yol) {
    std::filesystem::path sonuc = yol;
    // As many links as the system itself follows before it gives up.
    for (int adim = 0; adim < 40; ++adim) {
        std::error_code hata;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(sonuc, hata))) break;
        const std::filesystem::path hedef = std::filesystem::read_symlink(sonuc, hata);
        if (hata) break;
        sonuc = hedef.is_absolute() ? hedef : sonuc.parent_path() / hedef;
    }
    return sonuc;
}

DosyaKilidi::DosyaKilidi(const std::filesystem::path& yol) : tutamak_(kilitle(yol)) {}
DosyaKilidi::~DosyaKilidi() { kilidi_birak(tutamak_); }

// The temporary file lives beside the target, so that the rename stays on one
// file system and is atomic. Its contents are complete and on disk before the
// rename, so a crash at any moment leaves either the old or the new file.
void atomik_yaz(const std::filesystem::path& yol,
                const std::function<void(const Bosaltici&)>& uret) {
    static std::atomic<unsigned> sayac{0};
    try {
        std::filesystem::path gecici_yol = yol;
        gecici_yol +=
            std::string(gecici_eki) + std::to_string(surec_no()) + "-" + std::to_string(sayac++);
        GeciciDosya gecici(std::move(gecici_yol));

        int hata = 0;
        const Bosaltici bosalt = [&](std::string_view parca) {
            if (hata == 0 && !hepsini_yaz(gecici.fd(), parca)) hata = errno ? errno : EIO;
        };
        uret(bosalt);
        if (hata != 0) hata_ver(hata);
        if (!diske_aktar(gecici.fd())) hata_ver(errno);
        modu_ver(gecici.fd(), yol);
        gecici.kapat();
        gecici.uzerine_tasi(yol);
    } catch (const std::bad_alloc&) {
        throw DosyaHatasi(bellek_yetmedi);
    }
}

void kalan_gecicileri_sil(const std::filesystem::path& yol) noexcept {
    try {
        const std::filesystem::path klasor =
            yol.has_parent_path() ? yol.parent_path() : std::filesystem::path(".");
        const std::string onek = yol.filename().string() + std::string(gecici_eki);
        std::error_code hata;
        std::vector<std::filesystem::path> kalanlar;
        for (std::filesystem::directory_iterator it(klasor, hata), son; !hata && it != son;
             it.increment(hata)) {
            if (it->path().filename().string().rfind(onek, 0) == 0) kalanlar.push_back(it->path());
        }
        for (const auto& kalan : kalanlar) std::filesystem::remove(kalan, hata);
    } catch (...) {
        // Only tidying: what is left stays for the next rewrite.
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
