#include "knowledge/written_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"

namespace yanitor {
namespace {

std::string bicimle(const std::string& json) { return yazili_bicim(belgeyi_ayristir(json), "\n"); }

TEST(YaziliBicim, EscapesStringsAsTable) {
    struct Durum {
        const char* json;      // a string as it may stand in a file
        const char* beklenen;  // how it is written back
    };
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
        "    1e+300,\n"
        "    2.0,\n"
        "    [\n"
        "      []\n"
        "    ]\n"
        "  ]\n"
        "}";
    EXPECT_EQ(bicimle(girdi), beklenen);
    EXPECT_EQ(bicimle(beklenen), beklenen);
}

TEST(YaziliBicim, PlatformLineEnds) {
    EXPECT_EQ(yazili_bicim(belgeyi_ayristir(R"({"a": [1]})"), "\r\n"),
              "{\r\n  \"a\": [\r\n    1\r\n  ]\r\n}");
}

TEST(YaziliBicim, RepeatedMemberNamesAreKept) {
    EXPECT_EQ(bicimle(R"({"a": 1, "a": 2})"), "{\n  \"a\": 1,\n  \"a\": 2\n}");
}

TEST(YaziliBicim, DeepNestingIsWrittenWithoutRecursion) {
    const std::string json = std::string(en_derin_ic_ice, '[') + std::string(en_derin_ic_ice, ']');
    const std::string yazilan = yazili_bicim(belgeyi_ayristir(json), "\n");
    EXPECT_EQ(std::count(yazilan.begin(), yazilan.end(), '['), static_cast<long>(en_derin_ic_ice));
    EXPECT_EQ(yazili_bicim(belgeyi_ayristir(yazilan), "\n"), yazilan);
}

}  // namespace
}  // namespace yanitor
