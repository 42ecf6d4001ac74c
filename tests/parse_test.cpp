#include "knowledge/parse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
        Belge beklenen(&ayirici);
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
        {"[1.]", "(satır 1, sütun 4): sayının ondalık kısmı eksik"},
        {"[1.5e-]", "(satır 1, sütun 7): sayının üssü eksik"},
        {"[-]", "(satır 1, sütun 3): burada geçerli bir JSON değeri yok"},
        {"[+1]", "(satır 1, sütun 2): burada geçerli bir JSON değeri yok"},
        {"[.5]", "(satır 1, sütun 2): burada geçerli bir JSON değeri yok"},
        {"[-01]", "(satır 1, sütun 4): dizide ',' ya da ']' bekleniyordu"},
        {"[1 2]", "(satır 1, sütun 4): dizide ',' ya da ']' bekleniyordu"},
        {R"(["\x"])", "(satır 1, sütun 3): geçersiz bir kaçış dizisi var"},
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

// Every valid number is read, and kept as it is written, whatever a double
// would make of it; not one is a text. The longest straddles the 64 KB pieces
// the content is read in.
TEST(BelgeyiAyristir, NumbersAreKeptAsTheyAreWritten) {
    const std::string uzun =
        std::string("-").append(200000, '9') + "." + std::string(1000, '1') + "e-7";
    const std::string sayilar[] = {
        "0",
        "-0",
        "7",
        "0e309",
        "-0.0e-0",
        "1e400",
        "-1E-400",
        "1E+2",
        "1.0",
        "1.50",
        "0.1e-5",
        "5e-324",
        "1.8e308",
        "1e2147483648",
        "123456789012345678901234567890",
        "-12345678901234567890",
        "18446744073709551616",
        uzun,
    };
    for (const std::string& sayi : sayilar) {
        SCOPED_TRACE(sayi.substr(0, 40));
        const Belge belge = belgeyi_ayristir("[" + sayi + "]");
        ASSERT_TRUE(belge.IsArray());
        EXPECT_TRUE(sayi_mi(belge[0]));
        EXPECT_FALSE(metin_mi(belge[0]));
        EXPECT_EQ(sayi_metni(belge[0]), sayi);
        EXPECT_EQ(sayi_metni(belgeyi_ayristir(sayi)), sayi);  // the whole document
    }
}

// A control character typed into a text (or a member name) is named, with the
// escape to write instead, where it stands (past the first piece read, too): a
// line break on the line it ends.
TEST(BelgeyiAyristir, RawControlCharacterIsNamedWithItsEscape) {
    const std::pair<std::string, std::string> durumlar[] = {
        {"{\"a\": \"x\ny\"}",
         "(satır 1, sütun 9): metnin içinde kaçışsız bir satır sonu var; metnin içinde \\n "
         "olarak yazılmalı."},
        {"{\n  \"ığ\": \"\n\"\n}",
         "(satır 2, sütun 10): metnin içinde kaçışsız bir satır sonu var; metnin içinde \\n "
         "olarak yazılmalı."},
        {"{\r\n  \"a\": \"x\r\n\"\r\n}",
         "(satır 2, sütun 10): metnin içinde kaçışsız bir satırbaşı karakteri var; metnin içinde "
         "\\r olarak yazılmalı."},
        {"[\"a\tb\"]",
         "(satır 1, sütun 4): metnin içinde kaçışsız bir sekme var; metnin içinde \\t olarak "
         "yazılmalı."},
        {"{\"a\x01\": 1}",
         "(satır 1, sütun 4): metnin içinde kaçışsız bir denetim karakteri var; metnin içinde "
         "\\u0001 olarak yazılmalı."},
        {"[\"\b\f\"]",
         "(satır 1, sütun 3): metnin içinde kaçışsız bir denetim karakteri var; metnin içinde "
         "\\u0008 olarak yazılmalı."},
        {"[\"\x1f\"]",
         "(satır 1, sütun 3): metnin içinde kaçışsız bir denetim karakteri var; metnin içinde "
         "\\u001f olarak yazılmalı."},
        {std::string(70000, ' ') + "\n [\"\x1b\"]",
         "(satır 2, sütun 4): metnin içinde kaçışsız bir denetim karakteri var; metnin içinde "
         "\\u001b olarak yazılmalı."},
    };
    for (const auto& [json, beklenen] : durumlar) {
        SCOPED_TRACE(json.substr(json.size() > 100 ? json.size() - 100 : 0));
        try {
            belgeyi_ayristir(json);
            ADD_FAILURE() << "accepted";
        } catch (const VeritabaniHatasi& e) {
            EXPECT_EQ(e.what(), "veritabani.json geçerli bir JSON değil " + beklenen);
        }
    }
}

// A taught pair goes into room the loader made: the million entries already
// there are not copied, nor left behind in the document's memory.
TEST(BelgeyiAyristir, MakesRoomForTaughtPairs) {
    std::string icerik = R"({"sorular": [)";
    for (int i = 0; i < 5000; ++i) icerik += R"({"soru": "s", "cevap": "c"},)";
    icerik += R"({"soru": "son", "cevap": "c"}], "sonra": [1]})";
    for (const auto& [okuyucu, bolme] :
         {std::pair{Okuyucu::hizli, dosya_bolmesi}, std::pair{Okuyucu::rapidjson, dosya_bolmesi},
          std::pair{Okuyucu::hizli, Bolme{1000, 4}}}) {
        SCOPED_TRACE(bolme.en_cok);
        Belge belge = belgeyi_ayristir(icerik, "veritabani.json", okuyucu, bolme);
        Deger& sorular = belge["sorular"];
        ASSERT_EQ(sorular.Size(), 5001u);
        EXPECT_EQ(tek_satirda(sorular[5000]), R"({"soru": "son", "cevap": "c"})");
        EXPECT_EQ(belge["sonra"].Size(), 1u);
        const Deger* ilk = sorular.Begin();
        for (int i = 0; i < 1000; ++i) ogretilen_cifti_ekle(belge, "yeni", "cevap");
        EXPECT_EQ(belge["sorular"].Begin(), ilk);
        EXPECT_EQ(belge["sorular"].Size(), 6001u);
    }
}

// The fast reader's result, or rapidjson's message.
std::string sonucu(const std::string& icerik, Okuyucu okuyucu, Bolme bolme = dosya_bolmesi) {
    try {
        return tek_satirda(belgeyi_ayristir(icerik, "veritabani.json", okuyucu, bolme));
    } catch (const VeritabaniHatasi& e) {
        return std::string("hata: ") + e.what();
    }
}

// Splits that make parts of a few bytes, so that a small content is read on
// up to eight threads, with its parts' starts at every kind of place.
const Bolme kucuk_bolmeler[] = {{1, 2}, {5, 3}, {13, 8}, {29, 4}, {61, 2}, {97, 6}};

// `asil` changed at `i` by each of `baytlar` (put in its place, put before
// it) and by taking the byte there out.
std::vector<std::string> degisiklikler(const std::string& asil, std::size_t i,
                                       std::string_view baytlar) {
    std::vector<std::string> sonuc;
    if (i < asil.size()) sonuc.push_back(std::string(asil).erase(i, 1));
    for (const char b : baytlar) {
        if (i < asil.size()) sonuc.push_back(std::string(asil).replace(i, 1, 1, b));
        sonuc.push_back(std::string(asil).insert(i, 1, b));
    }
    return sonuc;
}

// Whichever reader runs, the document, or the refusal with its message, is
// rapidjson's: a file is changed at every place by each byte that matters to
// JSON (put in its place, put before it) and by taking the byte out.
TEST(BelgeyiAyristir, FastReaderGivesRapidjsonsDocumentOrMessage) {
    const std::string asil =
        "\xEF\xBB\xBF{\n  \"sorular\": [\n    {\n      \"soru\": \"Ba\\u015fkent \xC3\xA7 "
        "\xE2\x82\xAC?\",\n"
        "      \"cevap\": [-1.5e+3, 0, true, null, {\"\\ud83d\\ude00\": \"\\n\\\"\"}]\n    }\n  "
        "]\n}\n";
    constexpr char baytlar_[] = "\"\\{}[],:0-1e.tunu\xC3\xA7\x80\xED\xF0\n\0 ";
    const std::string baytlar(baytlar_, sizeof baytlar_ - 1);
    ASSERT_EQ(sonucu(asil, Okuyucu::hizli), sonucu(asil, Okuyucu::rapidjson));
    for (std::size_t i = 0; i <= asil.size(); ++i) {
        SCOPED_TRACE(i);
        for (const std::string& icerik : degisiklikler(asil, i, baytlar))
            ASSERT_EQ(sonucu(icerik, Okuyucu::hizli), sonucu(icerik, Okuyucu::rapidjson)) << icerik;
    }
}

// Every byte that starts no ASCII character, before every second byte, and
// the three- and four-byte forms around their limits: the same verdict.
TEST(BelgeyiAyristir, FastReaderJudgesUtf8AsRapidjsonDoes) {
    const auto ayni_sonuc = [](const std::string& metin) {
        std::string icerik = "[\"";
        icerik.append(metin).append("\"]");
        ASSERT_EQ(sonucu(icerik, Okuyucu::hizli), sonucu(icerik, Okuyucu::rapidjson)) << icerik;
    };
    for (int ilk = 0x80; ilk <= 0xFF; ++ilk)
        for (int ikinci = 0; ikinci <= 0xFF; ++ikinci)
            ayni_sonuc({static_cast<char>(ilk), static_cast<char>(ikinci)});
    for (int ilk = 0xE0; ilk <= 0xF7; ++ilk)
        for (int ikinci = 0x70; ikinci <= 0xC0; ++ikinci)
            for (const int ucuncu : {0x7F, 0x80, 0xBF, 0xC0})
                for (const std::string son : {"", "\x80", "\xBF", "\xC0"})
                    ayni_sonuc(std::string{static_cast<char>(ilk), static_cast<char>(ikinci),
                                           static_cast<char>(ucuncu)} +
                               son);
}

// A large content is read in parts on threads of their own, each from where
// an entry seems to start. Wherever the parts fall (in a text that looks
// like entries, in arrays of objects other than `sorular`, past its end),
// the document, or the refusal with its message, is the one read in order.
TEST(BelgeyiAyristir, ContentReadInPartsGivesTheDocumentReadInOrder) {
    std::string girdiler;
    for (int i = 0; i < 12; ++i) {
        girdiler += R"({"soru": "s)" + std::to_string(i) +
                    R"(},{\"x\"", "cevap": "}\n,\n{", "ek": [{"a": [{"b": 1}, {"c": 2}]}, {}]},
  )";
        // Objects that look like entries, within an entry.
        girdiler += R"({"ek": [{"soru": "iç"}, {"soru": "iç"}, {}], "soru": "t", "cevap": "c"}, )";
    }
    const std::string govde = girdiler + R"({"soru": "son", "cevap": "\u015f"})";
    const std::string derin = std::string(999, '[') + std::string(999, ']');
    const std::string icerikler[] = {
        "{\"sorular\": [" + govde + "]}",
        "\xEF\xBB\xBF{\"önce\": [{\"a\": 1}, {\"b\": 2}], \"sorular\": [" + govde +
            "], \"sonra\": [{\"c\": 3}, {\"d\": 4}]}",
        "{\"sorular\": [" + govde + "], \"sorular\": [" + govde + "]}",
        "{\"sorular\": [{\"soru\": \"a\"}, 1, \"x\", [], " + govde + ", {}]}",
        "{\"iç\": {\"sorular\": [" + govde + "]}}",
        "[" + govde + "]",
        "{\"sorular\": [" + govde + ", {\"soru\": \"d\", \"cevap\": " + derin + "}]}",
        "{\"sorular\": [" + govde + ", {\"soru\": \"\\udc00\"}]}",
        "{\"sorular\": [" + govde + "], }",
        "{\"sorular\": [" + govde + "]} []",
    };
    for (const std::string& icerik : icerikler) {
        SCOPED_TRACE(icerik.substr(0, 40));
        const std::string beklenen = sonucu(icerik, Okuyucu::rapidjson);
        for (const Bolme& bolme : kucuk_bolmeler) {
            SCOPED_TRACE(bolme.en_az);
            ASSERT_EQ(sonucu(icerik, Okuyucu::hizli, bolme), beklenen);
        }
    }
    // And changed at every place, by the bytes that make or unmake an
    // entry's bounds, and by taking the byte out.
    const std::string asil = R"({"sorular": [{"soru": "a},{", "cevap": [{"x": 1}, {}]},)"
                             R"( {"soru": "b", "cevap": "c"}, {"soru": "d"}, {"soru": "e"}]})";
    for (std::size_t i = 0; i <= asil.size(); ++i) {
        SCOPED_TRACE(i);
        for (const std::string& icerik : degisiklikler(asil, i, "\"\\{}[],: ")) {
            const std::string beklenen = sonucu(icerik, Okuyucu::rapidjson);
            for (const Bolme bolme : {Bolme{5, 3}, Bolme{17, 4}})
                ASSERT_EQ(sonucu(icerik, Okuyucu::hizli, bolme), beklenen) << icerik;
        }
    }
}

}  // namespace
}  // namespace yanitor
