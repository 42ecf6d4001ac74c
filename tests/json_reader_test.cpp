#include "knowledge/json_reader.h"

#include <gtest/gtest.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace yanitor {
namespace {

// Writes down every event as text, for the fast reader and for rapidjson's.
struct Kaydedici {
    std::string olaylar;
    std::string sayi{sayi_isareti};

    void metin(char tur, const char* s, unsigned n) {
        olaylar += tur;
        olaylar += std::to_string(n) + ':';
        olaylar.append(s, n);
        olaylar += ';';
    }
    bool Null() { return olaylar += "n;", true; }
    bool Bool(bool b) { return olaylar += b ? "t;" : "f;", true; }
    bool String(const char* s, unsigned n, bool) { return metin('s', s, n), true; }
    bool Key(const char* s, unsigned n, bool) { return metin('k', s, n), true; }
    bool StartObject() { return olaylar += "{", true; }
    bool EndObject(unsigned n) {
        return olaylar.append("}").append(std::to_string(n)) += ';', true;
    }
    bool StartArray() { return olaylar += "[", true; }
    bool EndArray(unsigned n) { return olaylar.append("]").append(std::to_string(n)) += ';', true; }
    bool sayiyi_ekle() {
        return metin('#', sayi.data() + 1, static_cast<unsigned>(sayi.size() - 1)), true;
    }
    // rapidjson's numbers, with kParseNumbersAsStringsFlag.
    bool RawNumber(const char* s, unsigned n, bool) { return metin('#', s, n), true; }
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }
};

// The fast reader's events, the content handed over `parca` bytes at a time;
// nothing when it does not take the content.
std::optional<std::string> hizli_olaylar(std::string_view icerik, std::size_t parca) {
    const Parcalar oku = [kalan = icerik, parca](char* hedef, std::size_t en_cok) mutable {
        const std::size_t n = std::min({en_cok, parca, kalan.size()});
        std::memcpy(hedef, kalan.data(), n);
        kalan.remove_prefix(n);
        return n;
    };
    Kaydedici kayit;
    HizliOkuyucu<Kaydedici> okuyucu([&oku](std::uint64_t) { return oku; });
    if (!okuyucu.oku(kayit)) return std::nullopt;
    return kayit.olaylar;
}

std::optional<std::string> rapidjson_olaylari(std::string icerik) {
    if (icerik.rfind("\xEF\xBB\xBF", 0) == 0) icerik.erase(0, 3);
    // rapidjson skips whitespace 16 aligned bytes at a time, reading past
    // the end of the text: room for that, after the NUL where it stops.
    icerik.append(16, '\0');
    Kaydedici kayit;
    rapidjson::Reader okuyucu;
    rapidjson::StringStream akis(icerik.c_str());
    constexpr unsigned bayraklar = rapidjson::kParseIterativeFlag |
                                   rapidjson::kParseValidateEncodingFlag |
                                   rapidjson::kParseNumbersAsStringsFlag;
    if (okuyucu.Parse<bayraklar>(akis, kayit).IsError()) return std::nullopt;
    return kayit.olaylar;
}

// What the knowledge base's files hold, and every other form of valid JSON,
// is taken, with rapidjson's events, however the content falls into pieces:
// one byte at a time puts every escape and character across a boundary.
TEST(HizliOkuyucu, TakesValidContentWithRapidjsonsEvents) {
    const std::string durumlar[] = {
        "{\n  \"sorular\": [\n    {\n      \"soru\": \"Ba\\u015fkent neresi?\",\n"
        "      \"cevap\": \"Ankara \\u0131\\u00e7\\u00fc\\u011f\\u00f6\\u0130\"\n    }\n  ]\n}\n",
        "\xEF\xBB\xBF{\r\n\t\"a\" : [ ] ,\"b\":{}}\r\n",
        R"(["\"\\\/\b\f\n\r\t", "\u0000x\u00FF\uABCD\uffff", "\ud83d\ude00\uD800\uDC00\udbff\udfff"])",
        "[\"ç İ ı € 𝄞 \xF4\x8F\xBF\xBF \xEF\xBF\xBF \xED\x9F\xBF \xE0\xA0\x80 \xF0\x90\x80\x80\"]",
        "[0, -0, 7, -12, 1.5, -0.25e-3, 1E+2, 2e9, 123456789012345678901234567890, 0.0]",
        "[true, false, null, [[[]]], {\"x\": {\"y\": [1, {\"z\": null}]}}]",
        "{\"soru\": 1, \"soru\": \"iki\", \"\": \"\"}",
        "\"yalnız bir metin\"",
        " 42 ",
        "null",
        "[\"" + std::string(20000, 'a') + "\"]",
    };
    for (const std::string& durum : durumlar) {
        SCOPED_TRACE(durum.substr(0, 80));
        const std::optional<std::string> beklenen = rapidjson_olaylari(durum);
        ASSERT_TRUE(beklenen);
        for (const std::size_t parca : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                        std::size_t{5}, std::size_t{13}, std::size_t{1} << 20}) {
            SCOPED_TRACE(parca);
            EXPECT_EQ(hizli_olaylar(durum, parca), beklenen);
        }
    }
}

// What rapidjson refuses is not taken, nor is anything that rapidjson may
// judge otherwise than the reader would: the loader then asks rapidjson.
TEST(HizliOkuyucu, DeclinesInvalidAndDoubtfulContent) {
    const std::string durumlar[] = {
        "",
        "   ",
        "{} {}",
        "[1,]",
        "{\"a\" 1}",
        "{\"a\": 1,}",
        "[01]",
        "[1.]",
        "[-]",
        "[1e]",
        "[tru]",
        "[nul]",
        "[\"a",
        "[\"\\x\"]",
        "[\"\\u12G4\"]",
        "[\"\\ud800\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"\\udc00\"]",
        "[\"a\nb\"]",
        "[\"a\tb\"]",
        std::string("[\"a\0b\"]", 6),
        std::string("[1]\0", 4),
        "[\"\xC0\x80\"]",
        "[\"\xC1\xBF\"]",
        "[\"\xE0\x9F\xBF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF0\x8F\xBF\xBF\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xF5\x80\x80\x80\"]",
        "[\"\x80\"]",
        "[\"\xC3\"]",
        "[\"\xE2\x82\"]",
    };
    for (const std::string& durum : durumlar) {
        SCOPED_TRACE(durum);
        for (const std::size_t parca : {std::size_t{1}, std::size_t{1} << 20})
            EXPECT_FALSE(hizli_olaylar(durum, parca));
    }
}

}  // namespace
}  // namespace yanitor
