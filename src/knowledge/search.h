// Searching the knowledge base, for Yanitor Bilgi Tabanı's list: no display
// here, the window shows what these return.
//
//   AramaDizini dizin(belge);                      // once per document, after every change
//   dizin.icinde_gecenler("başkent", 1000);        // "İçinde geçen": where the text occurs
//   dizin.benzeyenler("Türkiye'nin başkenti?", 100);  // "Benzeyen": closest questions
//   golgeleyenler(belge);                          // entries that can never answer
//   turkce_sayi(1000000) == "1.000.000", yuzde(0.86) == "%86"
//
// Positions are those of the entries in the document's `sorular` array,
// counted from 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/candidates.h"
#include "knowledge/document.h"

namespace yanitor {

// `utf8` as a search compares it: lowercased by Unicode's default mapping
// (whatever the locale), but "I" to "ı" and "İ" to "i" as in Turkish, and
// then ç ğ ı ö ş ü taken as c g i o s u, so that a user who types without
// Turkish letters or capitals still finds the text ("İSTANBUL", "Istanbul",
// "ıstanbul" -> "istanbul"). Bytes that are not the shortest UTF-8 form of a
// character (a stray, cut-off or overlong sequence) are kept as they are.
std::string turkce_katla(std::string_view utf8);

// The entries found by "İçinde geçen".
struct IcindeGecenler {
    std::vector<std::size_t> siralar;  // positions of the first matches, in file order
    std::size_t toplam = 0;            // how many entries match in all
};

// One row of "Benzeyen".
struct Benzeyen {
    std::size_t sira;  // the entry's position
    double oran;       // its question's benzerlik_orani against the typed text
};

// What the searches need of one document, made in one pass over it. It keeps
// the folded texts of every question and answer one after another in one
// buffer (about the size of the texts themselves), so a search reads memory
// in order; with the candidate list and the table of equal questions, about
// 55 bytes an entry more (117 in all at the benchmark's 1,000,000 entries).
//
// It holds views of the document's questions: the document must outlive it
// and must not change under it. After any change (the window reloads the
// document after each save) make a new one.
class AramaDizini {
  public:
    // Throws BicimHatasi when the document does not have the shape the
    // question turn relies on (a `sorular` array of entries with a text
    // `soru` and a `cevap`), and std::length_error when its folded texts
    // take 4 GB or more.
    explicit AramaDizini(const Belge& belge);

    std::size_t kayit_sayisi() const { return kayit_sayisi_; }

    // "İçinde geçen": the entries whose question or answer contains `metin`,
    // both folded by turkce_katla; an answer that is not a text (a number,
    // an object) as the window shows it (cevap_metni). A match never spans
    // two texts. The first `en_cok` in file order, and the count of all.
    // Empty `metin`: every entry.
    IcindeGecenler icinde_gecenler(std::string_view metin, std::size_t en_cok) const;

    // "Benzeyen": the `en_cok` entries whose questions are closest to
    // `metin` by the chat window's measure (yakin_sonuclari_getir with no
    // cutoff), best first; equal ratios the greater question first, and
    // entries with the same question the earliest first. So the first row
    // is the entry whose answer the chat window would give, when its ratio
    // reaches benzerlik_esigi. A long list is searched on several threads
    // (aday_bolmesi), with the same rows.
    std::vector<Benzeyen> benzeyenler(std::string_view metin, std::size_t en_cok) const;

    // The first row of benzeyenler when its ratio reaches benzerlik_esigi,
    // else none: the entry whose answer the chat window gives, found as the
    // chat window finds it, for about the cost of its turn. The whole list
    // costs several on one thread: with no cutoff, most stored questions
    // have to be bounded by their longest common subsequence, where a turn's
    // rising bar leaves out nearly all of them.
    std::optional<Benzeyen> cevaplayan(std::string_view metin) const;

    // The earliest entry whose question equals that of entry `sira` exactly,
    // when it is not `sira` itself: an entry that can never answer, since
    // the chat window gives the earlier one's answer.
    std::optional<std::size_t> golgeleyen(std::size_t sira) const;

    // The document's questions as the lookup's candidate list, in entry
    // order: what the chat window's lookup runs on, for a window that asks
    // a question as the chat window would (no need for a second list).
    const AdayListesi& adaylar() const { return adaylar_; }

  private:
    std::uint32_t ilk_ayni(std::string_view soru) const;

    std::size_t kayit_sayisi_ = 0;
    // The folded texts: question 0, answer 0, question 1, ... Text t is
    // katlanmis_[baslar_[t], baslar_[t + 1]); 16 zero bytes follow the last,
    // so a vector load may read past it.
    std::vector<char> katlanmis_;
    std::vector<std::uint32_t> baslar_;
    AdayListesi adaylar_;
    // Entries with the same question in a ring, in file order, the last one
    // leading back to the first: each entry's next one with its question.
    std::vector<std::uint32_t> ayni_sonraki_;
    // Open addressing by the question's hash: each distinct question's last
    // entry plus one (0: empty slot).
    std::vector<std::uint32_t> yuvalar_;
};

// For every entry, the earliest entry with exactly the same question, or none
// when it is itself the earliest (see AramaDizini::golgeleyen). Throws
// BicimHatasi as the index does.
std::vector<std::optional<std::size_t>> golgeleyenler(const Belge& belge);

// A count as Turkish writes it, a dot between thousands: "1.000.000".
std::string turkce_sayi(std::size_t n);
// A ratio as a percentage, the sign first and rounded down, so that "%60" is
// shown only for a ratio that reaches 0.6: yuzde(0.86) == "%86",
// yuzde(1.0) == "%100". Clamped to 0..1.
std::string yuzde(double oran);

}  // namespace yanitor
