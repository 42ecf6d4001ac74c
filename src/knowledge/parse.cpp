#include "knowledge/parse.h"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "knowledge/utf8.h"

namespace yanitor {
namespace {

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

// Names up to this many bytes fit in a value itself (rapidjson's short
// strings on 64-bit platforms).
constexpr rapidjson::SizeType kisa_ad = 13;

// Passes parse events on to the document, refusing nesting deeper than
// en_derin_ic_ice and numbers beyond the range of a double.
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

// Parses the `boyut` bytes at `tampon`, which are followed by a NUL and held
// by the allocator of `belge`, in place.
Belge yerinde_ayristir(Belge belge, char* tampon, std::size_t boyut,
                       const std::function<std::string()>& asli, std::string_view dosya_adi) {
    const std::string ad(dosya_adi);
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

Belge belgeyi_ayristir(std::string_view icerik, std::string_view dosya_adi) {
    Belge belge;
    char* tampon = belge_tamponu(belge, icerik.size());
    std::memcpy(tampon, icerik.data(), icerik.size());
    return yerinde_ayristir(
        std::move(belge), tampon, icerik.size(), [&] { return std::string(icerik); }, dosya_adi);
}

std::optional<Belge> belgeyi_yerinde_ayristir(std::size_t boyut,
                                              const std::function<bool(char*)>& doldur,
                                              const std::function<std::string()>& asli,
                                              std::string_view dosya_adi) {
    Belge belge;
    char* tampon = belge_tamponu(belge, boyut);
    if (!doldur(tampon)) return std::nullopt;
    return yerinde_ayristir(std::move(belge), tampon, boyut, asli, dosya_adi);
}

}  // namespace yanitor
