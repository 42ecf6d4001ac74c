// The knowledge base as it is held in memory: the whole parsed JSON value, and
// the two kinds of failure that the knowledge-base code reports.
#pragma once

#include <rapidjson/document.h>

#include <stdexcept>
#include <string_view>

#include "knowledge/allocator.h"

namespace yanitor {

// The whole parsed file. Objects keep their members in file order, unknown
// members included, and members added later go to the end.
using Belge = rapidjson::GenericDocument<rapidjson::UTF8<>, BelgeAyirici>;
using Deger = rapidjson::GenericValue<rapidjson::UTF8<>, BelgeAyirici>;

// A number is kept as the text it was read as, so that it is written back
// unchanged, whatever its size or precision: as a string value whose first
// byte is this mark. No text starts with it: the loader takes only UTF-8,
// which never has this byte, and a taught text gets U+FFFD in its place.
// Member names are always texts.
inline constexpr char sayi_isareti = '\xFF';

inline bool sayi_mi(const Deger& d) {
    return d.IsString() && d.GetStringLength() > 0 && d.GetString()[0] == sayi_isareti;
}
// A JSON string, not a number: what IsString() means in a JSON document.
inline bool metin_mi(const Deger& d) { return d.IsString() && !sayi_mi(d); }
// The number as it stands in the file; only for a value that is one.
inline std::string_view sayi_metni(const Deger& d) {
    return {d.GetString() + 1, d.GetStringLength() - 1};
}

// The file could not be created, read, parsed or rewritten. The message is
// Turkish, names the file and says what is wrong; it is meant for the user.
struct VeritabaniHatasi : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The document does not have the shape the question turn relies on (a
// top-level object with a `sorular` array of objects with `soru` and `cevap`).
// Possible only with a hand-edited file.
struct BicimHatasi : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace yanitor
