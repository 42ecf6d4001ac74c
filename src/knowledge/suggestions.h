// The teaching dialog's "Benzer sorular": the stored questions closest to
// one the chat window could not answer, each with the answer the chat window
// would give for it. No display here; the dialog shows what this returns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/candidates.h"
#include "knowledge/document.h"

namespace yanitor {

struct BenzerSoru {
    std::string soru;
    std::string cevap;  // the earliest entry's with this question, as cevap_metni shows it
    double oran;        // benzerlik_orani of the question against the typed one
};

// The `en_cok` distinct stored questions closest to `soru` by the lookup's
// measure and tie rule, with no cutoff, best first. `adaylar` holds the
// questions of `veritabani`, entry by entry (question_list.h). A question
// stored more than once counts once. Throws BicimHatasi as the turn does.
std::vector<BenzerSoru> benzer_sorulari_bul(std::string_view soru, const AdayListesi& adaylar,
                                            const Belge& veritabani, std::size_t en_cok = 3);

// `metin` on one line, for a list: every run of white space (line breaks
// too) one space, no space at either end, and at most `en_cok` characters,
// the last of a longer text being "…".
std::string tek_satira_kisalt(std::string_view metin, std::size_t en_cok);

}  // namespace yanitor
