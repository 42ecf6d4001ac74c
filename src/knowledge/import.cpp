#include "knowledge/import.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <optional>
#include <unordered_map>

#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/parse.h"
#include "knowledge/search.h"
#include "knowledge/utf8.h"
#include "knowledge/written_form.h"

namespace yanitor {
namespace {

// How often the callback is asked: a few hundred times for a large file.
constexpr std::size_t ilerleme_adimi = std::size_t{1} << 20;

void ilerle(const Ilerleme& ilerleme, std::uint64_t yapilan, std::uint64_t toplam) {
    if (ilerleme && !ilerleme(yapilan, toplam)) throw AktarmaDurduruldu();
}

std::string_view gorunum(const Deger& d) { return {d.GetString(), d.GetStringLength()}; }

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
// A Windows-1254 file with Turkish letters fails this at its first one.
bool gecerli_utf8(std::string_view m) {
    const auto* p = reinterpret_cast<const unsigned char*>(m.data());
    const std::size_t n = m.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t sekiz;
            std::memcpy(&sekiz, p + i, 8);
            if ((sekiz & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const Utf8Basi bas = utf8_basi(b);
        if (bas.uzunluk == 0 || i + bas.uzunluk > n || p[i + 1] < bas.alt || p[i + 1] > bas.ust)
            return false;
        for (std::size_t k = 2; k < bas.uzunluk; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += bas.uzunluk;
    }
    return true;
}

// Windows-1254 from 0x80 to 0x9F; from 0xA0 on it is Latin-1 but for six
// Turkish letters. The five bytes the code page leaves unassigned map to the
// C1 control of the same number, as Windows itself decodes them.
constexpr char16_t cp1254_80_9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

char32_t cp1254(unsigned char b) {
    if (b < 0x80) return b;
    if (b < 0xA0) return cp1254_80_9f[b - 0x80];
    switch (b) {
        case 0xD0:
            return 0x011E;  // Ğ
        case 0xDD:
            return 0x0130;  // İ
        case 0xDE:
            return 0x015E;  // Ş
        case 0xF0:
            return 0x011F;  // ğ
        case 0xFD:
            return 0x0131;  // ı
        case 0xFE:
            return 0x015F;  // ş
        default:
            return b;
    }
}

std::string windows_1254_coz(std::string_view m) {
    std::string sonuc;
    sonuc.reserve(m.size() + m.size() / 4);
    for (const char c : m) utf8_ekle(sonuc, cp1254(static_cast<unsigned char>(c)));
    return sonuc;
}

// UTF-16 after its byte-order mark. A lone surrogate, and an odd last byte,
// become U+FFFD: a stored text is UTF-8.
std::string utf16_coz(std::string_view m, bool kucuk_sonlu) {
    std::string sonuc;
    sonuc.reserve(m.size());
    const auto birim = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(m[i]), b = static_cast<unsigned char>(m[i + 1]);
        return static_cast<char16_t>(kucuk_sonlu ? a | (b << 8) : (a << 8) | b);
    };
    std::size_t i = 0;
    for (; i + 1 < m.size(); i += 2) {
        const char16_t u = birim(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < m.size()) {
            const char16_t v = birim(i + 2);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                utf8_ekle(sonuc, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (v - 0xDC00));
                i += 2;
                continue;
            }
        }
        utf8_ekle(sonuc, u >= 0xD800 && u <= 0xDFFF ? U'\uFFFD' : char32_t{u});
    }
    if (i < m.size()) utf8_ekle(sonuc, U'\uFFFD');
    return sonuc;
}

// The content as UTF-8 without a byte-order mark.
std::string utf8_olarak(std::string_view ham, Kodlama& kodlama) {
    if (ham.starts_with("\xEF\xBB\xBF")) {
        kodlama = Kodlama::utf8_bom;
        ham.remove_prefix(3);
        if (gecerli_utf8(ham)) return std::string(ham);
        kodlama = Kodlama::windows_1254;  // a mark before bytes that are not UTF-8
        return windows_1254_coz(ham);
    }
    if (ham.starts_with("\xFF\xFE")) {
        kodlama = Kodlama::utf16le;
        return utf16_coz(ham.substr(2), true);
    }
    if (ham.starts_with("\xFE\xFF")) {
        kodlama = Kodlama::utf16be;
        return utf16_coz(ham.substr(2), false);
    }
    if (gecerli_utf8(ham)) {
        kodlama = Kodlama::utf8;
        return std::string(ham);
    }
    kodlama = Kodlama::windows_1254;
    return windows_1254_coz(ham);
}

std::string kucuk_uzanti(std::string_view dosya_adi) {
    std::string uzanti = std::filesystem::path(utf8_yol(dosya_adi)).extension().string();
    for (char& c : uzanti)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return uzanti;
}

// --- Delimited text -------------------------------------------------------

// One record of delimited text, as the reader finds it.
struct Kayit {
    std::size_t satir = 0;
    std::vector<std::string> hucreler;
    bool bozuk = false;
};

// RFC 4180 records: fields separated by `ayirici`, records by LF, CRLF or a
// lone CR; a field that starts with a quote runs to the quote that closes it,
// a doubled quote standing for one, line breaks kept as written. A quote
// inside a field that did not start with one is an ordinary character; text
// between a closing quote and the next delimiter, or a quote never closed,
// makes the record unreadable (it then ends at its line's end, or the file's).
class AyrilmisOkuyucu {
  public:
    AyrilmisOkuyucu(std::string_view metin, char ayirici) : m_(metin), ayirici_(ayirici) {}

    std::size_t konum() const { return i_; }

    // The next record; false at the end. Lines with nothing on them are no
    // records and are passed over.
    bool siradaki(Kayit& kayit) {
        while (i_ < m_.size() && (m_[i_] == '\n' || m_[i_] == '\r')) satir_sonunu_gec();
        if (i_ >= m_.size()) return false;
        kayit.satir = satir_;
        kayit.hucreler.clear();
        kayit.bozuk = false;
        for (;;) {
            std::string& alan = kayit.hucreler.emplace_back();
            if (i_ < m_.size() && m_[i_] == '"') {
                if (!tirnakli_alan(alan)) {
                    kayit.bozuk = true;
                    return true;
                }
                if (i_ < m_.size() && m_[i_] != ayirici_ && m_[i_] != '\n' && m_[i_] != '\r') {
                    kayit.bozuk = true;
                    satirin_sonuna_git();
                    break;
                }
            } else {
                const char durdurucular[] = {ayirici_, '\n', '\r'};
                std::size_t son = m_.find_first_of(std::string_view(durdurucular, 3), i_);
                if (son == std::string_view::npos) son = m_.size();
                alan.assign(m_.substr(i_, son - i_));
                i_ = son;
            }
            if (i_ < m_.size() && m_[i_] == ayirici_) {
                ++i_;
                continue;
            }
            break;
        }
        if (i_ < m_.size()) satir_sonunu_gec();
        return true;
    }

  private:
    void satir_sonunu_gec() {
        if (m_[i_] == '\r' && i_ + 1 < m_.size() && m_[i_ + 1] == '\n') ++i_;
        ++i_;
        ++satir_;
    }
    void satirin_sonuna_git() {
        while (i_ < m_.size() && m_[i_] != '\n' && m_[i_] != '\r') ++i_;
    }
    // Counts the line breaks in m_[bas, son), as the line numbers do.
    void satirlari_say(std::size_t bas, std::size_t son) {
        for (std::size_t k = bas; k < son; ++k)
            if (m_[k] == '\n' || (m_[k] == '\r' && (k + 1 >= m_.size() || m_[k + 1] != '\n')))
                ++satir_;
    }
    // At the opening quote; leaves i_ after the closing one. False when the
    // quote is never closed: the rest of the content is this record.
    bool tirnakli_alan(std::string& alan) {
        ++i_;
        for (;;) {
            const std::size_t tirnak = m_.find('"', i_);
            if (tirnak == std::string_view::npos) {
                satirlari_say(i_, m_.size());
                i_ = m_.size();
                return false;
            }
            satirlari_say(i_, tirnak);
            alan.append(m_.substr(i_, tirnak - i_));
            i_ = tirnak + 1;
            if (i_ < m_.size() && m_[i_] == '"') {
                alan += '"';
                ++i_;
                continue;
            }
            return true;
        }
    }

    std::string_view m_;
    char ayirici_;
    std::size_t i_ = 0;
    std::size_t satir_ = 1;
};

// The delimiter that the first records use: of tab, semicolon and comma, the
// one found (outside quotes) in the most of the first lines; a tie goes to
// the tab for ".tsv", else to the semicolon, then the comma, then the tab.
// None at all: the extension's own.
char ayiriciyi_bul(std::string_view m, const std::string& uzanti) {
    constexpr std::size_t bakilan_satir = 50;
    const char adaylar[3] = {'\t', ';', ','};
    std::size_t sayilar[3] = {0, 0, 0};
    bool tirnakta = false, satirda[3] = {false, false, false};
    std::size_t satir = 0;
    for (std::size_t i = 0; i < m.size() && satir < bakilan_satir; ++i) {
        const char c = m[i];
        if (c == '"') {
            tirnakta = !tirnakta;
        } else if (!tirnakta && (c == '\n' || c == '\r')) {
            for (int k = 0; k < 3; ++k) sayilar[k] += satirda[k], satirda[k] = false;
            ++satir;
        } else if (!tirnakta) {
            for (int k = 0; k < 3; ++k)
                if (c == adaylar[k]) satirda[k] = true;
        }
    }
    for (int k = 0; k < 3; ++k) sayilar[k] += satirda[k];
    const int sira[3] = {uzanti == ".tsv" ? 0 : 1, uzanti == ".tsv" ? 1 : 2,
                         uzanti == ".tsv" ? 2 : 0};
    int en_iyi = sira[0];
    for (const int k : sira)
        if (sayilar[k] > sayilar[en_iyi]) en_iyi = k;
    if (sayilar[en_iyi] == 0) return uzanti == ".tsv" ? '\t' : ',';
    return adaylar[en_iyi];
}

std::string baslik_hucresi(const std::string& hucre) {
    const std::size_t bas = hucre.find_first_not_of(" \t");
    if (bas == std::string::npos) return {};
    const std::size_t son = hucre.find_last_not_of(" \t");
    return turkce_katla(std::string_view(hucre).substr(bas, son - bas + 1));
}

bool baslik_mi(const Kayit& kayit) {
    if (kayit.bozuk || kayit.hucreler.size() < 2) return false;
    const std::string soru = baslik_hucresi(kayit.hucreler[0]);
    const std::string cevap = baslik_hucresi(kayit.hucreler[1]);
    return (soru == "soru" && cevap == "cevap") || (soru == "question" && cevap == "answer");
}

void ayrilmis_metni_oku(std::string_view metin, const std::string& uzanti, IceAktarilanlar& o,
                        const Ilerleme& ilerleme, std::uint64_t ilk, std::uint64_t toplam) {
    o.ayirici = ayiriciyi_bul(metin, uzanti);
    o.bicim = o.ayirici == '\t' ? AktarmaBicimi::tsv : AktarmaBicimi::csv;
    AyrilmisOkuyucu okuyucu(metin, o.ayirici);
    Kayit kayit;
    bool ilk_kayit = true;
    std::size_t sonraki_bildirim = ilerleme_adimi;
    while (okuyucu.siradaki(kayit)) {
        if (okuyucu.konum() >= sonraki_bildirim) {
            ilerle(ilerleme, ilk + okuyucu.konum() * (toplam - ilk) / metin.size(), toplam);
            sonraki_bildirim = okuyucu.konum() + ilerleme_adimi;
        }
        if (ilk_kayit) {
            ilk_kayit = false;
            if (baslik_mi(kayit)) {
                o.baslik_atlandi = true;
                continue;
            }
        }
        ++o.okunan;
        if (kayit.bozuk) {
            o.atlananlar.push_back({kayit.satir, AtlamaNedeni::okunamadi});
            continue;
        }
        if (std::any_of(kayit.hucreler.begin() + std::min<std::size_t>(2, kayit.hucreler.size()),
                        kayit.hucreler.end(), [](const std::string& h) { return !h.empty(); }))
            ++o.fazla_sutunlu;
        if (kayit.hucreler[0].empty()) {
            o.atlananlar.push_back({kayit.satir, AtlamaNedeni::bos_soru});
        } else if (kayit.hucreler.size() < 2 || kayit.hucreler[1].empty()) {
            o.atlananlar.push_back({kayit.satir, AtlamaNedeni::bos_cevap});
        } else {
            ogretilen_cifti_ekle(o.kayitlar, kayit.hucreler[0], kayit.hucreler[1]);
            o.satirlar.push_back(kayit.satir);
        }
    }
}

// --- A knowledge base -----------------------------------------------------

void bilgi_tabanini_oku(const Belge& kaynak, const std::string& ad, IceAktarilanlar& o) {
    const Deger* sorular = sorular_dizisi(kaynak);
    if (!sorular) {
        std::string mesaj = ad;
        mesaj += " bir Yanitor bilgi tabanı değil: içinde \"sorular\" dizisi yok.";
        throw VeritabaniHatasi(mesaj);
    }
    o.bicim = AktarmaBicimi::json;
    Deger& hedef = *sorular_dizisi(o.kayitlar);
    auto& ayirici = o.kayitlar.GetAllocator();
    for (rapidjson::SizeType i = 0; i < sorular->Size(); ++i) {
        const Deger& kayit = (*sorular)[i];
        const std::size_t sira = std::size_t{i} + 1;
        ++o.okunan;
        const Deger* soru = uyesi(kayit, "soru");
        const Deger* cevap = uyesi(kayit, "cevap");
        if (!soru || !metin_mi(*soru)) {
            o.atlananlar.push_back({sira, AtlamaNedeni::okunamadi});
        } else if (soru->GetStringLength() == 0) {
            o.atlananlar.push_back({sira, AtlamaNedeni::bos_soru});
        } else if (!cevap || cevap->IsNull() ||
                   (metin_mi(*cevap) && cevap->GetStringLength() == 0)) {
            o.atlananlar.push_back({sira, AtlamaNedeni::bos_cevap});
        } else {
            hedef.PushBack(bagimsiz_kopya(kayit, ayirici), ayirici);
            o.satirlar.push_back(sira);
        }
    }
}

bool json_gibi(std::string_view m) {
    const std::size_t bas = m.find_first_not_of(" \t\r\n");
    return bas != std::string_view::npos && m[bas] == '{';
}

// --- Telling entries apart --------------------------------------------------

// A pair compared exactly: the question's text, and the answer's text or, for
// an answer that is not one, its one-line JSON marked apart from any text.
struct Anahtar {
    std::string_view soru;
    std::string_view cevap;
    bool cevap_metin;
    bool operator==(const Anahtar&) const = default;
};
struct AnahtarOzeti {
    std::size_t operator()(const Anahtar& a) const {
        const std::size_t h = std::hash<std::string_view>{}(a.soru);
        return h ^ (std::hash<std::string_view>{}(a.cevap) + 0x9E3779B97F4A7C15ull + (h << 6) +
                    (h >> 2) + a.cevap_metin);
    }
};

// The key of an entry with a text `soru` and a `cevap`; the one-line JSON of
// an answer that is no text goes into `depo`.
std::optional<Anahtar> anahtari(const Deger& kayit, std::deque<std::string>& depo) {
    const Deger* soru = uyesi(kayit, "soru");
    const Deger* cevap = uyesi(kayit, "cevap");
    if (!soru || !metin_mi(*soru) || !cevap) return std::nullopt;
    if (metin_mi(*cevap)) return Anahtar{gorunum(*soru), gorunum(*cevap), true};
    return Anahtar{gorunum(*soru), depo.emplace_back(tek_satirda(*cevap)), false};
}

std::string satir_listesi(const IceAktarilanlar& o, std::string_view birim) {
    constexpr std::size_t en_cok = 10;
    std::string sonuc;
    sonuc += birim;
    for (std::size_t i = 0; i < o.atlananlar.size() && i < en_cok; ++i) {
        sonuc += i ? ", " : " ";
        sonuc += turkce_sayi(o.atlananlar[i].satir);
    }
    if (o.atlananlar.size() > en_cok) {
        sonuc += " ve ";
        sonuc += turkce_sayi(o.atlananlar.size() - en_cok);
        sonuc += " ";
        sonuc += birim;
        sonuc += " daha";
    }
    return sonuc;
}

}  // namespace

std::string kodlama_adi(Kodlama kodlama) {
    switch (kodlama) {
        case Kodlama::utf8:
            return "UTF-8";
        case Kodlama::utf8_bom:
            return "UTF-8 (BOM ile)";
        case Kodlama::utf16le:
            return "UTF-16 LE";
        case Kodlama::utf16be:
            return "UTF-16 BE";
        case Kodlama::windows_1254:
            return "Windows-1254";
    }
    return {};
}

IceAktarilanlar icerikten_oku(std::string_view icerik, std::string_view dosya_adi,
                              const Ilerleme& ilerleme) {
    const std::uint64_t toplam = 2 * std::uint64_t{icerik.size()} + 1;
    IceAktarilanlar o;
    o.kayitlar = belgeyi_ayristir(ilk_icerik(), dosya_adi);
    const std::string metin = utf8_olarak(icerik, o.kodlama);
    const std::string uzanti = kucuk_uzanti(dosya_adi);
    const std::string ad(dosya_adi);
    std::optional<Belge> kaynak;
    if (uzanti == ".json") {
        kaynak = belgeyi_ayristir(metin, ad);  // its message says where it is not JSON
    } else if (json_gibi(metin)) {
        // Content that looks like JSON but is none is read as text.
        try {
            kaynak = belgeyi_ayristir(metin, ad);
        } catch (const VeritabaniHatasi&) {
        }
    }
    if (kaynak) {
        bilgi_tabanini_oku(*kaynak, ad, o);
    } else {
        ayrilmis_metni_oku(metin, uzanti, o, ilerleme, icerik.size(), toplam);
    }
    ilerle(ilerleme, toplam, toplam);
    if (o.satirlar.empty()) {
        std::string mesaj = ad;
        mesaj += " içinde okunabilir bir soru-cevap çifti yok";
        if (!o.atlananlar.empty()) {
            mesaj += " (";
            mesaj += turkce_sayi(o.atlananlar.size());
            mesaj += o.bicim == AktarmaBicimi::json ? " kayıt" : " satır";
            mesaj += " okunamadı)";
        }
        mesaj += ".";
        throw VeritabaniHatasi(mesaj);
    }
    o.eklenecek.assign(o.satirlar.size(), true);
    o.yeni = o.satirlar.size();
    return o;
}

IceAktarilanlar ice_aktarilacaklari_oku(const std::filesystem::path& yol,
                                        const Ilerleme& ilerleme) {
    const std::string ad = tam_yol(yol);
    std::string icerik;
    try {
        OkunanDosya dosya(yol);
        std::error_code yoksay;
        const std::uintmax_t boyut = std::filesystem::file_size(yol, yoksay);
        const std::uint64_t toplam =
            2 * std::uint64_t{boyut == static_cast<std::uintmax_t>(-1) ? 0 : boyut} + 1;
        if (boyut != static_cast<std::uintmax_t>(-1)) icerik.reserve(boyut);
        std::string parca(ilerleme_adimi, '\0');
        while (const std::size_t n = dosya.oku(parca.data(), parca.size())) {
            icerik.append(parca.data(), n);
            ilerle(ilerleme, std::min<std::uint64_t>(icerik.size(), toplam), toplam);
        }
    } catch (const DosyaHatasi& e) {
        std::string mesaj = ad;
        mesaj += " okunamadı: ";
        mesaj += e.what();
        mesaj += ".";
        throw VeritabaniHatasi(mesaj);
    } catch (const std::bad_alloc&) {
        std::string mesaj = ad;
        mesaj += " okunamadı: yeterli bellek yok.";
        throw VeritabaniHatasi(mesaj);
    }
    return icerikten_oku(icerik, ad, ilerleme);
}

void siniflandir(IceAktarilanlar& o, const Belge& veritabani, bool ayni_olanlari_atla,
                 const Ilerleme& ilerleme) {
    const Deger& kayitlar = *sorular_dizisi(o.kayitlar);
    o.eklenecek.assign(kayitlar.Size(), true);
    o.yeni = kayitlar.Size();
    o.zaten_var = 0;
    if (!ayni_olanlari_atla) return;

    // Whether each pair of the file is stored already: the file's pairs are
    // looked up, so the stored entries are read once and never copied.
    std::deque<std::string> depo;
    std::vector<Anahtar> anahtarlar;
    anahtarlar.reserve(kayitlar.Size());
    std::unordered_map<Anahtar, bool, AnahtarOzeti> var_mi;
    var_mi.reserve(kayitlar.Size());
    // A bit per hash, in a table that stays in the cache: most stored
    // entries are not in the file, and the bit says so without the walk
    // through the map's nodes.
    constexpr std::size_t bit_sayisi = std::size_t{1} << 21;
    std::vector<std::uint64_t> bitler(bit_sayisi / 64);
    const AnahtarOzeti ozet;
    for (const Deger& kayit : kayitlar.GetArray()) {
        anahtarlar.push_back(*anahtari(kayit, depo));
        var_mi.emplace(anahtarlar.back(), false);
        const std::size_t h = ozet(anahtarlar.back()) % bit_sayisi;
        bitler[h / 64] |= std::uint64_t{1} << (h % 64);
    }
    if (const Deger* sorular = sorular_dizisi(veritabani)) {
        std::deque<std::string> gecici;
        const rapidjson::SizeType n = sorular->Size();
        for (rapidjson::SizeType i = 0; i < n; ++i) {
            if (i % 65536 == 0) ilerle(ilerleme, i, n);
            const std::optional<Anahtar> anahtar = anahtari((*sorular)[i], gecici);
            if (!anahtar) continue;
            const std::size_t h = ozet(*anahtar) % bit_sayisi;
            if (!(bitler[h / 64] >> (h % 64) & 1)) {
                gecici.clear();
                continue;
            }
            const auto bulunan = var_mi.find(*anahtar);
            if (bulunan != var_mi.end()) bulunan->second = true;
            gecici.clear();
        }
        ilerle(ilerleme, n, n);
    }
    o.yeni = 0;
    for (std::size_t i = 0; i < anahtarlar.size(); ++i) {
        bool& var = var_mi.find(anahtarlar[i])->second;
        o.eklenecek[i] = !var;
        var ? ++o.zaten_var : ++o.yeni;
        var = true;  // a later copy in the file is already there once this one is
    }
}

std::string ozet_metni(const IceAktarilanlar& o) {
    const std::string_view birim = o.bicim == AktarmaBicimi::json ? "kayıt" : "satır";
    std::string s = turkce_sayi(o.okunan);
    s += " ";
    s += birim;
    s += " okundu: ";
    if (o.yeni) {
        s += turkce_sayi(o.yeni);
        s += " yeni çift eklenecek";
    } else {
        s += "yeni çift yok";
    }
    if (o.zaten_var) {
        s += ", ";
        s += turkce_sayi(o.zaten_var);
        s += " zaten var";
    }
    if (!o.atlananlar.empty()) {
        s += ", ";
        s += turkce_sayi(o.atlananlar.size());
        s += " ";
        s += birim;
        s += " okunamadı (";
        s += satir_listesi(o, birim);
        s += ")";
    }
    return s;
}

std::string ozet_ayrintisi(const IceAktarilanlar& o) {
    std::string s = "Biçim: ";
    switch (o.bicim) {
        case AktarmaBicimi::json:
            s += "Yanitor bilgi tabanı (JSON)";
            break;
        case AktarmaBicimi::tsv:
            s += "TSV (ayırıcı: sekme)";
            break;
        case AktarmaBicimi::csv:
            s += o.ayirici == ';' ? "CSV (ayırıcı: noktalı virgül)" : "CSV (ayırıcı: virgül)";
            break;
    }
    s += "; kodlama: ";
    s += kodlama_adi(o.kodlama);
    if (o.baslik_atlandi) s += "; başlık satırı atlandı";
    if (o.fazla_sutunlu) {
        s += "; ";
        s += turkce_sayi(o.fazla_sutunlu);
        s += " satırda ikinci sütundan sonrası yok sayıldı";
    }
    s += ".";
    return s;
}

std::vector<std::pair<std::string, std::string>> ilk_ciftler(const IceAktarilanlar& o,
                                                             std::size_t en_cok) {
    std::vector<std::pair<std::string, std::string>> sonuc;
    const Deger& kayitlar = *sorular_dizisi(o.kayitlar);
    for (rapidjson::SizeType i = 0; i < kayitlar.Size() && sonuc.size() < en_cok; ++i) {
        if (i < o.eklenecek.size() && !o.eklenecek[i]) continue;
        sonuc.emplace_back(std::string(gorunum(*uyesi(kayitlar[i], "soru"))),
                           cevap_metni(*uyesi(kayitlar[i], "cevap")));
    }
    return sonuc;
}

IceAktarmaSonucu ice_aktar(Belge& veritabani, DosyaDurumu& durum, const IceAktarilanlar& o) {
    Deger* sorular = sorular_dizisi(veritabani);
    if (!sorular) throw BicimHatasi("veritabani.json içinde \"sorular\" dizisi yok");
    const Deger& kayitlar = *sorular_dizisi(o.kayitlar);
    auto& ayirici = veritabani.GetAllocator();
    std::size_t eklenen = 0;
    try {
        for (rapidjson::SizeType i = 0; i < kayitlar.Size(); ++i) {
            if (i < o.eklenecek.size() && !o.eklenecek[i]) continue;
            // rapidjson's own deep copy: every text of `kayitlar` is held in its
            // own memory (copied as it was read), none a view into another's.
            sorular->PushBack(Deger(kayitlar[i], ayirici), ayirici);
            ++eklenen;
        }
        if (eklenen == 0) return {0, Yazim::yazildi};
        return {eklenen, veritabanina_yaz(veritabani, durum)};
    } catch (const GuvencesizKayit&) {
        throw;  // the entries are on disk: they stay
    } catch (...) {
        // A failed rewrite leaves the document as it was given, the entries
        // appended above included: they come out again.
        if (Deger* ayni = sorular_dizisi(veritabani))
            for (; eklenen > 0 && !ayni->Empty(); --eklenen) ayni->PopBack();
        throw;
    }
}

}  // namespace yanitor
