#include "knowledge/changes.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/rewrite.h"
#include "knowledge/written_form.h"

namespace yanitor {

// The values a change needs, in memory of its own: the whole entry of an
// addition or a removal; a correction's question and answer before ([0]) and
// after ([1]), none where the entry has no such member.
struct Degisiklik::Degerler {
    Belge::AllocatorType ayirici;
    Deger kayit;
    std::optional<Deger> soru[2], cevap[2];
};

namespace {

// A change outlives the document it was made from: its values are copies
// that point into nothing else.
Deger kopyala(const Deger& deger, Belge::AllocatorType& ayirici) {
    return bagimsiz_kopya(deger, ayirici);
}
std::optional<Deger> kopyala(const Deger* deger, Belge::AllocatorType& ayirici) {
    if (!deger) return std::nullopt;
    return kopyala(*deger, ayirici);
}
const Deger* ne_varsa(const std::optional<Deger>& deger) { return deger ? &*deger : nullptr; }

std::string_view metin_gorunumu(const Deger& d) { return {d.GetString(), d.GetStringLength()}; }

// The first member named `ad`, as the question turn reads it; the end for
// none.
Deger::MemberIterator uyesi(Deger& kayit, std::string_view ad) {
    for (auto uye = kayit.MemberBegin(); uye != kayit.MemberEnd(); ++uye)
        if (uye->name.IsString() && metin_gorunumu(uye->name) == ad) return uye;
    return kayit.MemberEnd();
}
const Deger* uye_degeri(const Deger& kayit, std::string_view ad) {
    if (!kayit.IsObject()) return nullptr;
    Deger& k = const_cast<Deger&>(kayit);
    const auto uye = uyesi(k, ad);
    return uye == k.MemberEnd() ? nullptr : &uye->value;
}

// Equal as values, exactly: a number is its text, so 1.50 is not 1.5, and an
// object's members count in their order.
bool ayni_deger(const Deger& a, const Deger& b) {
    if (a.GetType() != b.GetType()) return false;
    if (a.IsString()) return metin_gorunumu(a) == metin_gorunumu(b);
    if (a.IsObject() || a.IsArray()) return tek_satirda(a) == tek_satirda(b);
    return a == b;
}
bool ayni_uye(const Deger* a, const Deger* b) {
    return a == nullptr ? b == nullptr : b != nullptr && ayni_deger(*a, *b);
}

const Deger& konumdaki_kayit(const Belge& belge, std::size_t sira) {
    const Deger* sorular = sorular_dizisi(belge);
    if (!sorular) throw BicimHatasi("veritabani.json içinde \"sorular\" dizisi yok");
    if (sira >= sorular->Size())
        throw BicimHatasi("veritabani.json: \"sorular\" dizisinin " + std::to_string(sira + 1) +
                          ". kaydı yok");
    return (*sorular)[static_cast<rapidjson::SizeType>(sira)];
}

// The entry {"soru": soru, "cevap": cevap}, made as a teaching makes it (a
// text that starts with the mark of a number gets U+FFFD for it).
Deger ogretilen_kayit(std::string_view soru, std::string_view cevap,
                      Belge::AllocatorType& ayirici) {
    Belge bos;
    bos.Parse("{\"sorular\": []}");
    ogretilen_cifti_ekle(bos, soru, cevap);
    return kopyala(bos["sorular"][0], ayirici);
}

// Moves the last element of `dizi` to `sira`, the ones from there on one
// place back: rapidjson arrays have no insertion.
void sona_ekleneni_tasi(Deger& dizi, rapidjson::SizeType sira) {
    for (rapidjson::SizeType i = dizi.Size() - 1; i > sira; --i) dizi[i].Swap(dizi[i - 1]);
}

}  // namespace

Degisiklik::Degisiklik(DegisiklikTuru tur, std::optional<std::size_t> sira,
                       std::shared_ptr<const Degerler> degerler)
    : tur_(tur), sira_(sira), degerler_(std::move(degerler)) {}

Degisiklik Degisiklik::duzeltme(const Belge& belge, std::size_t sira, std::string_view soru,
                                std::string_view cevap) {
    const Deger& kayit = konumdaki_kayit(belge, sira);
    if (!kayit.IsObject())
        throw BicimHatasi("veritabani.json: \"sorular\" dizisinin " + std::to_string(sira + 1) +
                          ". kaydı bir nesne değil");
    auto degerler = std::make_shared<Degerler>();
    auto& ayirici = degerler->ayirici;
    degerler->soru[0] = kopyala(uye_degeri(kayit, "soru"), ayirici);
    degerler->cevap[0] = kopyala(uye_degeri(kayit, "cevap"), ayirici);
    const Deger yeni = ogretilen_kayit(soru, cevap, ayirici);
    degerler->soru[1] = kopyala(*uye_degeri(yeni, "soru"), ayirici);
    degerler->cevap[1] = kopyala(*uye_degeri(yeni, "cevap"), ayirici);
    return Degisiklik(DegisiklikTuru::duzeltme, sira, std::move(degerler));
}

Degisiklik Degisiklik::ekleme(std::string_view soru, std::string_view cevap) {
    auto degerler = std::make_shared<Degerler>();
    degerler->kayit = ogretilen_kayit(soru, cevap, degerler->ayirici);
    return Degisiklik(DegisiklikTuru::ekleme, std::nullopt, std::move(degerler));
}

Degisiklik Degisiklik::silme(const Belge& belge, std::size_t sira) {
    auto degerler = std::make_shared<Degerler>();
    degerler->kayit = kopyala(konumdaki_kayit(belge, sira), degerler->ayirici);
    return Degisiklik(DegisiklikTuru::silme, sira, std::move(degerler));
}

Degisiklik Degisiklik::tersi() const {
    switch (tur_) {
        case DegisiklikTuru::ekleme:
            return Degisiklik(DegisiklikTuru::silme, sira_, degerler_);
        case DegisiklikTuru::silme:
            return Degisiklik(DegisiklikTuru::ekleme, sira_, degerler_);
        case DegisiklikTuru::duzeltme:
            break;
    }
    // The same values with before and after the other way round: a copy of
    // them, as they are shared and never changed.
    auto degerler = std::make_shared<Degerler>();
    for (int i = 0; i < 2; ++i) {
        degerler->soru[i] = kopyala(ne_varsa(degerler_->soru[1 - i]), degerler->ayirici);
        degerler->cevap[i] = kopyala(ne_varsa(degerler_->cevap[1 - i]), degerler->ayirici);
    }
    return Degisiklik(DegisiklikTuru::duzeltme, sira_, std::move(degerler));
}

const Deger& Degisiklik::kayit() const { return degerler_->kayit; }
const Deger* Degisiklik::eski_soru() const { return ne_varsa(degerler_->soru[0]); }
const Deger* Degisiklik::eski_cevap() const { return ne_varsa(degerler_->cevap[0]); }
const Deger* Degisiklik::yeni_soru() const { return ne_varsa(degerler_->soru[1]); }
const Deger* Degisiklik::yeni_cevap() const { return ne_varsa(degerler_->cevap[1]); }

std::optional<Degisiklik> Degisiklik::uygula(Belge& belge) const {
    Deger* sorular = sorular_dizisi(belge);
    if (!sorular) throw BicimHatasi("veritabani.json içinde \"sorular\" dizisi yok");
    auto& ayirici = belge.GetAllocator();
    const rapidjson::SizeType boyut = sorular->Size();

    if (tur_ == DegisiklikTuru::ekleme) {
        const rapidjson::SizeType yer =
            sira_ && *sira_ < boyut ? static_cast<rapidjson::SizeType>(*sira_) : boyut;
        sorular->PushBack(kopyala(degerler_->kayit, ayirici), ayirici);
        sona_ekleneni_tasi(*sorular, yer);
        return Degisiklik(tur_, yer, degerler_);
    }

    // The entry meant: at its place if that still holds the same question
    // and answer, else the first that does. A removed entry that was no
    // object (possible only by hand) is known by the whole of it.
    const Deger& aranan = degerler_->kayit;
    const Deger* soru = tur_ == DegisiklikTuru::silme ? uye_degeri(aranan, "soru") : eski_soru();
    const Deger* cevap = tur_ == DegisiklikTuru::silme ? uye_degeri(aranan, "cevap") : eski_cevap();
    const bool nesne = tur_ == DegisiklikTuru::duzeltme || aranan.IsObject();
    const auto tutar = [&](const Deger& kayit) {
        if (!nesne) return ayni_deger(kayit, aranan);
        return kayit.IsObject() && ayni_uye(uye_degeri(kayit, "soru"), soru) &&
               ayni_uye(uye_degeri(kayit, "cevap"), cevap);
    };
    std::optional<rapidjson::SizeType> hedef;
    if (sira_ && *sira_ < boyut && tutar((*sorular)[static_cast<rapidjson::SizeType>(*sira_)]))
        hedef = static_cast<rapidjson::SizeType>(*sira_);
    for (rapidjson::SizeType i = 0; !hedef && i < boyut; ++i)
        if (tutar((*sorular)[i])) hedef = i;
    if (!hedef) return std::nullopt;
    Deger& kayit = (*sorular)[*hedef];

    if (tur_ == DegisiklikTuru::silme) {
        // The entry as it is here, which may have gained members since: the
        // whole of it comes back with an undo.
        auto silinen = std::make_shared<Degerler>();
        silinen->kayit = kopyala(kayit, silinen->ayirici);
        sorular->Erase(sorular->Begin() + *hedef);
        return Degisiklik(tur_, *hedef, std::move(silinen));
    }

    // A member that is there keeps its place; one that is missing goes to
    // the end; one that the change removes (undoing such an addition) goes.
    const auto koy = [&](const char* ad, const std::optional<Deger>& yeni) {
        const auto uye = uyesi(kayit, ad);
        if (uye != kayit.MemberEnd()) {
            if (yeni)
                uye->value = kopyala(*yeni, ayirici);
            else
                kayit.EraseMember(uye);
        } else if (yeni) {
            kayit.AddMember(Deger(ad, ayirici), kopyala(*yeni, ayirici), ayirici);
        }
    };
    koy("soru", degerler_->soru[1]);
    koy("cevap", degerler_->cevap[1]);
    return Degisiklik(tur_, *hedef, degerler_);
}

namespace {

// The message of a changed file that cannot be taken as the base of the
// change: nothing was written.
VeritabaniHatasi dokunulmadi(const std::string& neden) {
    return VeritabaniHatasi(gosterilen_ad() +
                            " yazılamadı: dosya bu arada değiştirilmiş ve okunamıyor. " + neden +
                            " Dosyaya dokunulmadı; değişiklik kaydedilmedi.");
}

}  // namespace

namespace {

// Takes back changes made to `belge`, the last first.
void geri_al(Belge& belge, const std::vector<Degisiklik>& yapilanlar) {
    for (auto d = yapilanlar.rbegin(); d != yapilanlar.rend(); ++d) d->tersi().uygula(belge);
}

// Makes each change to `belge` in turn, all or none: the changes as made, or
// KayitDegismis with `belge` as it was.
std::vector<Degisiklik> hepsini_uygula(Belge& belge, const std::vector<Degisiklik>& degisiklikler) {
    std::vector<Degisiklik> yapilanlar;
    yapilanlar.reserve(degisiklikler.size());
    try {
        for (const Degisiklik& degisiklik : degisiklikler) {
            std::optional<Degisiklik> yapilan = degisiklik.uygula(belge);
            if (!yapilan) throw KayitDegismis();
            yapilanlar.push_back(std::move(*yapilan));
        }
    } catch (...) {
        geri_al(belge, yapilanlar);
        throw;
    }
    return yapilanlar;
}

}  // namespace

// A single change to the file as this run knows it is written by copying the
// file around its entry.
KaydedilenDegisiklikler degisiklikleri_kaydet(Belge& belge, DosyaDurumu& durum,
                                              const std::vector<Degisiklik>& degisiklikler) {
    if (degisiklikler.empty()) return {{}, Yazim::yazildi};
    const std::filesystem::path yol = baglantiyi_coz(veritabani_yolu);
    // What was written, once it is: the document (none when it is `belge`
    // itself, changed in place), what was done, and the file as written.
    std::optional<Belge> okunan;
    std::vector<Degisiklik> yapilanlar;
    DosyaDurumu yeni;
    try {
        kilit_altinda(yol, [&] {
            bool yeniden_oku = false;
            for (int deneme = 1;; ++deneme) {
                const std::optional<DosyaKimligi> kimlik = dosya_kimligi(yol);
                // Nobody replaced the file since this look: checked again
                // right before the rename.
                const auto degismedi = [&] { return dosya_kimligi(yol) == kimlik; };
                std::error_code hata;
                const bool yok =
                    !kimlik && !std::filesystem::exists(std::filesystem::symlink_status(yol, hata));
                if (!yeniden_oku && (yok || (kimlik && kimlik == durum.kimlik))) {
                    // Unchanged since it was read or written (or gone, and
                    // then written again from memory): the document in memory
                    // is the file, and the changes are made to it, and taken
                    // back should the rewrite not happen.
                    const Deger* sorular = sorular_dizisi(belge);
                    if (!sorular)
                        throw VeritabaniHatasi(gosterilen_ad() + " içinde \"sorular\" dizisi yok.");
                    // A single change's entry as the file holds it, for the
                    // splice to find it there before it copies around it.
                    const std::size_t onceki = sorular->Size();
                    const bool tek = degisiklikler.size() == 1;
                    const std::optional<std::size_t> sira =
                        tek ? degisiklikler.front().sira() : std::nullopt;
                    std::optional<std::string> eski;
                    if (tek && degisiklikler.front().tur() != DegisiklikTuru::ekleme && sira &&
                        *sira < onceki)
                        eski = ogenin_yazili_bicimi(
                            (*sorular)[static_cast<rapidjson::SizeType>(*sira)], 2);
                    yapilanlar = hepsini_uygula(belge, degisiklikler);
                    bool yazildi = false;
                    try {
                        std::optional<bool> yerinde;
                        if (tek && (!eski || yapilanlar.front().sira() == sira))
                            yerinde =
                                yerinde_yaz(yol, durum, belge, onceki, *yapilanlar.front().sira(),
                                            eski ? &*eski : nullptr, degismedi, yeni);
                        yazildi =
                            yerinde ? *yerinde : butun_olarak_yaz(yol, belge, degismedi, yeni);
                    } catch (const KlasorAktarilamadi&) {
                        throw;
                    } catch (...) {
                        geri_al(belge, yapilanlar);
                        throw;
                    }
                    if (yazildi) return;
                    geri_al(belge, yapilanlar);
                    yapilanlar.clear();
                } else {
                    okunan =
                        degismis_dosyayla_birlestir(yol, belge, durum.diskteki_kayit, dokunulmadi);
                    yapilanlar = hepsini_uygula(*okunan, degisiklikler);
                    if (butun_olarak_yaz(yol, *okunan, degismedi, yeni)) return;
                    okunan.reset();
                    yapilanlar.clear();
                }
                // Changed while this rewrite ran (an editor saved meanwhile).
                if (deneme == en_cok_deneme)
                    throw DosyaHatasi("dosya yazılırken sürekli değiştiriliyor");
                yeniden_oku = true;
            }
        });
    } catch (const KlasorAktarilamadi& e) {
        // The file is the new one: what the window knows must say so.
        durum = std::move(yeni);
        const Yazim yazim = okunan ? Yazim::yeniden_okundu : Yazim::yazildi;
        if (okunan) belge = std::move(*okunan);
        throw GuvencesizDegisiklik(gosterilen_ad() +
                                       " yazıldı, ancak klasörü diske aktarılamadı: " + e.what() +
                                       ". Bir elektrik kesintisinde son değişiklik kaybolabilir.",
                                   {std::move(yapilanlar), yazim});
    }
    durum = std::move(yeni);
    if (!okunan) return {std::move(yapilanlar), Yazim::yazildi};
    belge = std::move(*okunan);
    return {std::move(yapilanlar), Yazim::yeniden_okundu};
}

KaydedilenDegisiklik degisikligi_kaydet(Belge& belge, DosyaDurumu& durum,
                                        const Degisiklik& degisiklik) {
    KaydedilenDegisiklikler kaydedilen = degisiklikleri_kaydet(belge, durum, {degisiklik});
    return {std::move(kaydedilen.yapilanlar.front()), kaydedilen.yazim};
}

}  // namespace yanitor
