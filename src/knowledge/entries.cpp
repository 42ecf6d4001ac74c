#include "knowledge/entries.h"

#include "knowledge/written_form.h"

namespace yanitor {
namespace {

std::string_view metin_gorunumu(const Deger& d) { return {d.GetString(), d.GetStringLength()}; }

// A taught text as a value. One that starts with the mark of a number (no
// UTF-8 does) would be taken for one: the byte gets U+FFFD, which is what the
// file would hold in its place anyway.
Deger metin_degeri(std::string_view metin, Belge::AllocatorType& ayirici) {
    if (metin.empty() || metin.front() != sayi_isareti)
        return Deger(metin.data(), static_cast<rapidjson::SizeType>(metin.size()), ayirici);
    const std::string yerine = "\xEF\xBF\xBD" + std::string(metin.substr(1));
    return Deger(yerine.data(), static_cast<rapidjson::SizeType>(yerine.size()), ayirici);
}

// The `sorular` array the turn relies on.
Deger& gerekli_sorular(Deger& veritabani) {
    if (!veritabani.IsObject()) throw BicimHatasi("veritabani.json bir JSON nesnesi değil");
    Deger* sorular = sorular_dizisi(veritabani);
    if (!sorular) throw BicimHatasi("veritabani.json içinde \"sorular\" dizisi yok");
    return *sorular;
}
const Deger& gerekli_sorular(const Deger& veritabani) {
    return gerekli_sorular(const_cast<Deger&>(veritabani));
}

const Deger& uye_metni(const Deger& kayit, std::string_view ad, rapidjson::SizeType sira) {
    if (const Deger* deger = uyesi(kayit, ad)) return *deger;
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

// As FindMember finds it, but without building a name value for every
// entry: a turn looks up a million of them.
const Deger* uyesi(const Deger& kayit, std::string_view ad) {
    if (kayit.IsObject()) {
        for (auto uye = kayit.MemberBegin(); uye != kayit.MemberEnd(); ++uye)
            if (uye->name.IsString() && metin_gorunumu(uye->name) == ad) return &uye->value;
    }
    return nullptr;
}

Deger* sorular_dizisi(Deger& belge) {
    if (!belge.IsObject()) return nullptr;
    const auto uye = belge.FindMember("sorular");
    return uye != belge.MemberEnd() && uye->value.IsArray() ? &uye->value : nullptr;
}
const Deger* sorular_dizisi(const Deger& belge) {
    return sorular_dizisi(const_cast<Deger&>(belge));
}

void sorulari_gez(const Belge& veritabani, const std::function<void(std::string_view)>& al) {
    const Deger& sorular = gerekli_sorular(veritabani);
    for (rapidjson::SizeType i = 0; i < sorular.Size(); ++i) {
        onceden_getir(sorular, i);
        const Deger& soru = uye_metni(sorular[i], "soru", i);
        if (!metin_mi(soru))
            throw BicimHatasi("veritabani.json: \"sorular\" dizisinin " + std::to_string(i + 1) +
                              ". kaydındaki \"soru\" bir metin değil");
        al(metin_gorunumu(soru));
    }
}

std::vector<std::string_view> soru_listesi(const Belge& veritabani) {
    std::vector<std::string_view> liste;
    sorulari_gez(veritabani, [&](std::string_view soru) { liste.push_back(soru); });
    return liste;
}

const Deger* cevabini_bul(std::string_view soru, const Belge& veritabani) {
    const Deger& sorular = gerekli_sorular(veritabani);
    for (rapidjson::SizeType i = 0; i < sorular.Size(); ++i) {
        onceden_getir(sorular, i);
        const Deger& kayit_sorusu = uye_metni(sorular[i], "soru", i);
        // Whether it is a number is asked only of an equal one: asked of
        // every entry, it would read a million texts that differ in length.
        if (kayit_sorusu.IsString() && metin_gorunumu(kayit_sorusu) == soru &&
            metin_mi(kayit_sorusu))
            return &uye_metni(sorular[i], "cevap", i);
    }
    return nullptr;
}

void ogretilen_cifti_ekle(Belge& veritabani, std::string_view soru, std::string_view cevap) {
    Deger& sorular = gerekli_sorular(veritabani);  // the shape, before anything changes
    auto& ayirici = veritabani.GetAllocator();
    Deger kayit(rapidjson::kObjectType);
    kayit.AddMember("soru", metin_degeri(soru, ayirici), ayirici);
    kayit.AddMember("cevap", metin_degeri(cevap, ayirici), ayirici);
    sorular.PushBack(kayit, ayirici);
}

std::string cevap_metni(const Deger& cevap) {
    if (metin_mi(cevap)) return std::string(metin_gorunumu(cevap));
    return tek_satirda(cevap);
}

namespace {

// Passes a value's events on with every text copied.
struct KopyalayanIsleyici {
    Belge& hedef;
    bool Null() { return hedef.Null(); }
    bool Bool(bool b) { return hedef.Bool(b); }
    bool Int(int i) { return hedef.Int(i); }
    bool Uint(unsigned i) { return hedef.Uint(i); }
    bool Int64(std::int64_t i) { return hedef.Int64(i); }
    bool Uint64(std::uint64_t i) { return hedef.Uint64(i); }
    bool Double(double d) { return hedef.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        return hedef.RawNumber(s, n, true);
    }
    bool String(const char* s, rapidjson::SizeType n, bool) { return hedef.String(s, n, true); }
    bool Key(const char* s, rapidjson::SizeType n, bool) { return hedef.Key(s, n, true); }
    bool StartObject() { return hedef.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return hedef.EndObject(n); }
    bool StartArray() { return hedef.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return hedef.EndArray(n); }
};

}  // namespace

Deger bagimsiz_kopya(const Deger& deger, Belge::AllocatorType& ayirici) {
    Belge kopya(&ayirici);
    const auto uret = [&](Belge& hedef) {
        KopyalayanIsleyici isleyici{hedef};
        return deger.Accept(isleyici);
    };
    kopya.Populate(uret);
    Deger sonuc;
    sonuc.Swap(kopya);
    return sonuc;
}

}  // namespace yanitor
