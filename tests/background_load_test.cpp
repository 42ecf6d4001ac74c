#include "knowledge/background_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "knowledge/file.h"
#include "knowledge/written_form.h"
#include "temp_dir.h"

namespace yanitor {
namespace {

using ArkadanYuklemeTest = test::GeciciKlasor;

// What a read gave: the written form of its document and what it noted of
// the file, or its error.
struct Okunan {
    std::string bicim_ya_da_hata;
    bool dosyanin_kimligi = false;  // the identity noted is the file's
    std::size_t diskteki_kayit = 0;
    bool operator==(const Okunan&) const = default;
};

template <typename Oku>
Okunan okunan(Oku oku) {
    Okunan sonuc;
    try {
        DosyaDurumu durum;
        sonuc.bicim_ya_da_hata = yazili_bicim(oku(durum));
        sonuc.dosyanin_kimligi = durum.kimlik && durum.kimlik == dosya_kimligi(veritabani_yolu);
        sonuc.diskteki_kayit = durum.diskteki_kayit;
    } catch (const VeritabaniHatasi& e) {
        sonuc.bicim_ya_da_hata = std::string("hata: ") + e.what();
    }
    return sonuc;
}

TEST_F(ArkadanYuklemeTest, GivesWhatTheReadOnTheSpotGives) {
    const std::optional<std::string> dosyalar[] = {
        std::nullopt,  // missing: created with the initial content
        R"({"sorular": [{"soru": "Başkent?", "cevap": "Ankara", "not": 1}], "el": [1, 2.50]})",
        "{\n  \"sorular\": [\n",          // not JSON
        R"({"sorular": {}})",             // no array
        "\xEF\xBB\xBF{\"sorular\": []}",  // a byte-order mark
    };
    for (const std::optional<std::string>& icerik : dosyalar) {
        SCOPED_TRACE(icerik.value_or("(yok)"));
        const auto hazirla = [&] {
            std::filesystem::remove("veritabani.json");
            if (icerik) yaz("veritabani.json", *icerik);
        };
        hazirla();
        const Okunan yerinde = okunan([](DosyaDurumu& durum) { return veritabanini_yukle(durum); });
        // On a thread, and in place as a small file is.
        for (const std::uint64_t en_az : {std::uint64_t{0}, ArkadanYukleme::buyuk_dosya}) {
            hazirla();
            const Okunan arkada =
                okunan([&](DosyaDurumu& durum) { return ArkadanYukleme(en_az).al(durum); });
            EXPECT_EQ(arkada, yerinde) << en_az << ": " << arkada.bicim_ya_da_hata;
        }
    }
}

TEST_F(ArkadanYuklemeTest, ReadNotTakenIsWaitedFor) {
    { const ArkadanYukleme yukleme(0); }
    // Made by the read, which had ended when the object went.
    EXPECT_EQ(oku("veritabani.json"), ilk_icerik());
}

}  // namespace
}  // namespace yanitor
