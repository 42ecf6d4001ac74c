#include "knowledge/written_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "knowledge/entries.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"

namespace yanitor {
namespace {

// Parses and writes back with "\n" line ends; a lone string is a whole document here.
std::string bicimle(const std::string& json) { return yazili_bicim(belgeyi_ayristir(json), "\n"); }

TEST(YaziliBicim, EscapesStringsAsTable) {
    struct Durum {
        const char* json;      // a string as it may stand in a file
        const char* beklenen;  // how it is written back
    };
    // Uppercase hex comes back lowercase, "\/" loses its backslash and a raw DEL byte is escaped,
    // while short escapes such as \n stay short.
    const Durum durumlar[] = {
        {R"("düz metin")", R"("d\u00fcz metin")"},
        {R"("ılık çğşöüİ")", R"("\u0131l\u0131k \u00e7\u011f\u015f\u00f6\u00fc\u0130")"},
        {"\"\U0001F600\"", R"("\ud83d\ude00")"},
        {R"("\ud83d\ude00")", R"("\ud83d\ude00")"},
        {R"("tırnak \" ters \\ bölü / ")", R"("t\u0131rnak \" ters \\ b\u00f6l\u00fc / ")"},
        {R"("\/")", R"("/")"},
        {R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        {R"("\u0000\u0001\u001f\u007f")", R"("\u0000\u0001\u001f\u007f")"},
        {"\"\x7f\"", R"("\u007f")"},
        {R"("\u00E9")", R"("\u00e9")"},
        {R"("~ !")", R"("~ !")"},
        {R"("")", R"("")"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.json);
        EXPECT_EQ(bicimle(d.json), d.beklenen);
    }
}

TEST(YaziliBicim, LayoutAndMemberOrder) {
    const std::string girdi =
        R"({"z": 1, "sorular": [{"soru": "a", "ek": {"y": [], "x": {}}, "cevap": "b"}], )"
        R"("a": [true, false, null, -2, 1.5, 1e300, 2.0, [[]]]})";
    const std::string beklenen =
        "{\n"
        "  \"z\": 1,\n"
        "  \"sorular\": [\n"
        "    {\n"
        "      \"soru\": \"a\",\n"
        "      \"ek\": {\n"
        "        \"y\": [],\n"
        "        \"x\": {}\n"
        "      },\n"
        "      \"cevap\": \"b\"\n"
        "    }\n"
        "  ],\n"
        "  \"a\": [\n"
        "    true,\n"
        "    false,\n"
        "    null,\n"
        "    -2,\n"
        "    1.5,\n"
        "    1e300,\n"
        "    2.0,\n"
        "    [\n"
        "      []\n"
        "    ]\n"
        "  ]\n"
        "}";
    EXPECT_EQ(bicimle(girdi), beklenen);
    // Feeding the expected text back in must give it unchanged, so the layout is a fixed point.
    EXPECT_EQ(bicimle(beklenen), beklenen);
}

// `kalip` with every '#' in it replaced by `n`.
std::string yerine_koy(std::string kalip, const std::string& n) {
    // Searching again from i + n.size() steps past the text just inserted, e.g. "[#, #]" with "-0"
    // gives "[-0, -0]".
    for (std::size_t i = kalip.find('#'); i != std::string::npos; i = kalip.find('#', i + n.size()))
        kalip.replace(i, 1, n);
    return kalip;
}

// A number is written as it was read, in the file and in the one-line form
// an answer is shown in, wherever it stands; a double would change most of
// these, and has no room for some.
TEST(YaziliBicim, NumbersAreWrittenBackAsRead) {
    const std::string girdi =
        R"({"sorular": [{"soru": "s", "cevap": #}], "ek": [#, {"a": {"b": [#]}}]})";
    const std::string dosyada =
        "{\n"
        "  \"sorular\": [\n"
        "    {\n"
        "      \"soru\": \"s\",\n"
        "      \"cevap\": #\n"
        "    }\n"
        "  ],\n"
        "  \"ek\": [\n"
        "    #,\n"
        "    {\n"
        "      \"a\": {\n"
        "        \"b\": [\n"
        "          #\n"
        "        ]\n"
        "      }\n"
        "    }\n"
        "  ]\n"
        "}";
    // These are spellings a parse-and-print would alter, such as "-0", "1.50" or "0e309", or
    // values out of double range, such as "1e400" or 400 sevens.
    const std::string sayilar[] = {
        "-0",
        "0e309",
        "1e400",
        "-1E-400",
        "1.0",
        "1.50",
        "0.1e-5",
        "1E+2",
        "0",
        "123456789012345678901234567890",
        "-12345678901234567890",
        std::string(400, '7') + "e-9",
    };
    for (const std::string& n : sayilar) {
        SCOPED_TRACE(n);
        const std::string json = yerine_koy(girdi, n), beklenen = yerine_koy(dosyada, n);
        const Belge belge = belgeyi_ayristir(json);
        EXPECT_EQ(yazili_bicim(belge, "\n"), beklenen);
        EXPECT_EQ(yazili_bicim(belgeyi_ayristir(beklenen), "\n"), beklenen);
        // The one-line form must match the input exactly, spacing included, and cevap_metni must
        // return the answer's literal text.
        EXPECT_EQ(tek_satirda(belge), json);
        EXPECT_EQ(cevap_metni(belge["sorular"][0]["cevap"]), n);
    }
}

TEST(YaziliBicim, PlatformLineEnds) {
    // Every break, including those inside the array, uses the given "\r\n".
    EXPECT_EQ(yazili_bicim(belgeyi_ayristir(R"({"a": [1]})"), "\r\n"),
              "{\r\n  \"a\": [\r\n    1\r\n  ]\r\n}");
}

TEST(YaziliBicim, RepeatedMemberNamesAreKept) {
    EXPECT_EQ(bicimle(R"({"a": 1, "a": 2})"), "{\n  \"a\": 1,\n  \"a\": 2\n}");
}

TEST(YaziliBicim, DeepNestingIsWrittenWithoutRecursion) {
    // Builds en_derin_ic_ice nested empty arrays; counting '[' in the output shows none was
    // dropped.
    const std::string json = std::string(en_derin_ic_ice, '[') + std::string(en_derin_ic_ice, ']');
    const std::string yazilan = yazili_bicim(belgeyi_ayristir(json), "\n");
    EXPECT_EQ(std::count(yazilan.begin(), yazilan.end(), '['), static_cast<long>(en_derin_ic_ice));
    EXPECT_EQ(yazili_bicim(belgeyi_ayristir(yazilan), "\n"), yazilan);
}

}  // namespace
}  // namespace yanitor
