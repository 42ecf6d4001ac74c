// Hand-edited and damaged knowledge-base files. Each is either refused at load,
// with a Turkish message naming the file and the file left as it was, or
// accepted, and then a taught pair writes a file that loads again with the
// same content. Nothing may crash or hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "knowledge/entries.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/lookup.h"
#include "knowledge/written_form.h"
#include "temp_dir.h"

namespace yanitor {
namespace {

// A knowledge base with one entry and `deger` in a member nobody uses.
std::string kullanilmayan_uyede(const std::string& deger) {
    return R"({"sorular": [{"soru": "s", "cevap": "c"}], "ek": )" + deger + "}";
}

// Seed 5 gives the same bytes on every run, so a failure in the binary cases repeats. Each byte is
// the low 8 bits of one draw.
std::string rastgele_baytlar(std::size_t boyut) {
    std::mt19937 uretec(5);
    std::string baytlar(boyut, '\0');
    for (char& c : baytlar) c = static_cast<char>(uretec() & 0xFF);
    return baytlar;
}

// One hostile file. `ad` labels the case in failure output through SCOPED_TRACE, and `icerik` is
// written byte for byte as the knowledge base.
struct Durum {
    const char* ad;
    std::string icerik;
    // Part of the refusal message; none: the file is accepted.
    std::optional<std::string> ret;
};

std::vector<Durum> durumlar() {
    using namespace std::string_literals;
    // The s suffix keeps the full length of the NUL literals. Without it the string would end at
    // the embedded NUL, and the NUL byte and the text after it would never reach the file.
    return {
        {"invalid UTF-8 byte", kullanilmayan_uyede("\"a\xff\""), "geçersiz bir UTF-8 baytı"},
        {"UTF-8 cut short at the end of the file", "{\"sorular\": [], \"ek\": \"\xc4",
         "veritabani.json"},
        {"surrogate encoded as UTF-8", kullanilmayan_uyede("\"\xed\xa0\x80\""),
         "geçersiz bir UTF-8 baytı"},
        {"lone high surrogate escape", kullanilmayan_uyede(R"("\ud83d")"),
         "eşi olmayan bir UTF-16 vekil"},
        {"high surrogate before a non-surrogate", kullanilmayan_uyede(R"("\ud83d\u0041")"),
         "vekil"},
        {"lone low surrogate escape", kullanilmayan_uyede(R"("\ude00")"), std::nullopt},
        {"escaped NUL", R"({"sorular": [{"soru": "a\u0000b", "cevap": "\u0000"}]})", std::nullopt},
        {"raw NUL in a string", kullanilmayan_uyede("\"a\0b\""s),
         "(satır 1, sütun 52): kaçışsız bir NUL baytı"},
        {"raw NUL after the value", kullanilmayan_uyede("1") + "\0{\"kayip\": 1}"s,
         "kaçışsız bir NUL baytı"},
        {"100,000 levels deep in an unused member",
         kullanilmayan_uyede(std::string(100000, '[') + std::string(100000, ']')),
         "çok derin iç içe"},
        {"100,000 levels of objects",
         [] {
             std::string derin;
             // Builds {"a": {"a": ... 1}} with 100,000 objects opened before the innermost 1 and
             // as many closed after it.
             for (int n = 0; n < 100000; ++n) derin += "{\"a\": ";
             return derin + "1" + std::string(100000, '}');
         }(),
         "çok derin iç içe"},
        {"number above double range", kullanilmayan_uyede("1e400"), std::nullopt},
        {"number below double range", kullanilmayan_uyede("-1e400"), std::nullopt},
        {"number just above the largest double", kullanilmayan_uyede("1.8e308"), std::nullopt},
        {"400-digit integer", kullanilmayan_uyede(std::string("1").append(400, '0')), std::nullopt},
        {"exponent beyond int range", kullanilmayan_uyede("1e2147483648"), std::nullopt},
        {"zeros with a sign or an exponent beyond double range",
         kullanilmayan_uyede("[-0, 0e309, -0.0E-400]"), std::nullopt},
        {"raw line break in a text", kullanilmayan_uyede("\"a\nb\""),
         "(satır 1, sütun 52): metnin içinde kaçışsız bir satır sonu var; metnin içinde \\n "
         "olarak yazılmalı."},
        {"raw tab in a member name", "{\"sorular\": [], \"a\tb\": 1}",
         "(satır 1, sütun 19): metnin içinde kaçışsız bir sekme var"},
        {"number too small for a double", kullanilmayan_uyede("[1e-400, -4e-330, 1e-2147483649]"),
         std::nullopt},
        {"huge integers",
         kullanilmayan_uyede(
             "[123456789012345678901234567890, 18446744073709551616, -9223372036854775809]"),
         std::nullopt},
        {"only whitespace", " \t\r\n  \n", "veritabani.json boş"},
        {"random binary", rastgele_baytlar(4096), "veritabani.json geçerli bir JSON değil"},
        {"random binary after a valid start", "{\"sorular\": [" + rastgele_baytlar(4096),
         "veritabani.json"},
        {"a 50 MB question",
         R"({"sorular": [{"soru": ")" + std::string(50u << 20, 'x') + R"(", "cevap": "c"}]})",
         std::nullopt},
    };
}

// Empty text gives true, and any byte from 0x80 up gives false. The saved file must pass this even
// though the taught pair holds ö, ğ and an emoji.
bool ascii_mi(const std::string& metin) {
    return std::all_of(metin.begin(), metin.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

using VeritabaniniYukleTest = test::GeciciKlasor;

// Every case reuses the same folder and overwrites the file. A refused file is checked against the
// expected message. An accepted one is taught a pair, saved, reloaded and compared.
TEST_F(VeritabaniniYukleTest, HostileFileIsRefusedUntouchedOrRewrittenCorrectly) {
    const std::string soru = "öğretilen soru \U0001F600", cevap = "öğretilen cevap";
    for (const Durum& d : durumlar()) {
        SCOPED_TRACE(d.ad);
        yaz("veritabani.json", d.icerik);
        std::optional<Belge> belge;
        try {
            // Emplacing inside the try leaves `belge` empty when loading throws, and that is what
            // skips the round trip below.
            belge.emplace(veritabanini_yukle());
            EXPECT_FALSE(d.ret) << "accepted";
        } catch (const VeritabaniHatasi& e) {
            // ASSERT ends the test here when a file meant to be accepted is refused, before *d.ret
            // is read.
            ASSERT_TRUE(d.ret) << e.what();
            const std::string mesaj = e.what();
            // Named by its full path.
            const std::string tam = (std::filesystem::current_path() / "veritabani.json").string();
            // rfind with position 0 only matches at the start, so the message must begin with the
            // full path followed by a space.
            EXPECT_EQ(mesaj.rfind(tam + " ", 0), 0u) << mesaj;
            EXPECT_NE(mesaj.find(*d.ret), std::string::npos) << mesaj;
            EXPECT_TRUE(oku("veritabani.json") == d.icerik) << "the file was changed";
        }
        if (belge) {
            ogretilen_cifti_ekle(*belge, soru, cevap);
            veritabanina_yaz(*belge);
            const std::string yazilan = oku("veritabani.json");
            EXPECT_TRUE(ascii_mi(yazilan));
            const Belge tekrar = veritabanini_yukle();
            EXPECT_TRUE(tekrar == *belge);
            // The reloaded document must print back to exactly the saved bytes, not only compare
            // equal.
            EXPECT_TRUE(yazili_bicim(tekrar) == yazilan);
            const auto sorular = soru_listesi(tekrar);
            // Looking up the taught question among the reloaded questions must return the question
            // itself, and its answer text must be the taught answer.
            EXPECT_EQ(yakin_sonuc_bul(soru, sorular), soru);
            EXPECT_EQ(cevap_metni(*cevabini_bul(soru, tekrar)), cevap);
        }
        // This holds after both refusal and acceptance: loading or saving leaves no other file in
        // the folder.
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    }
}

}  // namespace
}  // namespace yanitor
