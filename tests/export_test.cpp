/*
 * Exports a knowledge base as CSV, TSV or JSON, imports such files back, and tests what happens
 * when a file call fails or the export is stopped. disa_aktarilmis collects the pieces that
 * disa_aktarilmis_bicim passes to its sink into one string. ciftleri reads the pairs back through
 * cevap_metni. Round trips go through disa_aktar, veritabanini_yukle, ice_aktarilacaklari_oku,
 * siniflandir and ice_aktar in that order. The importer's records are compared with duz_oku, a
 * character-at-a-time reader. Gozlenen observers return EIO for the file calls they pick and 0 for
 * the rest.
 */
#include "knowledge/export.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "call_observer.h"
#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/import.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"
#include "pencere.h"
#include "temp_dir.h"

namespace yanitor {
namespace {

using test::bilgi_tabani;
using test::Ciftler;
using test::Gozlenen;

// The pieces are joined in the order they arrive, so the checks see the whole output however the
// export splits it.
std::string disa_aktarilmis(const Belge& belge, AktarmaBicimi bicim) {
    std::string sonuc;
    disa_aktarilmis_bicim(belge, bicim, [&](std::string_view parca) { sonuc += parca; });
    return sonuc;
}

// The pairs of a knowledge base, answers as the window shows them.
Ciftler ciftleri(const Belge& belge) {
    Ciftler sonuc;
    // Both the question and the answer pass through cevap_metni, so a number or object shows as
    // its JSON text, just as an exported field does.
    for (const Deger& kayit : sorular_dizisi(belge)->GetArray())
        sonuc.emplace_back(cevap_metni(*uyesi(kayit, "soru")), cevap_metni(*uyesi(kayit, "cevap")));
    return sonuc;
}

TEST(DisaAktar, CsvIsWhatTurkishExcelOpensInTwoColumns) {
    Belge belge = belgeyi_ayristir(
        "{\"sorular\": [{\"soru\": \"Başkent?\", \"cevap\": \"Ankara\"},"
        " {\"soru\": \"a;b\", \"cevap\": \"dedi \\\"evet\\\"\"},"
        " {\"soru\": \"iki\\r\\nsatır\", \"cevap\": \"x,y\\tz\"},"
        " {\"soru\": \"sayı\", \"cevap\": 1.50}, {\"soru\": \"nesne\", \"cevap\": {\"a\": [1]}},"
        " {\"cevap\": \"sorusuz\"}]}");
    // CSV starts with the UTF-8 byte order mark, uses ';' and CRLF, and quotes a field only for
    // ';', '"' or a line break, doubling inner quotes. A bare ',' or tab stays unquoted, 1.50
    // keeps its written form, and a record with no "soru" gives an empty first field.
    EXPECT_EQ(disa_aktarilmis(belge, AktarmaBicimi::csv),
              "\xEF\xBB\xBFsoru;cevap\r\n"
              "Başkent?;Ankara\r\n"
              "\"a;b\";\"dedi \"\"evet\"\"\"\r\n"
              "\"iki\r\nsatır\";x,y\tz\r\n"
              "sayı;1.50\r\n"
              "nesne;\"{\"\"a\"\": [1]}\"\r\n"
              ";sorusuz\r\n");
    // TSV has no byte order mark, and the tab becomes the special delimiter: "a;b" goes bare while
    // "x,y\tz" must be quoted.
    EXPECT_EQ(disa_aktarilmis(belge, AktarmaBicimi::tsv),
              "soru\tcevap\r\n"
              "Başkent?\tAnkara\r\n"
              "a;b\t\"dedi \"\"evet\"\"\"\r\n"
              "\"iki\r\nsatır\"\t\"x,y\tz\"\r\n"
              "sayı\t1.50\r\n"
              "nesne\t\"{\"\"a\"\": [1]}\"\r\n"
              "\tsorusuz\r\n");
    // A JSON export is exactly the knowledge base's written form.
    EXPECT_EQ(disa_aktarilmis(belge, AktarmaBicimi::json), yazili_bicim(belge));
}

TEST(DisaAktar, FormatFollowsTheExtension) {
    // The extension is matched without regard to case, and a name with no extension falls back to
    // CSV.
    EXPECT_EQ(bicim_uzantidan("a.CSV"), AktarmaBicimi::csv);
    EXPECT_EQ(bicim_uzantidan("a.Tsv"), AktarmaBicimi::tsv);
    EXPECT_EQ(bicim_uzantidan("yedek.JSON"), AktarmaBicimi::json);
    EXPECT_EQ(bicim_uzantidan("adsız"), AktarmaBicimi::csv);
}

// Random texts of the pieces that break a careless reader or writer: quotes,
// delimiters, every kind of line end, tabs, Turkish letters, characters past
// the Basic Multilingual Plane, and the header's own words.
std::string rastgele_metin(std::mt19937& uretec) {
    static const std::vector<std::string> parcalar = {
        "a",          "Z",          " ",    "\"",    "\"\"", ";", ",",  "\t", "\r",
        "\n",         "\r\n",       "ç",    "ğ",     "ı",    "İ", "ş",  "Ö",  "ü",
        "\U0001F600", "\U0001D11E", "soru", "cevap", "{",    "}", "\\", "0"};
    // Every piece is non-empty, so each text has 1 to 12 pieces and is never empty.
    std::uniform_int_distribution<std::size_t> uzunluk(1, 12), hangi(0, parcalar.size() - 1);
    std::string metin;
    for (std::size_t n = uzunluk(uretec); n > 0; --n) metin += parcalar[hangi(uretec)];
    return metin;
}

Ciftler rastgele_ciftler(std::mt19937& uretec, std::size_t n) {
    Ciftler ciftler;
    for (std::size_t i = 0; i < n; ++i)
        ciftler.emplace_back(rastgele_metin(uretec), rastgele_metin(uretec));
    return ciftler;
}

// Long texts too, with the characters that need quotes anywhere in them:
// each field quoted exactly when a plain writer, a character at a time,
// quotes it.
TEST(DisaAktar, QuotesAFieldExactlyWhenAPlainWriterDoes) {
    std::mt19937 uretec(11);
    Ciftler ciftler = rastgele_ciftler(uretec, 300);
    for (auto& [soru, cevap] : ciftler) {
        // The padding pushes the special characters deep into long fields, so quoting has to
        // depend on the whole text and not just its first characters.
        soru = std::string(uretec() % 40, 'x') + soru;
        cevap += std::string(uretec() % 40, 'y') + rastgele_metin(uretec);
    }
    const Belge belge = bilgi_tabani(ciftler);
    for (const AktarmaBicimi bicim : {AktarmaBicimi::csv, AktarmaBicimi::tsv}) {
        const char ayirici = bicim == AktarmaBicimi::csv ? ';' : '\t';
        const auto alan = [&](const std::string& metin) {
            bool ozel = false;
            // Only the current delimiter, '"', CR and LF force quotes. A tab in a CSV field or a
            // ';' in a TSV field does not.
            for (const char c : metin) ozel |= c == ayirici || c == '"' || c == '\r' || c == '\n';
            if (!ozel) return metin;
            std::string s = "\"";
            for (const char c : metin) c == '"' ? s += "\"\"" : s += c;
            return s + "\"";
        };
        // Only CSV gets the byte order mark, as in the hand-worked case above.
        std::string beklenen = bicim == AktarmaBicimi::csv ? "\xEF\xBB\xBF" : "";
        beklenen += std::string("soru") + ayirici + "cevap\r\n";
        for (const auto& [soru, cevap] : ciftler)
            beklenen += alan(soru) + ayirici + alan(cevap) + "\r\n";
        EXPECT_EQ(disa_aktarilmis(belge, bicim), beklenen);
    }
}

using DisaAktarmaKaydi = test::GeciciKlasor;

TEST_F(DisaAktarmaKaydi, ExportThenImportIntoAnEmptyKnowledgeBaseGivesBackTheSamePairs) {
    std::mt19937 uretec(20240611);
    for (int tur = 0; tur < 20; ++tur) {
        const Ciftler ciftler = rastgele_ciftler(uretec, 1 + tur * 7);
        const Belge kaynak = bilgi_tabani(ciftler);
        for (const char* ad : {"disa.csv", "disa.tsv", "disa.json"}) {
            SCOPED_TRACE(std::string(ad) + ", round " + std::to_string(tur));
            // Removing the database file makes each import start from an empty base instead of
            // stacking on the previous format's pairs.
            std::filesystem::remove("veritabani.json");
            // disa_aktar returns the number of pairs it wrote.
            ASSERT_EQ(disa_aktar(kaynak, ad), ciftler.size());
            DosyaDurumu durum;
            Belge hedef = veritabanini_yukle(durum);  // created empty
            IceAktarilanlar okunan = ice_aktarilacaklari_oku(ad);
            siniflandir(okunan, hedef, false);
            EXPECT_TRUE(okunan.atlananlar.empty());
            EXPECT_EQ(okunan.fazla_sutunlu, 0u);
            ice_aktar(hedef, durum, okunan);
            // The check reloads from disk, so it proves that ice_aktar saved the pairs and didn't
            // just change hedef.
            EXPECT_EQ(ciftleri(veritabanini_yukle()), ciftler);
        }
    }
}

// A deliberately plain RFC 4180 reader, one character at a time: the
// reference that the importer's records are checked against.
std::vector<std::vector<std::string>> duz_oku(const std::string& m, char ayirici) {
    std::vector<std::vector<std::string>> kayitlar;
    std::vector<std::string> kayit;
    std::string alan;
    bool tirnakta = false, tirnakliydi = false;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        if (tirnakta) {
            if (c != '"') {
                alan += c;
            } else if (i + 1 < m.size() && m[i + 1] == '"') {
                alan += '"';
                ++i;
            } else {
                tirnakta = false;
            }
        } else if (c == '"' && alan.empty() && !tirnakliydi) {
            tirnakta = tirnakliydi = true;
        } else if (c == ayirici) {
            kayit.push_back(alan);
            alan.clear();
            tirnakliydi = false;
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one line end, and a lone CR or LF also ends a record.
            if (c == '\r' && i + 1 < m.size() && m[i + 1] == '\n') ++i;
            kayit.push_back(alan);
            kayitlar.push_back(kayit);
            kayit.clear();
            alan.clear();
            tirnakliydi = false;
        } else {
            alan += c;
        }
    }
    // A last record with no line end is still kept. After a final line end both alan and kayit are
    // empty, so no empty record is added.
    if (!alan.empty() || !kayit.empty()) {
        kayit.push_back(alan);
        kayitlar.push_back(kayit);
    }
    return kayitlar;
}

TEST(IceAktar, ReadsRandomlyQuotedFilesAsAPlainReaderDoes) {
    std::mt19937 uretec(7);
    std::bernoulli_distribution yazi_tura(0.5);
    for (int tur = 0; tur < 200; ++tur) {
        const char ayirici = std::vector<char>{';', ',', '\t'}[tur % 3];
        const char ozeller[] = {ayirici, '"', '\r', '\n'};
        std::string dosya = std::string("a") + ayirici + "b\n";  // never a header
        for (const auto& [soru, cevap] : rastgele_ciftler(uretec, 1 + tur % 17)) {
            for (const std::string* alan : {&soru, &cevap}) {
                // Quoted when it must be, and at random when it need not.
                if (alan->find_first_of(std::string_view(ozeller, 4)) != std::string::npos ||
                    yazi_tura(uretec)) {
                    dosya += '"';
                    for (const char c : *alan) c == '"' ? dosya += "\"\"" : dosya += c;
                    dosya += '"';
                } else {
                    dosya += *alan;
                }
                // The delimiter follows only the question. The answer is followed directly by the
                // line end.
                dosya += alan == &soru ? std::string(1, ayirici) : std::string();
            }
            // CRLF and bare LF endings are mixed within one file.
            dosya += yazi_tura(uretec) ? "\r\n" : "\n";
        }
        SCOPED_TRACE(dosya);
        Ciftler beklenen;
        for (const auto& kayit : duz_oku(dosya, ayirici)) beklenen.emplace_back(kayit[0], kayit[1]);
        IceAktarilanlar okunan = icerikten_oku(dosya, "a.csv");
        EXPECT_EQ(okunan.ayirici, ayirici);
        // The "a b" first line is expected as an ordinary pair. The count asked for is one more
        // than expected, so any extra pair would break equality.
        EXPECT_EQ(ilk_ciftler(okunan, beklenen.size() + 1), beklenen);
        EXPECT_TRUE(okunan.atlananlar.empty());
    }
}

TEST_F(DisaAktarmaKaydi, FailedOrStoppedExportLeavesTheOldFileAsItWas) {
    yaz("disa.csv", "eski içerik");
    const Belge belge = bilgi_tabani({{"a", "b"}, {"c", "d"}});
    {
        // Only the move call fails, so the new content is written but never put in place. The
        // error message starts with the full path followed by " yazılamadı: ".
        const Gozlenen gozlenen([](DosyaCagrisi c) { return c == DosyaCagrisi::tasi ? EIO : 0; });
        try {
            disa_aktar(belge, "disa.csv");
            ADD_FAILURE() << "no error";
        } catch (const VeritabaniHatasi& e) {
            EXPECT_EQ(std::string(e.what()).rfind(tam_yol("disa.csv") + " yazılamadı: ", 0), 0u);
        }
    }
    EXPECT_EQ(oku("disa.csv"), "eski içerik");
    // A progress callback that returns false stops the export with AktarmaDurduruldu.
    EXPECT_THROW(disa_aktar(belge, "disa.csv", [](std::uint64_t, std::uint64_t) { return false; }),
                 AktarmaDurduruldu);
    EXPECT_EQ(oku("disa.csv"), "eski içerik");
    // Neither failure leaves any other file in the folder.
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"disa.csv"});
}

// A large export is written a part behind its making, on a thread of its
// own: a write that fails there fails the export as one here does, whichever
// part it was, and leaves the old file as it was.
TEST_F(DisaAktarmaKaydi, LargeExportFailingAtAnyWriteLeavesTheOldFileAsItWas) {
    Ciftler ciftler;
    for (int i = 0; i < 60000; ++i)
        ciftler.push_back(
            {"Soru " + std::to_string(i) + " neresi?", "Cevap \"" + std::to_string(i) + "\""});
    const Belge belge = bilgi_tabani(ciftler);
    std::size_t yazma_sayisi = 0;
    {
        const Gozlenen sayan([&](DosyaCagrisi c) {
            yazma_sayisi += c == DosyaCagrisi::yaz;
            return 0;
        });
        // A clean run first counts how many write calls a full export makes. It also leaves
        // tam.csv behind for the byte check at the end.
        disa_aktar(belge, "tam.csv");
    }
    // At least three writes means the export really spans several parts.
    ASSERT_GE(yazma_sayisi, 3u);
    for (std::size_t k = 1; k <= yazma_sayisi; ++k) {
        SCOPED_TRACE(k);
        yaz("disa.csv", "eski içerik");
        std::size_t sira = 0;
        const Gozlenen gozlenen(
            [&](DosyaCagrisi c) { return c == DosyaCagrisi::yaz && ++sira == k ? EIO : 0; });
        EXPECT_THROW(disa_aktar(belge, "disa.csv"), VeritabaniHatasi);
        EXPECT_EQ(oku("disa.csv"), "eski içerik");
        // tam.csv from the counting run is still there, and nothing else has been added.
        EXPECT_EQ(klasordekiler(), (std::vector<std::string>{"disa.csv", "tam.csv"}));
    }
    // A sink that throws, on whichever part, throws out of the export.
    for (std::size_t k = 1; k <= 3; ++k) {
        std::size_t sira = 0;
        EXPECT_THROW(disa_aktarilmis_bicim(belge, AktarmaBicimi::csv,
                                           [&](std::string_view) {
                                               // The k-th piece handed to the sink throws, and the
                                               // test expects std::bad_alloc to come out of
                                               // disa_aktarilmis_bicim unchanged.
                                               if (++sira == k) throw std::bad_alloc();
                                           }),
                     std::bad_alloc)
            << k;
    }
    // Every part in its place: the file as a plain writer makes it.
    std::string beklenen = "\xEF\xBB\xBFsoru;cevap\r\n";
    for (const auto& [soru, cevap] : ciftler)
        beklenen += soru + ";\"Cevap \"\"" + cevap.substr(7, cevap.size() - 8) + "\"\"\"\r\n";
    EXPECT_EQ(oku("tam.csv"), beklenen);
}

}  // namespace
}  // namespace yanitor
