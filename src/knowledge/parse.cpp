#include "knowledge/parse.h"

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "knowledge/json_reader.h"
#include "knowledge/threads.h"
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
            return "metinde geçersiz bir UTF-8 baytı var";
        case kParseErrorNumberMissFraction:
            return "sayının ondalık kısmı eksik";
        case kParseErrorNumberMissExponent:
            return "sayının üssü eksik";
        default:
            return "sözdizimi hatası";
    }
}

// A control character typed into a text, which rapidjson reports as an
// invalid escape, and the escape it is written as.
std::string denetim_karakteri_nedeni(unsigned char c) {
    std::string ad = "denetim karakteri", kacis = "\\u00";
    switch (c) {
        case '\n':
            ad = "satır sonu", kacis = "\\n";
            break;
        case '\t':
            ad = "sekme", kacis = "\\t";
            break;
        case '\r':
            ad = "satırbaşı karakteri", kacis = "\\r";
            break;
        default:
            kacis += "0123456789abcdef"[c >> 4];
            kacis += "0123456789abcdef"[c & 0xF];
    }
    return "metnin içinde kaçışsız bir " + ad + " var; metnin içinde " + kacis +
           " olarak yazılmalı";
}

// Texts kept one after another in blocks of the document's own memory, in
// file order, each followed by a NUL and nothing else: rapidjson would give
// each its own allocation, rounded up to 8 bytes. The questions have a
// depot of their own, apart from everything else: a turn that reads the
// questions of many candidates then reads memory in order, not the whole
// document.
class MetinDeposu {
  public:
    explicit MetinDeposu(Belge& belge) : belge_(belge) {}
    const char* koy(const char* metin, std::size_t n) {
        if (n + 1 > kalan_) {
            // A block's pages not written yet stay out of memory.
            const std::size_t boyut = std::max<std::size_t>(n + 1, blok_boyu_);
            blok_ = yer_ = static_cast<char*>(belge_.GetAllocator().Malloc(boyut));
            if (!yer_) throw std::bad_alloc();
            kalan_ = boyut;
            blok_boyu_ = std::min(2 * blok_boyu_ + 64, en_buyuk_blok);
        }
        char* konan = yer_;
        std::memcpy(konan, metin, n);
        konan[n] = '\0';
        yer_ += n + 1;
        kalan_ -= n + 1;
        return konan;
    }

    // For a large document: blocks of the largest size at once.
    void buyuk_bloklarla() { blok_boyu_ = en_buyuk_blok; }

    // The pages of the last block past its last text go back (see
    // BelgeAyirici::bosu_birak).
    void bosu_birak() {
        if (blok_) belge_.GetAllocator().bosu_birak(blok_, static_cast<std::size_t>(yer_ - blok_));
    }

  private:
    // Blocks grow from 64 KB, so that a small document takes little, to a
    // little under 4 MB: with the pool's header such a block fills two large
    // pages, not a third one for a few bytes.
    static constexpr std::size_t en_buyuk_blok = (std::size_t{4} << 20) - 64;
    std::size_t blok_boyu_ = (std::size_t{64} << 10) - 64;
    Belge& belge_;
    char* blok_ = nullptr;
    char* yer_ = nullptr;
    std::size_t kalan_ = 0;
};

// How many entries' room a `sorular` array of `n` entries gets.
rapidjson::SizeType oda(rapidjson::SizeType n) {
    return std::min<rapidjson::SizeType>(n / 64 + 1024,
                                         std::numeric_limits<rapidjson::SizeType>::max() - n);
}

// The longest text a value holds within itself (rapidjson's short string
// on 64-bit systems); a longer one goes to a depot.
constexpr rapidjson::SizeType kisa_metin = 13;

// Passes parse events on to the document, refusing nesting deeper than
// en_derin_ic_ice. Sends the texts of the questions (`soru` of an entry of
// the top-level `sorular`) to a depot, and every other text too long to be
// held in its value to another. Numbers come as their marked text
// from the number reader below; rapidjson's number events are left out, so
// that a parse that reached rapidjson's own number reader would not compile.
struct DerinlikSiniri {
    Belge* belge;
    MetinDeposu sorular, metinler;
    unsigned derinlik = 0;
    bool asildi = false;
    // Set when the reader skipped elements of the `sorular` array it is in,
    // which are put in afterwards, with its room.
    bool atlanan_dizi = false;
    // For a part read on a thread of its own: set when it is no longer
    // wanted.
    const std::atomic<bool>* durdur = nullptr;
    bool sorular_adi = false;     // the last top-level member name was "sorular"
    bool sorular_icinde = false;  // within that member's array
    bool soru_adi = false;        // the last name in an entry of it was "soru"
    // The number being read, after its mark; one buffer for all of them.
    std::string sayi{sayi_isareti};

    explicit DerinlikSiniri(Belge& b) : belge(&b), sorular(b), metinler(b) {}
    // The document will be large: its memory is taken in large blocks.
    void buyuk_bloklarla() {
        belge->GetAllocator().buyuk_bloklarla();
        sorular.buyuk_bloklarla();
        metinler.buyuk_bloklarla();
    }
    // The document is read: the pages its memory took and holds nothing in
    // go back (see BelgeAyirici::bosu_birak).
    void bosu_birak() {
        sorular.bosu_birak();
        metinler.bosu_birak();
        belge->GetAllocator().bosu_birak();
    }
    bool ac() {
        asildi = ++derinlik > en_derin_ic_ice;
        return !asildi;
    }
    bool Null() { return belge->Null(); }
    bool Bool(bool b) { return belge->Bool(b); }
    bool sayiyi_ekle() {
        return belge->String(sayi.data(), static_cast<rapidjson::SizeType>(sayi.size()), true);
    }
    bool String(const char* s, rapidjson::SizeType n, bool kopya) {
        if (derinlik == 3 && soru_adi) return belge->String(sorular.koy(s, n), n, false);
        if (n > kisa_metin) return belge->String(metinler.koy(s, n), n, false);
        return belge->String(s, n, kopya);
    }
    bool StartObject() {
        if (durdur && durdur->load(std::memory_order_relaxed)) return false;
        return ac() && belge->StartObject();
    }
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
        if (--derinlik == 1 && sorular_icinde) {
            sorular_icinde = false;
            if (atlanan_dizi) {
                atlanan_dizi = false;
                bos_yerler.push_back(0);
                return belge->EndArray(n);
            }
            // Room for the pairs a run teaches, made now: grown later, the
            // array would be copied, and the old one, a million entries'
            // worth, stays in the document's memory. The room is filled with
            // nulls, taken off again by yer_birak.
            const rapidjson::SizeType yer = oda(n);
            for (rapidjson::SizeType k = 0; k < yer; ++k)
                if (!belge->Null()) return false;
            bos_yerler.push_back(yer);
            return belge->EndArray(n + yer);
        }
        return belge->EndArray(n);
    }
    // The nulls put at the end of each `sorular` array, in order.
    std::vector<rapidjson::SizeType> bos_yerler;
};

// The `sorular` arrays of the document's top level, in order.
template <class Her>
void sorular_dizileri(Belge& belge, Her her) {
    if (!belge.IsObject()) return;
    std::size_t k = 0;
    for (rapidjson::SizeType m = 0; m < belge.MemberCount(); ++m) {
        auto& uye = belge.MemberBegin()[m];
        if (uye.name == "sorular" && uye.value.IsArray()) her(k++, uye.value);
    }
}

// Takes the nulls EndArray put at the end of the `sorular` arrays off again,
// leaving their room.
void yer_birak(Belge& belge, const std::vector<rapidjson::SizeType>& bos_yerler) {
    if (bos_yerler.empty()) return;
    sorular_dizileri(belge, [&](std::size_t k, Deger& dizi) {
        for (rapidjson::SizeType n = bos_yerler.at(k); n > 0; --n) dizi.PopBack();
    });
}

// Builds `belge` through the limits from the events `okut(sinirli)` hands
// over; true when they made a whole document, whose `sorular` arrays then
// keep their room.
template <class Okut>
bool belgeyi_kur(Belge& belge, DerinlikSiniri& sinirli, Okut okut) {
    bool alindi = false;
    auto uret = [&](Belge& hedef) {
        sinirli.belge = &hedef;
        return alindi = okut(sinirli);
    };
    belge.Populate(uret);
    if (alindi) yer_birak(belge, sinirli.bos_yerler);
    return alindi;
}

using Okuyucusu = HizliOkuyucu<DerinlikSiniri>;

// Where an entry of an array seems to start, in the 64 KB from `bas`: a '{'
// after a '}' and a comma, best one whose first member is "soru", as in
// every entry a program wrote. It may lie in a text, or in an array other
// than `sorular`: a part read from there is checked before it is used.
std::optional<std::uint64_t> oge_basi_bul(const Acici& ac, std::uint64_t bas) {
    std::string pencere(std::size_t{1} << 16, '\0');
    pencere.resize(ac(bas)(pencere.data(), pencere.size()));
    const auto bosluk = [&](std::size_t i) {
        while (i < pencere.size() &&
               json_okuma::bosluk_baytlari[static_cast<unsigned char>(pencere[i])])
            ++i;
        return i;
    };
    std::optional<std::uint64_t> ilk;
    for (std::size_t i = pencere.find('}'); i != std::string::npos; i = pencere.find('}', i + 1)) {
        std::size_t j = bosluk(i + 1);
        if (j >= pencere.size() || pencere[j] != ',') continue;
        j = bosluk(j + 1);
        if (j >= pencere.size() || pencere[j] != '{') continue;
        const std::size_t ad = bosluk(j + 1);
        if (pencere.compare(ad, 6, "\"soru\"") == 0 && bosluk(ad + 6) < pencere.size() &&
            pencere[bosluk(ad + 6)] == ':')
            return bas + j;
        if (!ilk) ilk = bas + j;
    }
    return ilk;
}

// Where the parts of a content of `boyut` bytes start, after the first,
// which starts at its start.
std::vector<std::uint64_t> parca_baslari(const Acici& ac, std::uint64_t boyut, const Bolme& bolme) {
    const std::uint64_t sayi = bolme.parca_sayisi(boyut);
    std::vector<std::uint64_t> baslar;
    for (std::uint64_t i = 1; i < sayi; ++i)
        if (const auto bas = oge_basi_bul(ac, boyut / sayi * i);
            bas && (baslar.empty() || *bas > baslar.back()))
            baslar.push_back(*bas);
    return baslar;
}

// The parts of a large content after the first, each read into a document
// of its own on a thread of its own, as elements of the `sorular` array
// they seem to lie in. The first part's reader comes to where the second
// starts; if it is there in that array, the parts are taken, one after
// another for as long as each ended where the next starts, and the reader
// skips them; their entries are put into the array once it is read.
class ParcalarHalinde {
  public:
    ParcalarHalinde(const Acici& ac, const std::vector<std::uint64_t>& baslar) {
        for (std::size_t i = 0; i < baslar.size(); ++i) {
            auto parca = std::make_unique<Parca>();
            parca->bas = baslar[i];
            parca->bitis = i + 1 < baslar.size() ? baslar[i + 1] : ~std::uint64_t{0};
            parcalar_.push_back(std::move(parca));
        }
        // No threads to be had: the content is read in order.
        if (!grup_.baslat(parcalar_.size(), [this, &ac](std::size_t i) { oku(ac, *parcalar_[i]); }))
            parcalar_.clear();
    }
    ~ParcalarHalinde() { bitir(true); }
    ParcalarHalinde(const ParcalarHalinde&) = delete;
    ParcalarHalinde& operator=(const ParcalarHalinde&) = delete;

    // The reader of the first part is where the second starts, after
    // `onceki` elements of an array: where it goes on, if it skips.
    std::optional<Okuyucusu::Devam> atla(DerinlikSiniri& ana, std::uint32_t onceki) {
        if (ana.derinlik != 2 || !ana.sorular_icinde) {
            bitir(true);
            return std::nullopt;
        }
        bitir(false);
        std::optional<Okuyucusu::Devam> devam;
        std::size_t alinan = 0;
        // A part is where it seemed when the one before it ended where it
        // starts (the first: when this reader is here).
        while (alinan < parcalar_.size() && parcalar_[alinan]->alindi) {
            const Parca& parca = *parcalar_[alinan++];
            devam = Okuyucusu::Devam{parca.sonu.konum, parca.sonu.dizi_sonu};
            if (parca.sonu.dizi_sonu || parca.sonu.konum != parca.bitis) break;
        }
        parcalar_.resize(alinan);  // the rest is read again in order
        if (!devam) return std::nullopt;
        atlandi_ = true;
        ana.atlanan_dizi = true;
        dizi_sirasi_ = ana.bos_yerler.size();
        once_ = onceki;
        return devam;
    }

    // Puts the skipped entries into their array of the document read,
    // with the room EndArray gives every `sorular` array.
    void yerlestir(Belge& belge) {
        if (!atlandi_) return;
        auto& ayirici = belge.GetAllocator();
        sorular_dizileri(belge, [&](std::size_t k, Deger& dizi) {
            if (k != dizi_sirasi_) return;
            std::uint64_t toplam = dizi.Size();
            for (const auto& parca : parcalar_) toplam += parca->belge.Size();
            if (toplam > std::numeric_limits<rapidjson::SizeType>::max()) throw std::bad_alloc();
            const auto n = static_cast<rapidjson::SizeType>(toplam);
            Deger yeni(rapidjson::kArrayType);
            yeni.Reserve(n + oda(n), ayirici);
            for (rapidjson::SizeType i = 0; i < once_; ++i) yeni.PushBack(dizi[i], ayirici);
            for (const auto& parca : parcalar_) {
                for (Deger& oge : parca->belge.GetArray()) yeni.PushBack(oge, ayirici);
                // The entries' memory stays and becomes the document's.
                diziyi_degistir(parca->belge, Deger(), parca->belge.GetAllocator());
                ayirici.devral(parca->belge.GetAllocator());
            }
            for (rapidjson::SizeType i = once_; i < dizi.Size(); ++i)
                yeni.PushBack(dizi[i], ayirici);
            diziyi_degistir(dizi, std::move(yeni), ayirici);
        });
        parcalar_.clear();
    }

  private:
    // Puts `yerine` in the place of `dizi`, an array whose entries were
    // moved elsewhere, and gives the array's own memory back to `ayirici`.
    static void diziyi_degistir(Deger& dizi, Deger&& yerine, BelgeAyirici& ayirici) {
        void* ogeler = dizi.Empty() ? nullptr : dizi.Begin();
        dizi = std::move(yerine);
        ayirici.birak(ogeler);
    }

    struct Parca {
        std::uint64_t bas = 0, bitis = 0;
        Belge belge;
        bool alindi = false;
        Okuyucusu::ParcaSonu sonu;
    };

    void oku(const Acici& ac, Parca& parca) noexcept {
        try {
            DerinlikSiniri sinirli{parca.belge};
            sinirli.buyuk_bloklarla();
            sinirli.derinlik = 2;
            sinirli.sorular_icinde = true;
            sinirli.durdur = &durdur_;
            Okuyucusu okuyucu(ac, parca.bas);
            auto uret = [&](Belge& hedef) {
                return hedef.StartArray() && okuyucu.ogeler(sinirli, parca.bitis, parca.sonu) &&
                       hedef.EndArray(parca.sonu.sayi);
            };
            parca.belge.Populate(uret);
            parca.alindi = parca.belge.IsArray();
            sinirli.bosu_birak();
        } catch (...) {
            parca.alindi = false;  // read again in order, where it fails as it may
        }
    }
    // Waits for every part, which with `durdur` stops at its next entry.
    void bitir(bool durdur) {
        if (durdur) durdur_ = true;
        grup_.bekle();
    }

    std::vector<std::unique_ptr<Parca>> parcalar_;
    std::atomic<bool> durdur_{false};
    IsGrubu grup_;
    bool atlandi_ = false;
    std::size_t dizi_sirasi_ = 0;
    rapidjson::SizeType once_ = 0;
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
// the 1-based line, the column in characters, the byte there and whether it
// is a NUL of the content rather than its end. Found by reading the content
// again up to there, so that an error near the start of a huge file costs
// nothing. The byte there is not counted: a line break at the error is
// reported on the line it ends, at its own column.
struct Yer {
    std::size_t satir = 1, sutun = 1;
    unsigned char bayt = 0;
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
    yer.bayt = static_cast<unsigned char>(akis->Peek());
    yer.nul = yer.bayt == 0 && akis->nulde();
    return yer;
}

constexpr unsigned bayraklar = rapidjson::kParseIterativeFlag |
                               rapidjson::kParseValidateEncodingFlag |
                               rapidjson::kParseNumbersAsStringsFlag;

}  // namespace
}  // namespace yanitor

// rapidjson 1.1 refuses a number a double cannot hold (0e309, 1e400, 400
// digits) even when it hands numbers over as text, so its number reader is
// replaced for this parse: this one checks the grammar, reports its errors
// where rapidjson does, and hands the text over as it stands. (An explicit
// specialization may name the private member.)
template <>
template <>
void rapidjson::Reader::ParseNumber<yanitor::bayraklar, yanitor::ParcaAkisi,
                                    yanitor::DerinlikSiniri>(yanitor::ParcaAkisi& is,
                                                             yanitor::DerinlikSiniri& handler) {
    const std::size_t bas = is.Tell();
    std::string& metin = handler.sayi;
    metin.resize(1);  // the mark stays, the last number goes
    const auto rakamlar = [&] {
        const std::size_t once = metin.size();
        while (is.Peek() >= '0' && is.Peek() <= '9') metin.push_back(is.Take());
        return metin.size() > once;
    };
    if (is.Peek() == '-') metin.push_back(is.Take());
    if (is.Peek() == '0') {
        metin.push_back(is.Take());
    } else if (!rakamlar()) {
        return SetParseError(kParseErrorValueInvalid, is.Tell());
    }
    if (is.Peek() == '.') {
        metin.push_back(is.Take());
        if (!rakamlar()) return SetParseError(kParseErrorNumberMissFraction, is.Tell());
    }
    if (is.Peek() == 'e' || is.Peek() == 'E') {
        metin.push_back(is.Take());
        if (is.Peek() == '+' || is.Peek() == '-') metin.push_back(is.Take());
        if (!rakamlar()) return SetParseError(kParseErrorNumberMissExponent, is.Tell());
    }
    if (!handler.sayiyi_ekle()) SetParseError(kParseErrorTermination, bas);
}

namespace yanitor {

Belge belgeyi_parca_parca_ayristir(const Acici& ac, std::uint64_t boyut, std::string_view dosya_adi,
                                   Okuyucu secilen, Bolme bolme) {
    if (secilen == Okuyucu::hizli) {
        Belge belge;
        DerinlikSiniri sinirli{belge};
        Okuyucusu okuyucu(ac);
        std::optional<ParcalarHalinde> parcalar;
        if (const auto baslar = parca_baslari(ac, boyut, bolme); !baslar.empty()) {
            sinirli.buyuk_bloklarla();
            parcalar.emplace(ac, baslar);
            okuyucu.atlama_noktasi(baslar.front(), [&](std::uint32_t onceki) {
                return parcalar->atla(sinirli, onceki);
            });
        }
        if (belgeyi_kur(belge, sinirli, [&](DerinlikSiniri& s) { return okuyucu.oku(s); })) {
            sinirli.bosu_birak();
            if (parcalar) {
                parcalar->yerlestir(belge);
                parcalar.reset();
#if defined(__GLIBC__)
                // The parts' threads each had a heap of their own, where the
                // stacks their documents were built on stay free but in
                // memory: given back now, not kept for the rest of the run.
                ::malloc_trim(0);
#endif
            }
            return belge;
        }
    }
    const std::string ad(dosya_adi);
    Belge belge;
    rapidjson::Reader okuyucu;
    const Parcalar oku = ac(0);
    auto akis = std::make_unique<ParcaAkisi>(oku);  // its buffer is too large for the stack
    DerinlikSiniri sinirli{belge};
    const bool alindi = belgeyi_kur(belge, sinirli, [&](DerinlikSiniri& s) {
        return !okuyucu.Parse<bayraklar>(*akis, s).IsError();
    });
    // rapidjson takes a NUL byte for the end of its input: whatever follows
    // one would be dropped silently, so a NUL byte anywhere is an error.
    const bool nul_ile_bitti = alindi && akis->nulde();
    if (alindi && !nul_ile_bitti) return belge;

    if (okuyucu.GetParseErrorCode() == rapidjson::kParseErrorDocumentEmpty && !akis->nulde())
        hata_ver(ad + " boş: içinde bir JSON değeri olmalı.");
    const std::size_t konum = nul_ile_bitti ? akis->Tell() : okuyucu.GetErrorOffset();
    const Yer bulunan = yerini_bul(ac(0), konum);
    const std::string yer = " (satır " + std::to_string(bulunan.satir) + ", sütun " +
                            std::to_string(bulunan.sutun) + ")";
    if (sinirli.asildi)
        hata_ver(ad + " çok derin iç içe yapılar içeriyor" + yer + ": en çok " +
                 std::to_string(en_derin_ic_ice) + " düzey okunur.");
    const rapidjson::ParseErrorCode kod = okuyucu.GetParseErrorCode();
    const std::string neden =
        bulunan.nul ? "kaçışsız bir NUL baytı var"
        : kod == rapidjson::kParseErrorStringEscapeInvalid && bulunan.bayt < 0x20
            ? denetim_karakteri_nedeni(bulunan.bayt)
            : ayristirma_nedeni(kod);
    hata_ver(ad + " geçerli bir JSON değil" + yer + ": " + neden + ".");
}

Belge belgeyi_ayristir(std::string_view icerik, std::string_view dosya_adi, Okuyucu okuyucu,
                       Bolme bolme) {
    return belgeyi_parca_parca_ayristir(
        [icerik](std::uint64_t bas) {
            return Parcalar([kalan = icerik.substr(std::min<std::uint64_t>(bas, icerik.size()))](
                                char* hedef, std::size_t en_cok) mutable {
                const std::size_t n = std::min(en_cok, kalan.size());
                std::memcpy(hedef, kalan.data(), n);
                kalan.remove_prefix(n);
                return n;
            });
        },
        icerik.size(), dosya_adi, okuyucu, bolme);
}

}  // namespace yanitor
