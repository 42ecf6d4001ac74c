#include "knowledge/written_form.h"

#include <charconv>
#include <optional>
#include <vector>

#include "knowledge/utf8.h"

namespace yanitor {
namespace {

// Collects output and hands it on in large pieces, counting what it handed.
struct Cikti {
    const Bosaltici& bosalt;
    std::string tampon;
    std::size_t verilen = 0;

    void ekle(std::string_view parca) {
        tampon.append(parca);
        if (tampon.size() >= (1u << 20)) bitir();
    }
    void ekle(char c) { tampon.push_back(c); }
    // A line break (none with `satir` empty) and the indentation of `duzey`.
    void satir_ac(std::string_view satir, std::size_t duzey) {
        if (satir.empty()) return;
        ekle(satir);
        for (std::size_t k = 0; k < duzey; ++k) ekle("  ");
    }
    void bitir() {
        if (!tampon.empty()) bosalt(std::string_view(tampon));
        verilen += tampon.size();
        tampon.clear();
    }
    std::size_t boyut() const { return verilen + tampon.size(); }
};

constexpr char onaltilik[] = "0123456789abcdef";

bool kacisli(unsigned char c) { return c < 0x20 || c >= 0x7F || c == '"' || c == '\\'; }

// The two-character escape of a character, if it has one.
const char* kisa_kacis(unsigned char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            return nullptr;
    }
}

char* u_kacisi(char* p, char32_t kod) {
    *p++ = '\\';
    *p++ = 'u';
    *p++ = onaltilik[(kod >> 12) & 0xF];
    *p++ = onaltilik[(kod >> 8) & 0xF];
    *p++ = onaltilik[(kod >> 4) & 0xF];
    *p++ = onaltilik[kod & 0xF];
    return p;
}

// The file's form of a text, every non-printable or non-ASCII character as an
// escape, written straight into the output buffer: a million entries are
// rewritten after every taught pair.
void ascii_metin_yaz(Cikti& cikti, std::string_view metin) {
    // Every byte that is not written as itself becomes at most six bytes (a
    // control character, or a malformed byte, as one \uXXXX escape).
    std::size_t kacis = 0;
    for (const char c : metin) kacis += kacisli(static_cast<unsigned char>(c));
    std::string& tampon = cikti.tampon;
    const std::size_t bas = tampon.size();
    tampon.resize(bas + metin.size() + 5 * kacis + 2);
    char* p = tampon.data() + bas;
    *p++ = '"';
    for (std::size_t i = 0; i < metin.size();) {
        const auto c = static_cast<unsigned char>(metin[i]);
        if (!kacisli(c)) {
            *p++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (const char* kisa = kisa_kacis(c)) {
            *p++ = kisa[0];
            *p++ = kisa[1];
            ++i;
            continue;
        }
        // Two-byte characters (all the Turkish letters) decoded here.
        if (c >= 0xC0 && c < 0xE0 && i + 1 < metin.size() &&
            (static_cast<unsigned char>(metin[i + 1]) & 0xC0) == 0x80) {
            p = u_kacisi(p,
                         static_cast<char32_t>(((c & 0x1F) << 6) |
                                               (static_cast<unsigned char>(metin[i + 1]) & 0x3F)));
            i += 2;
            continue;
        }
        const char32_t kod = siradaki_kod_noktasi(metin, i);
        if (kod >= 0x10000) {
            const char32_t fark = kod - 0x10000;
            p = u_kacisi(p, 0xD800 + (fark >> 10));
            p = u_kacisi(p, 0xDC00 + (fark & 0x3FF));
        } else {
            p = u_kacisi(p, kod);
        }
    }
    *p++ = '"';
    tampon.resize(static_cast<std::size_t>(p - tampon.data()));
    if (tampon.size() >= (1u << 20)) cikti.bitir();
}

// A text as it is shown: characters from U+0080 on stay as they are, but a
// lone surrogate (read from a \udcxx escape), which has no UTF-8 form of its
// own, stays an escape.
void gorunen_metin_yaz(Cikti& cikti, std::string_view metin) {
    cikti.ekle('"');
    std::size_t i = 0;
    while (i < metin.size()) {
        // Copy runs of printable ASCII in one go.
        std::size_t j = i;
        while (j < metin.size() && !kacisli(static_cast<unsigned char>(metin[j]))) ++j;
        if (j > i) cikti.ekle(metin.substr(i, j - i));
        i = j;
        if (i >= metin.size()) break;
        if (const char* kisa = kisa_kacis(static_cast<unsigned char>(metin[i]))) {
            cikti.ekle(kisa);
            ++i;
            continue;
        }
        const std::size_t bas = i;
        const char32_t kod = siradaki_kod_noktasi(metin, i);
        if (kod >= 0x80 && (kod < 0xD800 || kod > 0xDFFF)) {
            cikti.ekle(metin.substr(bas, i - bas));
        } else {
            char parca[6];
            cikti.ekle(
                std::string_view(parca, static_cast<std::size_t>(u_kacisi(parca, kod) - parca)));
        }
    }
    cikti.ekle('"');
}

void metin_yaz(Cikti& cikti, std::string_view metin, bool ascii) {
    if (ascii) {
        ascii_metin_yaz(cikti, metin);
    } else {
        gorunen_metin_yaz(cikti, metin);
    }
}

// A number value built in code; those read from a file are kept as text.
void sayi_yaz(Cikti& cikti, const Deger& sayi) {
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
// `kok` stands `taban` levels deep. When `izlenen` is an array within `kok`,
// `izlenen_sonu` is set to where the written form of its last element ends,
// and `izlenen_yerleri` (when given) gets where every oge_yeri_araligi-th one
// starts.
void deger_yaz(Cikti& cikti, const Deger& kok, std::string_view satir, bool ascii,
               std::size_t taban = 0, const Deger* izlenen = nullptr,
               std::size_t* izlenen_sonu = nullptr,
               std::vector<std::uint64_t>* izlenen_yerleri = nullptr) {
    struct Kap {
        const Deger* deger;
        rapidjson::SizeType sira;
    };
    std::vector<Kap> yigin;
    const auto satir_ac = [&](std::size_t duzey) { cikti.satir_ac(satir, taban + duzey); };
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
                if (sayi_mi(d)) {
                    cikti.ekle(sayi_metni(d));
                } else {
                    metin_yaz(cikti, metin_gorunumu(d), ascii);
                }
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
            if (ust.deger == izlenen) *izlenen_sonu = cikti.boyut();
            yigin.pop_back();
            satir_ac(yigin.size());
            cikti.ekle(nesne ? '}' : ']');
            continue;
        }
        if (ust.sira > 0) cikti.ekle(satir.empty() ? ", " : ",");
        satir_ac(yigin.size());
        if (izlenen_yerleri && ust.sira % oge_yeri_araligi == 0 && ust.deger == izlenen)
            izlenen_yerleri->push_back(cikti.boyut());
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

std::string metne_yaz(const Deger& deger, std::string_view satir, bool ascii) {
    std::string sonuc;
    const Bosaltici ekle = [&](std::string_view parca) { sonuc.append(parca); };
    Cikti cikti{ekle, {}};
    deger_yaz(cikti, deger, satir, ascii);
    cikti.bitir();
    return sonuc;
}

}  // namespace

std::string yazili_bicim(const Deger& deger, std::string_view satir) {
    return metne_yaz(deger, satir, true);
}

std::optional<std::size_t> yazili_bicimde_yaz(const Deger& deger, std::string_view satir,
                                              const Bosaltici& bosalt, const Deger* dizi,
                                              std::vector<std::uint64_t>* oge_yerleri) {
    Cikti cikti{bosalt, {}};
    cikti.tampon.reserve(1u << 21);
    std::size_t sonu = 0;
    deger_yaz(cikti, deger, satir, true, 0, dizi, &sonu, oge_yerleri);
    cikti.bitir();
    if (sonu == 0) return std::nullopt;
    return sonu;
}

std::size_t ogeleri_yaz(const Deger& dizi, rapidjson::SizeType bas, std::size_t duzey,
                        std::string_view satir, const Bosaltici& bosalt) {
    Cikti cikti{bosalt, {}};
    for (rapidjson::SizeType i = bas; i < dizi.Size(); ++i) {
        cikti.ekle(',');
        cikti.satir_ac(satir, duzey);
        deger_yaz(cikti, dizi[i], satir, true, duzey);
    }
    cikti.bitir();
    return cikti.verilen;
}

std::string ogenin_yazili_bicimi(const Deger& oge, std::size_t duzey, std::string_view satir) {
    std::string sonuc;
    const Bosaltici ekle = [&](std::string_view parca) { sonuc.append(parca); };
    Cikti cikti{ekle, {}};
    deger_yaz(cikti, oge, satir, true, duzey);
    cikti.bitir();
    return sonuc;
}

std::string tek_satirda(const Deger& deger) { return metne_yaz(deger, {}, false); }

}  // namespace yanitor
