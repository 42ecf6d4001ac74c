/*
 * Checks the Turkish case folding, the search index AramaDizini, the similarity ranking, the
 * detection of shadowed entries and the number and percentage formats. Documents are written as
 * JSON text and parsed. The random ones are then checked against plain references kept here: one
 * folds every text afresh and uses find, one sorts every ratio, one compares every pair of
 * questions. Fixed seeds make each random run the same every time. Because of that, changing the
 * order of the uretec calls changes every random document a test sees.
 */
#include "knowledge/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "knowledge/entries.h"
#include "knowledge/lookup.h"
#include "knowledge/parse.h"
#include "knowledge/utf8.h"
#include "knowledge/written_form.h"

namespace yanitor {
namespace {

// Encodes one code point through utf8_ekle. The exhaustive test feeds it every value up to
// 0x10FFFF, surrogates included, so whatever utf8_ekle writes for those is what gets folded.
std::string utf8(char32_t kod) {
    std::string s;
    utf8_ekle(s, kod);
    return s;
}

// --- Folding ---

TEST(TurkceKatla, FoldsAsTurkishIsTyped) {
    // One case: the input and its folded form, compared byte for byte.
    struct Durum {
        std::string girdi, beklenen;
    };
    const Durum durumlar[] = {
        {"", ""},
        // Every way of writing the city, and the capital I both ways.
        {"istanbul", "istanbul"},
        {"İSTANBUL", "istanbul"},
        {"Istanbul", "istanbul"},
        {"ıstanbul", "istanbul"},
        {"ISTANBUL", "istanbul"},
        {"İstanbul", "istanbul"},
        {"BAŞKENT", "baskent"},
        {"Başkent", "baskent"},
        {"baskent", "baskent"},
        {"ÇĞIİÖŞÜ", "cgiiosu"},
        {"çğıiöşü", "cgiiosu"},
        // Other marks stay: only the six Turkish letters lose theirs.
        {"KÂĞIT", "kâgit"},
        {"ÀÉÎÕÅ", "àéîõå"},
        // Greek and Cyrillic, sigma by the simple mapping (no final form).
        {"ΑΘΗΝΑ", "αθηνα"},
        {"ΟΔΥΣΣΕΥΣ", "οδυσσευσ"},
        {"ΆΈΉΊΌΎΏ", "άέήίόύώ"},
        {"МОСКВА", "москва"},
        {"ЁЖ ЇЄ", "ёж їє"},
        // Other scripts and the odd ones: one code point to one, whatever
        // its length in bytes.
        {"ԱՐԱՐԱՏ", "արարատ"},                              // Armenian
        {"\u1C90\u1C91", "\u10D0\u10D1"},                  // Georgian Mtavruli
        {"\U00010400\U00010401", "\U00010428\U00010429"},  // Deseret, four bytes
        {"\u212A", "k"},                                   // Kelvin sign
        {"\u212B", "å"},                                   // Angstrom sign
        {"\u023A", "\u2C65"},                              // two bytes to three
        {"\u1E9E", "ß"},
        {"ǅ", "ǆ"},            // titlecase digraph
        {"ＡＢＣ", "ａｂｃ"},  // fullwidth
        // No lowercase of their own.
        {"123 ?!.,", "123 ?!.,"},
        {"ß日本語😀", "ß日本語😀"},
        {"ǆ ı i", "ǆ i i"},
        {"\uFFFD", "\uFFFD"},
        // Bytes that are no character's shortest form pass as they are.
        {"A\xFF"
         "B",
         "a\xFF"
         "b"},
        {"\x80Z", "\x80z"},                        // a lone continuation byte
        {"Z\xC4", "z\xC4"},                        // İ cut off at the end
        {"\xC4(I", "\xC4(i"},                      // ... and before another character
        {"\xC1\x81", "\xC1\x81"},                  // 'A' in two bytes
        {"\xE0\x81\x81", "\xE0\x81\x81"},          // ... in three
        {"\xF0\x80\x83\x8E", "\xF0\x80\x83\x8E"},  // U+00CE in four
        {"\xED\xA0\x80", "\xED\xA0\x80"},          // a lone surrogate
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},  // beyond U+10FFFF
        {std::string("A\0B", 3), std::string("a\0b", 3)},
    };
    // SCOPED_TRACE puts the input into any failure message, so one bad row among many can be
    // found.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.girdi);
        EXPECT_EQ(turkce_katla(d.girdi), d.beklenen);
    }
}

// Over every code point: folding again changes nothing (a search folds the
// needle and the texts alike, so folded forms must be fixed points), the
// result is one code point unless the input is kept as bytes, and it takes
// at most twice the bytes (the index's buffer relies on it).
TEST(TurkceKatla, EveryCodePointFoldsToAFixedPoint) {
    // The loop covers 0x10FFFF itself. char32_t holds 0x110000, so the loop ends without wrapping.
    // ASSERT stops at the first failure instead of reporting a million of them.
    for (char32_t kod = 0; kod <= 0x10FFFF; ++kod) {
        const std::string girdi = utf8(kod);
        const std::string katli = turkce_katla(girdi);
        ASSERT_EQ(turkce_katla(katli), katli) << std::hex << static_cast<unsigned>(kod);
        // Example from the table: U+023A takes two bytes and folds to U+2C65 in three, within the
        // 4-byte limit. The Kelvin sign takes three bytes and folds to 'k' in one.
        ASSERT_LE(katli.size(), 2 * girdi.size()) << std::hex << static_cast<unsigned>(kod);
        // Capitals of the Latin, Greek and Cyrillic blocks all have a lowercase.
        const bool buyuk_harf = (kod >= U'A' && kod <= U'Z') ||
                                (kod >= 0x391 && kod <= 0x3A9 && kod != 0x3A2) ||
                                (kod >= 0x400 && kod <= 0x42F);
        // Only A to Z, U+0391 to U+03A9 (without U+03A2) and U+0400 to U+042F must come out
        // changed. Other code points may fold to themselves.
        if (buyuk_harf) {
            EXPECT_NE(katli, girdi) << std::hex << static_cast<unsigned>(kod);
        }
    }
}

// --- Documents for the searches ---

Belge belge_yap(const std::string& json) { return belgeyi_ayristir(json); }

// A JSON string literal of `metin` (UTF-8 passed as it is).
std::string json_metni(std::string_view metin) {
    // Escapes only the quote, the backslash and control bytes. Every byte from 0x80 up passes raw,
    // so UTF-8 stays as written, broken sequences included.
    std::string s = "\"";
    for (const char c : metin) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char kacis[8];
            std::snprintf(kacis, sizeof kacis, "\\u%04x", static_cast<unsigned char>(c));
            s += kacis;
        } else {
            s += c;
        }
    }
    return s + "\"";
}

// Both members of each pair must already be JSON values (e.g. "\"a\"" or "1.50") and are pasted in
// verbatim. That lets answers be numbers, objects or arrays, and lets bad shapes be built on
// purpose.
std::string kayitlar_json(const std::vector<std::pair<std::string, std::string>>& kayitlar) {
    std::string json = "{\"sorular\": [";
    for (std::size_t i = 0; i < kayitlar.size(); ++i) {
        if (i > 0) json += ", ";
        json += "{\"soru\": " + kayitlar[i].first + ", \"cevap\": " + kayitlar[i].second + "}";
    }
    return json + "]}";
}

// Pieces of Turkish-like text with capitals both ways, so that folding
// matters for nearly every match.
const std::vector<std::string> parcalar = {"a", "A", "ı", "I", "i", "İ", "ş",  "Ş",  "s",
                                           "S", "ç", "C", "ğ", "g", "ö", "O",  "ü",  "u",
                                           "e", " ", "?", "n", "Σ", "σ", "ba", "şk", "ent"};

// The length counts pieces, not bytes: from 0 to en_uzun of them, each one to three bytes, so the
// empty text is possible.
std::string rastgele_metin(std::mt19937& uretec, std::size_t en_uzun) {
    std::string metin;
    for (std::size_t n = uretec() % (en_uzun + 1); n > 0; --n)
        metin += parcalar[uretec() % parcalar.size()];
    return metin;
}

// A document of random entries: repeated questions, empty texts, and
// answers that are numbers, objects, arrays and the like.
std::string rastgele_belge(std::mt19937& uretec, std::size_t kayit_sayisi) {
    // Every question is emitted as a JSON string so the document keeps the shape AramaDizini
    // accepts. Only answers vary in type.
    std::vector<std::pair<std::string, std::string>> kayitlar;
    std::vector<std::string> sorular;
    static const char* const metin_olmayanlar[] = {
        "42", "-0.5e3", "true", "null", "[1, \"Aş\"]", "{\"İl\": \"ANKARA\"}", "{}"};
    for (std::size_t i = 0; i < kayit_sayisi; ++i) {
        // After the first entry, about one in four questions repeats an earlier one, so shadowed
        // entries occur.
        std::string soru = !sorular.empty() && uretec() % 4 == 0
                               ? sorular[uretec() % sorular.size()]
                               : rastgele_metin(uretec, 6);
        sorular.push_back(soru);
        // About one answer in six is a non-text JSON value, exercising the shown form that
        // cevap_metni gives.
        const std::string cevap = uretec() % 6 == 0
                                      ? metin_olmayanlar[uretec() % std::size(metin_olmayanlar)]
                                      : json_metni(rastgele_metin(uretec, 8));
        kayitlar.emplace_back(json_metni(soru), cevap);
    }
    return kayitlar_json(kayitlar);
}

// --- The plain references ---

struct Kayit {
    // cevap_metni's text, so the references search answers exactly as the index does.
    std::string soru, cevap;  // the answer as it is shown
};
// Takes the shape as valid; run it only on documents that sorular_dizisi accepts.
std::vector<Kayit> kayitlari(const Belge& belge) {
    std::vector<Kayit> sonuc;
    for (const Deger& kayit : (*sorular_dizisi(belge)).GetArray())
        sonuc.push_back({kayit["soru"].GetString(), cevap_metni(kayit["cevap"])});
    return sonuc;
}

// Every text folded afresh and searched with std::string::find.
IcindeGecenler duz_icinde_gecenler(const std::vector<Kayit>& kayitlar, std::string_view metin,
                                   std::size_t en_cok) {
    // The needle is folded once, and each entry matches if its folded question or answer contains
    // it. An empty needle matches every entry because find of "" returns 0. Only the first en_cok
    // indexes are listed, but toplam counts all. For example, 25 matches with en_cok 3 give three
    // rows and a total of 25.
    const std::string igne = turkce_katla(metin);
    IcindeGecenler sonuc;
    for (std::size_t i = 0; i < kayitlar.size(); ++i) {
        if (turkce_katla(kayitlar[i].soru).find(igne) == std::string::npos &&
            turkce_katla(kayitlar[i].cevap).find(igne) == std::string::npos)
            continue;
        if (sonuc.siralar.size() < en_cok) sonuc.siralar.push_back(i);
        ++sonuc.toplam;
    }
    return sonuc;
}

// Every entry's ratio, sorted best first, the greater question first, the
// earlier entry first.
std::vector<Benzeyen> duz_benzeyenler(const std::vector<Kayit>& kayitlar, std::string_view metin,
                                      std::size_t en_cok) {
    // Every entry gets a row. Ties on ratio go to the question greater in byte order, then to the
    // lower index. Only then is the list cut to en_cok, so the cut keeps the best rows.
    std::vector<Benzeyen> hepsi;
    for (std::size_t i = 0; i < kayitlar.size(); ++i)
        hepsi.push_back({i, benzerlik_orani(kayitlar[i].soru, metin)});
    std::sort(hepsi.begin(), hepsi.end(), [&](const Benzeyen& x, const Benzeyen& y) {
        if (x.oran != y.oran) return x.oran > y.oran;
        const std::string_view a = kayitlar[x.sira].soru, b = kayitlar[y.sira].soru;
        if (a != b) return a > b;
        return x.sira < y.sira;
    });
    if (hepsi.size() > en_cok) hepsi.resize(en_cok);
    return hepsi;
}

// A quadratic scan that records the earliest earlier entry whose question is byte-identical. No
// folding is done, so "A" does not shadow "a".
std::vector<std::optional<std::size_t>> duz_golgeleyenler(const std::vector<Kayit>& kayitlar) {
    std::vector<std::optional<std::size_t>> sonuc(kayitlar.size());
    for (std::size_t i = 0; i < kayitlar.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (kayitlar[j].soru == kayitlar[i].soru) {
                sonuc[i] = j;
                break;
            }
    return sonuc;
}

// `metin` with each letter's case changed at random, the Turkish way.
std::string harfleri_karistir(std::mt19937& uretec, std::string_view metin) {
    // Pairs are tried in order, lowercase form before capital. Each multi-byte letter is matched
    // whole, so it is never split. Each pair's two forms fold alike ("ı"/"I" and "i"/"İ" both fold
    // to "i"), so the scrambled needle folds to the same text as before.
    static const std::vector<std::pair<std::string, std::string>> ciftler = {
        {"i", "İ"}, {"ı", "I"}, {"ş", "Ş"}, {"ç", "Ç"}, {"ğ", "Ğ"}, {"ö", "Ö"}, {"ü", "Ü"},
        {"a", "A"}, {"s", "S"}, {"σ", "Σ"}, {"e", "E"}, {"n", "N"}, {"c", "C"}, {"g", "G"}};
    std::string sonuc;
    for (std::size_t i = 0; i < metin.size();) {
        bool degisti = false;
        for (const auto& [kucuk, buyuk] : ciftler) {
            for (const std::string* s : {&kucuk, &buyuk}) {
                if (metin.substr(i, s->size()) == *s) {
                    // The replacement is picked at random, whichever form was found.
                    sonuc += uretec() % 2 ? kucuk : buyuk;
                    i += s->size();
                    degisti = true;
                    break;
                }
            }
            if (degisti) break;
        }
        // A byte that starts no listed letter is copied alone, so cut characters and other bytes
        // pass unchanged.
        if (!degisti) sonuc += metin[i++];
    }
    return sonuc;
}

// A piece of `metin` of a few bytes (possibly cutting a character).
std::string parcasi(std::mt19937& uretec, std::string_view metin) {
    // The start can be any byte, and the length is 1 to 6 bytes, clipped by substr at the end.
    // Needles can therefore begin or end inside a UTF-8 sequence.
    if (metin.empty()) return "";
    const std::size_t bas = uretec() % metin.size();
    return std::string(metin.substr(bas, 1 + uretec() % 6));
}

// --- İçinde geçen ---

TEST(IcindeGecen, MatchesPlainScanOnRandomDocuments) {
    std::mt19937 uretec(20261217);
    // 0 asks only for the count, and 1000 is more than any random document holds, so the cut never
    // applies there.
    const std::size_t en_coklar[] = {0, 1, 3, 1000};
    for (int belge_no = 0; belge_no < 150; ++belge_no) {
        const Belge belge = belge_yap(rastgele_belge(uretec, uretec() % 40));
        const std::vector<Kayit> kayitlar = kayitlari(belge);
        const AramaDizini dizin(belge);
        ASSERT_EQ(dizin.kayit_sayisi(), kayitlar.size());
        // Texts one after another, as in the index: a needle cut across an
        // end must be found only where it occurs inside one text.
        std::string hepsi;
        // All texts joined in index order, so case 2 can draw a needle that crosses from one text
        // into the next.
        for (const Kayit& k : kayitlar) hepsi += k.soru + k.cevap;
        for (int n = 0; n < 60; ++n) {
            std::string igne;
            // Needle sources: a piece of a question, a piece of an answer, a piece spanning texts,
            // or fresh random text.
            switch (n % 4) {
                case 0:
                    igne = kayitlar.empty()
                               ? ""
                               : parcasi(uretec, kayitlar[uretec() % kayitlar.size()].soru);
                    break;
                case 1:
                    igne = kayitlar.empty()
                               ? ""
                               : parcasi(uretec, kayitlar[uretec() % kayitlar.size()].cevap);
                    break;
                case 2:
                    igne = parcasi(uretec, hepsi);
                    break;
                default:
                    igne = rastgele_metin(uretec, 3);
                    break;
            }
            // Scrambling changes the case but not the folded form, so the reference's result is
            // unaffected while the index must fold.
            igne = harfleri_karistir(uretec, igne);
            const std::size_t en_cok = en_coklar[uretec() % std::size(en_coklar)];
            const IcindeGecenler bulunan = dizin.icinde_gecenler(igne, en_cok);
            const IcindeGecenler beklenen = duz_icinde_gecenler(kayitlar, igne, en_cok);
            ASSERT_EQ(bulunan.siralar, beklenen.siralar) << "\"" << igne << "\" en_cok=" << en_cok;
            ASSERT_EQ(bulunan.toplam, beklenen.toplam) << "\"" << igne << "\"";
        }
    }
}

// In index order the texts run "xa","bx","xa","","bx","xA","B","a". "xa" is found in entries 0, 1
// and 2 (via "xA"), and "b" in entries 0, 2 and 3 (via "B").
TEST(IcindeGecen, MatchNeverSpansTwoTexts) {
    // "ab" is in none of the texts, but at every boundary between them.
    const Belge belge = belge_yap(kayitlar_json(
        {{"\"xa\"", "\"bx\""}, {"\"xa\"", "\"\""}, {"\"bx\"", "\"xA\""}, {"\"B\"", "\"a\""}}));
    const AramaDizini dizin(belge);
    EXPECT_EQ(dizin.icinde_gecenler("ab", 10).toplam, 0u);
    EXPECT_EQ(dizin.icinde_gecenler("AB", 10).toplam, 0u);
    EXPECT_EQ(dizin.icinde_gecenler("xa", 10).siralar, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(dizin.icinde_gecenler("b", 10).siralar, (std::vector<std::size_t>{0, 2, 3}));
}

// Non-text answers are searched in the form cevap_metni shows. "1.50" matches the number in entry
// 0 and the text in entry 3. A quoted "izmir" matches inside the object, so the shown object keeps
// its value's quotes. The empty needle matches all four.
TEST(IcindeGecen, AnswersThatAreNotTextsMatchAsShown) {
    const Belge belge = belge_yap(kayitlar_json({{"\"bir\"", "1.50"},
                                                 {"\"iki\"", "{\"Şehir\": \"İZMİR\"}"},
                                                 {"\"üç\"", "[true, null]"},
                                                 {"\"dört\"", "\"1.50 TL\""}}));
    const AramaDizini dizin(belge);
    struct Durum {
        const char* igne;
        std::vector<std::size_t> beklenen;
    };
    const Durum durumlar[] = {
        {"1.50", {0, 3}},  // the number as it stands in the file
        {"sehir", {1}},    // a member name of an object, folded too
        {"\"izmir\"", {1}}, {"true, null", {2}}, {"", {0, 1, 2, 3}}, {"yok", {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.igne);
        const IcindeGecenler bulunan = dizin.icinde_gecenler(d.igne, 10);
        EXPECT_EQ(bulunan.siralar, d.beklenen);
        EXPECT_EQ(bulunan.toplam, d.beklenen.size());
    }
}

// Odd entries answer "Cevap.", so "CEVAP" lists 1, 3 and 5 and counts all 25. With en_cok 0
// nothing is listed, yet all 50 questions are counted.
TEST(IcindeGecen, FirstOnesListedAllCounted) {
    std::vector<std::pair<std::string, std::string>> kayitlar;
    for (int i = 0; i < 50; ++i)
        kayitlar.emplace_back("\"Soru " + std::to_string(i) + "?\"",
                              i % 2 ? "\"Cevap.\"" : "\"Yanıt.\"");
    const Belge belge = belge_yap(kayitlar_json(kayitlar));
    const AramaDizini dizin(belge);
    const IcindeGecenler cevap = dizin.icinde_gecenler("CEVAP", 3);
    EXPECT_EQ(cevap.siralar, (std::vector<std::size_t>{1, 3, 5}));
    EXPECT_EQ(cevap.toplam, 25u);
    const IcindeGecenler hicbiri = dizin.icinde_gecenler("soru", 0);
    EXPECT_TRUE(hicbiri.siralar.empty());
    EXPECT_EQ(hicbiri.toplam, 50u);
    EXPECT_EQ(dizin.icinde_gecenler("soru 49?yanit", 10).toplam, 0u);  // across the answer
    // A needle longer than any text in the document must simply find nothing.
    EXPECT_EQ(dizin.icinde_gecenler(std::string(600, 'a'), 10).toplam, 0u);
}

// Even the empty needle, which matches every entry elsewhere, counts nothing when there are no
// entries.
TEST(IcindeGecen, EmptyDocumentHasNoMatches) {
    const Belge belge = belge_yap("{\"sorular\": []}");
    const AramaDizini dizin(belge);
    EXPECT_EQ(dizin.kayit_sayisi(), 0u);
    EXPECT_EQ(dizin.icinde_gecenler("a", 10).toplam, 0u);
    EXPECT_EQ(dizin.icinde_gecenler("", 10).toplam, 0u);
    EXPECT_TRUE(dizin.benzeyenler("a", 10).empty());
}

// Refused shapes: a top level that is not an object, no "sorular", "sorular" not an array, an
// entry that is not an object, "soru" or "cevap" missing, and "soru" that is not a string.
TEST(IcindeGecen, DocumentOfAnotherShapeIsRefused) {
    const char* const belgeler[] = {
        "[]",
        "{\"baska\": []}",
        "{\"sorular\": {}}",
        "{\"sorular\": [1]}",
        "{\"sorular\": [{\"cevap\": \"a\"}]}",
        "{\"sorular\": [{\"soru\": \"a\"}]}",
        "{\"sorular\": [{\"soru\": 5, \"cevap\": \"a\"}]}",
        "{\"sorular\": [{\"soru\": [\"a\"], \"cevap\": \"a\"}]}",
    };
    for (const char* json : belgeler) {
        SCOPED_TRACE(json);
        const Belge belge = belge_yap(json);
        // The braces make this a temporary. With parentheses, AramaDizini(belge) would parse as a
        // declaration of a variable named belge.
        EXPECT_THROW(AramaDizini{belge}, BicimHatasi);
    }
    // golgeleyenler must refuse on its own, without an index being built first.
    for (const char* json : {belgeler[0], belgeler[3], belgeler[6]}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(golgeleyenler(belge_yap(json)), BicimHatasi);
    }
}

// --- Benzeyen ---

TEST(Benzeyen, MatchesEveryRatioSortedOnRandomDocuments) {
    std::mt19937 uretec(17);
    const std::size_t en_coklar[] = {0, 1, 2, 5, 1000};
    for (int belge_no = 0; belge_no < 150; ++belge_no) {
        const Belge belge = belge_yap(rastgele_belge(uretec, uretec() % 40));
        const std::vector<Kayit> kayitlar = kayitlari(belge);
        const AramaDizini dizin(belge);
        for (int n = 0; n < 20; ++n) {
            // Every third round searches a stored question, possibly a repeated one, so exact
            // matches and ties on ratio occur.
            const std::string metin =
                !kayitlar.empty() && n % 3 == 0
                    ? kayitlar[uretec() % kayitlar.size()].soru  // a stored one, maybe repeated
                    : rastgele_metin(uretec, 6);
            const std::size_t en_cok = en_coklar[uretec() % std::size(en_coklar)];
            const std::vector<Benzeyen> bulunan = dizin.benzeyenler(metin, en_cok);
            const std::vector<Benzeyen> beklenen = duz_benzeyenler(kayitlar, metin, en_cok);
            ASSERT_EQ(bulunan.size(), beklenen.size()) << "\"" << metin << "\"";
            for (std::size_t k = 0; k < bulunan.size(); ++k) {
                ASSERT_EQ(bulunan[k].sira, beklenen[k].sira) << "\"" << metin << "\" row " << k;
                ASSERT_EQ(bulunan[k].oran, beklenen[k].oran) << "\"" << metin << "\" row " << k;
            }
            // The first row alone, when it reaches the cutoff.
            const std::vector<Benzeyen> ilk = duz_benzeyenler(kayitlar, metin, 1);
            const std::optional<Benzeyen> cevaplayan = dizin.cevaplayan(metin);
            // cevaplayan must exist exactly when the best row reaches benzerlik_esigi, and then it
            // must be that row.
            ASSERT_EQ(cevaplayan.has_value(), !ilk.empty() && ilk[0].oran >= benzerlik_esigi)
                << "\"" << metin << "\"";
            if (cevaplayan) {
                ASSERT_EQ(cevaplayan->sira, ilk[0].sira) << "\"" << metin << "\"";
                ASSERT_EQ(cevaplayan->oran, ilk[0].oran) << "\"" << metin << "\"";
            }
        }
    }
}

// Entries 1 to 3 share a question and tie on ratio, so the earliest comes first. Entry 0 differs
// and ranks below them.
TEST(Benzeyen, FirstRowIsTheChatWindowsAnswer) {
    const Belge belge =
        belge_yap(kayitlar_json({{"\"Başkent neresi?\"", "\"Eski cevap\""},
                                 {"\"Türkiye'nin başkenti neresi?\"", "\"Ankara\""},
                                 {"\"Türkiye'nin başkenti neresi?\"", "\"Gölgede\""},
                                 {"\"Türkiye'nin başkenti neresi?\"", "\"Bu da\""}}));
    const AramaDizini dizin(belge);
    const std::string soru = "türkiye'nin başkenti neresi";
    const std::vector<Benzeyen> satirlar = dizin.benzeyenler(soru, 3);
    ASSERT_EQ(satirlar.size(), 3u);
    EXPECT_EQ(satirlar[0].sira, 1u);
    EXPECT_EQ(satirlar[1].sira, 2u);
    EXPECT_EQ(satirlar[2].sira, 3u);
    // The list-based lookup over the index's candidates must agree with row 0 and give entry 1's
    // answer, not a shadowed one's.
    const auto yakin = yakin_sonuc_bul(soru, dizin.adaylar());
    ASSERT_TRUE(yakin);
    EXPECT_EQ(cevap_metni(*cevabini_bul(*yakin, belge)), "Ankara");
    EXPECT_EQ(satirlar[0].oran, benzerlik_orani(*yakin, soru));
    // With one row only, still the earliest of the three.
    EXPECT_EQ(dizin.benzeyenler(soru, 1).front().sira, 1u);
    ASSERT_TRUE(dizin.cevaplayan(soru));
    EXPECT_EQ(dizin.cevaplayan(soru)->sira, 1u);
}

// --- Shadowed entries ---

TEST(Golgeleyen, EarliestEntryWithTheSameQuestion) {
    // Entry 4 is shadowed by entry 0 although its answer is a number. Entry 7 is shadowed by entry
    // 5 through the empty question. "A", " " and "a " shadow nothing, since matching is exact.
    const Belge belge = belge_yap(kayitlar_json({{"\"a\"", "\"1\""},
                                                 {"\"b\"", "\"2\""},
                                                 {"\"a\"", "\"3\""},
                                                 {"\"A\"", "\"4\""},  // case counts
                                                 {"\"a\"", "5"},
                                                 {"\"\"", "\"6\""},
                                                 {"\" \"", "\"7\""},
                                                 {"\"\"", "\"8\""},
                                                 {"\"a \"", "\"9\""}}));
    const std::vector<std::optional<std::size_t>> beklenen = {
        std::nullopt, std::nullopt, 0, std::nullopt, 0,
        std::nullopt, std::nullopt, 5, std::nullopt};
    // The free function and the index must give the same answer for every entry.
    EXPECT_EQ(golgeleyenler(belge), beklenen);
    const AramaDizini dizin(belge);
    for (std::size_t i = 0; i < beklenen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dizin.golgeleyen(i), beklenen[i]);
    }
}

TEST(Golgeleyen, MatchesPairwiseComparisonOnRandomDocuments) {
    std::mt19937 uretec(5);
    for (int belge_no = 0; belge_no < 100; ++belge_no) {
        // Up to 59 entries per document, with frequent repeats from rastgele_belge.
        const Belge belge = belge_yap(rastgele_belge(uretec, uretec() % 60));
        const auto beklenen = duz_golgeleyenler(kayitlari(belge));
        ASSERT_EQ(golgeleyenler(belge), beklenen);
        const AramaDizini dizin(belge);
        for (std::size_t i = 0; i < beklenen.size(); ++i)
            ASSERT_EQ(dizin.golgeleyen(i), beklenen[i]);
    }
}

// --- Number forms ---

TEST(TurkceSayi, DotBetweenThousands) {
    // Dots every three digits from the right, up to the largest uint64_t.
    const std::pair<std::size_t, const char*> durumlar[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.000"},
        {12345, "12.345"},
        {100000, "100.000"},
        {1000000, "1.000.000"},
        {std::numeric_limits<std::uint64_t>::max(), "18.446.744.073.709.551.615"},
    };
    for (const auto& [n, beklenen] : durumlar) {
        SCOPED_TRACE(n);
        EXPECT_EQ(turkce_sayi(n), beklenen);
    }
}

TEST(Yuzde, RoundsDownSoTheCutoffShowsOnlyWhenReached) {
    // The cases pin down the rounding: 0.57 gives %57 although its product with 100 is below 57.
    // The double just under 0.6 gives %59, and 6/7 gives %85. Values below 0 and NaN show %0, and
    // values above 1 show %100.
    const std::pair<double, const char*> durumlar[] = {
        {0.0, "%0"},
        {1e-9, "%0"},
        {0.6, "%60"},
        {std::nextafter(0.6, 0.0), "%59"},
        {0.57, "%57"},  // 0.57 * 100 is just below 57
        {0.86, "%86"},
        {2.0 * 6 / 14, "%85"},
        {0.999, "%99"},
        {1.0, "%100"},
        {-0.1, "%0"},
        {1.5, "%100"},
        {std::numeric_limits<double>::quiet_NaN(), "%0"},
    };
    for (const auto& [oran, beklenen] : durumlar) {
        SCOPED_TRACE(oran);
        EXPECT_EQ(yuzde(oran), beklenen);
    }
    // Every percentage at the double nearest its ratio, as a cutoff is written.
    for (int k = 1; k <= 100; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(yuzde(k / 100.0), "%" + std::to_string(k));
        EXPECT_EQ(yuzde(std::nextafter(k / 100.0, 0.0)), "%" + std::to_string(k - 1));
    }
}

}  // namespace
}  // namespace yanitor
