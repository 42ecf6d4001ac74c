// The lookup on a knowledge base of generated Turkish-like questions, the
// kind the benchmark times, against a plain scan: the ratio of every
// candidate, nothing skipped. Whatever the search leaves out by its bounds
// must not change a single result.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "generator.h"
#include "knowledge/lookup.h"

namespace yanitor {
namespace {

// Every candidate scored; best first, equal ratios the greater text first.
std::vector<std::pair<double, std::string>> duz_tarama(const std::string& soru,
                                                       const std::vector<std::string>& adaylar) {
    std::vector<std::pair<double, std::string>> puanlar;
    for (const auto& aday : adaylar) puanlar.emplace_back(benzerlik_orani(aday, soru), aday);
    std::stable_sort(puanlar.begin(), puanlar.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second > y.second;
    });
    return puanlar;
}

// The first `en_cok` of those that reach `esik`.
std::vector<std::string> ilkleri(const std::vector<std::pair<double, std::string>>& puanlar,
                                 std::size_t en_cok, double esik) {
    std::vector<std::string> sonuc;
    for (std::size_t i = 0; i < puanlar.size() && sonuc.size() < en_cok && puanlar[i].first >= esik;
         ++i)
        sonuc.push_back(puanlar[i].second);
    return sonuc;
}

TEST(BuyukBilgiTabani, LookupMatchesPlainScan) {
    constexpr std::size_t n = 3000;
    std::vector<std::string> sorular;
    for (std::size_t i = 0; i < n; ++i) sorular.push_back(ornek::soru(i));
    // Several entries may share a question.
    for (std::size_t i = 0; i < n; i += 97) sorular.push_back(ornek::soru(i));

    ornek::Rastgele r(2026);
    std::vector<std::string> sorulacaklar;
    for (int k = 0; k < 30; ++k) sorulacaklar.push_back(ornek::soru(r.sayi(n)));
    for (int k = 0; k < 40; ++k)
        sorulacaklar.push_back(ornek::tek_kelime_degistir(ornek::soru(r.sayi(n)), r.sonraki()));
    for (int k = 0; k < 10; ++k)
        sorulacaklar.push_back(ornek::soru(n + 1000 + r.sayi(n)));  // not stored
    // Ties: two stored variants that the typed question matches equally well,
    // in either order in the list.
    for (int k = 0; k < 10; ++k) {
        const std::string kok = ornek::soru(r.sayi(n));
        sorular.push_back(kok + (k % 2 ? " şu" : " bu"));
        sorular.push_back(kok + (k % 2 ? " bu" : " şu"));
        sorulacaklar.push_back(kok + " ıu");
    }
    // Long questions (more than 64 characters need more than one machine
    // word per row in the search), stored and typed with one word changed.
    for (int k = 0; k < 10; ++k) {
        const std::string uzun = ornek::soru(r.sayi(n)) + " " + ornek::soru(r.sayi(n));
        sorular.push_back(uzun);
        sorulacaklar.push_back(ornek::tek_kelime_degistir(uzun, r.sonraki()));
        sorulacaklar.push_back(uzun + " " + ornek::soru(r.sayi(n)));
    }
    // Short questions, where the bounds from the lengths are the loosest.
    for (int k = 0; k < 10; ++k)
        sorulacaklar.push_back(sorular[r.sayi(n)].substr(0, 1 + r.sayi(8)));
    sorulacaklar.push_back("");

    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    const std::pair<std::size_t, double> secenekler[] = {
        {1, benzerlik_esigi}, {3, benzerlik_esigi}, {1, 0.0}, {2, 0.9}};
    for (const std::string& soru : sorulacaklar) {
        const auto puanlar = duz_tarama(soru, sorular);
        for (const auto& [en_cok, esik] : secenekler) {
            const auto bulunan = yakin_sonuclari_getir(soru, gorunumler, en_cok, esik);
            ASSERT_EQ(std::vector<std::string>(bulunan.begin(), bulunan.end()),
                      ilkleri(puanlar, en_cok, esik))
                << "soru=\"" << soru << "\" en_cok=" << en_cok << " esik=" << esik;
        }
        const auto tek = yakin_sonuc_bul(soru, gorunumler);
        const auto beklenen = ilkleri(puanlar, 1, benzerlik_esigi);
        ASSERT_EQ(tek ? std::vector<std::string>{std::string(*tek)} : std::vector<std::string>{},
                  beklenen)
            << "soru=\"" << soru << "\"";
    }
}

// Long texts, several questions run together: the search row of b takes
// several machine words. The typed texts get new words at both ends and a
// few changed inside, so that their best match has to be found by the
// bounds, not by sharing a beginning or an end.
TEST(BuyukBilgiTabani, LongQuestionsMatchPlainScan) {
    ornek::Rastgele r(64);
    std::vector<std::string> sorular;
    for (int k = 0; k < 400; ++k) {
        std::string uzun = ornek::soru(r.sayi(100000));
        for (std::size_t parca = 1 + r.sayi(4); parca > 0; --parca) {
            uzun += ' ';
            uzun += ornek::soru(r.sayi(100000));
        }
        sorular.push_back(std::move(uzun));
    }
    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    for (int k = 0; k < 40; ++k) {
        std::string soru = sorular[r.sayi(sorular.size())];
        for (std::size_t d = r.sayi(8); d > 0; --d)
            soru = ornek::tek_kelime_degistir(soru, r.sonraki());
        soru = ornek::soru(r.sayi(100000)).substr(0, 5) + soru +
               ornek::soru(r.sayi(100000)).substr(0, 5);
        const auto puanlar = duz_tarama(soru, sorular);
        for (const auto& [en_cok, esik] :
             {std::pair<std::size_t, double>{1, benzerlik_esigi}, {3, 0.3}}) {
            const auto bulunan = yakin_sonuclari_getir(soru, gorunumler, en_cok, esik);
            ASSERT_EQ(std::vector<std::string>(bulunan.begin(), bulunan.end()),
                      ilkleri(puanlar, en_cok, esik))
                << "soru=\"" << soru << "\" en_cok=" << en_cok << " esik=" << esik;
        }
    }
}

// Long texts over a few letters: ratios bunch together, so the bounds decide
// close calls between many candidates.
TEST(BuyukBilgiTabani, LongTextsOverFewLettersMatchPlainScan) {
    static const char* const harfler[] = {"a", "b", "ı", "ş", " "};
    ornek::Rastgele r(5);
    const auto metin = [&] {
        std::string m;
        for (std::size_t n = 60 + r.sayi(90); n > 0; --n) m += harfler[r.sayi(std::size(harfler))];
        return m;
    };
    std::vector<std::string> sorular;
    for (int k = 0; k < 300; ++k) sorular.push_back(metin());
    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    for (int k = 0; k < 40; ++k) {
        const std::string soru = metin();
        const auto puanlar = duz_tarama(soru, sorular);
        for (const auto& [en_cok, esik] :
             {std::pair<std::size_t, double>{1, 0.0}, {3, 0.0}, {2, 0.65}}) {
            const auto bulunan = yakin_sonuclari_getir(soru, gorunumler, en_cok, esik);
            ASSERT_EQ(std::vector<std::string>(bulunan.begin(), bulunan.end()),
                      ilkleri(puanlar, en_cok, esik))
                << "soru=\"" << soru << "\" en_cok=" << en_cok << " esik=" << esik;
        }
    }
}

// Candidates with bytes a parser would refuse: overlong forms that decode
// to the same letters as the typed text's, lead bytes without their
// continuation, bytes that are never UTF-8. The measure works on what they
// decode to, and so must the bounds. (Continuation bytes outside a sequence
// are left out: the lengths are counted without decoding, see lookup.h.)
TEST(BuyukBilgiTabani, OddBytesMatchPlainScan) {
    static const char* const parcalar[] = {
        "a",        "b",    "ı",   "ş", " ", "\xC1\xA1", "\xE0\x81\xA2", "\xF0\x80\x81\xA1",
        "\xC0\xA0", "\xC4", "\xFF"};
    static const char* const harfler[] = {"a", "b", "ı", "ş", " "};
    ornek::Rastgele r(11);
    std::vector<std::string> sorular;
    for (int k = 0; k < 300; ++k) {
        std::string m;
        for (std::size_t n = 1 + r.sayi(30); n > 0; --n) m += parcalar[r.sayi(std::size(parcalar))];
        sorular.push_back(std::move(m));
    }
    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    for (int k = 0; k < 60; ++k) {
        std::string soru;
        for (std::size_t n = 12 + r.sayi(20); n > 0; --n)
            soru += harfler[r.sayi(std::size(harfler))];
        const auto puanlar = duz_tarama(soru, sorular);
        for (const auto& [en_cok, esik] :
             {std::pair<std::size_t, double>{1, 0.0}, {3, 0.3}, {1, 0.6}}) {
            const auto bulunan = yakin_sonuclari_getir(soru, gorunumler, en_cok, esik);
            ASSERT_EQ(std::vector<std::string>(bulunan.begin(), bulunan.end()),
                      ilkleri(puanlar, en_cok, esik))
                << "soru=\"" << soru << "\" en_cok=" << en_cok << " esik=" << esik;
        }
    }
}

}  // namespace
}  // namespace yanitor
