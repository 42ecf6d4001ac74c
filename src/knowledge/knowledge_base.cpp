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
#include "knowledge/rewrite.h"
#include "knowledge/written_form.h"

namespace yanitor {

// Messages name the file by its full path: the working directory of a
// program started from a desktop is not obvious.
std::string gosterilen_ad() { return tam_yol(veritabani_yolu); }

// "/full/path/veritabani.json <olmazsa>: <the system's reason>."
[[noreturn]] void dosya_hatasi_ver(std::string_view olmazsa, const DosyaHatasi& e) {
    throw VeritabaniHatasi(gosterilen_ad() + " " + std::string(olmazsa) + ": " + e.what() + ".");
}

// Reads and parses the file at `yol`, noting first which file it is: a change
// made after that is seen by the next rewrite, at worst as a change that was
// not one. The file is read a piece at a time, never whole, a large one in
// parts on several threads.
Belge dosyadan_oku(const std::filesystem::path& yol, std::optional<DosyaKimligi>& kimlik) {
    kimlik = dosya_kimligi(yol);
    try {
        // One handle for every read, from whatever thread: a file put in
        // its place meanwhile is not read in part.
        const auto dosya = std::make_shared<const OkunanDosya>(yol);
        return belgeyi_parca_parca_ayristir(
            [dosya](std::uint64_t bas) {
                return Parcalar([dosya, konum = bas](char* hedef, std::size_t en_cok) mutable {
                    const std::size_t n = dosya->konumdan_oku(konum, hedef, en_cok);
                    konum += n;
                    return n;
                });
            },
            dosya->boyut(), gosterilen_ad());
    } catch (const DosyaHatasi& e) {
        dosya_hatasi_ver("okunamadı", e);
    }
}

std::size_t kayit_sayisi(const Belge& belge) {
    const Deger* sorular = sorular_dizisi(belge);
    return sorular ? sorular->Size() : 0;
}

// Adds the entries of `bellekteki` from `diskteki_kayit` on (those not on disk
// yet) at the end of the `sorular` of `diskteki`, in their order; false when
// `diskteki` has no such array.
bool yeni_kayitlari_ekle(Belge& diskteki, const Belge& bellekteki, std::size_t diskteki_kayit) {
    Deger* hedef = sorular_dizisi(diskteki);
    if (!hedef) return false;
    // The entries copied are this run's own: their texts were copied into the
    // document when they were added, so none of them is a view into a file
    // buffer that this copy would keep pointing at.
    if (const Deger* kaynak = sorular_dizisi(bellekteki)) {
        auto& ayirici = diskteki.GetAllocator();
        for (rapidjson::SizeType i = static_cast<rapidjson::SizeType>(diskteki_kayit);
             i < kaynak->Size(); ++i)
            hedef->PushBack(Deger((*kaynak)[i], ayirici), ayirici);
    }
    return true;
}

Belge degismis_dosyayla_birlestir(const std::filesystem::path& yol, const Belge& bellekteki,
                                  std::size_t diskteki_kayit,
                                  VeritabaniHatasi (*dokunulmadi)(const std::string& neden)) {
    std::optional<DosyaKimligi> yoksay;
    Belge diskteki;
    try {
        diskteki = dosyadan_oku(yol, yoksay);
    } catch (const VeritabaniHatasi& e) {
        throw dokunulmadi(e.what());
    }
    if (!yeni_kayitlari_ekle(diskteki, bellekteki, diskteki_kayit))
        throw dokunulmadi(gosterilen_ad() + " içinde \"sorular\" dizisi yok.");
    return diskteki;
}

namespace {

// A taught pair's file that changed and cannot be read: the pair waits in
// memory for the next teaching.
VeritabaniHatasi ogretme_dokunulmadi(const std::string& neden) {
    return VeritabaniHatasi(gosterilen_ad() +
                            " yazılamadı: dosya Yanitor açıkken değiştirilmiş ve okunamıyor. " +
                            neden +
                            " Dosyaya dokunulmadı; öğrettikleriniz bellekte duruyor ve bir "
                            "sonraki öğretmede yeniden kaydedilecek.");
}

// Keeps the last bytes handed to a sink, so that a rewrite knows what it
// wrote around the place where the next entries go without reading it back.
class SonunuTutan {
  public:
    // At most this much before that place, and this much after it, is kept:
    // enough to catch an edit that moved it, small enough to compare at once.
    static constexpr std::size_t oncesi = 4096, sonrasi = 1u << 16;

    explicit SonunuTutan(const Bosaltici& bosalt)
        : ilet_([this, &bosalt](std::string_view parca) {
              bosalt(parca);
              toplam_ += parca.size();
              if (parca.size() >= oncesi + sonrasi) {
                  son_.assign(parca.substr(parca.size() - (oncesi + sonrasi)));
              } else {
                  son_.append(parca);
                  if (son_.size() > 2 * (oncesi + sonrasi))
                      son_.erase(0, son_.size() - (oncesi + sonrasi));
              }
          }) {}
    const Bosaltici& bosaltici() const { return ilet_; }

    // Notes in `durum` where the next entries go, with the bytes around it;
    // no place at all when what follows it is too long to keep.
    void yeri_not_et(DosyaDurumu& durum, std::optional<std::uint64_t> yer) const {
        durum.ekleme_yeri.reset();
        durum.ekleme_cevresi.clear();
        durum.cevre_oncesi = 0;
        if (!yer || toplam_ - *yer > sonrasi) return;
        const std::size_t once = static_cast<std::size_t>(std::min<std::uint64_t>(*yer, oncesi));
        const std::size_t n = once + static_cast<std::size_t>(toplam_ - *yer);
        if (n > son_.size()) return;
        durum.ekleme_yeri = yer;
        durum.ekleme_cevresi = son_.substr(son_.size() - n);
        durum.cevre_oncesi = once;
    }

  private:
    Bosaltici ilet_;
    std::string son_;
    std::uint64_t toplam_ = 0;
};

// Whether the file still holds, around the place noted in `durum`, the bytes
// this run wrote there, and nothing after them.
bool ekleme_yeri_yerinde(const std::filesystem::path& yol, const DosyaDurumu& durum,
                         const DosyaKimligi& kimlik) {
    if (!durum.ekleme_yeri ||
        kimlik.boyut != *durum.ekleme_yeri - durum.cevre_oncesi + durum.ekleme_cevresi.size())
        return false;
    OkunanDosya dosya(yol);
    dosya.atla(*durum.ekleme_yeri - durum.cevre_oncesi);
    std::string okunan(durum.ekleme_cevresi.size() + 1, '\0');
    return dosya.oku(okunan.data(), okunan.size()) == durum.ekleme_cevresi.size() &&
           std::string_view(okunan).substr(0, durum.ekleme_cevresi.size()) == durum.ekleme_cevresi;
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

// Runs one rewrite under the file's lock, with its failures as the user reads
// them. Temporary files seen while the lock is held are dead writers': they
// go first, so that on a nearly full disk a leftover cannot make this write
// fail too.
template <typename Yaz>
auto kilit_altinda_yaz(const std::filesystem::path& yol, Yaz yaz) {
    try {
        const DosyaKilidi kilit(yol);
        kalan_gecicileri_sil(yol);
        return yaz();
    } catch (const KlasorAktarilamadi&) {
        throw;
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

// The pieces of the rewrite that a change in Bilgi Tabanı shares (rewrite.h).
void kilit_altinda(const std::filesystem::path& yol, const std::function<void()>& yaz) {
    kilit_altinda_yaz(yol, yaz);
}

namespace {

// Writes the file through atomik_yaz, keeping the end of what is written;
// false when the file changed before the rename. A failed flush of the
// folder comes after the rename, so `not_et` is told of the file as written
// first, and the failure thrown after.
bool izleyerek_yaz(const std::filesystem::path& yol,
                   const std::function<void(const Bosaltici&)>& uret,
                   const std::function<bool()>& degismedi,
                   const std::function<void(const SonunuTutan&)>& not_et) {
    std::optional<SonunuTutan> izleyen;
    std::optional<KlasorAktarilamadi> klasor_hatasi;
    bool yazildi = false;
    try {
        yazildi = atomik_yaz(
            yol,
            [&](const Bosaltici& bosalt) {
                izleyen.emplace(bosalt);
                uret(izleyen->bosaltici());
            },
            degismedi);
    } catch (const KlasorAktarilamadi& e) {
        yazildi = true;
        klasor_hatasi = e;
    }
    if (yazildi) not_et(*izleyen);
    if (klasor_hatasi) throw *klasor_hatasi;
    return yazildi;
}

}  // namespace

bool butun_olarak_yaz(const std::filesystem::path& yol, const Belge& yazilacak,
                      const std::function<bool()>& degismedi, DosyaDurumu& yeni) {
    std::optional<std::size_t> yer;
    std::vector<std::uint64_t> yerler;
    return izleyerek_yaz(
        yol,
        [&](const Bosaltici& bosalt) {
            yer = yazili_bicimde_yaz(yazilacak, satir_sonu, bosalt, sorular_dizisi(yazilacak),
                                     &yerler);
        },
        degismedi,
        [&](const SonunuTutan& izleyen) {
            yeni = {dosya_kimligi(yol), kayit_sayisi(yazilacak), std::nullopt, {}, 0, {}};
            if (yer)
                for (std::size_t k = 0; k < yerler.size(); ++k)
                    yeni.kayit_yerleri.push_back({k * oge_yeri_araligi, yerler[k]});
            izleyen.yeri_not_et(yeni, yer);
        });
}

namespace {

// What stands between two entries of `sorular` in the written form, and
// what follows the last one.
// (Appended piece by piece: GCC 12 warns of a false overlap in "," + ...)
std::string kayit_ayiricisi() {
    std::string s = ",";
    s += satir_sonu;
    s += "    ";
    return s;
}
std::string dizi_kapanisi() {
    std::string s(satir_sonu);
    s += "  ]";
    return s;
}

// Where the entry at `sira` of `sorular` starts in the file at `yol`, as this
// run wrote it, some entries' places being `yerler`: none when there are not
// that many before `son`. The entries stand at one indentation, each after a
// comma and a line break, and no line within one starts there (its members
// stand deeper, and a text's line breaks are escapes), so the entry is found
// from the nearest place before it by counting such breaks, a byte at a time
// only where a comma is.
std::optional<std::uint64_t> kaydin_yeri(const std::filesystem::path& yol,
                                         const std::vector<KayitYeri>& yerler, std::size_t sira,
                                         std::uint64_t son) {
    const auto sonraki =
        std::upper_bound(yerler.begin(), yerler.end(), sira,
                         [](std::size_t s, const KayitYeri& y) { return s < y.sira; });
    if (sonraki == yerler.begin()) return std::nullopt;
    const KayitYeri& onceki = *std::prev(sonraki);
    const std::uint64_t ilk = onceki.yer;
    sira -= onceki.sira;
    if (sira == 0) return ilk;
    const std::string ayirici = kayit_ayiricisi();
    OkunanDosya dosya(yol);
    dosya.atla(ilk);
    // The nearest place is about a thousand entries back at most.
    constexpr std::size_t parca = std::size_t{1} << 16;
    std::string tampon;
    std::uint64_t tampon_yeri = ilk;  // where tampon[0] stands in the file
    std::size_t sayilan = 0;
    while (tampon_yeri <= son) {
        const std::size_t eski = tampon.size();
        tampon.resize(eski + parca);
        const std::size_t okunan = dosya.oku(tampon.data() + eski, parca);
        tampon.resize(eski + okunan);
        if (okunan == 0) return std::nullopt;
        // A break is known to be one before an entry once the byte after it
        // is read: an entry starts there, not a deeper indentation.
        const std::string_view bakilan(tampon);
        for (std::size_t p = bakilan.find(ayirici);
             p != std::string_view::npos && p + ayirici.size() < bakilan.size();
             p = bakilan.find(ayirici, p + 1)) {
            if (bakilan[p + ayirici.size()] == ' ') continue;
            const std::uint64_t yer = tampon_yeri + p + ayirici.size();
            if (yer > son) return std::nullopt;
            if (++sayilan == sira) return yer;
        }
        // The last bytes may start a break not read whole yet.
        const std::size_t kalan = std::min(tampon.size(), ayirici.size());
        tampon_yeri += tampon.size() - kalan;
        tampon.erase(0, tampon.size() - kalan);
    }
    return std::nullopt;
}

// Thrown out of a splice when the file does not hold, where the change
// goes, the bytes this run wrote there: nothing is renamed, and the whole
// written form is written instead.
struct YerindeDegil {};

}  // namespace

std::optional<bool> yerinde_yaz(const std::filesystem::path& yol, const DosyaDurumu& durum,
                                const Belge& yazilacak, std::size_t onceki, std::size_t sira,
                                const std::string* eski, const std::function<bool()>& degismedi,
                                DosyaDurumu& yeni) {
    const Deger* sorular = sorular_dizisi(yazilacak);
    if (!sorular || onceki != durum.diskteki_kayit || !durum.ekleme_yeri ||
        durum.kayit_yerleri.empty() || durum.kayit_yerleri.front().sira != 0)
        return std::nullopt;
    const std::size_t sonraki = sorular->Size();
    const bool duzeltme = eski && sonraki == onceki;
    const bool silme = eski && sonraki + 1 == onceki;
    const bool ekleme = !eski && sonraki == onceki + 1;
    // An empty array is written as "[]": a change to or from one is no splice.
    if (!(duzeltme || silme || ekleme) || onceki == 0 || sonraki == 0 ||
        sira >= (ekleme ? sonraki : onceki))
        return std::nullopt;
    const std::optional<DosyaKimligi> kimlik = dosya_kimligi(yol);
    if (!kimlik || kimlik != durum.kimlik || !ekleme_yeri_yerinde(yol, durum, *kimlik))
        return std::nullopt;

    // From `kes` on, the file holds `kaldirilan` then `ardindan`: the first
    // gives way to `konan`, the second is checked and stays. Each change is
    // checked against the entries around it as well as the one it changes.
    const std::string ayirici = kayit_ayiricisi();
    const auto yazili = [&](std::size_t i) {
        return ogenin_yazili_bicimi((*sorular)[static_cast<rapidjson::SizeType>(i)], 2);
    };
    const std::string yeni_kayit = silme ? std::string() : yazili(sira);
    std::string kaldirilan, konan, ardindan;
    std::uint64_t kes = 0;
    if (sira + 1 == onceki + (ekleme ? 1 : 0)) {
        // The last entry, whose comma goes before it.
        const std::string once = sira > 0 ? ayirici : std::string();
        if (!ekleme) kaldirilan = once + *eski;
        if (!silme) konan = once + yeni_kayit;
        ardindan = dizi_kapanisi();
        if (kaldirilan.size() > *durum.ekleme_yeri) return std::nullopt;
        kes = *durum.ekleme_yeri - kaldirilan.size();
        if (sira == 0 && kes != durum.kayit_yerleri.front().yer) return std::nullopt;
    } else {
        const std::optional<std::uint64_t> yer =
            kaydin_yeri(yol, durum.kayit_yerleri, sira, *durum.ekleme_yeri);
        if (!yer) return std::nullopt;
        kes = *yer;
        if (duzeltme) {
            kaldirilan = *eski;
            konan = yeni_kayit;
            ardindan = ayirici + yazili(sira + 1);
        } else if (silme) {
            kaldirilan = *eski + ayirici;
            ardindan = yazili(sira);
        } else {
            konan = yeni_kayit + ayirici;
            ardindan = yazili(sira + 1);
        }
    }
    const std::uint64_t yeni_yer = *durum.ekleme_yeri + konan.size() - kaldirilan.size();

    try {
        return izleyerek_yaz(
            yol,
            [&](const Bosaltici& cikti) {
                OkunanDosya dosya(yol);
                std::string tampon(std::size_t{1} << 20, '\0');
                aktar(dosya, kes, tampon, cikti);
                const std::string beklenen = kaldirilan + ardindan;
                std::string okunan(beklenen.size(), '\0');
                if (dosya.oku(okunan.data(), okunan.size()) != okunan.size() || okunan != beklenen)
                    throw YerindeDegil{};
                if (!konan.empty()) cikti(konan);
                cikti(ardindan);
                aktar(dosya, std::nullopt, tampon, cikti);
            },
            degismedi,
            [&](const SonunuTutan& izleyen) {
                // The places after the change move by what it wrote, their
                // positions by the entry it put in or took away; the changed
                // entry starts where it did, but a removed last entry has no
                // place.
                std::vector<KayitYeri> yerler;
                for (KayitYeri y : durum.kayit_yerleri) {
                    if (y.sira > sira) {
                        y.yer = y.yer + konan.size() - kaldirilan.size();
                        if (silme) --y.sira;
                        if (ekleme) ++y.sira;
                    } else if (y.sira == sira && silme && sira == sonraki) {
                        continue;
                    }
                    yerler.push_back(y);
                }
                yeni = {dosya_kimligi(yol), sonraki, std::nullopt, {}, 0, std::move(yerler)};
                izleyen.yeri_not_et(yeni, yeni_yer);
            });
    } catch (const YerindeDegil&) {
        return std::nullopt;
    }
}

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
        } catch (const KlasorAktarilamadi&) {
            // The file is there; should a power loss take it, it is made
            // again, empty as now, at the next start.
        } catch (const DosyaHatasi& e) {
            dosya_hatasi_ver("oluşturulamadı", e);
        }
    }
    std::optional<DosyaKimligi> kimlik;
    Belge belge = dosyadan_oku(yol, kimlik);
    durum = {kimlik, kayit_sayisi(belge), std::nullopt, {}, 0, {}};
    return belge;
}

bool degistiyse_yeniden_oku(Belge& veriler, DosyaDurumu& durum) {
    const std::filesystem::path yol = baglantiyi_coz(veritabani_yolu);
    const std::optional<DosyaKimligi> simdiki = dosya_kimligi(yol);
    // A file that is gone is written again from memory by the next rewrite.
    if (!simdiki || simdiki == durum.kimlik) return false;
    std::optional<DosyaKimligi> kimlik;
    Belge diskteki = dosyadan_oku(yol, kimlik);
    const std::size_t kayit = kayit_sayisi(diskteki);
    if (!yeni_kayitlari_ekle(diskteki, veriler, durum.diskteki_kayit))
        throw VeritabaniHatasi(gosterilen_ad() + " içinde \"sorular\" dizisi yok.");
    veriler = std::move(diskteki);
    durum = {kimlik, kayit, std::nullopt, {}, 0, {}};
    return true;
}

Belge veritabanini_yukle() {
    DosyaDurumu durum;
    return veritabanini_yukle(durum);
}

Yazim veritabanina_yaz(Belge& veriler, DosyaDurumu& durum) {
    const std::filesystem::path yol = baglantiyi_coz(veritabani_yolu);
    std::optional<Belge> birlesik;
    DosyaDurumu yeni;
    try {
        kilit_altinda_yaz(yol, [&] {
            // Replaced by the file's own, with this run's new entries at its
            // end, whenever the file is found changed: at the start, or
            // right before the rename.
            const auto birlestir = [&] {
                birlesik = degismis_dosyayla_birlestir(yol, veriler, durum.diskteki_kayit,
                                                       ogretme_dokunulmadi);
            };
            for (int deneme = 1;; ++deneme) {
                const std::optional<DosyaKimligi> kimlik = dosya_kimligi(yol);
                // Nobody replaced the file since this look, as far as the
                // system tells: checked again right before the rename.
                const auto degismedi = [&] { return dosya_kimligi(yol) == kimlik; };
                const Deger* sorular = sorular_dizisi(veriler);
                const bool ayni = kimlik && kimlik == durum.kimlik;
                bool yazildi = false;
                if (!birlesik && ayni && sorular && durum.ekleme_yeri &&
                    ekleme_yeri_yerinde(yol, durum, *kimlik)) {
                    // Unchanged since this run wrote it whole: only the new
                    // entries are written out, the rest is copied from the file.
                    const std::uint64_t yer = *durum.ekleme_yeri;
                    std::uint64_t yeni_yer = yer;
                    yazildi = izleyerek_yaz(
                        yol,
                        [&](const Bosaltici& bosalt) {
                            OkunanDosya eski(yol);
                            std::string tampon(std::size_t{1} << 20, '\0');
                            aktar(eski, yer, tampon, bosalt);
                            // The entries of `sorular` stand two levels deep:
                            // in the top-level object, in its array.
                            yeni_yer += ogeleri_yaz(
                                *sorular, static_cast<rapidjson::SizeType>(durum.diskteki_kayit), 2,
                                satir_sonu, bosalt);
                            aktar(eski, std::nullopt, tampon, bosalt);
                        },
                        degismedi,
                        [&](const SonunuTutan& izleyen) {
                            yeni = {dosya_kimligi(yol), sorular->Size(), std::nullopt, {}, 0,
                                    durum.kayit_yerleri};
                            izleyen.yeri_not_et(yeni, yeni_yer);
                        });
                } else {
                    // Changed since this run read or wrote it, or changed in
                    // place under the same identity where this run spliced:
                    // what is on disk now is what the new entries go into.
                    std::error_code hata;
                    const bool var =
                        std::filesystem::exists(std::filesystem::symlink_status(yol, hata));
                    if (!birlesik && var && (!ayni || durum.ekleme_yeri)) birlestir();
                    yazildi =
                        butun_olarak_yaz(yol, birlesik ? *birlesik : veriler, degismedi, yeni);
                }
                if (yazildi) return true;
                // Changed while this rewrite ran (an editor saved meanwhile).
                if (deneme == en_cok_deneme)
                    throw DosyaHatasi("dosya yazılırken sürekli değiştiriliyor");
                birlestir();
            }
        });
    } catch (const KlasorAktarilamadi& e) {
        // The file is the new one: what this run knows must say so, or the
        // next rewrite would add its entries a second time.
        durum = std::move(yeni);
        GuvencesizKayit hata(gosterilen_ad() + " yazıldı, ancak klasörü diske aktarılamadı: " +
                             e.what() + ". Bir elektrik kesintisinde son değişiklik kaybolabilir.");
        hata.yazim = birlesik ? Yazim::yeniden_okundu : Yazim::yazildi;
        if (birlesik) veriler = std::move(*birlesik);
        throw hata;
    }
    durum = std::move(yeni);
    if (!birlesik) return Yazim::yazildi;
    veriler = std::move(*birlesik);
    return Yazim::yeniden_okundu;
}

void veritabanina_yaz(const Belge& veriler) {
    const std::filesystem::path yol = baglantiyi_coz(veritabani_yolu);
    try {
        kilit_altinda_yaz(yol, [&] {
            return atomik_yaz(yol, [&](const Bosaltici& bosalt) {
                yazili_bicimde_yaz(veriler, satir_sonu, bosalt);
            });
        });
    } catch (const KlasorAktarilamadi& e) {
        throw GuvencesizKayit(gosterilen_ad() +
                              " yazıldı, ancak klasörü diske aktarılamadı: " + e.what() + ".");
    }
}

}  // namespace yanitor
