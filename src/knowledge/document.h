// The knowledge base as it is held in memory: the whole parsed JSON value, and
// the two kinds of failure that the knowledge-base code reports.
#pragma once

#include <rapidjson/document.h>

#include <stdexcept>

namespace yanitor {

// The whole parsed file. Objects keep their members in file order, unknown
// members included, and members added later go to the end.
using Belge = rapidjson::Document;
using Deger = rapidjson::Value;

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
