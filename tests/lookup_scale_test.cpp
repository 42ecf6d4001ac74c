// The lookup on knowledge bases of generated Turkish-like questions, the
// kind the benchmark times, against the plain scan: the ratio of every
// candidate, nothing skipped. Whatever the search leaves out by its bounds
// must not change a single result, for any kind of question a user asks.
// Long texts of runs are checked against the plain reference itself.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "generator.h"
#include "knowledge/lookup.h"
#include "knowledge/utf8.h"
#include "plain_lookup.h"

namespace yanitor {
namespace {

using Secenekler = std::initializer_list<std::pair<std::size_t, double>>;

// The real search against the plain scan, for each way of asking.
void duz_taramayla_ayni(const std::string& soru, const std::vector<std::string_view>& adaylar,
                        const AdayListesi& liste, Secenekler secenekler) {
    const std::vector<double> oranlar = taranan_oranlar(soru, adaylar);
    for (const auto& [en_cok, esik] : secenekler) {
        ASSERT_EQ(yakin_sonuclari_getir(soru, liste, en_cok, esik),
                  en_iyiler(adaylar, oranlar, en_cok, esik))
            << "soru=\"" << soru << "\" en_cok=" << en_cok << " esik=" << esik;
    }
    const auto tek = yakin_sonuc_bul(soru, liste);
    const auto beklenen = en_iyiler(adaylar, oranlar, 1, benzerlik_esigi);
    ASSERT_EQ(tek ? std::vector<std::string_view>{*tek} : std::vector<std::string_view>{}, beklenen)
        << "soru=\"" << soru << "\"";
}

// Half the list made at once, the rest added one by one as taught pairs are.
AdayListesi ogretilerek(const std::vector<std::string_view>& metinler) {
    AdayListesi liste(std::vector<std::string_view>(
        metinler.begin(), metinler.begin() + static_cast<std::ptrdiff_t>(metinler.size() / 2)));
    for (std::size_t i = metinler.size() / 2; i < metinler.size(); ++i) liste.ekle(metinler[i]);
    return liste;
}

TEST(YakinSonuclariGetir, EveryKindOfQuestionMatchesPlainScan) {
    constexpr std::size_t n = 3000;
    std::vector<std::string> sorular;
    for (std::size_t i = 0; i < n; ++i) sorular.push_back(ornek::soru(i));
    // Several entries may share a question.
    for (std::size_t i = 0; i < n; i += 97) sorular.push_back(ornek::soru(i));

    ornek::Rastgele r(2026);
    struct Tur {
        const char* ad;
        std::vector<std::string> sorular;
    };
    std::vector<Tur> turler = {{"stored", {}}, {"one-word edit", {}}, {"new, end changed", {}},
                               {"new", {}},    {"tie", {}},           {"long", {}},
                               {"short", {}}};
    for (int k = 0; k < 30; ++k) {
        turler[0].sorular.push_back(ornek::soru(r.sayi(n)));
        turler[1].sorular.push_back(
            ornek::tek_kelime_degistir(ornek::soru(r.sayi(n)), r.sonraki()));
        turler[2].sorular.push_back(ornek::sonunu_degistir(ornek::soru(r.sayi(n)), r.sonraki()));
        turler[3].sorular.push_back(ornek::soru(n + 1000 + r.sayi(n)));  // not stored
    }
    // Ties: two stored variants that the typed question matches equally well,
    // in either order in the list.
    for (int k = 0; k < 10; ++k) {
        const std::string kok = ornek::soru(r.sayi(n));
        sorular.push_back(kok + (k % 2 ? " şu" : " bu"));
        sorular.push_back(kok + (k % 2 ? " bu" : " şu"));
        turler[4].sorular.push_back(kok + " ıu");
    }
    // Long questions (past 64 and past 512 characters, where a row of the
    // search takes several machine words), stored and typed with changes.
    for (int k = 0; k < 12; ++k) {
        const std::string uzun = ornek::uzun_soru(k, k % 2 ? 100 : 600);
        sorular.push_back(uzun);
        turler[5].sorular.push_back(ornek::tek_kelime_degistir(uzun, r.sonraki()));
        turler[5].sorular.push_back(uzun + " " + ornek::soru(r.sayi(n)));
        turler[5].sorular.push_back(ornek::uzun_soru(1000 + k, k % 2 ? 100 : 600));
    }
    // Short questions, where the bounds from the lengths are the loosest.
    for (int k = 0; k < 10; ++k)
        turler[6].sorular.push_back(sorular[r.sayi(n)].substr(0, 1 + r.sayi(8)));
    turler[6].sorular.push_back("");

    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    const AdayListesi liste = ogretilerek(gorunumler);
    for (const Tur& tur : turler) {
        SCOPED_TRACE(tur.ad);
        for (const std::string& soru : tur.sorular)
            duz_taramayla_ayni(
                soru, gorunumler, liste,
                {{1, benzerlik_esigi}, {3, benzerlik_esigi}, {1, 0.0}, {3, 0.0}, {2, 0.9}});
    }
}

// Long texts, several questions run together, against long stored ones: the
// typed texts get new words at both ends and a few changed inside, so that
// their best match has to be found by the bounds, not by a shared start.
TEST(YakinSonuclariGetir, LongQuestionsMatchPlainScan) {
    ornek::Rastgele r(64);
    std::vector<std::string> sorular;
    for (int k = 0; k < 200; ++k) sorular.push_back(ornek::uzun_soru(k, 60 + r.sayi(700)));
    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    const AdayListesi liste(gorunumler);
    for (int k = 0; k < 20; ++k) {
        std::string soru = sorular[r.sayi(sorular.size())];
        for (std::size_t d = r.sayi(8); d > 0; --d)
            soru = ornek::tek_kelime_degistir(soru, r.sonraki());
        soru = ornek::soru(r.sayi(100000)).substr(0, 5) + soru +
               ornek::soru(r.sayi(100000)).substr(0, 5);
        duz_taramayla_ayni(soru, gorunumler, liste, {{1, benzerlik_esigi}, {3, 0.3}});
        // And one asked for the first time, of about the same length.
        duz_taramayla_ayni(ornek::uzun_soru(5000 + k, 500 + r.sayi(200)), gorunumler, liste,
                           {{1, benzerlik_esigi}, {2, 0.4}});
    }
}

// A question of thousands of characters among ordinary ones and a few as
// long as itself, one of them close to it.
TEST(YakinSonuclariGetir, VeryLongQuestionMatchesPlainScan) {
    ornek::Rastgele r(10000);
    std::vector<std::string> sorular;
    for (std::size_t i = 0; i < 500; ++i) sorular.push_back(ornek::soru(i));
    for (int k = 0; k < 4; ++k) sorular.push_back(ornek::uzun_soru(k, 3000));
    std::string yakin = sorular.back();
    for (int d = 0; d < 40; ++d) yakin = ornek::tek_kelime_degistir(yakin, r.sonraki());
    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    const AdayListesi liste(gorunumler);
    duz_taramayla_ayni(yakin, gorunumler, liste, {{1, benzerlik_esigi}, {2, 0.1}});
    duz_taramayla_ayni(ornek::uzun_soru(99, 3000), gorunumler, liste,
                       {{1, benzerlik_esigi}, {1, 0.3}});
}

// Long texts over a few letters: ratios bunch together, so the bounds decide
// close calls between many candidates, and the bucket counts saturate.
TEST(YakinSonuclariGetir, LongTextsOverFewLettersMatchPlainScan) {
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
    const AdayListesi liste = ogretilerek(gorunumler);
    for (int k = 0; k < 40; ++k)
        duz_taramayla_ayni(metin(), gorunumler, liste, {{1, 0.0}, {3, 0.0}, {2, 0.65}});
}

// More distinct characters than the candidate list numbers one by one: the
// later ones share a number, which the bounds must treat as "any of them".
TEST(YakinSonuclariGetir, ManyDistinctCharactersMatchPlainScan) {
    ornek::Rastgele r(400);
    const auto harf = [&](std::string& m) {
        const char32_t kod = 0x4E00 + static_cast<char32_t>(r.sayi(r.sayi(4) == 0 ? 400 : 40));
        utf8_ekle(m, kod);
    };
    std::vector<std::string> sorular;
    for (int k = 0; k < 400; ++k) {
        std::string m;
        for (std::size_t n = 5 + r.sayi(70); n > 0; --n) harf(m);
        sorular.push_back(std::move(m));
    }
    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    const AdayListesi liste = ogretilerek(gorunumler);
    for (int k = 0; k < 40; ++k) {
        std::string soru = sorular[r.sayi(sorular.size())];
        soru.resize(soru.size() / 3 / 2 * 3);
        for (std::size_t n = r.sayi(40); n > 0; --n) harf(soru);
        duz_taramayla_ayni(soru, gorunumler, liste, {{1, benzerlik_esigi}, {3, 0.3}, {1, 0.0}});
    }
}

// Long texts of runs, the kind pasted from a document: one letter or two in
// turn, with a few letters changed, put in or taken out, so that the longest
// block has thousands of equal rivals. Lengths the plain reference still
// affords, long enough for the block search to take its way for such texts.
TEST(YakinSonuclariGetir, LongRepetitiveTextsMatchPlainReference) {
    ornek::Rastgele r(22);
    static const char* const harfler[] = {"a", "b", "ş", "ı"};
    const auto metin = [&](std::size_t uzunluk, std::size_t donem) {
        std::vector<std::string> m;
        for (std::size_t i = 0; i < uzunluk; ++i) m.push_back(harfler[i % donem]);
        for (std::size_t n = r.sayi(5); n > 0; --n) {
            const auto yer = static_cast<std::ptrdiff_t>(r.sayi(m.size()));
            switch (r.sayi(3)) {
                case 0:
                    m[static_cast<std::size_t>(yer)] = harfler[r.sayi(std::size(harfler))];
                    break;
                case 1:
                    m.insert(m.begin() + yer, harfler[r.sayi(std::size(harfler))]);
                    break;
                default:
                    m.erase(m.begin() + yer);
            }
        }
        std::string s;
        for (const std::string& h : m) s += h;
        return s;
    };
    std::vector<std::string> sorular;
    for (std::size_t i = 0; i < 200; ++i) sorular.push_back(ornek::soru(i));
    for (int k = 0; k < 12; ++k) sorular.push_back(metin(200 + r.sayi(800), 1 + k % 2));
    const std::vector<std::string_view> gorunumler(sorular.begin(), sorular.end());
    const AdayListesi liste(gorunumler);
    for (int k = 0; k < 8; ++k) {
        const std::string soru = metin(200 + r.sayi(800), 1 + k % 2);
        const std::vector<double> oranlar = duz_oranlar(soru, gorunumler);
        ASSERT_EQ(taranan_oranlar(soru, gorunumler), oranlar) << "soru=\"" << soru << "\"";
        for (const auto& [en_cok, esik] : Secenekler{{1, benzerlik_esigi}, {3, 0.0}, {2, 0.9}})
            ASSERT_EQ(yakin_sonuclari_getir(soru, liste, en_cok, esik),
                      en_iyiler(gorunumler, oranlar, en_cok, esik))
                << "soru=\"" << soru << "\" en_cok=" << en_cok << " esik=" << esik;
    }
}

// Candidates with bytes a parser would refuse: overlong forms that decode
// to the same letters as the typed text's, lead bytes without their
// continuation, bytes that are never UTF-8. The measure works on what they
// decode to, and so must the bounds and the summaries. (Continuation bytes
// outside a sequence are left out: the lengths are counted without
// decoding, see lookup.h.)
TEST(YakinSonuclariGetir, OddBytesMatchPlainScan) {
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
    const AdayListesi liste(gorunumler);
    for (int k = 0; k < 60; ++k) {
        std::string soru;
        for (std::size_t n = 12 + r.sayi(20); n > 0; --n)
            soru += harfler[r.sayi(std::size(harfler))];
        duz_taramayla_ayni(soru, gorunumler, liste, {{1, 0.0}, {3, 0.3}, {1, 0.6}});
    }
}

}  // namespace
}  // namespace yanitor
