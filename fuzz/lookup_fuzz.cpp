// The lookup against a deliberately plain reference. The input bytes become
// texts over a small alphabet (Turkish letters, a space, an emoji), so that
// repeated characters, tied blocks and ratios exactly at a cutoff are common:
// the first text is the typed question, the others the stored ones.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "knowledge/lookup.h"
#include "knowledge/utf8.h"

namespace {

// --- The reference: every common block by brute force. ---

struct Blok {
    std::size_t i, j, k;
};

std::size_t duz_eslesen(const std::u32string& a, std::size_t alo, std::size_t ahi,
                        const std::u32string& b, std::size_t blo, std::size_t bhi) {
    if (alo >= ahi || blo >= bhi) return 0;
    // The longest block; of equal lengths the first in a, then the first in b.
    Blok en_iyi{alo, blo, 0};
    for (std::size_t i = alo; i < ahi; ++i) {
        for (std::size_t j = blo; j < bhi; ++j) {
            std::size_t k = 0;
            while (i + k < ahi && j + k < bhi && a[i + k] == b[j + k]) ++k;
            if (k > en_iyi.k) en_iyi = {i, j, k};
        }
    }
    if (en_iyi.k == 0) return 0;
    return en_iyi.k + duz_eslesen(a, alo, en_iyi.i, b, blo, en_iyi.j) +
           duz_eslesen(a, en_iyi.i + en_iyi.k, ahi, b, en_iyi.j + en_iyi.k, bhi);
}

double duz_oran(const std::string& a8, const std::string& b8) {
    const std::u32string a = yanitor::kod_noktalarina_ayir(a8),
                         b = yanitor::kod_noktalarina_ayir(b8);
    if (a.empty() && b.empty()) return 1.0;
    return 2.0 * static_cast<double>(duz_eslesen(a, 0, a.size(), b, 0, b.size())) /
           static_cast<double>(a.size() + b.size());
}

std::vector<std::string> duz_yakinlar(const std::vector<std::pair<double, std::string>>& oranlar,
                                      std::size_t en_cok, double esik) {
    std::vector<std::pair<double, std::string>> uygun;
    for (const auto& o : oranlar)
        if (o.first >= esik) uygun.push_back(o);
    // Higher ratio first; of equal ratios the greater text in code-point
    // order, which for UTF-8 is byte order.
    std::stable_sort(uygun.begin(), uygun.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second > y.second;
    });
    std::vector<std::string> sonuc;
    for (std::size_t i = 0; i < uygun.size() && i < en_cok; ++i) sonuc.push_back(uygun[i].second);
    return sonuc;
}

[[noreturn]] void dur(const std::string& soru, const std::vector<std::string>& adaylar,
                      const char* ne, std::size_t en_cok, double esik) {
    std::fprintf(stderr, "%s differs from the reference (en_cok=%zu esik=%g)\nsoru=\"%s\"\n", ne,
                 en_cok, esik, soru.c_str());
    for (const auto& a : adaylar) std::fprintf(stderr, "aday=\"%s\"\n", a.c_str());
    std::abort();
}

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
    constexpr std::size_t en_uzun = 60, en_cok_aday = 40;
    std::vector<std::string> metinler(1);
    std::vector<std::size_t> uzunluklar(1, 0);
    for (std::size_t n = 0; n < boyut && metinler.size() <= en_cok_aday + 1; ++n) {
        const unsigned secim = (veri[n] + 2u) % 10;  // the digits 0-7 are the letters
        if (secim == 8) {                            // the next text
            metinler.emplace_back();
            uzunluklar.push_back(0);
        } else if (secim == 9) {  // the question itself as a stored one
            metinler.push_back(metinler.front());
            uzunluklar.push_back(uzunluklar.front());
        } else if (uzunluklar.back() < en_uzun) {
            metinler.back() += harfler[secim];
            ++uzunluklar.back();
        }
    }
    const std::string soru = metinler.front();
    const std::vector<std::string> adaylar(metinler.begin() + 1, metinler.end());
    const std::vector<std::string_view> gorunumler(adaylar.begin(), adaylar.end());

    std::vector<std::pair<double, std::string>> oranlar;
    for (const auto& aday : adaylar) {
        oranlar.emplace_back(duz_oran(aday, soru), aday);
        if (yanitor::benzerlik_orani(aday, soru) != oranlar.back().first)
            dur(soru, {aday}, "benzerlik_orani", 0, 0);
    }
    for (const double esik : {0.0, 0.5, 0.6, 2.0 / 3.0, 1.0}) {
        for (const std::size_t en_cok : {1u, 2u, 3u, 100u}) {
            const auto sonuc = yanitor::yakin_sonuclari_getir(soru, gorunumler, en_cok, esik);
            if (std::vector<std::string>(sonuc.begin(), sonuc.end()) !=
                duz_yakinlar(oranlar, en_cok, esik))
                dur(soru, adaylar, "yakin_sonuclari_getir", en_cok, esik);
        }
    }
    const auto bulunan = yanitor::yakin_sonuc_bul(soru, gorunumler);
    const auto beklenen = duz_yakinlar(oranlar, 1, 0.6);
    if (bulunan.has_value() != !beklenen.empty() || (bulunan && *bulunan != beklenen.front()))
        dur(soru, adaylar, "yakin_sonuc_bul", 1, 0.6);
    return 0;
}
