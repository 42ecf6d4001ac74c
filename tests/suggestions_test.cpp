/*
 * Checks benzer_sorulari_bul and tek_satira_kisalt against plain expectations. Knowledge bases are
 * built from question–answer pairs in order, and every lookup result is compared element by
 * element with a brute-force reference that walks the whole question list. The tests cover
 * duplicate questions, empty bases, fewer questions than asked for, random bases, and answers that
 * are not text. The shortening cases pin down how whitespace is joined and where the ellipsis
 * falls.
 */
#include "knowledge/suggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "knowledge/entries.h"
#include "knowledge/lookup.h"
#include "knowledge/parse.h"
#include "knowledge/question_list.h"

namespace yanitor {
namespace {

// The plain reference: every distinct question's ratio, the best `en_cok`
// by ratio and then by the greater text, each with the answer the chat
// window gives for it.
std::vector<BenzerSoru> duz_tarama(std::string_view soru, const Belge& belge, std::size_t en_cok) {
    std::vector<BenzerSoru> hepsi;
    std::set<std::string_view> gorulen;
    for (std::string_view s : soru_listesi(belge)) {
        // The set keeps only the first time a question occurs, so a question entered twice is
        // listed and scored once.
        if (!gorulen.insert(s).second) continue;
        // The find result is dereferenced unchecked, so every listed question must have an answer.
        hepsi.push_back(
            {std::string(s), cevap_metni(*cevabini_bul(s, belge)), benzerlik_orani(s, soru)});
    }
    // Once duplicates are gone the texts differ, so ratio then text fixes a total order and equal
    // ratios never depend on input order.
    std::stable_sort(hepsi.begin(), hepsi.end(), [](const BenzerSoru& a, const BenzerSoru& b) {
        return a.oran != b.oran ? a.oran > b.oran : a.soru > b.soru;
    });
    // With fewer distinct questions than `en_cok`, all of them are kept.
    if (hepsi.size() > en_cok) hepsi.resize(en_cok);
    return hepsi;
}

void ayni_olmali(const std::vector<BenzerSoru>& bulunan, const std::vector<BenzerSoru>& beklenen) {
    // ASSERT stops the test here, so the loop below never indexes past the shorter vector.
    ASSERT_EQ(bulunan.size(), beklenen.size());
    for (std::size_t k = 0; k < bulunan.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bulunan[k].soru, beklenen[k].soru);
        EXPECT_EQ(bulunan[k].cevap, beklenen[k].cevap);
        EXPECT_DOUBLE_EQ(bulunan[k].oran, beklenen[k].oran);
    }
}

Belge belge_yap(const std::vector<std::pair<std::string, std::string>>& ciftler) {
    // Starts from an empty question list; pairs are added in the given order, so the earliest
    // duplicate stays first.
    Belge belge = belgeyi_ayristir(R"({"sorular": []})");
    for (const auto& [soru, cevap] : ciftler) ogretilen_cifti_ekle(belge, soru, cevap);
    return belge;
}

TEST(BenzerSorulariBul, ListsTheClosestDistinctQuestionsWithTheEarliestAnswer) {
    const Belge belge = belge_yap({{"Türkiye'nin başkenti neresi?", "Ankara"},
                                   {"Kalıtım nedir?", "Bir sınıfın başkasından türemesi."},
                                   {"Türkiye'nin başkenti neresi?", "İstanbul değil"},
                                   {"Başkent neresi?", "Ankara, 1923'ten beri"},
                                   {"Hava nasıl?", "Güneşli"}});
    const AdayListesi adaylar = aday_listesi(belge);
    const std::vector<BenzerSoru> bulunan =
        benzer_sorulari_bul("Başkentimiz neresi?", adaylar, belge);
    // Called without a count, so it is compared with the reference cut to 3.
    ayni_olmali(bulunan, duz_tarama("Başkentimiz neresi?", belge, 3));
    ASSERT_EQ(bulunan.size(), 3u);
    EXPECT_EQ(bulunan[0].soru, "Başkent neresi?");
    EXPECT_EQ(bulunan[1].soru, "Türkiye'nin başkenti neresi?");
    EXPECT_EQ(bulunan[1].cevap, "Ankara");  // the earliest entry's, once
}

TEST(BenzerSorulariBul, EmptyKnowledgeBaseListsNothing) {
    const Belge belge = belge_yap({});
    EXPECT_TRUE(benzer_sorulari_bul("Soru", aday_listesi(belge), belge).empty());
}

TEST(BenzerSorulariBul, FewerDistinctQuestionsThanAskedListsThemAll) {
    // The same question many times over fills the lookup's first results.
    std::vector<std::pair<std::string, std::string>> ciftler(10, {"aynı soru", "ilk"});
    ciftler[3].second = "sonraki";
    ciftler.emplace_back("başka", "2");
    ciftler.insert(ciftler.begin(), {"aynı sorusu", "0"});
    const Belge belge = belge_yap(ciftler);
    const std::vector<BenzerSoru> bulunan =
        benzer_sorulari_bul("aynı soru?", aday_listesi(belge), belge);
    ayni_olmali(bulunan, duz_tarama("aynı soru?", belge, 3));
    ASSERT_EQ(bulunan.size(), 3u);
    // "aynı soru" against "aynı soru?" matches 9 of 9 + 10 code points, 18/19 ≈ 0.947. That beats
    // "aynı sorusu" at 18/21 ≈ 0.857, and its earliest answer is "ilk".
    EXPECT_EQ(bulunan[0].cevap, "ilk");
}

TEST(BenzerSorulariBul, MatchesPlainScanOnRandomKnowledgeBases) {
    std::mt19937 rastgele(7);
    const std::vector<std::string> kelimeler = {
        "ne", "nedir", "başkent", "kim", "ğ", "a", "İ", "neresi", "?", " ", "Türkiye", "ab", "ba"};
    const auto metin = [&] {
        std::string s;
        // Zero words can be drawn, so empty questions and empty queries are covered; the small
        // vocabulary makes duplicates and multi-byte letters common.
        const int n = static_cast<int>(rastgele() % 5);
        for (int k = 0; k < n; ++k) s += kelimeler[rastgele() % kelimeler.size()];
        return s;
    };
    for (int deneme = 0; deneme < 60; ++deneme) {
        SCOPED_TRACE(deneme);
        std::vector<std::pair<std::string, std::string>> ciftler;
        const int n = static_cast<int>(rastgele() % 30);
        for (int k = 0; k < n; ++k) ciftler.emplace_back(metin(), std::to_string(k));
        const Belge belge = belge_yap(ciftler);
        const AdayListesi adaylar = aday_listesi(belge);
        for (int s = 0; s < 5; ++s) {
            const std::string soru = metin();
            SCOPED_TRACE(soru);
            for (std::size_t en_cok : {1u, 3u})
                ayni_olmali(benzer_sorulari_bul(soru, adaylar, belge, en_cok),
                            duz_tarama(soru, belge, en_cok));
        }
    }
}

TEST(BenzerSorulariBul, AnswerThatIsNoTextIsShownAsTheChatWindowShowsIt) {
    const Belge belge = belgeyi_ayristir(R"({"sorular": [{"soru": "sayı", "cevap": 42}]})");
    const std::vector<BenzerSoru> bulunan =
        benzer_sorulari_bul("sayılar", aday_listesi(belge), belge);
    ASSERT_EQ(bulunan.size(), 1u);
    EXPECT_EQ(bulunan[0].cevap, "42");
}

TEST(TekSatiraKisalt, JoinsLinesAndShortensByCharacters) {
    struct Ornek {
        const char* metin;
        std::size_t en_cok;
        const char* beklenen;
    };
    // Runs of whitespace become one space and the ends are trimmed. Length counts characters, with
    // the ellipsis included: 12 letters cut to 5 give 4 and "…". In "ab cdef" cut to 4, the space
    // before the ellipsis is dropped.
    for (const Ornek& o :
         {Ornek{"Ankara", 10, "Ankara"}, Ornek{"  bir\n\niki\tüç  ", 20, "bir iki üç"},
          Ornek{"çğıöşüÇĞİÖŞÜ", 5, "çğıö…"}, Ornek{"abcde", 5, "abcde"}, Ornek{"ab cdef", 4, "ab…"},
          Ornek{"", 3, ""}}) {
        SCOPED_TRACE(o.metin);
        EXPECT_EQ(tek_satira_kisalt(o.metin, o.en_cok), o.beklenen);
    }
}

}  // namespace
}  // namespace yanitor
