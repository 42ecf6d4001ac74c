#include "knowledge/knowledge_base.h"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "knowledge/utf8.h"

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

std::string sistem_nedeni(int hata_kodu) { return std::generic_category().message(hata_kodu); }

[[noreturn]] void hata_ver(std::string mesaj) { throw VeritabaniHatasi(std::move(mesaj)); }

const char* ayristirma_nedeni(rapidjson::ParseErrorCode kod) {
    using namespace rapidjson;
    switch (kod) {
        case kParseErrorDocumentEmpty:
            return "JSON değeri yok";
        case kParseErrorDocumentRootNotSingular:
            return "tek bir JSON değerinden sonra fazladan içerik var";
        case kParseErrorValueInvalid:
            return "burada geçerli bir JSON değeri yok";
        case kParseErrorObjectMissName:
            return "nesnede tırnak içinde bir üye adı bekleniyordu";
        case kParseErrorObjectMissColon:
            return "üye adından sonra ':' bekleniyordu";
        case kParseErrorObjectMissCommaOrCurlyBracket:
            return "nesnede ',' ya da '}' bekleniyordu";
        case kParseErrorArrayMissCommaOrSquareBracket:
            return "dizide ',' ya da ']' bekleniyordu";
        case kParseErrorStringUnicodeEscapeInvalidHex:
            return "\\u kaçışında geçersiz onaltılık rakam var";
        case kParseErrorStringUnicodeSurrogateInvalid:
            return "eşi olmayan bir UTF-16 vekil (surrogate) kaçışı var";
        case kParseErrorStringEscapeInvalid:
            return "geçersiz bir kaçış dizisi var";
        case kParseErrorStringMissQuotationMark:
            return "metnin kapanış tırnağı eksik";
        case kParseErrorStringInvalidEncoding:
            return "metinde geçersiz bir UTF-8 baytı ya da kaçışsız bir denetim karakteri var";
        case kParseErrorNumberTooBig:
            return "sayı çok büyük";
        case kParseErrorNumberMissFraction:
            return "sayının ondalık kısmı eksik";
        case kParseErrorNumberMissExponent:
            return "sayının üssü eksik";
        default:
            return "sözdizimi hatası";
    }
}

// 1-based line, and column in characters, of a byte offset.
std::pair<std::size_t, std::size_t> satir_ve_sutun(std::string_view metin, std::size_t konum) {
    konum = std::min(konum, metin.size());
    const std::string_view once = metin.substr(0, konum);
    std::size_t satir = 1, satir_basi = 0;
    for (std::size_t i = 0; i < once.size(); ++i) {
        if (once[i] == '\n') {
            ++satir;
            satir_basi = i + 1;
        }
    }
    return {satir, kod_noktasi_sayisi(once.substr(satir_basi)) + 1};
}

// --- Written form ---

// Collects output and hands it on in large pieces, so that rewriting a big
// knowledge base never holds a second copy of it in memory.
template <class Bosalt>
struct Cikti {
    Bosalt bosalt;
    std::string tampon;

    void ekle(std::string_view parca) {
        tampon.append(parca);
        if (tampon.size() >= (1u << 20)) bitir();
    }
    void ekle(char c) { tampon.push_back(c); }
    void bitir() {
        if (!tampon.empty()) bosalt(std::string_view(tampon));
        tampon.clear();
    }
};
// For compilers without deduction for aggregates (clang before 17).
template <class Bosalt>
Cikti(Bosalt, std::string) -> Cikti<Bosalt>;

constexpr char onaltilik[] = "0123456789abcdef";

template <class C>
void u_kacisi(C& cikti, char32_t kod) {
    char parca[6] = {'\\',
                     'u',
                     onaltilik[(kod >> 12) & 0xF],
                     onaltilik[(kod >> 8) & 0xF],
                     onaltilik[(kod >> 4) & 0xF],
                     onaltilik[kod & 0xF]};
    cikti.ekle(std::string_view(parca, 6));
}

// The file's form of a text, written straight into the output buffer: a
// million entries are rewritten after every taught pair. The same bytes as
// metin_yaz below gives with `ascii`.
template <class C>
void ascii_metin_yaz(C& cikti, std::string_view metin) {
    const auto kacisli = [](unsigned char c) {
        return c < 0x20 || c >= 0x7F || c == '"' || c == '\\';
    };
    // Every byte that is not written as itself becomes at most six bytes (a
    // control character, or a malformed byte, as one \uXXXX escape).
    std::size_t kacis = 0;
    for (const char c : metin) kacis += kacisli(static_cast<unsigned char>(c));
    std::string& tampon = cikti.tampon;
    const std::size_t bas = tampon.size();
    tampon.resize(bas + metin.size() + 5 * kacis + 2);
    char* p = tampon.data() + bas;
    const auto u_yaz = [&](char32_t kod) {
        *p++ = '\\';
        *p++ = 'u';
        *p++ = onaltilik[(kod >> 12) & 0xF];
        *p++ = onaltilik[(kod >> 8) & 0xF];
        *p++ = onaltilik[(kod >> 4) & 0xF];
        *p++ = onaltilik[kod & 0xF];
    };
    *p++ = '"';
    for (std::size_t i = 0; i < metin.size();) {
        const auto c = static_cast<unsigned char>(metin[i]);
        if (!kacisli(c)) {
            *p++ = static_cast<char>(c);
            ++i;
            continue;
        }
        const char* kisa = c == '"'    ? "\\\""
                           : c == '\\' ? "\\\\"
                           : c == '\b' ? "\\b"
                           : c == '\f' ? "\\f"
                           : c == '\n' ? "\\n"
                           : c == '\r' ? "\\r"
                           : c == '\t' ? "\\t"
                                       : nullptr;
        if (kisa) {
            *p++ = kisa[0];
            *p++ = kisa[1];
            ++i;
            continue;
        }
        // Two-byte characters (all the Turkish letters) decoded here.
        if (c >= 0xC0 && c < 0xE0 && i + 1 < metin.size() &&
            (static_cast<unsigned char>(metin[i + 1]) & 0xC0) == 0x80) {
            u_yaz(static_cast<char32_t>(((c & 0x1F) << 6) |
                                        (static_cast<unsigned char>(metin[i + 1]) & 0x3F)));
            i += 2;
            continue;
        }
        const char32_t kod = siradaki_kod_noktasi(metin, i);
        if (kod >= 0x10000) {
            const char32_t fark = kod - 0x10000;
            u_yaz(0xD800 + (fark >> 10));
            u_yaz(0xDC00 + (fark & 0x3FF));
        } else {
            u_yaz(kod);
        }
    }
    *p++ = '"';
    tampon.resize(static_cast<std::size_t>(p - tampon.data()));
    if (tampon.size() >= (1u << 20)) cikti.bitir();
}

// `ascii`: the file's form, every non-printable or non-ASCII character as an
// escape. Otherwise (for showing a value in the window) characters from
// U+0080 on stay as they are.
template <class C>
void metin_yaz(C& cikti, std::string_view metin, bool ascii) {
    if (ascii) return ascii_metin_yaz(cikti, metin);
    cikti.ekle('"');
    std::size_t i = 0;
    while (i < metin.size()) {
        // Copy runs of printable ASCII in one go.
        std::size_t j = i;
        while (j < metin.size()) {
            const auto c = static_cast<unsigned char>(metin[j]);
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') break;
            ++j;
        }
        if (j > i) cikti.ekle(metin.substr(i, j - i));
        i = j;
        if (i >= metin.size()) break;
        const auto c = static_cast<unsigned char>(metin[i]);
        switch (c) {
            case '"':
                cikti.ekle("\\\"");
                ++i;
                continue;
            case '\\':
                cikti.ekle("\\\\");
                ++i;
                continue;
            case '\b':
                cikti.ekle("\\b");
                ++i;
                continue;
            case '\f':
                cikti.ekle("\\f");
                ++i;
                continue;
            case '\n':
                cikti.ekle("\\n");
                ++i;
                continue;
            case '\r':
                cikti.ekle("\\r");
                ++i;
                continue;
            case '\t':
                cikti.ekle("\\t");
                ++i;
                continue;
            default:
                break;
        }
        const std::size_t bas = i;
        const char32_t kod = siradaki_kod_noktasi(metin, i);
        // A lone surrogate (read from a \udcxx escape) has no UTF-8 form of
        // its own, so it stays an escape even when shown.
        if (!ascii && kod >= 0x80 && (kod < 0xD800 || kod > 0xDFFF)) {
            cikti.ekle(metin.substr(bas, i - bas));
        } else if (kod >= 0x10000) {
            const char32_t fark = kod - 0x10000;
            u_kacisi(cikti, 0xD800 + (fark >> 10));
            u_kacisi(cikti, 0xDC00 + (fark & 0x3FF));
        } else {
            u_kacisi(cikti, kod);
        }
    }
    cikti.ekle('"');
}

template <class C>
void sayi_yaz(C& cikti, const Deger& sayi) {
    char parca[40];
    std::to_chars_result sonuc;
    if (sayi.IsInt64()) {
        sonuc = std::to_chars(parca, parca + sizeof parca, sayi.GetInt64());
    } else if (sayi.IsUint64()) {
        sonuc = std::to_chars(parca, parca + sizeof parca, sayi.GetUint64());
    } else {
        sonuc = std::to_chars(parca, parca + sizeof parca, sayi.GetDouble());
        // A number read with a fraction or exponent stays recognisably real.
        if (std::string_view(parca, sonuc.ptr - parca).find_first_of(".e") ==
            std::string_view::npos) {
            *sonuc.ptr++ = '.';
            *sonuc.ptr++ = '0';
        }
    }
    cikti.ekle(std::string_view(parca, sonuc.ptr - parca));
}

std::string_view metin_gorunumu(const Deger& d) { return {d.GetString(), d.GetStringLength()}; }

// Writes without recursion: a document nested a hundred thousand levels deep
// must not overflow the stack. `satir` empty means everything on one line.
template <class C>
void deger_yaz(C& cikti, const Deger& kok, std::string_view satir, bool ascii) {
    struct Kap {
        const Deger* deger;
        rapidjson::SizeType sira;
    };
    std::vector<Kap> yigin;
    const auto satir_ac = [&](std::size_t duzey) {
        cikti.ekle(satir);
        for (std::size_t k = 0; k < duzey; ++k) cikti.ekle("  ");
    };
    const auto yaz = [&](const Deger& d) {
        switch (d.GetType()) {
            case rapidjson::kNullType:
                cikti.ekle("null");
                break;
            case rapidjson::kFalseType:
                cikti.ekle("false");
                break;
            case rapidjson::kTrueType:
                cikti.ekle("true");
                break;
            case rapidjson::kNumberType:
                sayi_yaz(cikti, d);
                break;
            case rapidjson::kStringType:
                metin_yaz(cikti, metin_gorunumu(d), ascii);
                break;
            case rapidjson::kObjectType:
                if (d.MemberCount() == 0) {
                    cikti.ekle("{}");
                } else {
                    cikti.ekle('{');
                    yigin.push_back({&d, 0});
                }
                break;
            case rapidjson::kArrayType:
                if (d.Size() == 0) {
                    cikti.ekle("[]");
                } else {
                    cikti.ekle('[');
                    yigin.push_back({&d, 0});
                }
                break;
        }
    };
    yaz(kok);
    while (!yigin.empty()) {
        Kap& ust = yigin.back();
        const bool nesne = ust.deger->IsObject();
        const rapidjson::SizeType boyut = nesne ? ust.deger->MemberCount() : ust.deger->Size();
        if (ust.sira == boyut) {
            yigin.pop_back();
            if (satir.empty()) {
                cikti.ekle(nesne ? '}' : ']');
            } else {
                satir_ac(yigin.size());
                cikti.ekle(nesne ? '}' : ']');
            }
            continue;
        }
        if (ust.sira > 0) cikti.ekle(satir.empty() ? ", " : ",");
        if (!satir.empty()) satir_ac(yigin.size());
        const rapidjson::SizeType sira = ust.sira++;
        if (nesne) {
            const auto& uye = ust.deger->MemberBegin()[sira];
            metin_yaz(cikti, metin_gorunumu(uye.name), ascii);
            cikti.ekle(": ");
            yaz(uye.value);  // may grow `yigin`; `ust` is not used after this
        } else {
            yaz((*ust.deger)[sira]);
        }
    }
}

// --- Files ---

#ifdef _WIN32
using DosyaTanitici = int;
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
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}
void izinleri_koru(int, const std::filesystem::path&) {}
#else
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

// The temporary file lives beside the target, so that the rename stays on one
// file system and is atomic. Its contents are complete and on disk before the
// rename, so a crash at any moment leaves either the old or the new file.
template <class Uret>
void atomik_yaz(const std::filesystem::path& yol, std::string_view olmazsa, Uret&& uret) {
    static std::atomic<unsigned> sayac{0};
    std::filesystem::path gecici = yol;
    gecici += ".tmp-" + std::to_string(surec_no()) + "-" + std::to_string(sayac++);
    const std::string ad = yol.filename().string();

    const int fd = dosya_ac_yeni(gecici);
    if (fd < 0) hata_ver(ad + " " + std::string(olmazsa) + ": " + sistem_nedeni(errno) + ".");
    izinleri_koru(fd, yol);

    int hata = 0;
    bool basarili = true;
    auto bosalt = [&](std::string_view parca) {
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
        hata_ver(ad + " " + std::string(olmazsa) + ": " + sistem_nedeni(hata) + ".");
    }
}

std::string dosyayi_oku(const char* yol) {
    std::FILE* dosya = std::fopen(yol, "rb");
    if (!dosya) hata_ver(std::string(yol) + " okunamadı: " + sistem_nedeni(errno) + ".");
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
    if (hatali) hata_ver(std::string(yol) + " okunamadı: " + sistem_nedeni(hata) + ".");
    return icerik;
}

// Where the first significant digit of a JSON number stands, as a power of
// ten (saturating): positive for numbers of 1 and more.
long long ondalik_buyukluk(const char* s, const char* son) {
    if (*s == '-') ++s;
    long long buyukluk = 0;
    bool anlamli = false;
    for (; s != son && *s >= '0' && *s <= '9'; ++s)
        if ((anlamli = anlamli || *s != '0')) ++buyukluk;
    if (s != son && *s == '.')
        for (++s; s != son && *s >= '0' && *s <= '9'; ++s)
            if (!(anlamli = anlamli || *s != '0')) --buyukluk;
    if (s != son && (*s == 'e' || *s == 'E')) {
        ++s;
        const bool eksi = *s == '-';
        if (*s == '-' || *s == '+') ++s;
        long long us = 0;
        for (; s != son; ++s) us = std::min(us * 10 + (*s - '0'), 1000000000LL);
        buyukluk += eksi ? -us : us;
    }
    return buyukluk;
}

// Passes parse events on to the document, refusing nesting deeper than a
// real knowledge base ever is: the written form indents every level, so a
// document 100,000 levels deep would be written as some 20 GB of spaces.
// Names up to this many bytes fit in a value itself (rapidjson's short
// strings on 64-bit platforms).
constexpr rapidjson::SizeType kisa_ad = 13;

template <class Hedef>
struct DerinlikSiniri {
    Hedef* belge;
    unsigned derinlik = 0;
    bool asildi = false;
    bool sonsuz = false;  // a number beyond double range, read as inf or nan

    explicit DerinlikSiniri(Hedef& b) : belge(&b) {}
    bool ac() {
        asildi = ++derinlik > en_derin_ic_ice;
        return !asildi;
    }
    bool Null() { return belge->Null(); }
    bool Bool(bool b) { return belge->Bool(b); }
    bool Int(int i) { return belge->Int(i); }
    bool Uint(unsigned i) { return belge->Uint(i); }
    bool Int64(std::int64_t i) { return belge->Int64(i); }
    bool Uint64(std::uint64_t i) { return belge->Uint64(i); }
    bool Double(double d) {
        sonsuz = !std::isfinite(d);
        return !sonsuz && belge->Double(d);
    }
    // Numbers arrive as text and are converted here: rapidjson 1.1's own
    // conversion read 0e300 as 1.45e281 and 1.8e308 as nan.
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        const char* son = s + n;
        if (std::find_if(s, son, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == son) {
            std::int64_t i;
            std::uint64_t u;
            if (std::from_chars(s, son, i).ec == std::errc{}) return belge->Int64(i);
            if (std::from_chars(s, son, u).ec == std::errc{}) return belge->Uint64(u);
        }  // else beyond 64 bits: a double, as rapidjson reads it too
        double d = 0;
        if (std::from_chars(s, son, d).ec == std::errc::result_out_of_range) {
            sonsuz = ondalik_buyukluk(s, son) > 0;
            if (sonsuz) return false;
            d = *s == '-' ? -0.0 : 0.0;  // too small: as close as a double gets
        }
        return Double(d);
    }
    bool String(const char* s, rapidjson::SizeType n, bool kopya) {
        return belge->String(s, n, kopya);
    }
    bool StartObject() { return ac() && belge->StartObject(); }
    // Short member names ("soru", "cevap") are copied into the member itself,
    // so that finding a member reads no text elsewhere in memory.
    bool Key(const char* s, rapidjson::SizeType n, bool kopya) {
        return belge->Key(s, n, kopya || n <= kisa_ad);
    }
    bool EndObject(rapidjson::SizeType n) {
        --derinlik;
        return belge->EndObject(n);
    }
    bool StartArray() { return ac() && belge->StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --derinlik;
        return belge->EndArray(n);
    }
};

const Deger& sorular_dizisi(const Belge& veritabani) {
    if (!veritabani.IsObject()) throw BicimHatasi("veritabani.json bir JSON nesnesi değil");
    const auto uye = veritabani.FindMember("sorular");
    if (uye == veritabani.MemberEnd() || !uye->value.IsArray())
        throw BicimHatasi("veritabani.json içinde \"sorular\" dizisi yok");
    return uye->value;
}

// The first member named `ad`, as FindMember finds it, but without building
// a name value for every entry: a turn looks up a million of them.
const Deger& uye_metni(const Deger& kayit, std::string_view ad, rapidjson::SizeType sira) {
    if (kayit.IsObject()) {
        for (auto uye = kayit.MemberBegin(); uye != kayit.MemberEnd(); ++uye)
            if (uye->name.IsString() && metin_gorunumu(uye->name) == ad) return uye->value;
    }
    throw BicimHatasi("veritabani.json: \"sorular\" dizisinin " + std::to_string(sira + 1) +
                      ". kaydında \"" + std::string(ad) + "\" yok");
}

// Asks for the members of the entry `ileri` places ahead to be fetched into
// the cache: walking a million entries waits on memory otherwise.
constexpr rapidjson::SizeType ileri = 16;
inline void onceden_getir(const Deger& sorular, rapidjson::SizeType i) {
#if defined(__GNUC__)
    if (i + ileri < sorular.Size() && sorular[i + ileri].IsObject())
        __builtin_prefetch(&*sorular[i + ileri].MemberBegin());
#else
    (void)sorular;
    (void)i;
#endif
}

}  // namespace

std::string ilk_icerik() {
    std::string icerik = "{";
    icerik += satir_sonu;
    icerik += "  \"sorular\": []";
    icerik += satir_sonu;
    icerik += "}";
    return icerik;
}

namespace {

// Parses the `boyut` bytes at `tampon`, which are followed by a NUL and held
// by the allocator of `belge`, in place: the texts then stay where they were
// read instead of being copied one by one, which halves the time and the
// memory a large file takes. Parsing changes the bytes, so on an error
// `asli()` gives the text as it was, for the message.
template <class Asli>
Belge yerinde_ayristir(Belge belge, char* tampon, std::size_t boyut, Asli&& asli) {
    const std::string ad = veritabani_yolu;
    std::string_view icerik(tampon, boyut);
    if (icerik.substr(0, 3) == "\xEF\xBB\xBF") {
        icerik.remove_prefix(3);
        tampon += 3;
    }
    if (icerik.find_first_not_of(" \t\r\n") == std::string_view::npos)
        hata_ver(ad + " boş: içinde bir JSON değeri olmalı.");

    constexpr unsigned bayraklar = rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag |
                                   rapidjson::kParseValidateEncodingFlag |
                                   rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::Reader okuyucu;
    rapidjson::InsituStringStream akis(tampon);
    DerinlikSiniri<Belge> sinirli{belge};
    auto uret = [&](Belge& hedef) {
        sinirli.belge = &hedef;
        return !okuyucu.Parse<bayraklar>(akis, sinirli).IsError();
    };
    belge.Populate(uret);
    // rapidjson takes a NUL byte for the end of its input: whatever follows
    // one would be dropped silently, so a NUL byte anywhere is an error.
    const bool nul_ile_bitti = !okuyucu.HasParseError() && akis.Tell() < icerik.size();
    if (okuyucu.HasParseError() || nul_ile_bitti) {
        const std::string asil = asli();
        icerik = asil;
        if (icerik.substr(0, 3) == "\xEF\xBB\xBF") icerik.remove_prefix(3);
        const std::size_t konum = nul_ile_bitti ? akis.Tell() : okuyucu.GetErrorOffset();
        const auto [satir, sutun] = satir_ve_sutun(icerik, konum);
        const std::string yer =
            " (satır " + std::to_string(satir) + ", sütun " + std::to_string(sutun) + ")";
        if (sinirli.asildi)
            hata_ver(ad + " çok derin iç içe yapılar içeriyor" + yer + ": en çok " +
                     std::to_string(en_derin_ic_ice) + " düzey okunur.");
        const char* neden = konum < icerik.size() && icerik[konum] == '\0'
                                ? "kaçışsız bir NUL baytı var"
                            : sinirli.sonsuz ? ayristirma_nedeni(rapidjson::kParseErrorNumberTooBig)
                                             : ayristirma_nedeni(okuyucu.GetParseErrorCode());
        hata_ver(ad + " geçerli bir JSON değil" + yer + ": " + neden + ".");
    }
    return belge;
}

// Room for `boyut` bytes and a NUL in the document's own memory. rapidjson's
// SSE2 scanning reads whole aligned 16-byte blocks, so up to 15 bytes past the
// NUL: those are allocated (and zero) too.
char* belge_tamponu(Belge& belge, std::size_t boyut) {
    constexpr std::size_t simd_payi = 16;
    char* tampon = static_cast<char*>(belge.GetAllocator().Malloc(boyut + simd_payi));
    if (!tampon) throw std::bad_alloc();
    std::memset(tampon + boyut, 0, simd_payi);
    return tampon;
}

}  // namespace

Belge belgeyi_ayristir(std::string_view icerik) {
    Belge belge;
    char* tampon = belge_tamponu(belge, icerik.size());
    std::memcpy(tampon, icerik.data(), icerik.size());
    return yerinde_ayristir(std::move(belge), tampon, icerik.size(),
                            [&] { return std::string(icerik); });
}

Belge veritabanini_yukle() {
    std::error_code hata;
    const auto durum = std::filesystem::symlink_status(veritabani_yolu, hata);
    if (!std::filesystem::exists(durum)) {
        const std::string icerik = ilk_icerik();
        atomik_yaz(veritabani_yolu, "oluşturulamadı", [&](auto& bosalt) { bosalt(icerik); });
    }
    // A regular file is read straight into the document's memory; anything
    // else (or a file that changed size meanwhile) the ordinary way.
    Belge belge;
    std::error_code boyut_hatasi;
    const auto boyut = std::filesystem::file_size(veritabani_yolu, boyut_hatasi);
    if (std::FILE* dosya = boyut_hatasi ? nullptr : std::fopen(veritabani_yolu, "rb")) {
        char* tampon = belge_tamponu(belge, static_cast<std::size_t>(boyut));
        const std::size_t okunan = std::fread(tampon, 1, static_cast<std::size_t>(boyut), dosya);
        const bool tamam = okunan == boyut && std::fgetc(dosya) == EOF && !std::ferror(dosya);
        std::fclose(dosya);
        if (tamam)
            return yerinde_ayristir(std::move(belge), tampon, okunan,
                                    [] { return dosyayi_oku(veritabani_yolu); });
    }
    return belgeyi_ayristir(dosyayi_oku(veritabani_yolu));
}

std::string yazili_bicim(const Deger& deger, std::string_view satir) {
    std::string sonuc;
    Cikti cikti{[&](std::string_view parca) { sonuc.append(parca); }, {}};
    deger_yaz(cikti, deger, satir, true);
    cikti.bitir();
    return sonuc;
}

void veritabanina_yaz(const Belge& veriler) {
    try {
        atomik_yaz(veritabani_yolu, "yazılamadı", [&](auto& bosalt) {
            Cikti<decltype(bosalt)> cikti{bosalt, {}};
            cikti.tampon.reserve(1u << 21);
            deger_yaz(cikti, veriler, satir_sonu, true);
            cikti.bitir();
        });
    } catch (const VeritabaniHatasi& e) {
        throw VeritabaniHatasi(std::string(e.what()) + " Dosyanın önceki içeriği değişmedi.");
    }
}

std::vector<std::string_view> soru_listesi(const Belge& veritabani) {
    const Deger& sorular = sorular_dizisi(veritabani);
    std::vector<std::string_view> liste;
    liste.reserve(sorular.Size());
    for (rapidjson::SizeType i = 0; i < sorular.Size(); ++i) {
        onceden_getir(sorular, i);
        const Deger& soru = uye_metni(sorular[i], "soru", i);
        if (!soru.IsString())
            throw BicimHatasi("veritabani.json: \"sorular\" dizisinin " + std::to_string(i + 1) +
                              ". kaydındaki \"soru\" bir metin değil");
        liste.push_back(metin_gorunumu(soru));
    }
    return liste;
}

const Deger* cevabini_bul(std::string_view soru, const Belge& veritabani) {
    const Deger& sorular = sorular_dizisi(veritabani);
    for (rapidjson::SizeType i = 0; i < sorular.Size(); ++i) {
        onceden_getir(sorular, i);
        const Deger& kayit_sorusu = uye_metni(sorular[i], "soru", i);
        if (kayit_sorusu.IsString() && metin_gorunumu(kayit_sorusu) == soru)
            return &uye_metni(sorular[i], "cevap", i);
    }
    return nullptr;
}

void ogretilen_cifti_ekle(Belge& veritabani, std::string_view soru, std::string_view cevap) {
    sorular_dizisi(veritabani);  // checks the shape before anything changes
    auto& ayirici = veritabani.GetAllocator();
    Deger kayit(rapidjson::kObjectType);
    const auto boyut = [](std::string_view s) {
        return static_cast<rapidjson::SizeType>(s.size());
    };
    kayit.AddMember("soru", Deger(soru.data(), boyut(soru), ayirici), ayirici);
    kayit.AddMember("cevap", Deger(cevap.data(), boyut(cevap), ayirici), ayirici);
    veritabani.FindMember("sorular")->value.PushBack(kayit, ayirici);
}

std::string cevap_metni(const Deger& cevap) {
    if (cevap.IsString()) return std::string(metin_gorunumu(cevap));
    std::string sonuc;
    Cikti cikti{[&](std::string_view parca) { sonuc.append(parca); }, {}};
    deger_yaz(cikti, cevap, {}, false);
    cikti.bitir();
    return sonuc;
}

}  // namespace yanitor
