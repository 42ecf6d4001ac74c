#include "knowledge/parse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "knowledge/entries.h"
#include "knowledge/written_form.h"

namespace yanitor {
namespace {

// The content is read 64 KB at a time and the questions' texts are kept in
// blocks of their own: whatever falls across a piece or a block, the document
// is the one rapidjson makes of the whole text in memory. A question longer
// than a block, a NUL escape, and "soru" members outside the entries are in
// it too; the padding moves every piece boundary by a byte at a time.
TEST(BelgeyiAyristir, PiecesAndQuestionBlocksGiveTheDocumentOfAWholeRead) {
    std::string sorular;
    for (int i = 0; i < 3000; ++i) {
        sorular += R"({"soru": "Soru )" + std::to_string(i) +
                   (i % 2 ? R"( \u00e7\u0131\u011f\u00fc\u015f\u00f6 ?")" : R"( çığüşö İ?")") +
                   R"(, "cevap": "cevap )" + std::to_string(i) + R"("},)";
    }
    const std::string uzun(5 << 20, 'u');  // longer than a block
    const std::string govde = R"("önce": {"soru": "değil", "iç": [{"soru": "o da değil"}]},
        "sorular": [)" + sorular +
                              R"({"soru": ")" + uzun + R"(", "cevap": 1},
        {"soru": "a\u0000b", "cevap": "NUL"}, {"soru": {"soru": "iç"}}, {"soru": 7}, [],
        {"cevap": "sorusuz", "soru": "sonda"}], "sonra": {"soru": "yine değil"})";
    for (std::size_t dolgu = 0; dolgu < 8; ++dolgu) {
        SCOPED_TRACE(dolgu);
        std::string icerik(dolgu + 1, ' ');
        icerik.front() = '{';
        icerik += govde;
        icerik += '}';
        Deger::AllocatorType ayirici;
        rapidjson::Document beklenen(&ayirici);
        beklenen.Parse(icerik.data(), icerik.size());
        ASSERT_FALSE(beklenen.HasParseError());
        const Belge belge = belgeyi_ayristir(icerik);
        EXPECT_EQ(tek_satirda(belge), tek_satirda(beklenen));
        EXPECT_EQ(belge["sorular"][3001]["soru"].GetStringLength(), 3u);
    }
}

// The lookup reads the questions of many entries at each turn: they lie one
// after another, whatever else the entries hold.
TEST(BelgeyiAyristir, QuestionsLieOneAfterAnother) {
    const Belge belge = belgeyi_ayristir(
        R"({"sorular": [{"soru": "bir", "kaynak": [1, [2]], "cevap": "x"},)"
        R"( {"cevap": {"soru": "iç"}, "soru": "iki"}, {"soru": "üç", "cevap": "y"}]})");
    const Deger& sorular = belge["sorular"];
    for (rapidjson::SizeType i = 0; i + 1 < sorular.Size(); ++i) {
        SCOPED_TRACE(i);
        const Deger& bu = sorular[i]["soru"];
        EXPECT_EQ(sorular[i + 1]["soru"].GetString(), bu.GetString() + bu.GetStringLength() + 1);
    }
}

TEST(BelgeyiAyristir, SkipsByteOrderMarkAndAcceptsCrLf) {
    const Belge belge = belgeyi_ayristir("\xEF\xBB\xBF{\r\n  \"sorular\": []\r\n}");
    EXPECT_TRUE(belge["sorular"].IsArray());
}

TEST(BelgeyiAyristir, RefusesWithTurkishMessages) {
    struct Durum {
        std::string icerik;
        std::string mesaj_parcasi;
    };
    const Durum durumlar[] = {
        {"", "veritabani.json boş"},
        {" \r\n\t ", "veritabani.json boş"},
        {"\xEF\xBB\xBF", "veritabani.json boş"},
        {"{\n  \"sorular\": [,]\n}", "veritabani.json geçerli bir JSON değil (satır 2, sütun 15)"},
        {"{\"ı\": x}", "(satır 1, sütun 7)"},
        {"{} {}", "fazladan içerik"},
        {"\"\xff\"", "UTF-8"},
        {R"(["\ud800"])", "vekil"},
        {"[1e400]", "sayı çok büyük"},
        {"{\"a\": \"kapanmayan", "tırnağı eksik"},
        {"{\"a\": 1, \"derin\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "çok derin iç içe yapılar içeriyor (satır 1, sütun 1018): en çok 1000 düzey"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.icerik);
        try {
            belgeyi_ayristir(d.icerik);
            ADD_FAILURE() << "accepted";
        } catch (const VeritabaniHatasi& e) {
            EXPECT_NE(std::string(e.what()).find(d.mesaj_parcasi), std::string::npos) << e.what();
        }
    }
}

// Numbers at and beyond the edges of double range are read as the nearest
// double, or refused above (see the table).
TEST(BelgeyiAyristir, NumbersAtTheEdgesAreReadAsTheNearestDouble) {
    const std::pair<const char*, const char*> durumlar[] = {
        {"[0e300, 0.0e300, -0e5, 0.000e-5]", "[0.0, 0.0, -0.0, 0.0]"},
        {"[1e-400, -4e-330, 1e-2147483649]", "[0.0, -0.0, 0.0]"},
        {"[1.7976931348623158e308, 2.4703282292062328e-324]", "[1.7976931348623157e+308, 5e-324]"},
        {"[123456789012345678901234567890, 18446744073709551615, 18446744073709551616, "
         "-9223372036854775808]",
         "[1.2345678901234568e+29, 18446744073709551615, 18446744073709551616.0, "
         "-9223372036854775808]"},
    };
    for (const auto& [json, beklenen] : durumlar)
        EXPECT_EQ(cevap_metni(belgeyi_ayristir(json)), beklenen);
}

}  // namespace
}  // namespace yanitor
