// The lookup against a deliberately plain reference. The input bytes become
// texts over a small alphabet (Turkish letters, a space, an emoji), so that
// repeated characters, tied blocks and ratios exactly at a cutoff are common:
// the first text is the typed question, the others the stored ones. Texts can
// be doubled, so questions reach past 64 and 512 characters, where the search
// works with several machine words per row.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "knowledge/lookup.h"
#include "plain_lookup.h"

namespace {

[[noreturn]] void dur(const std::string& soru, const std::vector<std::string>& adaylar,
                      const char* ne, std::size_t en_cok, double esik) {
    std::fprintf(stderr, "%s differs from the reference (en_cok=%zu esik=%g)\nsoru=\"%s\"\n", ne,
                 en_cok, esik, soru.c_str());
    for (const auto& a : adaylar) std::fprintf(stderr, "aday=\"%s\"\n", a.c_str());
    std::abort();
}

struct Metin {
    std::string bayt;
    std::size_t uzunluk = 0;  // in characters
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
    static const char* const harfler[] = {"a",
                                          "b",
                                          "\xc4\xb1" /* ı */,
                                          "i",
                                          "\xc4\xb0" /* İ */,
                                          "\xc5\x9f" /* ş */,
                                          " ",
                                          "\xf0\x9f\x98\x80" /* 😀 */};
    // The reference takes |a| * |b| steps per block, so the texts share a
    // budget of characters.
    constexpr std::size_t en_uzun = 1100, toplam_en_cok = 3000, en_cok_aday = 40;
    std::vector<Metin> metinler(1);
    std::size_t toplam = 0;
    for (std::size_t n = 0; n < boyut && metinler.size() <= en_cok_aday + 1; ++n) {
        Metin& son = metinler.back();
        // In a seed file the characters '0' to ';' are the choices 0 to 11.
        switch (const unsigned secim = veri[n] % 12u) {
            case 8:  // the next text
                metinler.emplace_back();
                break;
            case 9:  // the question itself as a stored one
                if (toplam + metinler.front().uzunluk > toplam_en_cok) break;
                toplam += metinler.front().uzunluk;
                metinler.push_back(metinler.front());
                break;
            case 10:  // the text so far twice
                if (2 * son.uzunluk > en_uzun || toplam + son.uzunluk > toplam_en_cok) break;
                toplam += son.uzunluk;
                son.bayt += son.bayt;
                son.uzunluk *= 2;
                break;
            case 11:  // the question's text so far, as the start of this one
                if (metinler.size() == 1 || son.uzunluk + metinler.front().uzunluk > en_uzun ||
                    toplam + metinler.front().uzunluk > toplam_en_cok)
                    break;
                toplam += metinler.front().uzunluk;
                son.bayt = metinler.front().bayt + son.bayt;
                son.uzunluk += metinler.front().uzunluk;
                break;
            default:
                if (son.uzunluk >= en_uzun || toplam >= toplam_en_cok) break;
                son.bayt += harfler[secim];
                ++son.uzunluk;
                ++toplam;
        }
    }
    const std::string soru = metinler.front().bayt;
    std::vector<std::string> adaylar;
    for (std::size_t k = 1; k < metinler.size(); ++k) adaylar.push_back(metinler[k].bayt);
    const std::vector<std::string_view> gorunumler(adaylar.begin(), adaylar.end());

    const std::vector<double> oranlar = yanitor::duz_oranlar(soru, gorunumler);
    for (std::size_t k = 0; k < adaylar.size(); ++k)
        if (yanitor::benzerlik_orani(adaylar[k], soru) != oranlar[k])
            dur(soru, {adaylar[k]}, "benzerlik_orani", 0, 0);
    for (const double esik : {0.0, 0.5, 0.6, 2.0 / 3.0, 1.0}) {
        for (const std::size_t en_cok : {1u, 2u, 3u, 100u}) {
            if (yanitor::yakin_sonuclari_getir(soru, gorunumler, en_cok, esik) !=
                yanitor::en_iyiler(gorunumler, oranlar, en_cok, esik))
                dur(soru, adaylar, "yakin_sonuclari_getir", en_cok, esik);
        }
    }
    const auto bulunan = yanitor::yakin_sonuc_bul(soru, gorunumler);
    const auto beklenen = yanitor::en_iyiler(gorunumler, oranlar, 1, 0.6);
    if (bulunan.has_value() != !beklenen.empty() || (bulunan && *bulunan != beklenen.front()))
        dur(soru, adaylar, "yakin_sonuc_bul", 1, 0.6);
    return 0;
}
