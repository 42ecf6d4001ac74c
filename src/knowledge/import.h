// Importing question-answer pairs into the knowledge base, for Yanitor Bilgi
// Tabanı's "İçe Aktar…" and `yanitor-bilgi ice-aktar`: no display here.
//
//   IceAktarilanlar okunan = ice_aktarilacaklari_oku(yol, ilerleme);  // the file, decoded and
//   split siniflandir(okunan, belge, true, ilerleme);  // which pairs are new, against the loaded
//   document ozet_metni(okunan);                          // "312 satır okundu: 298 yeni çift
//   eklenecek, ..." ilk_ciftler(okunan, 10);                     // the first pairs as they will be
//   stored ice_aktar(belge, durum, okunan);             // one save, merged with the file on disk
//
// Formats are told apart by content: a file whose first character is '{' and
// that parses as a Yanitor knowledge base is one, anything else is read as
// delimited text (the delimiter found in its first rows). Encodings: UTF-8
// with or without a byte-order mark, UTF-16 with one, and Windows-1254 for
// bytes that are not valid UTF-8 (what Turkish Excel writes as "CSV").
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "knowledge/document.h"
#include "knowledge/knowledge_base.h"

namespace yanitor {

// The formats of import and export.
enum class AktarmaBicimi {
    csv,   // delimited text: comma, semicolon (or tab, when found in it)
    tsv,   // tab-delimited text
    json,  // a Yanitor knowledge base
};

enum class Kodlama { utf8, utf8_bom, utf16le, utf16be, windows_1254 };
// How a summary names it: "UTF-8", "UTF-8 (BOM ile)", "UTF-16 LE",
// "UTF-16 BE", "Windows-1254".
std::string kodlama_adi(Kodlama kodlama);

// Called now and then with how much of the work is done, out of `toplam`
// (bytes, or entries); returning false stops it, with AktarmaDurduruldu.
using Ilerleme = std::function<bool(std::uint64_t yapilan, std::uint64_t toplam)>;

// The user stopped the work: nothing was written.
struct AktarmaDurduruldu : std::runtime_error {
    AktarmaDurduruldu() : std::runtime_error("Aktarma durduruldu.") {}
};

// Why a row was skipped.
enum class AtlamaNedeni {
    okunamadi,  // not well-formed (a stray quote, a quote never closed), or
                // a JSON entry that is no object or has no text `soru`
    bos_soru,   // its question is empty
    bos_cevap,  // its answer is empty or missing
};
struct AtlananSatir {
    std::size_t satir;  // the line the row starts on (a JSON entry: its position), from 1
    AtlamaNedeni neden;
};

// What a file holds, read and split into entries.
struct IceAktarilanlar {
    // {"sorular": [...]}: every readable entry, in the file's order, as it will
    // be stored ({"soru", "cevap"}, or a JSON entry with all its members).
    Belge kayitlar;
    std::vector<std::size_t> satirlar;  // the line (JSON: the position) of each, from 1
    AktarmaBicimi bicim = AktarmaBicimi::csv;
    char ayirici = ';';  // of delimited text
    Kodlama kodlama = Kodlama::utf8;
    bool baslik_atlandi = false;           // a "soru;cevap" or "question;answer" first row
    std::size_t okunan = 0;                // rows (JSON: entries) read, the header not counted
    std::vector<AtlananSatir> atlananlar;  // rows skipped, in order
    std::size_t fazla_sutunlu = 0;         // rows with text in columns after the second, ignored

    // Set by siniflandir: which of `kayitlar` are to be added, and the counts.
    std::vector<bool> eklenecek;
    std::size_t yeni = 0;
    std::size_t zaten_var = 0;
};

// Reads the file at `yol` (the extension only breaks a tie: ".tsv" prefers
// the tab, ".json" reports a JSON error rather than reading the file as
// text). Every entry is marked to be added until siniflandir says otherwise.
// `ilerleme` counts the file's bytes, twice (read, then split). Throws
// VeritabaniHatasi with a Turkish message naming the file when it cannot be
// read, is a JSON file that is no knowledge base, or has no readable pair;
// AktarmaDurduruldu when stopped.
IceAktarilanlar ice_aktarilacaklari_oku(const std::filesystem::path& yol,
                                        const Ilerleme& ilerleme = {});
// The same for content already in memory; `dosya_adi` names it in messages
// and gives the extension.
IceAktarilanlar icerikten_oku(std::string_view icerik, std::string_view dosya_adi,
                              const Ilerleme& ilerleme = {});

// Marks which entries are to be added to `veritabani`. With
// `ayni_olanlari_atla` ("Aynı olanları atla"), an entry whose `soru` and
// `cevap` both equal those of a stored entry exactly (as values, without any
// folding) is not: it counts as "zaten var". Within the file itself, a pair
// that comes again counts the same way after its first time, as if the pairs
// were taught one after another: the first is added, the later ones are
// already there. Without it, every entry is added. `ilerleme` counts the
// stored entries. Throws AktarmaDurduruldu when stopped.
void siniflandir(IceAktarilanlar& okunan, const Belge& veritabani, bool ayni_olanlari_atla,
                 const Ilerleme& ilerleme = {});

// The sentence shown before anything is written: "312 satır okundu: 298 yeni
// çift eklenecek, 10 zaten var, 4 satır okunamadı (satır 17, 58, 90, 211)".
// Parts that are zero are left out ("3 satır okundu: 3 yeni çift
// eklenecek"); no new pair is "yeni çift yok". JSON counts "kayıt", not
// "satır". At most ten line numbers are listed, then how many more.
std::string ozet_metni(const IceAktarilanlar& okunan);
// How the file was read, as a second sentence: "Biçim: CSV (ayırıcı: noktalı
// virgül); kodlama: Windows-1254; başlık satırı atlandı; 2 satırda ikinci
// sütundan sonrası yok sayıldı."
std::string ozet_ayrintisi(const IceAktarilanlar& okunan);

// The first `en_cok` pairs to be added, question and answer as the window
// shows them (an answer that is not a text as one line of JSON).
std::vector<std::pair<std::string, std::string>> ilk_ciftler(const IceAktarilanlar& okunan,
                                                             std::size_t en_cok);

struct IceAktarmaSonucu {
    std::size_t eklenen = 0;
    Yazim yazim = Yazim::yazildi;
};

// Adds the entries marked to be added at the end of `veritabani`'s `sorular`,
// in order, and saves once, as veritabanina_yaz does: atomically, under the
// lock, merged with what changed on disk meanwhile. Nothing to add: nothing
// is written. On failure the file, `veritabani` and `durum` are as they were
// (the entries are taken out again) and the VeritabaniHatasi passes through;
// GuvencesizKayit when only the folder's flush failed, the entries then in.
// Throws BicimHatasi when `veritabani` has no `sorular` array.
IceAktarmaSonucu ice_aktar(Belge& veritabani, DosyaDurumu& durum, const IceAktarilanlar& okunan);

}  // namespace yanitor
