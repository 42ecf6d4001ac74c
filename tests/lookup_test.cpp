#include "knowledge/lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "knowledge/utf8.h"
#include "plain_lookup.h"

namespace yanitor {
namespace {

// --- The ratio ---

TEST(BenzerlikOrani, GivesHandWorkedRatios) {
    struct Durum {
        const char* a;
        const char* b;
        double beklenen;
    };
    const Durum durumlar[] = {
        {"", "", 1.0},
        {"abc", "", 0.0},
        {"", "abc", 0.0},
        {"abc", "abc", 1.0},
        {"abc", "xyz", 0.0},
        {"WIKIMEDIA", "WIKIMANIA", 14.0 / 18.0},
        {"abcde", "abcxy", 0.6},  // exactly at the cutoff
        {"abcde", "abxyz", 0.4},
        {"Merhaba", "merhaba", 2.0 * 6 / 14},
        {"Ab", "ab", 0.5},
        {"Abc", "abc", 2.0 * 2 / 6},
        {"merhaba dünya", "merhaba dunya", 2.0 * 12 / 26},
        {"ılık", "ilik", 0.5},  // dotless and dotted i are different letters
        {"İstanbul", "istanbul", 2.0 * 7 / 16},
        {"a\U0001F600b", "a\U0001F600c", 4.0 / 6.0},  // the emoji is one character
        {"\U0001F600", "\U0001F601", 0.0},            // ... sharing no code unit with another
        {"çğıöşü", "ÇĞIÖŞÜ", 0.0},
        // Tied longest blocks "aa" and "ba": taking the one first in a leaves
        // an "a" to match after it; taking the one first in b would not.
        {"aaba", "baaa", 0.75},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.a) + " / " + d.b);
        EXPECT_EQ(benzerlik_orani(d.a, d.b), d.beklenen);
        EXPECT_EQ(duz_oran(d.a, d.b), d.beklenen);
    }
}

// Random texts over a small alphabet with Turkish letters, a space and an
// emoji, so that repeated characters, tied blocks and exact cutoffs are common.
std::string rastgele_metin(std::mt19937& uretec, std::size_t en_uzun) {
    static const char* const harfler[] = {"a", "b", "ı", "i", "İ", "ş", " ", "\U0001F600"};
    std::uniform_int_distribution<std::size_t> uzunluk(0, en_uzun), harf(0, std::size(harfler) - 1);
    std::string metin;
    for (std::size_t n = uzunluk(uretec); n > 0; --n) metin += harfler[harf(uretec)];
    return metin;
}

TEST(BenzerlikOrani, MatchesPlainReferenceOnRandomPairs) {
    std::mt19937 uretec(20261215);
    for (int n = 0; n < 5000; ++n) {
        const std::string a = rastgele_metin(uretec, 14), b = rastgele_metin(uretec, 14);
        ASSERT_EQ(benzerlik_orani(a, b), duz_oran(a, b)) << "a=\"" << a << "\" b=\"" << b << "\"";
    }
}

TEST(BenzerlikOrani, LongTextsStayExact) {
    std::mt19937 uretec(7);
    for (int n = 0; n < 20; ++n) {
        const std::string a = rastgele_metin(uretec, 300), b = rastgele_metin(uretec, 300);
        ASSERT_EQ(benzerlik_orani(a, b), duz_oran(a, b)) << "a=\"" << a << "\" b=\"" << b << "\"";
    }
}

// Texts that share their characters in order and little else: each block
// found is a few characters at the start of what is left, hundreds of them
// one after another, with ties whenever a character recurs.
TEST(BenzerlikOrani, BlocksPeeledOneByOneStayExact) {
    const auto cince = [](std::size_t i) {
        std::string s;
        utf8_ekle(s, 0x4E00 + static_cast<char32_t>(i));
        return s;
    };
    struct Durum {
        const char* ad;
        std::size_t farkli;  // distinct characters of a, taken in turn
        std::size_t adim;    // characters of a between two put into b
        const char* araya;   // what b has between them
    };
    const Durum durumlar[] = {
        {"every character apart", 400, 1, "x"},
        {"pairs apart", 400, 2, "x"},
        {"a few characters recurring", 3, 1, "x"},
        {"two between each", 400, 1, "xy"},
        {"runs of one letter cut by a space", 1, 3, " "},
        {"runs of two letters cut by a space", 2, 5, " "},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        std::string a, b = d.araya;
        for (std::size_t i = 0; i < 300; ++i) {
            a += cince(i % d.farkli);
            b += cince(i % d.farkli);
            if (i % d.adim == d.adim - 1) b += d.araya;
        }
        EXPECT_EQ(benzerlik_orani(a, b), duz_oran(a, b));
        EXPECT_EQ(benzerlik_orani(b, a), duz_oran(b, a));
    }
    // Periodic texts whose parts start with a block the other text never
    // holds, so that the block as long as the one beside them starts later.
    const auto tekrar = [](std::string_view donem) {
        std::string m;
        while (m.size() < 600) m += donem;
        return m;
    };
    const std::pair<std::string, std::string> ciftler[] = {
        {tekrar("ab"), tekrar("aab")},
        {tekrar("aaaab"), tekrar("abbbb")},
        {tekrar("abc"), tekrar("acb")},
    };
    for (const auto& [a, b] : ciftler) {
        SCOPED_TRACE(a.substr(0, 10) + "… / " + b.substr(0, 10) + "…");
        EXPECT_EQ(benzerlik_orani(a, b), duz_oran(a, b));
        EXPECT_EQ(benzerlik_orani(b, a), duz_oran(b, a));
    }
}

// --- The search ---

// From `en_az` to `en_cok` random texts of up to `uzunluk` letters, about
// one in `kacta_bir` of them the typed text `soru` itself.
std::vector<std::string> rastgele_adaylar(std::mt19937& uretec, const std::string& soru,
                                          std::size_t en_az, std::size_t en_cok,
                                          std::size_t uzunluk, unsigned kacta_bir) {
    std::vector<std::string> adaylar;
    for (std::size_t k = std::uniform_int_distribution<std::size_t>(en_az, en_cok)(uretec); k > 0;
         --k)
        adaylar.push_back(uretec() % kacta_bir == 0 ? soru : rastgele_metin(uretec, uzunluk));
    return adaylar;
}

TEST(YakinSonuclariGetir, MatchesPlainReferenceOnRandomLists) {
    std::mt19937 uretec(42);
    const std::size_t sayilar[] = {1, 2, 3, 5};
    const double esikler[] = {0.0, 0.3, 0.6, 0.8, 1.0};
    for (int n = 0; n < 3000; ++n) {
        const std::string soru = rastgele_metin(uretec, 8);
        const std::vector<std::string> adaylar = rastgele_adaylar(uretec, soru, 0, 12, 8, 8);
        const std::vector<std::string_view> gorunumler(adaylar.begin(), adaylar.end());
        const std::size_t en_cok = sayilar[n % 4];
        const double esik = esikler[(n / 4) % 5];
        ASSERT_EQ(yakin_sonuclari_getir(soru, gorunumler, en_cok, esik),
                  duz_yakinlar(soru, gorunumler, en_cok, esik))
            << "soru=\"" << soru << "\" en_cok=" << en_cok << " esik=" << esik;
    }
}

// Split among threads, a search must keep the very candidates a search on
// one thread keeps: among equal texts, the earliest. Short texts of a small
// alphabet give many equal ratios and equal texts across the parts, and the
// typed text stored several times starts every part from the same results.
TEST(YakinSonuclariGetir, SplitAmongThreadsKeepsTheCandidatesOfOneThread) {
    std::mt19937 uretec(20261217);
    const std::size_t sayilar[] = {1, 2, 3, 7, 40};
    const double esikler[] = {0.0, 0.4, 0.7};
    for (int n = 0; n < 300; ++n) {
        const std::string soru = rastgele_metin(uretec, 5);
        const std::vector<std::string> metinler = rastgele_adaylar(uretec, soru, 1, 120, 5, 10);
        const std::vector<std::string_view> gorunumler(metinler.begin(), metinler.end());
        const AdayListesi adaylar(gorunumler);
        const std::size_t en_cok = sayilar[n % 5];
        const double esik = esikler[(n / 5) % 3];
        const std::vector<std::string_view> tek =
            yakin_sonuclari_getir(soru, adaylar, en_cok, esik);
        ASSERT_EQ(tek, duz_yakinlar(soru, gorunumler, en_cok, esik));
        for (const Bolme bolme : {Bolme{1, 2}, Bolme{3, 3}, Bolme{1, 8}, aday_bolmesi}) {
            const std::vector<std::string_view> parca_parca =
                yakin_sonuclari_getir(soru, adaylar, en_cok, esik, bolme);
            ASSERT_EQ(parca_parca.size(), tek.size());
            for (std::size_t k = 0; k < tek.size(); ++k)
                ASSERT_EQ(parca_parca[k].data(), tek[k].data())
                    << "soru=\"" << soru << "\" en_cok=" << en_cok << " esik=" << esik
                    << " parts of " << bolme.en_az << ", at most " << bolme.en_cok << "; row " << k;
        }
    }
}

TEST(YakinSonuclariGetir, ResultsAreViewsOfTheCandidates) {
    const std::vector<std::string> adaylar = {"kedi", "kedim", "köpek"};
    const std::vector<std::string_view> gorunumler(adaylar.begin(), adaylar.end());
    const auto sonuc = yakin_sonuclari_getir("kedi", gorunumler, 2, 0.6);
    ASSERT_EQ(sonuc.size(), 2u);
    EXPECT_EQ(sonuc[0].data(), adaylar[0].data());
    EXPECT_EQ(sonuc[1].data(), adaylar[1].data());
}

TEST(YakinSonucBul, PicksClosestQuestionAtOrAboveCutoff) {
    struct Durum {
        const char* soru;
        std::vector<std::string> sorular;
        std::optional<std::string> beklenen;
    };
    const Durum durumlar[] = {
        {"merhaba", {}, std::nullopt},
        {"merhaba", {"nasılsın", "merhaba", "merhabalar"}, "merhaba"},
        {"abcxy", {"abcde"}, "abcde"},       // 0.6 qualifies
        {"abxyz", {"abcde"}, std::nullopt},  // 0.4 does not
        {"ab", {"Ab"}, std::nullopt},        // 2 characters, case differs: 0.5
        {"abc", {"Abc"}, "Abc"},             // 3 characters: 0.667
        {"", {"a", "b"}, std::nullopt},      // the empty question matches nothing ...
        {"", {"a", ""}, ""},                 // ... but an empty stored one
        // Equal ratios: the greater text in code-point order, whatever the order.
        {"abcd", {"abcx", "abcy"}, "abcy"},
        {"abcd", {"abcy", "abcx"}, "abcy"},
        {"kedi", {"kedı", "kedş"}, "kedş"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.soru);
        const std::vector<std::string_view> gorunumler(d.sorular.begin(), d.sorular.end());
        const auto sonuc = yakin_sonuc_bul(d.soru, gorunumler);
        EXPECT_EQ(sonuc ? std::optional<std::string>(*sonuc) : std::nullopt, d.beklenen);
    }
}

// A stored text of 65,535 characters or more has its length kept aside:
// bounded by its own length, not by that of the shorter ones. Here the
// stored 89,999 × "a" + "b" reaches 0.9 only by its full length.
TEST(YakinSonuclariGetir, StoredTextsLongerThanTwoBytesCanCountAreBoundedByTheirLength) {
    const std::string soru(90000, 'a'), uzun = std::string(89999, 'a') + "b";
    const std::vector<std::string_view> adaylar = {"a", uzun, "aaa"};
    const auto sonuc = yakin_sonuclari_getir(soru, adaylar, 2, 0.9);
    ASSERT_EQ(sonuc.size(), 1u);
    EXPECT_EQ(sonuc[0].data(), uzun.data());
    EXPECT_EQ(benzerlik_orani(uzun, soru), 2.0 * 89999 / 180000);
}

TEST(YakinSonucBul, TenThousandCharacterQuestionFindsStoredHalf) {
    std::mt19937 uretec(1);
    std::vector<std::string> sorular;
    for (int n = 0; n < 10000; ++n) sorular.push_back(rastgele_metin(uretec, 60));
    std::string uzun, yarisi;
    for (int n = 0; n < 556; ++n) (n < 278 ? yarisi : uzun) += "bir soru daha ı ş ";
    uzun = yarisi + uzun;
    ASSERT_GE(kod_noktasi_sayisi(uzun), 10000u);
    sorular.push_back(yarisi);
    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    // The ratio with the stored half is 2/3: found, and not by a plain scan of
    // 10,000 candidates against 10,000 characters (the test would time out).
    const auto sonuc = yakin_sonuc_bul(uzun, gorunumler);
    ASSERT_TRUE(sonuc);
    EXPECT_EQ(*sonuc, gorunumler.back());
}

}  // namespace
}  // namespace yanitor
