#include "plain_lookup.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "knowledge/lookup.h"
#include "knowledge/utf8.h"

namespace yanitor {

std::u32string kod_noktalarina_ayir(std::string_view metin) {
    std::u32string sonuc;
    for (std::size_t i = 0; i < metin.size();) sonuc.push_back(siradaki_kod_noktasi(metin, i));
    return sonuc;
}

namespace {

struct Blok {
    std::size_t i, j, k;
};

// The longest common block; among equal lengths the one starting first in a,
// and among those the one starting first in b. uzun[j - blo + 1] is the length
// of the common block ending at a[i] and b[j]: the table, one row at a time.
Blok duz_en_uzun_blok(const std::u32string& a, std::size_t alo, std::size_t ahi,
                      const std::u32string& b, std::size_t blo, std::size_t bhi) {
    Blok en_iyi{alo, blo, 0};
    std::vector<std::size_t> onceki(bhi - blo + 1, 0), uzun(bhi - blo + 1, 0);
    for (std::size_t i = alo; i < ahi; ++i) {
        for (std::size_t j = blo; j < bhi; ++j) {
            const std::size_t k = a[i] == b[j] ? onceki[j - blo] + 1 : 0;
            uzun[j - blo + 1] = k;
            // Strictly longer only: of equal lengths the one ending first in
            // a, then in b, which is the one starting first.
            if (k > en_iyi.k) en_iyi = {i + 1 - k, j + 1 - k, k};
        }
        std::swap(onceki, uzun);
    }
    return en_iyi;
}

std::size_t duz_eslesen(const std::u32string& a, std::size_t alo, std::size_t ahi,
                        const std::u32string& b, std::size_t blo, std::size_t bhi) {
    if (alo >= ahi || blo >= bhi) return 0;
    const Blok blok = duz_en_uzun_blok(a, alo, ahi, b, blo, bhi);
    if (blok.k == 0) return 0;
    return blok.k + duz_eslesen(a, alo, blok.i, b, blo, blok.j) +
           duz_eslesen(a, blok.i + blok.k, ahi, b, blok.j + blok.k, bhi);
}

}  // namespace

double duz_oran(std::string_view a8, std::string_view b8) {
    const std::u32string a = kod_noktalarina_ayir(a8), b = kod_noktalarina_ayir(b8);
    if (a.empty() && b.empty()) return 1.0;
    return 2.0 * static_cast<double>(duz_eslesen(a, 0, a.size(), b, 0, b.size())) /
           static_cast<double>(a.size() + b.size());
}

std::vector<std::string_view> en_iyiler(const std::vector<std::string_view>& adaylar,
                                        const std::vector<double>& oranlar, std::size_t en_cok,
                                        double esik) {
    // Kept sorted while scanning, so a million candidates cost no sort.
    std::vector<std::pair<double, std::string_view>> secilen;
    const auto once = [](const auto& x, const auto& y) {
        // Higher ratio first; on equal ratios the greater text in code-point
        // order, which for UTF-8 is byte order.
        return x.first != y.first ? x.first > y.first : x.second > y.second;
    };
    for (std::size_t i = 0; i < adaylar.size(); ++i) {
        if (oranlar[i] < esik) continue;
        const std::pair<double, std::string_view> yeni{oranlar[i], adaylar[i]};
        secilen.insert(std::upper_bound(secilen.begin(), secilen.end(), yeni, once), yeni);
        if (secilen.size() > en_cok) secilen.pop_back();
    }
    std::vector<std::string_view> sonuc;
    for (const auto& s : secilen) sonuc.push_back(s.second);
    return sonuc;
}

std::vector<double> duz_oranlar(std::string_view soru,
                                const std::vector<std::string_view>& adaylar) {
    std::vector<double> oranlar;
    for (const std::string_view aday : adaylar) oranlar.push_back(duz_oran(aday, soru));
    return oranlar;
}

std::vector<double> taranan_oranlar(std::string_view soru,
                                    const std::vector<std::string_view>& adaylar) {
    std::vector<double> oranlar;
    oranlar.reserve(adaylar.size());
    for (const std::string_view aday : adaylar) oranlar.push_back(benzerlik_orani(aday, soru));
    return oranlar;
}

std::vector<std::string_view> duz_yakinlar(std::string_view soru,
                                           const std::vector<std::string_view>& adaylar,
                                           std::size_t en_cok, double esik) {
    return en_iyiler(adaylar, duz_oranlar(soru, adaylar), en_cok, esik);
}

std::vector<std::string_view> duz_tarama(std::string_view soru,
                                         const std::vector<std::string_view>& adaylar,
                                         std::size_t en_cok, double esik) {
    return en_iyiler(adaylar, taranan_oranlar(soru, adaylar), en_cok, esik);
}

}  // namespace yanitor
