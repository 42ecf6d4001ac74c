// Reading a knowledge-base file into a document: UTF-8 with an optional
// byte-order mark, checked, without recursion, with limits that keep a
// hand-edited file from producing a document that cannot be written back, and
// with Turkish messages that say where the problem is.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "knowledge/document.h"

namespace yanitor {

// Deeper nesting is refused: the written form indents every level, so a
// document 100,000 levels deep would be written as some 20 GB of spaces.
inline constexpr unsigned en_derin_ic_ice = 1000;

// Which reader parses: the fast one, with rapidjson's over again whenever it
// does not take the content (so that a refused file gets rapidjson's verdict
// and its messages), or rapidjson's alone, which the tests compare it with.
enum class Okuyucu { hizli, rapidjson };

// Parses a file's content; `dosya_adi` names the file in messages. Throws
// VeritabaniHatasi.
Belge belgeyi_ayristir(std::string_view icerik, std::string_view dosya_adi = "veritabani.json",
                       Okuyucu okuyucu = Okuyucu::hizli);

// Hands the next piece of the content over: up to `en_cok` bytes into
// `hedef`, fewer only at the end, where it returns 0.
using Parcalar = std::function<std::size_t(char* hedef, std::size_t en_cok)>;

// The same for content read a piece at a time, so that the whole of it is
// never in memory: the document copies what it keeps, and the questions' texts
// go one after another into blocks of their own. `ac` hands the content over
// from its start; on an error it is called once more, and the content read
// again up to where the error is, for the message.
Belge belgeyi_parca_parca_ayristir(const std::function<Parcalar()>& ac, std::string_view dosya_adi,
                                   Okuyucu okuyucu = Okuyucu::hizli);

}  // namespace yanitor
