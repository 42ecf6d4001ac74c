#include "knowledge/parse.h"

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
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

// The texts of the questions, kept one after another in blocks of the
// document's own memory, in file order, apart from everything else: a turn
// that reads the questions of many candidates then reads memory in order,
// not the whole document. Each text is followed by a NUL.
class SoruDeposu {
  public:
    explicit SoruDeposu(Belge& belge) : belge_(belge) {}
    const char* koy(const char* metin, std::size_t n) {
        if (n + 1 > kalan_) {
            // A block's pages not written yet stay out of memory.
            const std::size_t boyut = std::max<std::size_t>(n + 1, blok);
            yer_ = static_cast<char*>(belge_.GetAllocator().Malloc(boyut));
            if (!yer_) throw std::bad_alloc();
            kalan_ = boyut;
        }
        char* konan = yer_;
        std::memcpy(konan, metin, n);
        konan[n] = '\0';
        yer_ += n + 1;
        kalan_ -= n + 1;
        return konan;
    }

  private:
    static constexpr std::size_t blok = std::size_t{4} << 20;
    Belge& belge_;
    char* yer_ = nullptr;
    std::size_t kalan_ = 0;
};

// Passes parse events on to the document, refusing nesting deeper than
// en_derin_ic_ice and numbers beyond the range of a double.
// Sends the texts of the questions (`soru` of an entry of the top-level
// `sorular`) to a SoruDeposu.
struct DerinlikSiniri {
    Belge* belge;
    SoruDeposu sorular;
    unsigned derinlik = 0;
    bool asildi = false;
    bool sonsuz = false;          // a number beyond double range, read as inf or nan
    bool sorular_adi = false;     // the last top-level member name was "sorular"
    bool sorular_icinde = false;  // within that member's array
    bool soru_adi = false;        // the last name in an entry of it was "soru"

    explicit DerinlikSiniri(Belge& b) : belge(&b), sorular(b) {}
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
        if (derinlik == 3 && soru_adi) return belge->String(sorular.koy(s, n), n, false);
        return belge->String(s, n, kopya);
    }
    bool StartObject() { return ac() && belge->StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool kopya) {
        const std::string_view ad(s, n);
        if (derinlik == 1) sorular_adi = ad == "sorular";
        if (derinlik == 3) soru_adi = sorular_icinde && ad == "soru";
        return belge->Key(s, n, kopya);
    }
    bool EndObject(rapidjson::SizeType n) {
        --derinlik;
        return belge->EndObject(n);
    }
    bool StartArray() {
        if (derinlik == 1) sorular_icinde = sorular_adi;
        return ac() && belge->StartArray();
    }
    bool EndArray(rapidjson::SizeType n) {
        if (--derinlik == 1) sorular_icinde = false;
        return belge->EndArray(n);
    }
};

// The content as rapidjson reads it, a piece at a time, with a byte-order
// mark at its start skipped. Past the end it reads NUL, as rapidjson expects.
class ParcaAkisi {
  public:
    using Ch = char;
    explicit ParcaAkisi(const Parcalar& oku) : oku_(oku) {
        doldur();
        if (son_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") {
            p_ += 3;
            bom_ = 3;
        }
    }
    Ch Peek() const { return *p_; }
    Ch Take() {
        const Ch c = *p_;
        if (p_ != son_ && ++p_ == son_) doldur();
        return c;
    }
    // Bytes read, the mark not counted.
    std::size_t Tell() const { return once_ + static_cast<std::size_t>(p_ - tampon_) - bom_; }
    // Whether what rapidjson took for the end is a NUL byte in the content.
    bool nulde() const { return p_ != son_; }

    // Writing is for parsing in place only.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

  private:
    void doldur() {
        once_ += static_cast<std::size_t>(son_ - tampon_);
        const std::size_t n = oku_(tampon_, sizeof tampon_ - 1);
        p_ = tampon_;
        son_ = tampon_ + n;
        *son_ = '\0';
    }

    const Parcalar& oku_;
    char tampon_[std::size_t{1} << 16];
    char* p_ = tampon_;
    char* son_ = tampon_;
    std::size_t once_ = 0, bom_ = 0;
};

// Where a byte offset of the content (a byte-order mark not counted) stands:
// the 1-based line, the column in characters, and whether the byte there is
// a NUL. Found by reading the content again up to there, so that an error
// near the start of a huge file costs nothing.
struct Yer {
    std::size_t satir = 1, sutun = 1;
    bool nul = false;
};
Yer yerini_bul(const Parcalar& oku, std::size_t konum) {
    Yer yer;
    auto akis = std::make_unique<ParcaAkisi>(oku);
    while (akis->Tell() < konum && (akis->Peek() != '\0' || akis->nulde())) {
        const char c = akis->Take();
        if (c == '\n') {
            ++yer.satir;
            yer.sutun = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++yer.sutun;
        }
    }
    yer.nul = akis->Peek() == '\0' && akis->nulde();
    return yer;
}

}  // namespace

Belge belgeyi_parca_parca_ayristir(const std::function<Parcalar()>& ac,
                                   std::string_view dosya_adi) {
    const std::string ad(dosya_adi);
    constexpr unsigned bayraklar = rapidjson::kParseIterativeFlag |
                                   rapidjson::kParseValidateEncodingFlag |
                                   rapidjson::kParseNumbersAsStringsFlag;
    Belge belge;
    rapidjson::Reader okuyucu;
    const Parcalar oku = ac();
    auto akis = std::make_unique<ParcaAkisi>(oku);  // its buffer is too large for the stack
    DerinlikSiniri sinirli{belge};
    auto uret = [&](Belge& hedef) {
        sinirli.belge = &hedef;
        return !okuyucu.Parse<bayraklar>(*akis, sinirli).IsError();
    };
    belge.Populate(uret);
    // rapidjson takes a NUL byte for the end of its input: whatever follows
    // one would be dropped silently, so a NUL byte anywhere is an error.
    const bool nul_ile_bitti = !okuyucu.HasParseError() && akis->nulde();
    if (!okuyucu.HasParseError() && !nul_ile_bitti) return belge;

    if (okuyucu.GetParseErrorCode() == rapidjson::kParseErrorDocumentEmpty && !akis->nulde())
        hata_ver(ad + " boş: içinde bir JSON değeri olmalı.");
    const std::size_t konum = nul_ile_bitti ? akis->Tell() : okuyucu.GetErrorOffset();
    const Yer bulunan = yerini_bul(ac(), konum);
    const std::string yer = " (satır " + std::to_string(bulunan.satir) + ", sütun " +
                            std::to_string(bulunan.sutun) + ")";
    if (sinirli.asildi)
        hata_ver(ad + " çok derin iç içe yapılar içeriyor" + yer + ": en çok " +
                 std::to_string(en_derin_ic_ice) + " düzey okunur.");
    const char* neden = bulunan.nul      ? "kaçışsız bir NUL baytı var"
                        : sinirli.sonsuz ? ayristirma_nedeni(rapidjson::kParseErrorNumberTooBig)
                                         : ayristirma_nedeni(okuyucu.GetParseErrorCode());
    hata_ver(ad + " geçerli bir JSON değil" + yer + ": " + neden + ".");
}

Belge belgeyi_ayristir(std::string_view icerik, std::string_view dosya_adi) {
    return belgeyi_parca_parca_ayristir(
        [icerik] {
            return Parcalar([kalan = icerik](char* hedef, std::size_t en_cok) mutable {
                const std::size_t n = std::min(en_cok, kalan.size());
                std::memcpy(hedef, kalan.data(), n);
                kalan.remove_prefix(n);
                return n;
            });
        },
        dosya_adi);
}

}  // namespace yanitor
