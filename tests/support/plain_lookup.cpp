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

namespace {

// Keeps the best `en_cok` of the ratios handed to it, sorted, so that a
// million candidates cost no sort.
class Secilenler {
  public:
    Secilenler(std::size_t en_cok, double esik) : en_cok_(en_cok), esik_(esik) {}
    void ekle(double oran, std::string_view metin) {
        if (oran < esik_) return;
        const std::pair<double, std::string_view> yeni{oran, metin};
        secilen_.insert(std::upper_bound(secilen_.begin(), secilen_.end(), yeni, once), yeni);
        if (secilen_.size() > en_cok_) secilen_.pop_back();
    }
    std::vector<std::string_view> sonuc() const {
        std::vector<std::string_view> metinler;
        for (const auto& s : secilen_) metinler.push_back(s.second);
        return metinler;
    }

  private:
    // Higher ratio first; on equal ratios the greater text in code-point
    // order, which for UTF-8 is byte order.
    static bool once(const std::pair<double, std::string_view>& x,
                     const std::pair<double, std::string_view>& y) {
        return x.first != y.first ? x.first > y.first : x.second > y.second;
    }
    std::size_t en_cok_;
    double esik_;
    std::vector<std::pair<double, std::string_view>> secilen_;
};

}  // namespace

std::vector<std::string_view> en_iyiler(const std::vector<std::string_view>& adaylar,
                                        const std::vector<double>& oranlar, std::size_t en_cok,
                                        double esik) {
    Secilenler secilen(en_cok, esik);
    for (std::size_t i = 0; i < adaylar.size(); ++i) secilen.ekle(oranlar[i], adaylar[i]);
    return secilen.sonuc();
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

std::vector<std::string_view> duz_tarama(std::string_view soru, const AdayListesi& adaylar,
                                         std::size_t en_cok, double esik) {
    Secilenler secilen(en_cok, esik);
    for (std::size_t i = 0; i < adaylar.size(); ++i)
        secilen.ekle(benzerlik_orani(adaylar[i], soru), adaylar[i]);
    return secilen.sonuc();
}

}  // namespace yanitor
