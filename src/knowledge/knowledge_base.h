// The knowledge base file: veritabani.json in the working directory, created
// when missing, read at start and rewritten whole, atomically, after each
// taught pair. A rewrite first looks whether the file changed since this run
// last read or wrote it (a hand edit, a second window) and, if so, takes what
// is on disk and adds this run's new pairs to it, so nothing on disk is lost.
// Nothing here knows about windows or Tcl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "knowledge/document.h"
#include "knowledge/file.h"

namespace yanitor {

inline constexpr const char* veritabani_yolu = "veritabani.json";

// What a missing file is created with.
std::string ilk_icerik();

// How a rewrite went.
enum class Yazim {
    yazildi,         // the document in memory was written as it was
    yeniden_okundu,  // the file had changed: the document in memory was
                     // replaced by the file's, with this run's new entries
                     // added at its end, and that was written
};

// What a run knows of the file behind its document: which file it last read
// or wrote, and how many entries of `sorular` that file holds. The entries
// after those were taught since and are not on disk yet. When this run wrote
// the file whole, also the byte where further entries go: the next rewrite
// of an unchanged file then copies the file and puts only the new entries in.
//
// The bytes around that place, as this run wrote them (the end of what comes
// before it and everything after it), are kept too: a splice is made only
// where they are still on disk, since an edit in place can keep the file's
// size and times. Where some entries start (the first, and about every
// thousandth) is kept with that place, so that a correction or a removal can
// find its entry in the file and copy around it.
struct KayitYeri {
    std::size_t sira;  // the entry's position in `sorular`
    std::uint64_t yer;
};
struct DosyaDurumu {
    std::optional<DosyaKimligi> kimlik;
    std::size_t diskteki_kayit = 0;
    std::optional<std::uint64_t> ekleme_yeri;
    std::string ekleme_cevresi;
    std::size_t cevre_oncesi = 0;          // bytes of ekleme_cevresi before ekleme_yeri
    std::vector<KayitYeri> kayit_yerleri;  // in file order, the first entry's first
};

// The rewrite is in place, but its folder could not be flushed to disk, so a
// power loss may still undo it. `veriler` and `durum` already describe the
// file as written.
struct GuvencesizKayit : VeritabaniHatasi {
    using VeritabaniHatasi::VeritabaniHatasi;
    Yazim yazim = Yazim::yazildi;
};

// Makes sure veritabani.json exists (creating it with the initial content),
// then reads and parses it, noting in `durum` which file it read. An existing
// file is never rewritten here. Throws VeritabaniHatasi.
Belge veritabanini_yukle(DosyaDurumu& durum);
Belge veritabanini_yukle();

// Looks whether veritabani.json changed since `durum` was noted (a
// correction in Bilgi Tabanı, a second window, a hand edit): one look at its
// identity. If so, reads it again into `veriler`, with this run's entries
// that are not on disk yet kept at its end, and returns true. A changed file
// that cannot be read, or has no `sorular` array, leaves `veriler` and `durum`
// as they were and throws VeritabaniHatasi; the next look tries again.
bool degistiyse_yeniden_oku(Belge& veriler, DosyaDurumu& durum);

// Writes `veriler` to veritabani.json (a symbolic link is followed, and its
// target rewritten in its own folder), atomically and under the file's lock.
// When the file changed since `durum` was noted, it is read again first, as
// Yazim::yeniden_okundu says; a changed file that cannot be read, or has no
// `sorular` array, is left as it is. The file is looked at once more right
// before the rename: changed meanwhile (an editor saved while the rewrite
// ran), it is read and merged again. On any failure `veriler`, `durum` and
// the file stay as they were, and the entries not on disk are tried again at
// the next rewrite. Throws VeritabaniHatasi, or GuvencesizKayit when only the
// flush of the folder failed.
Yazim veritabanina_yaz(Belge& veriler, DosyaDurumu& durum);

// Replaces veritabani.json with the written form of `veriler`, whatever it
// holds now, atomically and under the file's lock. Throws VeritabaniHatasi.
void veritabanina_yaz(const Belge& veriler);

}  // namespace yanitor
