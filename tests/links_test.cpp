/*
 * Tests how addresses are found in a line of text and which addresses may be opened. `bulunanlar`
 * turns each found `Baglanti` into the text it covers and the address it opens, so each table row
 * can be checked with a single `EXPECT_EQ`. The equality operator and `PrintTo` let gtest compare
 * and show these pairs. A separate test checks that `bas` and `son` count bytes, not characters.
 */
#include "knowledge/links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yanitor {
namespace {

struct Beklenen {
    std::string metin;  // as it stands in the line
    std::string adres;  // as it is opened
};

// `bas` is inclusive and `son` exclusive, so the covered text is `son - bas` bytes long; it is
// copied so the result does not depend on `satir`.
std::vector<Beklenen> bulunanlar(std::string_view satir) {
    std::vector<Beklenen> sonuc;
    for (const Baglanti& b : baglantilari_bul(satir)) {
        sonuc.push_back({std::string(satir.substr(b.bas, b.son - b.bas)), b.adres});
    }
    return sonuc;
}

bool operator==(const Beklenen& a, const Beklenen& b) {
    return a.metin == b.metin && a.adres == b.adres;
}
// Without `PrintTo`, gtest would print a failing pair as raw bytes rather than as "text ->
// address".
void PrintTo(const Beklenen& b, std::ostream* os) { *os << b.metin << " -> " << b.adres; }

TEST(BaglantilariBul, FindsWebAndMailAddressesInALine) {
    struct Ornek {
        const char* satir;
        std::vector<Beklenen> beklenen;
    };
    const Ornek ornekler[] = {
        {"Yanitor: Bakınız https://tr.wikipedia.org/wiki/Ankara.",
         {{"https://tr.wikipedia.org/wiki/Ankara", "https://tr.wikipedia.org/wiki/Ankara"}}},
        {"Yanitor: www.meb.gov.tr ve http://a.example/x?y=1&z=2, sonra",
         {{"www.meb.gov.tr", "https://www.meb.gov.tr"},
          {"http://a.example/x?y=1&z=2", "http://a.example/x?y=1&z=2"}}},
        {"Yazın: destek@ornek.com.tr!", {{"destek@ornek.com.tr", "mailto:destek@ornek.com.tr"}}},
        {"(bkz. https://a.example/b_(c))",
         {{"https://a.example/b_(c)", "https://a.example/b_(c)"}}},
        {"«https://a.example/» dedi", {{"https://a.example/", "https://a.example/"}}},
        {"“ad@ornek.org” yazın", {{"ad@ornek.org", "mailto:ad@ornek.org"}}},
        {"HTTPS://A.EXAMPLE", {{"HTTPS://A.EXAMPLE", "HTTPS://A.EXAMPLE"}}},
        {"https://a.example/$(x);y", {{"https://a.example/$(x);y", "https://a.example/$(x);y"}}},
        // Not addresses: no letter or digit may stand right before, and a
        // prefix alone or a domain without its last label is none.
        {"xhttp://a.example çwww.a.example https:// www. ad@soyad ad@x.c", {}},
        {"ftp://a.example javascript:alert(1) file:///etc/passwd", {}},
        {"", {}},
    };
    for (const Ornek& o : ornekler) {
        // Names the line under test, so a failure inside the loop shows which row broke.
        SCOPED_TRACE(o.satir);
        EXPECT_EQ(bulunanlar(o.satir), o.beklenen);
    }
}

TEST(BaglantilariBul, OffsetsAreBytesOfTheLine) {
    const std::string satir = "Yanitor: çğü https://ö.example/ş ok";
    const std::vector<Baglanti> b = baglantilari_bul(satir);
    ASSERT_EQ(b.size(), 1u);
    // "Yanitor: " is 9 bytes and each of ç, ğ, ü is 2, so `bas` must be 16; a character count
    // would give 13 and cut inside "çğü".
    EXPECT_EQ(satir.substr(0, b[0].bas), "Yanitor: çğü ");
    EXPECT_EQ(satir.substr(b[0].son), " ok");
}

TEST(AcilabilirAdres, OnlyHttpHttpsAndMailtoWithoutSpaces) {
    for (const char* iyi : {"http://a.example", "https://a.example/$(x);y", "mailto:a@b.example",
                            "HTTPS://A.EXAMPLE"}) {
        SCOPED_TRACE(iyi);
        // Accepted addresses come back unchanged, even with an upper-case scheme.
        EXPECT_EQ(acilabilir_adres(iyi), std::string(iyi));
    }
    for (const char* kotu :
         {"https://", "file:///etc/passwd", "javascript:alert(1)", "-https://a.example",
          "https://a.example/ b", "https://a\n.example", "www.a.example", "", "smb://x/y"}) {
        SCOPED_TRACE(kotu);
        EXPECT_FALSE(acilabilir_adres(kotu));
    }
}

}  // namespace
}  // namespace yanitor
