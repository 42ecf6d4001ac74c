#include "knowledge/knowledge_base.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "knowledge/entries.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"

namespace yanitor {
namespace {

// Messages name the file by its full path: the working directory of a
// program started from a desktop is not obvious.
std::string gosterilen_ad() { return tam_yol(veritabani_yolu); }

// "/full/path/veritabani.json <olmazsa>: <the system's reason>."
[[noreturn]] void dosya_hatasi_ver(std::string_view olmazsa, const DosyaHatasi& e) {
    throw VeritabaniHatasi(gosterilen_ad() + " " + std::string(olmazsa) + ": " + e.what() + ".");
}

// Reads and parses the file at `yol`, noting first which file it is: a change
// made after that is seen by the next rewrite, at worst as a change that was
// not one. The file is read a piece at a time, never whole.
Belge dosyadan_oku(const std::filesystem::path& yol, std::optional<DosyaKimligi>& kimlik) {
    kimlik = dosya_kimligi(yol);
    try {
        return belgeyi_parca_parca_ayristir(
            [&] {
                auto dosya = std::make_shared<OkunanDosya>(yol);
                return Parcalar(
                    [dosya](char* hedef, std::size_t en_cok) { return dosya->oku(hedef, en_cok); });
            },
            gosterilen_ad());
    } catch (const DosyaHatasi& e) {
        dosya_hatasi_ver("okunamadı", e);
    }
}

std::size_t kayit_sayisi(const Belge& belge) {
    const Deger* sorular = sorular_dizisi(belge);
    return sorular ? sorular->Size() : 0;
}

// The file as it is now, with the entries of `bellekteki` that are not on disk
// yet added at its end, in their order.
Belge degismis_dosyayla_birlestir(const std::filesystem::path& yol, const Belge& bellekteki,
                                  std::size_t diskteki_kayit) {
    const auto dokunulmadi = [](const std::string& neden) {
        return VeritabaniHatasi(gosterilen_ad() +
                                " yazılamadı: dosya Yanitor açıkken değiştirilmiş ve okunamıyor. " +
                                neden +
                                " Dosyaya dokunulmadı; öğrettikleriniz bellekte duruyor ve bir "
                                "sonraki öğretmede yeniden kaydedilecek.");
    };
    std::optional<DosyaKimligi> yoksay;
    Belge diskteki;
    try {
        diskteki = dosyadan_oku(yol, yoksay);
    } catch (const VeritabaniHatasi& e) {
        throw dokunulmadi(e.what());
    }
    Deger* hedef = sorular_dizisi(diskteki);
    if (!hedef) throw dokunulmadi(gosterilen_ad() + " içinde \"sorular\" dizisi yok.");
    // The entries copied are this run's own: their texts were copied into the
    // document when they were added, so none of them is a view into a file
    // buffer that this copy would keep pointing at.
    if (const Deger* kaynak = sorular_dizisi(bellekteki)) {
        auto& ayirici = diskteki.GetAllocator();
        for (rapidjson::SizeType i = static_cast<rapidjson::SizeType>(diskteki_kayit);
             i < kaynak->Size(); ++i)
            hedef->PushBack(Deger((*kaynak)[i], ayirici), ayirici);
    }
    return diskteki;
}

// Writes the whole written form; returns where the entries taught next go.
std::optional<std::uint64_t> yazili_bicimini_yaz(const std::filesystem::path& yol,
                                                 const Belge& belge) {
    std::optional<std::uint64_t> ekleme_yeri;
    atomik_yaz(yol, [&](const Bosaltici& bosalt) {
        ekleme_yeri = yazili_bicimde_yaz(belge, satir_sonu, bosalt, sorular_dizisi(belge));
    });
    return ekleme_yeri;
}

// Hands over the next `n` bytes of `dosya` (all the rest for none), through
// `tampon`.
void aktar(OkunanDosya& dosya, std::optional<std::uint64_t> n, std::string& tampon,
           const Bosaltici& bosalt) {
    for (std::uint64_t kalan = n.value_or(UINT64_MAX); kalan > 0;) {
        const std::size_t okunan = dosya.oku(
            tampon.data(), static_cast<std::size_t>(std::min<std::uint64_t>(kalan, tampon.size())));
        if (okunan == 0) {
            if (n) throw DosyaHatasi("dosya okunurken kısaldı");
            return;
        }
        bosalt({tampon.data(), okunan});
        kalan -= okunan;
    }
}

// The file as this run last wrote it, with the entries of `sorular` from
// `bas` on put in where the next entries go, in the written form: the same
// bytes a whole rewrite makes, without writing every entry again. Returns
// where the entries taught after these go.
std::uint64_t ekleyerek_yaz(const std::filesystem::path& yol, const Deger& sorular, std::size_t bas,
                            std::uint64_t ekleme_yeri) {
    std::uint64_t yeni_yer = ekleme_yeri;
    atomik_yaz(yol, [&](const Bosaltici& bosalt) {
        OkunanDosya eski(yol);
        std::string tampon(std::size_t{1} << 20, '\0');
        aktar(eski, ekleme_yeri, tampon, bosalt);
        // The entries of `sorular` stand two levels deep: in the top-level
        // object, in its array.
        yeni_yer = ekleme_yeri + ogeleri_yaz(sorular, static_cast<rapidjson::SizeType>(bas), 2,
                                             satir_sonu, bosalt);
        aktar(eski, std::nullopt, tampon, bosalt);
    });
    return yeni_yer;
}

// Runs one rewrite under the file's lock, with its failures as the user reads
// them. A temporary file seen while the lock is held is a dead writer's.
template <typename Yaz>
auto kilit_altinda_yaz(const std::filesystem::path& yol, Yaz yaz) {
    try {
        const DosyaKilidi kilit(yol);
        auto sonuc = yaz();
        kalan_gecicileri_sil(yol);
        return sonuc;
    } catch (const DosyaHatasi& e) {
        throw VeritabaniHatasi(gosterilen_ad() + " yazılamadı: " + e.what() +
                               ". Dosyanın önceki içeriği değişmedi.");
    } catch (const std::bad_alloc&) {
        throw VeritabaniHatasi(gosterilen_ad() +
                               " yazılamadı: yeterli bellek yok. Dosyanın önceki içeriği "
                               "değişmedi.");
    }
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

Belge veritabanini_yukle(DosyaDurumu& durum) {
    const std::filesystem::path yol = baglantiyi_coz(veritabani_yolu);
    std::error_code hata;
    if (!std::filesystem::exists(std::filesystem::symlink_status(yol, hata))) {
        // Under the lock, so that a second window starting at the same moment
        // cannot replace a file the first one has written to meanwhile.
        try {
            const DosyaKilidi kilit(yol);
            if (!std::filesystem::exists(std::filesystem::symlink_status(yol, hata))) {
                const std::string icerik = ilk_icerik();
                atomik_yaz(yol, [&](const Bosaltici& bosalt) { bosalt(icerik); });
            }
        } catch (const DosyaHatasi& e) {
            dosya_hatasi_ver("oluşturulamadı", e);
        }
    }
    std::optional<DosyaKimligi> kimlik;
    Belge belge = dosyadan_oku(yol, kimlik);
    durum = {kimlik, kayit_sayisi(belge), std::nullopt};
    return belge;
}

Belge veritabanini_yukle() {
    DosyaDurumu durum;
    return veritabanini_yukle(durum);
}

Yazim veritabanina_yaz(Belge& veriler, DosyaDurumu& durum) {
    const std::filesystem::path yol = baglantiyi_coz(veritabani_yolu);
    return kilit_altinda_yaz(yol, [&] {
        std::error_code hata;
        std::optional<Belge> birlesik;
        const std::optional<DosyaKimligi> kimlik = dosya_kimligi(yol);
        const bool degismis = kimlik != durum.kimlik &&
                              std::filesystem::exists(std::filesystem::symlink_status(yol, hata));
        // Unchanged since this run wrote it whole: only the new entries are
        // written out, the rest is copied from the file.
        const Deger* sorular = sorular_dizisi(veriler);
        if (kimlik && kimlik == durum.kimlik && durum.ekleme_yeri && sorular) {
            const std::uint64_t yer =
                ekleyerek_yaz(yol, *sorular, durum.diskteki_kayit, *durum.ekleme_yeri);
            const DosyaDurumu yeni{dosya_kimligi(yol), sorular->Size(), yer};
            durum = yeni;
            return Yazim::yazildi;
        }
        if (degismis) birlesik = degismis_dosyayla_birlestir(yol, veriler, durum.diskteki_kayit);
        const Belge& yazilacak = birlesik ? *birlesik : veriler;
        const std::optional<std::uint64_t> yer = yazili_bicimini_yaz(yol, yazilacak);
        const DosyaDurumu yeni{dosya_kimligi(yol), kayit_sayisi(yazilacak), yer};
        durum = yeni;
        if (!birlesik) return Yazim::yazildi;
        veriler = std::move(*birlesik);
        return Yazim::yeniden_okundu;
    });
}

void veritabanina_yaz(const Belge& veriler) {
    const std::filesystem::path yol = baglantiyi_coz(veritabani_yolu);
    kilit_altinda_yaz(yol, [&] {
        yazili_bicimini_yaz(yol, veriler);
        return true;
    });
}

}  // namespace yanitor
