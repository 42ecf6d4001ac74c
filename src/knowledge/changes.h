// The changes that Yanitor Bilgi Tabanı makes to the knowledge base: an entry
// corrected, added or removed, and each undone. Every change is saved at once,
// through the same locked, atomic rewrite as a taught pair; a file changed
// meanwhile (a chat window taught a pair, a hand edit, a second Bilgi Tabanı
// window) is read again and the change made to what is on disk, so no change
// made elsewhere is lost. Nothing here knows about windows or Tcl.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "knowledge/document.h"
#include "knowledge/knowledge_base.h"

namespace yanitor {

// What became of a change: the three kinds, one of which undoes each.
enum class DegisiklikTuru {
    duzeltme,  // an entry's `soru` and `cevap` replaced in place
    ekleme,    // an entry put in: at the end, or (undoing a removal) at a place
    silme,     // an entry removed whole, members Yanitor does not know included
};

// One change to the `sorular` of the knowledge base, holding copies of the
// values it needs, so that it outlives the document it was made from (an
// undo list keeps them). Copies share those values; nothing changes them.
//
// A correction or a removal names its entry by the position and by the
// entry's `soru` and `cevap` as they were: when the file changed meanwhile, it
// lands on the entry at that position if that still holds the same question
// and answer (compared exactly, as values), otherwise on the first entry that
// does.
class Degisiklik {
  public:
    // Replaces the `soru` and `cevap` of the entry at `sira` of `belge`'s
    // `sorular` (an object) with the texts given. Throws BicimHatasi when
    // there is no such entry.
    static Degisiklik duzeltme(const Belge& belge, std::size_t sira, std::string_view soru,
                               std::string_view cevap);
    // Adds {"soru": soru, "cevap": cevap} at the end, as a teaching does.
    static Degisiklik ekleme(std::string_view soru, std::string_view cevap);
    // Removes the entry at `sira` of `belge`'s `sorular`. Throws BicimHatasi
    // when there is no such entry.
    static Degisiklik silme(const Belge& belge, std::size_t sira);

    // The change that undoes this one, made where this one landed: a
    // correction back, the removal of an added entry, the removed entry put
    // back whole at its place. Meant for a change as it was made
    // (KaydedilenDegisiklik::yapilan); an addition not made yet has no place,
    // and its inverse removes the first entry that holds its question and
    // answer.
    Degisiklik tersi() const;

    DegisiklikTuru tur() const { return tur_; }
    // Where it applies; none for an addition at the end.
    std::optional<std::size_t> sira() const { return sira_; }
    // An addition's or a removal's whole entry; for a correction, the entry's
    // question and answer before and after (null where the entry has no such
    // member).
    const Deger& kayit() const;
    const Deger* eski_soru() const;
    const Deger* eski_cevap() const;
    const Deger* yeni_soru() const;
    const Deger* yeni_cevap() const;

    // For degisikligi_kaydet: the change made to `belge`'s `sorular`, where
    // it lands; none when no entry holds the question and answer any more,
    // and then `belge` is untouched. The returned change is the one made: its
    // position, the entry it removed whole (which may have gained members
    // since).
    std::optional<Degisiklik> uygula(Belge& belge) const;

  private:
    struct Degerler;
    Degisiklik(DegisiklikTuru tur, std::optional<std::size_t> sira,
               std::shared_ptr<const Degerler> degerler);

    DegisiklikTuru tur_;
    std::optional<std::size_t> sira_;
    std::shared_ptr<const Degerler> degerler_;
};

// Said when the entry that a correction or a removal (or an undo) is for is no
// longer in the file: changed or removed elsewhere meanwhile. Nothing was
// changed, on disk or in memory; the caller shows the file as it now is.
inline constexpr const char* kayit_degismis_mesaji =
    "Bu kayıt bu arada başka bir yerde değiştirilmiş.";
struct KayitDegismis : VeritabaniHatasi {
    KayitDegismis() : VeritabaniHatasi(kayit_degismis_mesaji) {}
};

// What a saved change did.
struct KaydedilenDegisiklik {
    // The change as it was made on the file; its tersi() undoes it.
    Degisiklik yapilan;
    // Whether the file had changed and the change was made to what was read
    // from it.
    Yazim yazim;
};

// What a save of several changes did: each as it was made, in order.
struct KaydedilenDegisiklikler {
    std::vector<Degisiklik> yapilanlar;
    Yazim yazim;
};

// The change is in the file, but its folder could not be flushed to disk:
// `belge` and `durum` already describe the file as written, and `yapilanlar`
// is what was done (one change, or the several given).
struct GuvencesizDegisiklik : GuvencesizKayit {
    GuvencesizDegisiklik(const std::string& mesaj, KaydedilenDegisiklikler kaydedilen)
        : GuvencesizKayit(mesaj), yapilanlar(std::move(kaydedilen.yapilanlar)) {
        yazim = kaydedilen.yazim;
    }
    std::vector<Degisiklik> yapilanlar;
};

// Makes `degisiklik` and saves it at once: veritabani.json is rewritten,
// atomically and under its lock, as veritabanina_yaz does; a file this window
// wrote and nobody changed since is copied around the changed entry, into the
// same bytes a whole rewrite makes, anything else written whole. When the file
// changed since `durum` was noted (or changes before the rename), the change is
// made to what is read from it, with the entries of `belge` that are not on
// disk yet added at its end. Afterwards `belge` is the file as written and
// `durum` describes it, so that a later veritabanina_yaz(belge, durum) carries
// on from there.
//
// Throws KayitDegismis when the entry is gone, VeritabaniHatasi (the
// knowledge base's Turkish message) when the file could not be read or
// written; then the file, `belge` and `durum` are as they were (the same
// values: views into `belge` are to be taken again after any call). Throws
// GuvencesizDegisiklik when only the folder's flush failed.
KaydedilenDegisiklik degisikligi_kaydet(Belge& belge, DosyaDurumu& durum,
                                        const Degisiklik& degisiklik);

// The same for several changes saved at once, each made to what the ones
// before it left (undoing an import: its entries removed, the last first).
// All or none: when one of them finds no entry, none is made and
// KayitDegismis is thrown.
KaydedilenDegisiklikler degisiklikleri_kaydet(Belge& belge, DosyaDurumu& durum,
                                              const std::vector<Degisiklik>& degisiklikler);

}  // namespace yanitor
