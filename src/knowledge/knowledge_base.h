// The knowledge base: the document held in memory for the whole run, its file
// veritabani.json in the working directory, and the fixed written form every
// write produces. Nothing here knows about windows or Tcl.
#pragma once

#include <rapidjson/document.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace yanitor {

// The whole parsed file. Objects keep their members in file order, unknown
// members included, and members added later go to the end.
using Belge = rapidjson::Document;
using Deger = rapidjson::Value;

inline constexpr const char* veritabani_yolu = "veritabani.json";

// Deeper nesting is refused at load (see belgeyi_ayristir).
inline constexpr unsigned en_derin_ic_ice = 1000;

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

#ifdef _WIN32
inline constexpr std::string_view satir_sonu = "\r\n";
#else
inline constexpr std::string_view satir_sonu = "\n";
#endif

// What a missing file is created with.
std::string ilk_icerik();

// Makes sure veritabani.json exists (creating it with the initial content),
// then reads and parses it. An existing file is never rewritten here.
// Throws VeritabaniHatasi.
Belge veritabanini_yukle();

// Parses a file's content (UTF-8, a leading byte-order mark skipped). Nothing
// here or in writing recurses, and nesting deeper than en_derin_ic_ice levels
// is refused. Throws VeritabaniHatasi.
Belge belgeyi_ayristir(std::string_view icerik);

// Replaces veritabani.json with the written form of `veriler`, atomically:
// on any failure the old file stays as it was. Throws VeritabaniHatasi.
void veritabanina_yaz(const Belge& veriler);

// The written form: pure ASCII, two-space indentation, members in document
// order, the platform's line ends, no final line break.
std::string yazili_bicim(const Deger& deger, std::string_view satir_sonu = yanitor::satir_sonu);

// --- The shape the question turn relies on. Each throws BicimHatasi. ---

// The `soru` of every entry, in order, as views into the document.
std::vector<std::string_view> soru_listesi(const Belge& veritabani);

// The `cevap` of the first entry whose `soru` equals `soru` exactly, or null.
const Deger* cevabini_bul(std::string_view soru, const Belge& veritabani);

// Appends {"soru": soru, "cevap": cevap} at the end of `sorular`.
void ogretilen_cifti_ekle(Belge& veritabani, std::string_view soru, std::string_view cevap);

// How an answer is shown: a text as it is, anything else (possible only in a
// hand-edited file) as one line of JSON.
std::string cevap_metni(const Deger& cevap);

}  // namespace yanitor
