// Finding the stored question closest to a typed one, and the measure that
// decides "closest": the Ratcliff/Obershelp ratio on code points, with its tie
// rule. Every turn weighs the typed question against every stored question;
// what is kept from one turn to the next is only the candidate list with its
// summaries (candidates.h), never a result.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "knowledge/candidates.h"
#include "knowledge/threads.h"

namespace yanitor {

// Similarity of `a` (a stored question) against `b` (the typed one):
// 2 * M / (|a| + |b|), M being the total length of the matching blocks, and
// 1.0 for two empty texts. Texts are UTF-8; lengths count code points.
double benzerlik_orani(std::string_view a, std::string_view b);

// The candidates whose ratio against `soru` is at least `esik`, best first,
// at most `en_cok` of them; equal ratios put the text that is greater in
// code-point order first. The results are views of the candidates.
//
// Exact, but not a plain scan: a candidate whose upper bound on the ratio
// cannot reach the cutoff or the results found so far never has its blocks
// computed. The bounds, each tighter and costlier than the last: from the
// lengths and the bucket counts of the summaries (no text read), then from
// the longest common subsequence. They count characters as the measure does,
// one step of siradaki_kod_noktasi each, whatever the bytes.
std::vector<std::string_view> yakin_sonuclari_getir(std::string_view soru,
                                                    const AdayListesi& adaylar, std::size_t en_cok,
                                                    double esik);
// How a search splits a long list among threads by default: parts of at
// least 65,536 candidates. Worth it for a search with no cutoff, which has
// to bound most of a long list by the subsequence, where a chat turn's
// rising bar leaves out nearly all of it.
inline constexpr Bolme aday_bolmesi{std::uint64_t{1} << 16};
// The same, its list split among threads (`bolme` counts candidates): the
// results are those of a search on one thread, the same candidates in the
// same order.
std::vector<std::string_view> yakin_sonuclari_getir(std::string_view soru,
                                                    const AdayListesi& adaylar, std::size_t en_cok,
                                                    double esik, const Bolme& bolme);
// The same for a list made for this one call (its summaries made first).
std::vector<std::string_view> yakin_sonuclari_getir(std::string_view soru,
                                                    const std::vector<std::string_view>& adaylar,
                                                    std::size_t en_cok, double esik);

inline constexpr double benzerlik_esigi = 0.6;

// The one closest stored question with a ratio of at least 0.6, or none.
std::optional<std::string_view> yakin_sonuc_bul(std::string_view soru, const AdayListesi& sorular);
std::optional<std::string_view> yakin_sonuc_bul(std::string_view soru,
                                                const std::vector<std::string_view>& sorular);

}  // namespace yanitor
