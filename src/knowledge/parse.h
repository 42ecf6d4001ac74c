// Reading a knowledge-base file into a document: UTF-8 with an optional
// byte-order mark, checked, without recursion, with limits that keep a
// hand-edited file from producing a document that cannot be written back, and
// with Turkish messages that say where the problem is.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "knowledge/document.h"

namespace yanitor {

// Deeper nesting is refused: the written form indents every level, so a
// document 100,000 levels deep would be written as some 20 GB of spaces.
inline constexpr unsigned en_derin_ic_ice = 1000;

// Parses a file's content; `dosya_adi` names the file in messages. Throws
// VeritabaniHatasi.
Belge belgeyi_ayristir(std::string_view icerik, std::string_view dosya_adi = "veritabani.json");

// The same for `boyut` bytes that `doldur` writes straight into the document's
// own memory, where they are parsed in place: the texts then stay where they
// were read instead of being copied one by one, which halves the time and the
// memory a large file takes. Parsing changes the bytes, so on an error `asli`
// gives the text again, for the message. None when `doldur` fails.
std::optional<Belge> belgeyi_yerinde_ayristir(std::size_t boyut,
                                              const std::function<bool(char*)>& doldur,
                                              const std::function<std::string()>& asli,
                                              std::string_view dosya_adi);

}  // namespace yanitor
