// What the lookup is checked against, shared by the tests, the fuzz targets
// and the benchmark: a deliberately plain reference of the measure (every
// common block by brute force), and the plain scan (the real measure applied
// to every candidate, nothing skipped). Both rank as the lookup must.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/candidates.h"

namespace yanitor {

// `metin` as code points, one by one, as siradaki_kod_noktasi decodes them.
std::u32string kod_noktalarina_ayir(std::string_view metin);

// The ratio of `a` against `b`, found the slow and obvious way.
double duz_oran(std::string_view a, std::string_view b);

// The candidates whose ratio in `oranlar` (one per candidate) reaches `esik`,
// best first, equal ratios the greater text first, at most `en_cok`.
std::vector<std::string_view> en_iyiler(const std::vector<std::string_view>& adaylar,
                                        const std::vector<double>& oranlar, std::size_t en_cok,
                                        double esik);

// Every candidate's ratio against `soru`: by duz_oran, or by benzerlik_orani.
std::vector<double> duz_oranlar(std::string_view soru,
                                const std::vector<std::string_view>& adaylar);
std::vector<double> taranan_oranlar(std::string_view soru,
                                    const std::vector<std::string_view>& adaylar);

// The reference search: duz_oran on every candidate, ranked as above.
std::vector<std::string_view> duz_yakinlar(std::string_view soru,
                                           const std::vector<std::string_view>& adaylar,
                                           std::size_t en_cok, double esik);

// The plain scan: benzerlik_orani on every candidate, then ranked as above.
std::vector<std::string_view> duz_tarama(std::string_view soru,
                                         const std::vector<std::string_view>& adaylar,
                                         std::size_t en_cok, double esik);
// The same over a kept candidate list, with nothing allocated per candidate.
std::vector<std::string_view> duz_tarama(std::string_view soru, const AdayListesi& adaylar,
                                         std::size_t en_cok, double esik);

}  // namespace yanitor
