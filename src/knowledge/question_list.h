// The knowledge base's questions as the lookup's candidate list, kept for the
// whole run beside the document: built from the document at load (and again
// whenever the document is replaced), and extended whenever a pair is taught,
// so that no turn lists every question again. The document stays the one
// source: the list holds views of its texts.
#pragma once

#include <string_view>

#include "knowledge/candidates.h"
#include "knowledge/entries.h"

namespace yanitor {

// The `soru` of every entry, in order. Throws BicimHatasi.
AdayListesi aday_listesi(const Belge& veritabani);

// Appends {"soru": soru, "cevap": cevap} at the end of `sorular`, and the
// question to `adaylar`, which holds the document's questions. The views
// already there stay valid: each entry keeps its members (a short text lives
// inside its member) in storage of its own, which appending does not move.
void ogretilen_cifti_ekle(Belge& veritabani, AdayListesi& adaylar, std::string_view soru,
                          std::string_view cevap);

}  // namespace yanitor
