#include "knowledge/knowledge_base.h"

#include <filesystem>
#include <system_error>

#include "knowledge/file.h"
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

std::string veritabanini_oku() {
    try {
        return dosyayi_oku(veritabani_yolu);
    } catch (const DosyaHatasi& e) {
        dosya_hatasi_ver("okunamadı", e);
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

Belge veritabanini_yukle() {
    std::error_code hata;
    const auto durum = std::filesystem::symlink_status(veritabani_yolu, hata);
    if (!std::filesystem::exists(durum)) {
        const std::string icerik = ilk_icerik();
        try {
            atomik_yaz(veritabani_yolu, [&](const Bosaltici& bosalt) { bosalt(icerik); });
        } catch (const DosyaHatasi& e) {
            dosya_hatasi_ver("oluşturulamadı", e);
        }
    }
    // A regular file is read straight into the document's memory; anything
    // else (or a file that changed size meanwhile) the ordinary way.
    if (const auto boyut = duzenli_dosya_boyutu(veritabani_yolu)) {
        auto belge = belgeyi_yerinde_ayristir(
            *boyut,
            [&](char* tampon) { return dosyayi_tampona_oku(veritabani_yolu, tampon, *boyut); },
            veritabanini_oku, gosterilen_ad());
        if (belge) return std::move(*belge);
    }
    return belgeyi_ayristir(veritabanini_oku(), gosterilen_ad());
}

void veritabanina_yaz(const Belge& veriler) {
    try {
        atomik_yaz(veritabani_yolu, [&](const Bosaltici& bosalt) {
            yazili_bicimde_yaz(veriler, satir_sonu, bosalt);
        });
    } catch (const DosyaHatasi& e) {
        throw VeritabaniHatasi(gosterilen_ad() + " yazılamadı: " + e.what() +
                               ". Dosyanın önceki içeriği değişmedi.");
    }
}

}  // namespace yanitor
