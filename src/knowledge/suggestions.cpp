#include "knowledge/suggestions.h"

#include <algorithm>

#include "knowledge/entries.h"
#include "knowledge/lookup.h"
#include "knowledge/utf8.h"

namespace yanitor {

std::vector<BenzerSoru> benzer_sorulari_bul(std::string_view soru, const AdayListesi& adaylar,
                                            const Belge& veritabani, std::size_t en_cok) {
    std::vector<BenzerSoru> sonuc;
    const Deger* sorular = sorular_dizisi(veritabani);
    if (en_cok == 0 || adaylar.empty() || !sorular) return sonuc;

    // Equal questions have equal ratios and come one after another, so the
    // first `en_cok` distinct ones are among the first `istenen` results
    // once these hold that many, or all of them.
    std::vector<std::string_view> ayrilar;
    for (std::size_t istenen = en_cok;; istenen *= 2) {
        const std::vector<std::string_view> bulunan =
            yakin_sonuclari_getir(soru, adaylar, istenen, 0.0, aday_bolmesi);
        ayrilar.clear();
        for (std::string_view s : bulunan)
            if (ayrilar.empty() || ayrilar.back() != s) ayrilar.push_back(s);
        if (ayrilar.size() >= en_cok || bulunan.size() < istenen) break;
    }
    if (ayrilar.size() > en_cok) ayrilar.resize(en_cok);

    // The earliest entry of each: one pass over the lengths, the texts
    // compared only where a length is equal.
    std::vector<std::size_t> siralar(ayrilar.size(), adaylar.size());
    std::size_t kalan = ayrilar.size();
    for (std::size_t i = 0; i < adaylar.size() && kalan > 0; ++i) {
        for (std::size_t k = 0; k < ayrilar.size(); ++k) {
            if (siralar[k] == adaylar.size() && adaylar.bayt(i) == ayrilar[k].size() &&
                adaylar[i] == ayrilar[k]) {
                siralar[k] = i;
                --kalan;
            }
        }
    }
    for (std::size_t k = 0; k < ayrilar.size(); ++k) {
        const Deger* cevap = nullptr;
        if (siralar[k] < sorular->Size()) {
            const Deger& kayit = (*sorular)[static_cast<rapidjson::SizeType>(siralar[k])];
            const Deger* kayit_sorusu = uyesi(kayit, "soru");
            if (kayit_sorusu && metin_mi(*kayit_sorusu) &&
                std::string_view(kayit_sorusu->GetString(), kayit_sorusu->GetStringLength()) ==
                    ayrilar[k])
                cevap = uyesi(kayit, "cevap");
        }
        // A list out of step with the document: the document decides.
        if (!cevap) cevap = cevabini_bul(ayrilar[k], veritabani);
        if (!cevap) continue;
        sonuc.push_back(
            {std::string(ayrilar[k]), cevap_metni(*cevap), benzerlik_orani(ayrilar[k], soru)});
    }
    return sonuc;
}

std::string tek_satira_kisalt(std::string_view metin, std::size_t en_cok) {
    const auto bosluk = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::string tek;
    bool bosluk_bekliyor = false;
    for (char c : metin) {
        if (bosluk(c)) {
            bosluk_bekliyor = !tek.empty();
            continue;
        }
        if (bosluk_bekliyor) tek += ' ';
        bosluk_bekliyor = false;
        tek += c;
    }
    if (en_cok == 0) return {};
    if (kod_noktasi_sayisi(tek) <= en_cok) return tek;
    std::size_t i = 0;
    for (std::size_t n = 0; n + 1 < en_cok && i < tek.size(); ++n) siradaki_kod_noktasi(tek, i);
    std::string kisa = tek.substr(0, i);
    while (!kisa.empty() && kisa.back() == ' ') kisa.pop_back();
    kisa += "…";
    return kisa;
}

}  // namespace yanitor
