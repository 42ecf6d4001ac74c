// Reading a knowledge-base file into a document: UTF-8 with an optional
// byte-order mark, checked, without recursion, with limits that keep a
// hand-edited file from producing a document that cannot be written back, and
// with Turkish messages that say where the problem is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "knowledge/document.h"
#include "knowledge/threads.h"

namespace yanitor {

// Deeper nesting is refused: the written form indents every level, so a
// document 100,000 levels deep would be written as some 20 GB of spaces.
inline constexpr unsigned en_derin_ic_ice = 1000;

// Which reader parses: the fast one, with rapidjson's over again whenever it
// does not take the content (so that a refused file gets rapidjson's verdict
// and its messages), or rapidjson's alone, which the tests compare it with.
enum class Okuyucu { hizli, rapidjson };

// Hands the next piece of the content over: up to `en_cok` bytes into
// `hedef`, fewer only at the end, where it returns 0.
using Parcalar = std::function<std::size_t(char* hedef, std::size_t en_cok)>;
// Hands the content over from byte `bas` on (a byte-order mark counted).
// Called from several threads at once, and each of the pieces it makes is
// used on one thread.
using Acici = std::function<Parcalar(std::uint64_t bas)>;

// How a large content is split among threads by default: parts of at
// least 4 MB.
inline constexpr Bolme dosya_bolmesi{std::uint64_t{4} << 20};

// Parses a file's content; `dosya_adi` names the file in messages. Throws
// VeritabaniHatasi.
Belge belgeyi_ayristir(std::string_view icerik, std::string_view dosya_adi = "veritabani.json",
                       Okuyucu okuyucu = Okuyucu::hizli, Bolme bolme = dosya_bolmesi);

// The same for content read a piece at a time, so that the whole of it is
// never in memory: the document copies what it keeps, and the questions' texts
// go one after another into blocks of their own. `ac(0)` hands the content
// over from its start; on an error it is called once more, and the content
// read again up to where the error is, for the message. With its `boyut`
// known, a large content's parts are read on threads of their own, each
// from where an entry of `sorular` seems to start; a part that was not
// where it seemed is read again in order, so the document is the same.
Belge belgeyi_parca_parca_ayristir(const Acici& ac, std::uint64_t boyut, std::string_view dosya_adi,
                                   Okuyucu okuyucu = Okuyucu::hizli, Bolme bolme = dosya_bolmesi);

}  // namespace yanitor
