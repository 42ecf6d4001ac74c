#include "knowledge/file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <new>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace yanitor {
namespace {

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
#ifdef ENOTSUP
    {ENOTSUP, "dosya sistemi bu işlemi desteklemiyor"},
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
constexpr const char* salt_okunur = "dosya salt okunur (yazmaya karşı korumalı)";
// The temporary file's name: the target's, this, the process number, a dash
// and sixteen hexadecimal digits. Nothing else is ever removed as one.
constexpr std::string_view gecici_eki = ".yanitor-";

CagriGozlemcisi& gozlemci() {
    static CagriGozlemcisi g;
    return g;
}

// The error a test wants the next call of kind `cagri` to fail with, or 0.
int kanca(DosyaCagrisi cagri) {
    const CagriGozlemcisi& g = gozlemci();
    return g ? g(cagri) : 0;
}

std::filesystem::path kilit_yolu(const std::filesystem::path& yol) {
    std::filesystem::path kilit = yol;
    kilit += ".lock";
    return kilit;
}

std::filesystem::path klasoru(const std::filesystem::path& yol) {
    return yol.has_parent_path() ? yol.parent_path() : std::filesystem::path(".");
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

std::string rastgele_ek() {
    static std::mt19937_64 uretec{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    const std::uint64_t sayi = uretec();
    constexpr char onaltilik[] = "0123456789abcdef";
    std::string ek(16, '0');
    for (int i = 0; i < 16; ++i)
        ek[static_cast<std::size_t>(i)] = onaltilik[(sayi >> (4 * i)) & 0xF];
    return ek;
}

#ifdef _WIN32
using Tutamak = HANDLE;
const Tutamak gecersiz = INVALID_HANDLE_VALUE;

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

// A test's error number as the Windows error the same failure would give.
DWORD windows_kodu(int hata) {
    switch (hata) {
        case ENOSPC:
            return ERROR_DISK_FULL;
        case EACCES:
            return ERROR_ACCESS_DENIED;
        case EINTR:
            return ERROR_OPERATION_ABORTED;
        default:
            return ERROR_GEN_FAILURE;
    }
}

// Each failure is reported with the code of the call that failed, taken
// right after it: nothing older can stand in for it.
[[noreturn]] void sistem_hatasi_ver(DWORD kod) { throw DosyaHatasi(windows_nedeni(kod)); }
[[noreturn]] void son_hatayi_ver() { sistem_hatasi_ver(GetLastError()); }
void kancayi_sor(DosyaCagrisi cagri) {
    if (const int hata = kanca(cagri)) sistem_hatasi_ver(windows_kodu(hata));
}

Tutamak yazmaya_ac(const std::filesystem::path& yol, bool yeni) {
    kancayi_sor(DosyaCagrisi::gecici_ac);
    const HANDLE h = CreateFileW(yol.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 yeni ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) son_hatayi_ver();
    return h;
}
void hepsini_yaz(Tutamak h, std::string_view parca) {
    while (!parca.empty()) {
        kancayi_sor(DosyaCagrisi::yaz);
        const DWORD adim = static_cast<DWORD>(std::min<std::size_t>(parca.size(), 1u << 30));
        DWORD yazilan = 0;
        if (!WriteFile(h, parca.data(), adim, &yazilan, nullptr)) son_hatayi_ver();
        if (yazilan == 0) sistem_hatasi_ver(ERROR_DISK_FULL);
        parca.remove_prefix(yazilan);
    }
}
void diske_aktar(Tutamak h) {
    kancayi_sor(DosyaCagrisi::diske_aktar);
    if (!FlushFileBuffers(h)) son_hatayi_ver();
}
void diske_gondermeye_basla(Tutamak, std::uint64_t, std::uint64_t) noexcept {}
void kapat(Tutamak h) {
    if (const int hata = kanca(DosyaCagrisi::kapat)) {
        CloseHandle(h);
        sistem_hatasi_ver(windows_kodu(hata));
    }
    if (!CloseHandle(h)) son_hatayi_ver();
}
void sessizce_kapat(Tutamak h) noexcept { CloseHandle(h); }
void sessizce_sil(const std::filesystem::path& yol) noexcept {
    if (kanca(DosyaCagrisi::sil) == 0) DeleteFileW(yol.c_str());
}
int surec_no() { return static_cast<int>(GetCurrentProcessId()); }

// A read-only attribute is how Windows users freeze a file; MoveFileExW
// would be refused over it anyway, with a reason that reads like a lock.
void korunuyorsa_reddet(const std::filesystem::path& yol) {
    const DWORD oznitelikler = GetFileAttributesW(yol.c_str());
    if (oznitelikler != INVALID_FILE_ATTRIBUTES && (oznitelikler & FILE_ATTRIBUTE_READONLY))
        throw DosyaHatasi(salt_okunur);
}

// Another process holding the old file open (an antivirus scanner, a sync
// client, an editor) makes the rename fail for as long as it holds it: that
// is waited out for about two seconds.
void uzerine_tasi(const std::filesystem::path& kaynak, const std::filesystem::path& hedef) {
    DWORD kod = 0;
    const bool tasindi = bekleyerek_dene(std::chrono::seconds(2), [&] {
        kancayi_sor(DosyaCagrisi::tasi);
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
// MOVEFILE_WRITE_THROUGH returns only once the rename is on disk.
void klasoru_diske_aktar(const std::filesystem::path&) {}
// The new file is made in the old one's folder and inherits its access
// rights from there, as the old one did.
void ozellikleri_aktar(Tutamak, const std::filesystem::path&) {}

std::optional<DosyaKimligi> kimlik_oku(const std::filesystem::path& yol) {
    const HANDLE h =
        CreateFileW(yol.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION bilgi;
    FILE_BASIC_INFO temel{};
    const bool okundu = GetFileInformationByHandle(h, &bilgi) &&
                        GetFileInformationByHandleEx(h, FileBasicInfo, &temel, sizeof temel);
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
    k.durum_degisme = temel.ChangeTime.QuadPart;
    return k;
}

Tutamak okumaya_ac(const std::filesystem::path& yol) {
    kancayi_sor(DosyaCagrisi::okumaya_ac);
    const HANDLE h = CreateFileW(yol.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) son_hatayi_ver();
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        throw DosyaHatasi("bu düzenli bir dosya değil");
    }
    return h;
}
std::size_t parca_oku(Tutamak h, char* hedef, std::size_t en_cok) {
    kancayi_sor(DosyaCagrisi::oku);
    DWORD okunan = 0;
    const DWORD adim = static_cast<DWORD>(std::min<std::size_t>(en_cok, 1u << 30));
    if (!ReadFile(h, hedef, adim, &okunan, nullptr)) son_hatayi_ver();
    return okunan;
}
// A read at `konum` that leaves the handle's own position alone: parts of
// a file are read on several threads through one handle.
std::size_t konumdan_parca_oku(Tutamak h, std::uint64_t konum, char* hedef, std::size_t en_cok) {
    kancayi_sor(DosyaCagrisi::oku);
    OVERLAPPED yer{};
    yer.Offset = static_cast<DWORD>(konum);
    yer.OffsetHigh = static_cast<DWORD>(konum >> 32);
    DWORD okunan = 0;
    const DWORD adim = static_cast<DWORD>(std::min<std::size_t>(en_cok, 1u << 30));
    if (!ReadFile(h, hedef, adim, &okunan, &yer)) {
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        son_hatayi_ver();
    }
    return okunan;
}
std::uint64_t tutamak_boyu(Tutamak h) {
    LARGE_INTEGER boyut;
    if (!GetFileSizeEx(h, &boyut)) son_hatayi_ver();
    return static_cast<std::uint64_t>(boyut.QuadPart);
}
void ilerle(Tutamak h, std::uint64_t n) {
    LARGE_INTEGER fark;
    fark.QuadPart = static_cast<LONGLONG>(n);
    if (!SetFilePointerEx(h, fark, nullptr, FILE_CURRENT)) son_hatayi_ver();
}

// Where the symbolic link `yol` points, from its reparse point; none when
// `yol` is no symbolic link. Read this way because MinGW's std::filesystem
// does not see links on Windows, and Wine resolves none for
// GetFinalPathNameByHandleW.
std::optional<std::filesystem::path> baglantinin_gosterdigi(const std::filesystem::path& yol) {
    const DWORD oznitelikler = GetFileAttributesW(yol.c_str());
    if (oznitelikler == INVALID_FILE_ATTRIBUTES || !(oznitelikler & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    const HANDLE h = CreateFileW(
        yol.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    // The symbolic-link form of REPARSE_DATA_BUFFER, which only the driver
    // kit's headers declare.
    struct BaglantiVerisi {
        ULONG etiket;
        USHORT uzunluk, ayrilmis;
        USHORT yerine_bas, yerine_uzunluk, gosterilen_bas, gosterilen_uzunluk;
        ULONG bayraklar;
        WCHAR yol[1];
    };
    std::vector<unsigned char> tampon(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD okunan = 0;
    const bool okundu = DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, tampon.data(),
                                        static_cast<DWORD>(tampon.size()), &okunan, nullptr);
    CloseHandle(h);
    if (!okundu || okunan < offsetof(BaglantiVerisi, yol)) return std::nullopt;
    BaglantiVerisi veri;
    std::memcpy(&veri, tampon.data(), offsetof(BaglantiVerisi, yol));
    if (veri.etiket != IO_REPARSE_TAG_SYMLINK) return std::nullopt;
    const auto metin = [&](USHORT bas, USHORT uzunluk) {
        std::wstring m(uzunluk / sizeof(WCHAR), L'\0');
        const std::size_t yer = offsetof(BaglantiVerisi, yol) + bas;
        if (yer + uzunluk > okunan) return std::wstring();
        std::memcpy(m.data(), tampon.data() + yer, uzunluk);
        return m;
    };
    std::wstring hedef = metin(veri.gosterilen_bas, veri.gosterilen_uzunluk);
    if (hedef.empty()) {
        hedef = metin(veri.yerine_bas, veri.yerine_uzunluk);
        if (hedef.rfind(LR"(\??\)", 0) == 0) hedef.erase(0, 4);
    }
    if (hedef.empty()) return std::nullopt;
    constexpr ULONG goreli = 1;  // SYMLINK_FLAG_RELATIVE
    const std::filesystem::path p(hedef);
    return (veri.bayraklar & goreli) ? yol.parent_path() / p : p;
}

std::filesystem::path baglanti_hedefi(const std::filesystem::path& yol) {
    std::filesystem::path sonuc = yol;
    for (int adim = 0; adim < 40; ++adim) {
        const std::optional<std::filesystem::path> hedef = baglantinin_gosterdigi(sonuc);
        if (!hedef) break;
        sonuc = *hedef;
    }
    return sonuc;
}

std::intptr_t kilitle(const std::filesystem::path& yol) {
    const std::filesystem::path kilit = kilit_yolu(yol);
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD kod = 0;
    for (const DWORD erisim : {GENERIC_READ | GENERIC_WRITE, DWORD{GENERIC_READ}}) {
        if (const int hata = kanca(DosyaCagrisi::kilit_ac)) {
            kod = windows_kodu(hata);
            continue;
        }
        h = CreateFileW(kilit.c_str(), erisim,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        kod = GetLastError();
        if (kod != ERROR_ACCESS_DENIED) break;
    }
    if (h == INVALID_HANDLE_VALUE)
        throw DosyaHatasi("kilit dosyası " + tam_yol(kilit) + " açılamadı: " + windows_nedeni(kod));
    DWORD kilit_kodu = 0;
    const bool alindi = bekleyerek_dene(std::chrono::seconds(10), [&] {
        if (const int hata = kanca(DosyaCagrisi::kilitle)) {
            kilit_kodu = windows_kodu(hata);
            return false;
        }
        OVERLAPPED yer{};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &yer))
            return true;
        kilit_kodu = GetLastError();
        return false;
    });
    if (!alindi) {
        CloseHandle(h);
        if (kilit_kodu == ERROR_LOCK_VIOLATION || kilit_kodu == ERROR_IO_PENDING)
            throw DosyaHatasi(kilit_bekleme_asildi);
        sistem_hatasi_ver(kilit_kodu);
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
using Tutamak = int;
const Tutamak gecersiz = -1;

[[noreturn]] void hata_ver(int hata_kodu) { throw DosyaHatasi(tablodaki_neden(hata_kodu)); }

// A system call with the test's error in its place when one is asked for, as
// its own failure: -1 and errno.
template <typename Cagri>
auto cagir(DosyaCagrisi tur, Cagri cagri) -> decltype(cagri()) {
    if (const int hata = kanca(tur)) {
        errno = hata;
        return -1;
    }
    return cagri();
}
// The same, made again while it is interrupted by a signal.
template <typename Cagri>
auto kesintisiz(DosyaCagrisi tur, Cagri cagri) -> decltype(cagri()) {
    for (;;) {
        const auto sonuc = cagir(tur, cagri);
        if (sonuc >= 0 || errno != EINTR) return sonuc;
    }
}

// Owner only while the content is being written: the file it replaces may be
// private.
Tutamak yazmaya_ac(const std::filesystem::path& yol, bool yeni) {
    const int bayraklar = O_WRONLY | O_CREAT | O_CLOEXEC | (yeni ? O_EXCL : O_TRUNC);
    const int fd = kesintisiz(DosyaCagrisi::gecici_ac,
                              [&] { return ::open(yol.c_str(), bayraklar, yeni ? 0600 : 0666); });
    if (fd < 0) hata_ver(errno);
    return fd;
}
void hepsini_yaz(Tutamak fd, std::string_view parca) {
    while (!parca.empty()) {
        const ssize_t yazilan =
            kesintisiz(DosyaCagrisi::yaz, [&] { return ::write(fd, parca.data(), parca.size()); });
        if (yazilan < 0) hata_ver(errno);
        if (yazilan == 0) hata_ver(ENOSPC);
        parca.remove_prefix(static_cast<std::size_t>(yazilan));
    }
}
void diske_aktar(Tutamak fd) {
    if (kesintisiz(DosyaCagrisi::diske_aktar, [&] { return ::fsync(fd); }) != 0) hata_ver(errno);
}
void diske_gondermeye_basla(Tutamak fd, std::uint64_t bas, std::uint64_t uzunluk) noexcept {
#ifdef __linux__
    ::sync_file_range(fd, static_cast<off_t>(bas), static_cast<off_t>(uzunluk),
                      SYNC_FILE_RANGE_WRITE);
#else
    (void)fd, (void)bas, (void)uzunluk;
#endif
}
// Linux has closed the file even when close is interrupted: calling it again
// could close another thread's file.
void kapat(Tutamak fd) {
    if (cagir(DosyaCagrisi::kapat, [&] { return ::close(fd); }) != 0) {
        const int hata = errno;
        ::close(fd);  // when the failure was the test's, the file is still open
        if (hata != EINTR) hata_ver(hata);
    }
}
void sessizce_kapat(Tutamak fd) noexcept { ::close(fd); }
void sessizce_sil(const std::filesystem::path& yol) noexcept {
    cagir(DosyaCagrisi::sil, [&] { return ::unlink(yol.c_str()); });
}
int surec_no() { return static_cast<int>(::getpid()); }

// Read-only by its mode is how a file is frozen here; the rename would
// replace it regardless, since renaming asks only the folder. Root may write
// anything, so for root a file that nobody may write counts as frozen.
void korunuyorsa_reddet(const std::filesystem::path& yol) {
    struct stat durum;
    if (::stat(yol.c_str(), &durum) != 0 || !S_ISREG(durum.st_mode)) return;
    const bool korunuyor =
        ::geteuid() == 0
            ? (durum.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
            : ::faccessat(AT_FDCWD, yol.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
    if (korunuyor) throw DosyaHatasi(salt_okunur);
}

void uzerine_tasi(const std::filesystem::path& kaynak, const std::filesystem::path& hedef) {
    if (cagir(DosyaCagrisi::tasi, [&] { return ::rename(kaynak.c_str(), hedef.c_str()); }) != 0)
        hata_ver(errno);
}

// The rename is a change of the folder: only the folder's own flush puts it
// on disk. A folder that cannot be flushed at all (EINVAL: some network and
// FUSE file systems) has nothing to flush.
void klasoru_diske_aktar(const std::filesystem::path& yol) {
    const std::filesystem::path klasor = klasoru(yol);
    const int fd = kesintisiz(DosyaCagrisi::klasoru_ac, [&] {
        return ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    });
    if (fd < 0) throw KlasorAktarilamadi(tablodaki_neden(errno));
    const int sonuc = kesintisiz(DosyaCagrisi::klasoru_aktar, [&] { return ::fsync(fd); });
    const int hata = errno;
    ::close(fd);
    if (sonuc != 0 && hata != EINVAL) throw KlasorAktarilamadi(tablodaki_neden(hata));
}

// The new file replaces the old one, so it takes over what the old one had:
// its owner and group (a folder shared by a group stays usable by all of
// it), its mode, and its extended attributes, the access-control list among
// them. The owner is kept where the system permits it; the group, the mode
// and the attributes must be, or the rename does not happen. A first file
// gets what any new file gets.
void ozellikleri_aktar(Tutamak fd, const std::filesystem::path& yol) {
    struct stat eski, yeni;
    if (::stat(yol.c_str(), &eski) != 0 || !S_ISREG(eski.st_mode)) {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        if (kesintisiz(DosyaCagrisi::izinler, [&] { return ::fchmod(fd, 0666 & ~maske); }) != 0)
            hata_ver(errno);
        return;
    }
    if (::fstat(fd, &yeni) != 0) hata_ver(errno);
    if (yeni.st_uid != eski.st_uid || yeni.st_gid != eski.st_gid) {
        const auto sahiplen = [&](uid_t sahip) {
            return kesintisiz(DosyaCagrisi::sahiplik,
                              [&] { return ::fchown(fd, sahip, eski.st_gid); });
        };
        if (sahiplen(eski.st_uid) != 0 && (errno != EPERM || sahiplen(static_cast<uid_t>(-1)) != 0))
            throw DosyaHatasi("dosyanın grubu korunamadı: " + tablodaki_neden(errno));
    }
    if (kesintisiz(DosyaCagrisi::izinler, [&] { return ::fchmod(fd, eski.st_mode & 07777); }) != 0)
        hata_ver(errno);

    std::vector<char> adlar;
    for (;;) {
        const ssize_t boyut = ::listxattr(yol.c_str(), nullptr, 0);
        if (boyut < 0) {
            if (errno == ENOTSUP) return;
            throw DosyaHatasi("dosyanın öznitelikleri okunamadı: " + tablodaki_neden(errno));
        }
        adlar.resize(static_cast<std::size_t>(boyut));
        const ssize_t okunan = ::listxattr(yol.c_str(), adlar.data(), adlar.size());
        if (okunan >= 0) {
            adlar.resize(static_cast<std::size_t>(okunan));
            break;
        }
        if (errno != ERANGE)
            throw DosyaHatasi("dosyanın öznitelikleri okunamadı: " + tablodaki_neden(errno));
    }
    std::vector<char> deger;
    for (std::size_t i = 0; i < adlar.size(); i += std::strlen(adlar.data() + i) + 1) {
        const char* ad = adlar.data() + i;
        ssize_t boyut = ::getxattr(yol.c_str(), ad, nullptr, 0);
        if (boyut >= 0) {
            deger.resize(static_cast<std::size_t>(boyut));
            boyut = ::getxattr(yol.c_str(), ad, deger.data(), deger.size());
        }
        if (boyut < 0) {
            if (errno == ENODATA) continue;  // removed meanwhile
            throw DosyaHatasi("dosyanın " + std::string(ad) +
                              " özniteliği okunamadı: " + tablodaki_neden(errno));
        }
        if (kesintisiz(DosyaCagrisi::oznitelik, [&] {
                return ::fsetxattr(fd, ad, deger.data(), static_cast<std::size_t>(boyut), 0);
            }) != 0)
            throw DosyaHatasi("dosyanın " + std::string(ad) +
                              " özniteliği korunamadı: " + tablodaki_neden(errno));
    }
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
    k.durum_degisme = static_cast<std::int64_t>(durum.st_ctim.tv_sec) * 1000000000 +
                      static_cast<std::int64_t>(durum.st_ctim.tv_nsec);
    return k;
}

const char* dosya_turu(mode_t mod) {
    if (S_ISDIR(mod)) return "bu bir klasör";
    if (S_ISFIFO(mod)) return "bu düzenli bir dosya değil, adlandırılmış bir boru (FIFO)";
    if (S_ISCHR(mod) || S_ISBLK(mod)) return "bu düzenli bir dosya değil, bir aygıt";
    if (S_ISSOCK(mod)) return "bu düzenli bir dosya değil, bir soket";
    return "bu düzenli bir dosya değil";
}

// Looked at before it is opened (opening a FIFO waits for a writer, opening a
// device may do anything), and again once open, without waiting, in case it
// was swapped meanwhile.
Tutamak okumaya_ac(const std::filesystem::path& yol) {
    struct stat durum;
    if (::stat(yol.c_str(), &durum) == 0 && !S_ISREG(durum.st_mode))
        throw DosyaHatasi(dosya_turu(durum.st_mode));
    const int fd = kesintisiz(DosyaCagrisi::okumaya_ac, [&] {
        return ::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    });
    if (fd < 0) hata_ver(errno);
    if (::fstat(fd, &durum) != 0) {
        const int hata = errno;
        ::close(fd);
        hata_ver(hata);
    }
    if (!S_ISREG(durum.st_mode)) {
        ::close(fd);
        throw DosyaHatasi(dosya_turu(durum.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
std::size_t parca_oku(Tutamak fd, char* hedef, std::size_t en_cok) {
    const ssize_t okunan = kesintisiz(DosyaCagrisi::oku, [&] { return ::read(fd, hedef, en_cok); });
    if (okunan < 0) hata_ver(errno);
    return static_cast<std::size_t>(okunan);
}
// A read at `konum` that leaves the descriptor's own position alone: parts
// of a file are read on several threads through one descriptor.
std::size_t konumdan_parca_oku(Tutamak fd, std::uint64_t konum, char* hedef, std::size_t en_cok) {
    const ssize_t okunan = kesintisiz(
        DosyaCagrisi::oku, [&] { return ::pread(fd, hedef, en_cok, static_cast<off_t>(konum)); });
    if (okunan < 0) hata_ver(errno);
    return static_cast<std::size_t>(okunan);
}
std::uint64_t tutamak_boyu(Tutamak fd) {
    struct stat durum;
    if (::fstat(fd, &durum) != 0) hata_ver(errno);
    return static_cast<std::uint64_t>(durum.st_size);
}
void ilerle(Tutamak fd, std::uint64_t n) {
    if (::lseek(fd, static_cast<off_t>(n), SEEK_CUR) < 0) hata_ver(errno);
}

std::filesystem::path baglanti_hedefi(const std::filesystem::path& yol) {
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

// flock needs no write access, so a lock file that may only be read still
// serves; a link in its place is never followed to create or lock a file
// elsewhere.
std::intptr_t kilitle(const std::filesystem::path& yol) {
    const std::filesystem::path kilit = kilit_yolu(yol);
    int fd = -1;
    int acilamadi = 0;
    for (const int erisim : {O_RDWR | O_CREAT, O_RDONLY}) {
        fd = kesintisiz(DosyaCagrisi::kilit_ac, [&] {
            return ::open(kilit.c_str(), erisim | O_NOFOLLOW | O_CLOEXEC, 0666);
        });
        if (fd >= 0) break;
        // No lock file there to be read: why it could not be made is the reason.
        if (acilamadi == 0 || errno != ENOENT) acilamadi = errno;
        if (errno != EACCES && errno != EROFS && errno != EPERM) break;
    }
    if (fd < 0) {
        const std::string neden = acilamadi == ELOOP
                                      ? "bu bir sembolik bağ; güvenlik için izlenmiyor"
                                      : tablodaki_neden(acilamadi);
        throw DosyaHatasi("kilit dosyası " + tam_yol(kilit) + " açılamadı: " + neden);
    }
    int hata = 0;
    const bool alindi = bekleyerek_dene(std::chrono::seconds(10), [&] {
        if (kesintisiz(DosyaCagrisi::kilitle, [&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0)
            return true;
        hata = errno;
        return false;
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

// A handle kept in a header's integer member.
std::intptr_t sakla(Tutamak t) {
#ifdef _WIN32
    return reinterpret_cast<std::intptr_t>(t);
#else
    return t;
#endif
}
Tutamak geri_al(std::intptr_t t) {
#ifdef _WIN32
    return reinterpret_cast<Tutamak>(t);
#else
    return static_cast<Tutamak>(t);
#endif
}

// The temporary file of one rewrite: closed and removed on every way out,
// unless it was renamed over its target.
class GeciciDosya {
  public:
    explicit GeciciDosya(std::filesystem::path yol)
        : yol_(std::move(yol)), tutamak_(yazmaya_ac(yol_, true)) {}
    ~GeciciDosya() {
        if (tutamak_ != gecersiz) sessizce_kapat(tutamak_);
        if (!tasindi_) sessizce_sil(yol_);
    }
    GeciciDosya(const GeciciDosya&) = delete;
    GeciciDosya& operator=(const GeciciDosya&) = delete;

    Tutamak tutamak() const { return tutamak_; }
    void kapat() { yanitor::kapat(std::exchange(tutamak_, gecersiz)); }
    void uzerine_tasi(const std::filesystem::path& hedef) {
        yanitor::uzerine_tasi(yol_, hedef);
        tasindi_ = true;
    }

  private:
    std::filesystem::path yol_;
    Tutamak tutamak_;
    bool tasindi_ = false;
};

}  // namespace

void cagri_gozlemcisi_ayarla(CagriGozlemcisi yeni) { gozlemci() = std::move(yeni); }

std::string sistem_nedeni(int hata_kodu) { return tablodaki_neden(hata_kodu); }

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

OkunanDosya::OkunanDosya(const std::filesystem::path& yol) : tutamak_(sakla(okumaya_ac(yol))) {}

OkunanDosya::~OkunanDosya() { sessizce_kapat(geri_al(tutamak_)); }

namespace {
// Reads until `en_cok` bytes are in or the file ends: `bir_kez(toplam)`
// reads once, after the first `toplam` bytes, and says how many it read.
template <class BirKez>
std::size_t tamamini_oku(std::size_t en_cok, BirKez bir_kez) {
    std::size_t toplam = 0;
    while (toplam < en_cok) {
        const std::size_t okunan = bir_kez(toplam);
        if (okunan == 0) break;
        toplam += okunan;
    }
    return toplam;
}
}  // namespace

std::size_t OkunanDosya::oku(char* hedef, std::size_t en_cok) {
    return tamamini_oku(en_cok, [&](std::size_t toplam) {
        return parca_oku(geri_al(tutamak_), hedef + toplam, en_cok - toplam);
    });
}

std::size_t OkunanDosya::konumdan_oku(std::uint64_t konum, char* hedef, std::size_t en_cok) const {
    return tamamini_oku(en_cok, [&](std::size_t toplam) {
        return konumdan_parca_oku(geri_al(tutamak_), konum + toplam, hedef + toplam,
                                  en_cok - toplam);
    });
}

std::uint64_t OkunanDosya::boyut() const { return tutamak_boyu(geri_al(tutamak_)); }

void OkunanDosya::atla(std::uint64_t n) { ilerle(geri_al(tutamak_), n); }

std::optional<DosyaKimligi> dosya_kimligi(const std::filesystem::path& yol) {
    return kimlik_oku(yol);
}

std::filesystem::path baglantiyi_coz(const std::filesystem::path& yol) {
    return baglanti_hedefi(yol);
}

DosyaKilidi::DosyaKilidi(const std::filesystem::path& yol) : tutamak_(kilitle(yol)) {}
DosyaKilidi::~DosyaKilidi() { kilidi_birak(tutamak_); }

// The temporary file lives beside the target, so that the rename stays on one
// file system and is atomic. Its contents are complete and on disk before the
// rename, so a crash at any moment leaves either the old or the new file.
bool atomik_yaz(const std::filesystem::path& yol, const std::function<void(const Bosaltici&)>& uret,
                const std::function<bool()>& tasimadan_once) {
    try {
        korunuyorsa_reddet(yol);
        std::filesystem::path gecici_yol = yol;
        gecici_yol += std::string(gecici_eki) + std::to_string(surec_no()) + "-" + rastgele_ek();
        GeciciDosya gecici(std::move(gecici_yol));

        // A failed write is remembered and thrown once `uret` is done: it
        // may not expect its sink to throw.
        std::optional<DosyaHatasi> hata;
        // What is written goes to the disk while the rest is made, 8 MB at
        // a time, so that the flush before the rename has little left.
        constexpr std::uint64_t gonderme_adimi = std::uint64_t{8} << 20;
        std::uint64_t yazilan = 0, gonderilen = 0;
        const Bosaltici bosalt = [&](std::string_view parca) {
            if (hata) return;
            try {
                hepsini_yaz(gecici.tutamak(), parca);
            } catch (const DosyaHatasi& e) {
                hata = e;
                return;
            }
            yazilan += parca.size();
            if (yazilan - gonderilen >= gonderme_adimi) {
                diske_gondermeye_basla(gecici.tutamak(), gonderilen, yazilan - gonderilen);
                gonderilen = yazilan;
            }
        };
        uret(bosalt);
        if (hata) throw *hata;
        diske_aktar(gecici.tutamak());
        ozellikleri_aktar(gecici.tutamak(), yol);
        gecici.kapat();
        if (tasimadan_once && !tasimadan_once()) return false;
        gecici.uzerine_tasi(yol);
    } catch (const std::bad_alloc&) {
        throw DosyaHatasi(bellek_yetmedi);
    }
    klasoru_diske_aktar(yol);
    return true;
}

bool gecici_dosya_adi_mi(std::string_view hedef_adi, std::string_view ad) {
    if (ad.size() <= hedef_adi.size() + gecici_eki.size() ||
        ad.substr(0, hedef_adi.size()) != hedef_adi)
        return false;
    ad.remove_prefix(hedef_adi.size());
    if (ad.substr(0, gecici_eki.size()) != gecici_eki) return false;
    ad.remove_prefix(gecici_eki.size());
    const std::size_t tire = ad.find('-');
    if (tire == 0 || tire == std::string_view::npos || ad.size() - tire - 1 != 16) return false;
    const auto rakam = [](char c) { return c >= '0' && c <= '9'; };
    const auto onaltilik = [&](char c) { return rakam(c) || (c >= 'a' && c <= 'f'); };
    return std::all_of(ad.begin(), ad.begin() + static_cast<std::ptrdiff_t>(tire), rakam) &&
           std::all_of(ad.begin() + static_cast<std::ptrdiff_t>(tire) + 1, ad.end(), onaltilik);
}

void kalan_gecicileri_sil(const std::filesystem::path& yol) noexcept {
    try {
        const std::u8string hedef = yol.filename().u8string();
        const std::string hedef_adi(hedef.begin(), hedef.end());
        std::error_code hata;
        std::vector<std::filesystem::path> kalanlar;
        for (std::filesystem::directory_iterator it(klasoru(yol), hata), son; !hata && it != son;
             it.increment(hata)) {
            const std::u8string ad = it->path().filename().u8string();
            if (gecici_dosya_adi_mi(hedef_adi, std::string(ad.begin(), ad.end())))
                kalanlar.push_back(it->path());
        }
        for (const auto& kalan : kalanlar) sessizce_sil(kalan);
    } catch (...) {
        // Only tidying: what is left stays for the next rewrite.
    }
}

void metin_dosyasi_yaz(const std::filesystem::path& yol, std::string_view metin) {
    std::string yazilacak;
    yazilacak.reserve(metin.size());
    for (const char c : metin) {
        if (c == '\n') {
            yazilacak += satir_sonu;
        } else {
            yazilacak += c;
        }
    }
    const Tutamak dosya = yazmaya_ac(yol, false);
    try {
        hepsini_yaz(dosya, yazilacak);
    } catch (...) {
        sessizce_kapat(dosya);
        throw;
    }
    kapat(dosya);
}

}  // namespace yanitor
