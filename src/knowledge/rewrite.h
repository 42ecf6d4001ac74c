// The pieces of the knowledge base's rewrite that every writer of
// veritabani.json shares: a taught pair (knowledge_base.cpp) and a change made
// in Bilgi Tabanı (changes.cpp) are read, locked, written and reported alike.
// Defined in knowledge_base.cpp; not for the windows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "knowledge/document.h"
#include "knowledge/file.h"
#include "knowledge/knowledge_base.h"

namespace yanitor {

// How messages name the file: by its full path.
std::string gosterilen_ad();

// Reads and parses the file at `yol`, noting first which file it is. Throws
// VeritabaniHatasi.
Belge dosyadan_oku(const std::filesystem::path& yol, std::optional<DosyaKimligi>& kimlik);

// The entries of the document's `sorular`; 0 without one.
std::size_t kayit_sayisi(const Belge& belge);

// Adds the entries of `bellekteki` from `diskteki_kayit` on (those not on disk
// yet) at the end of the `sorular` of `diskteki`; false when `diskteki` has
// no such array.
bool yeni_kayitlari_ekle(Belge& diskteki, const Belge& bellekteki, std::size_t diskteki_kayit);

// The file at `yol` as it is now, with the entries of `bellekteki` from
// `diskteki_kayit` on (those not on disk yet) at its end. When it cannot be
// read, or has no `sorular` array, throws what `dokunulmadi` makes of the
// reason: the caller says what became of its change.
Belge degismis_dosyayla_birlestir(const std::filesystem::path& yol, const Belge& bellekteki,
                                  std::size_t diskteki_kayit,
                                  VeritabaniHatasi (*dokunulmadi)(const std::string& neden));

// Runs `yaz` under the file's lock, after removing dead writers' temporary
// files, with a DosyaHatasi or a lack of memory turned into the Turkish
// VeritabaniHatasi that says the file did not change. KlasorAktarilamadi and
// any other exception pass through.
void kilit_altinda(const std::filesystem::path& yol, const std::function<void()>& yaz);

// Replaces `yol` with the written form of `yazilacak`, unless `degismedi`
// says no right before the rename: then false. Once the file is replaced,
// `yeni` describes it, with the place where further entries go (also when
// only the folder's flush failed: KlasorAktarilamadi follows).
bool butun_olarak_yaz(const std::filesystem::path& yol, const Belge& yazilacak,
                      const std::function<bool()>& degismedi, DosyaDurumu& yeni);

// Writes the change of one entry of `sorular` into the file at `yol` by
// copying the file around it, when the file is still as this run wrote it
// (`durum`): the same bytes as butun_olarak_yaz(yazilacak). `yazilacak` is
// the document after the change, which held `onceki` entries before it: an
// entry corrected at `sira` or removed from there (`eski` its written form
// as it stood, ogenin_yazili_bicimi at two levels deep), or put in at `sira`
// (`eski` null). Returns none, having renamed nothing, when the file does not
// hold exactly what this run wrote around that place, or the change is not
// one a splice makes; then the caller writes the whole. Otherwise as
// butun_olarak_yaz: false when `degismedi` says no, and `yeni` describes the
// file once it is replaced.
std::optional<bool> yerinde_yaz(const std::filesystem::path& yol, const DosyaDurumu& durum,
                                const Belge& yazilacak, std::size_t onceki, std::size_t sira,
                                const std::string* eski, const std::function<bool()>& degismedi,
                                DosyaDurumu& yeni);

// How often a file that keeps changing under a rewrite is read again before
// the rewrite gives up.
inline constexpr int en_cok_deneme = 10;

}  // namespace yanitor
