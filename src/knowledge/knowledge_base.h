// The knowledge base file: veritabani.json in the working directory, created
// when missing, read once at start and rewritten whole, atomically, after each
// taught pair. Nothing here knows about windows or Tcl.
#pragma once

#include <string>

#include "knowledge/document.h"

namespace yanitor {

inline constexpr const char* veritabani_yolu = "veritabani.json";

// What a missing file is created with.
std::string ilk_icerik();

// Makes sure veritabani.json exists (creating it with the initial content),
// then reads and parses it. An existing file is never rewritten here.
// Throws VeritabaniHatasi.
Belge veritabanini_yukle();

// Replaces veritabani.json with the written form of `veriler`, atomically:
// on any failure the old file stays as it was. Throws VeritabaniHatasi.
void veritabanina_yaz(const Belge& veriler);

}  // namespace yanitor
