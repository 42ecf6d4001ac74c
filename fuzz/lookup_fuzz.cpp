// The lookup against a deliberately plain reference. The input bytes become
// texts over a small alphabet (Turkish letters, a space, an emoji), so that
// repeated characters, tied blocks and ratios exactly at a cutoff are common:
// the first text is the typed question, the others the stored ones. Texts can
// be doubled, so questions reach past 64 and 512 characters, where the search
// works with several machine words per row, and a byte from 0xF0 on repeats
// the text's last one or two characters 16 to 2,048 times: long runs with a
// few edits, where every block has hundreds of equal rivals and the block
// search takes its way for repetitive texts.
//
// The reference takes |a| * |b| steps per block, so it checks only the pairs
// it can afford, and the candidates a search names; every other ratio is
// checked against what is cheap and certain (equal texts score 1.0 and only
// they, M is a whole number no greater than the shorter length or than the
// characters the two share), and every search against the ratios.
#include <algorithm>
#include <array>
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

double oran(std::size_t eslesen, std::size_t a, std::size_t b) {
    return a + b == 0 ? 1.0 : 2.0 * static_cast<double>(eslesen) / static_cast<double>(a + b);
}

constexpr std::size_t harf_sayisi = 8;

// What holds for any ratio r of a against b, texts as the letters' numbers,
// found in time linear in the texts.
bool kesin_olani_tutar(const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y,
                       double r) {
    std::array<std::size_t, harf_sayisi> sayilar{};
    for (const std::uint8_t c : x) ++sayilar[c];
    std::size_t ortak = 0;
    for (const std::uint8_t c : y) {
        if (sayilar[c] > 0) {
            --sayilar[c];
            ++ortak;
        }
    }
    const double yari = r * static_cast<double>(x.size() + y.size()) / 2.0;
    const auto eslesen = static_cast<std::size_t>(yari + 0.5);
    return (r == 1.0) == (x == y) && oran(eslesen, x.size(), y.size()) == r &&
           eslesen <= std::min(x.size(), y.size()) && eslesen <= ortak &&
           (x.empty() && y.empty() ? r == 1.0 : (ortak == 0) == (r == 0.0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
    static const char* const harfler[harf_sayisi] = {"a",
                                                     "b",
                                                     "\xc4\xb1" /* ı */,
                                                     "i",
                                                     "\xc4\xb0" /* İ */,
                                                     "\xc5\x9f" /* ş */,
                                                     " ",
                                                     "\xf0\x9f\x98\x80" /* 😀 */};
    // Each input bounded, so that an input takes about a millisecond even
    // with the sanitizers: the reference gets pairs of up to
    // referans_butcesi steps per block in all, and the candidates the search
    // names up to adlanan_butcesi more.
    constexpr std::size_t en_cok_bayt = 1024, en_uzun = 1200, toplam_en_cok = 4000,
                          en_cok_aday = 40, referans_butcesi = 20000, adlanan_butcesi = 300000;
    boyut = std::min(boyut, en_cok_bayt);
    // Each text as the letters' numbers.
    std::vector<std::vector<std::uint8_t>> metinler(1);
    std::size_t toplam = 0;
    const auto sigar = [&](std::size_t uzunluk, std::size_t eklenen) {
        return uzunluk + eklenen <= en_uzun && toplam + eklenen <= toplam_en_cok;
    };
    for (std::size_t n = 0; n < boyut && metinler.size() <= en_cok_aday + 1; ++n) {
        std::vector<std::uint8_t>& son = metinler.back();
        const std::vector<std::uint8_t>& ilk = metinler.front();
        if (veri[n] >= 0xF0) {  // the last one or two characters, repeated
            const unsigned secim = veri[n] - 0xF0u;
            const std::size_t donem = 1 + (secim & 1), kac = std::size_t{16} << (secim >> 1);
            if (son.size() < donem || !sigar(son.size(), donem * kac)) continue;
            toplam += donem * kac;
            const std::uint8_t parca[2] = {son[son.size() - donem], son.back()};
            for (std::size_t k = 0; k < kac; ++k) son.insert(son.end(), parca, parca + donem);
            continue;
        }
        // In a seed file the characters '0' to ';' are the choices 0 to 11.
        switch (const unsigned secim = veri[n] % 12u) {
            case 8:  // the next text
                metinler.emplace_back();
                break;
            case 9:  // the question itself as a stored one
                if (toplam + ilk.size() > toplam_en_cok) break;
                toplam += ilk.size();
                metinler.push_back(ilk);
                break;
            case 10:  // the text so far twice
                if (!sigar(son.size(), son.size())) break;
                toplam += son.size();
                for (std::size_t k = 0, n_son = son.size(); k < n_son; ++k) son.push_back(son[k]);
                break;
            case 11:  // the question's text so far, as the start of this one
                if (metinler.size() == 1 || !sigar(son.size(), ilk.size())) break;
                toplam += ilk.size();
                son.insert(son.begin(), ilk.begin(), ilk.end());
                break;
            default:
                if (!sigar(son.size(), 1)) break;
                son.push_back(static_cast<std::uint8_t>(secim));
                ++toplam;
        }
    }
    std::vector<std::string> baytlar;
    std::vector<std::size_t> uzunluklar;
    for (const auto& m : metinler) {
        std::string b;
        for (const std::uint8_t h : m) b += harfler[h];
        baytlar.push_back(std::move(b));
        uzunluklar.push_back(m.size());
    }
    const std::string soru = baytlar.front();
    const std::vector<std::string> adaylar(baytlar.begin() + 1, baytlar.end());
    const std::vector<std::string_view> gorunumler(adaylar.begin(), adaylar.end());

    std::vector<double> oranlar;
    std::vector<bool> denetlendi;
    std::size_t butce = referans_butcesi;
    for (std::size_t k = 0; k < adaylar.size(); ++k) {
        const double r = yanitor::benzerlik_orani(adaylar[k], soru);
        if (!kesin_olani_tutar(metinler[k + 1], metinler[0], r))
            dur(soru, {adaylar[k]}, "benzerlik_orani's bounds", 0, 0);
        const std::size_t adim = uzunluklar[k + 1] * uzunluklar[0];
        denetlendi.push_back(adim <= butce);
        if (adim <= butce) {
            butce -= adim;
            if (r != yanitor::duz_oran(adaylar[k], soru))
                dur(soru, {adaylar[k]}, "benzerlik_orani", 0, 0);
        }
        oranlar.push_back(r);
    }
    // One search an input, its cutoff and number of results picked by the
    // bytes' sum, so that the searches' set-up (which alone costs more than
    // the rest of a small input) is paid once. Its results' ratios go to the
    // reference too, as far as its budget goes.
    static constexpr double esikler[] = {0.0, 0.5, 0.6, 2.0 / 3.0, 1.0};
    static constexpr std::size_t en_coklar[] = {1, 2, 3, 100};
    std::size_t toplam_bayt = 0;
    for (std::size_t n = 0; n < boyut; ++n) toplam_bayt += veri[n];
    const std::size_t arama = toplam_bayt % (std::size(esikler) * std::size(en_coklar) + 1);
    std::vector<std::string_view> bulunanlar;
    if (arama == std::size(esikler) * std::size(en_coklar)) {
        const auto bulunan = yanitor::yakin_sonuc_bul(soru, gorunumler);
        if (bulunan) bulunanlar.push_back(*bulunan);
        if (bulunanlar != yanitor::en_iyiler(gorunumler, oranlar, 1, yanitor::benzerlik_esigi))
            dur(soru, adaylar, "yakin_sonuc_bul", 1, yanitor::benzerlik_esigi);
    } else {
        const double esik = esikler[arama % std::size(esikler)];
        const std::size_t en_cok = en_coklar[arama / std::size(esikler)];
        bulunanlar = yanitor::yakin_sonuclari_getir(soru, gorunumler, en_cok, esik);
        if (bulunanlar != yanitor::en_iyiler(gorunumler, oranlar, en_cok, esik))
            dur(soru, adaylar, "yakin_sonuclari_getir", en_cok, esik);
    }
    butce = adlanan_butcesi;
    for (const std::string_view bulunan : bulunanlar) {
        std::size_t k = 0;  // the results are views of the candidates
        while (k < gorunumler.size() && gorunumler[k].data() != bulunan.data()) ++k;
        if (k == adaylar.size() || denetlendi[k]) continue;
        const std::size_t adim = uzunluklar[k + 1] * uzunluklar[0];
        if (adim > butce) break;
        butce -= adim;
        if (oranlar[k] != yanitor::duz_oran(adaylar[k], soru))
            dur(soru, {adaylar[k]}, "benzerlik_orani of a result", 0, 0);
    }
    return 0;
}
