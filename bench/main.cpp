// The knowledge base at scale: load, every kind of question turn, rewrite and
// peak memory at 10,000, 100,000 and 1,000,000 generated entries, and long
// questions; each figure beside its floor or the plain scan, measured in the
// same run, since only those ratios carry from one machine to another.
//
//   yanitor_bench [--klasor DIR] [--uzunsuz] [--aramasiz] [SIZE...]
//   yanitor_bench --yalniz-arama [SIZE...]    # Bilgi Tabanı's search, import and export only
//
// Each size is measured in a process of its own (the program started again
// with --hazirla, then --olc), so that its peak memory is its own; the long
// questions in one more (--uzun), Bilgi Tabanı's search at the largest size in
// one more (--arama SIZE), import and export in one more (--aktarma SIZE). The
// result is markdown on standard output.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generator.h"
#include "knowledge/changes.h"
#include "knowledge/entries.h"
#include "knowledge/export.h"
#include "knowledge/import.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/lookup.h"
#include "knowledge/question_list.h"
#include "knowledge/search.h"
#include "knowledge/suggestions.h"
#include "plain_lookup.h"

namespace {

using namespace yanitor;
using Saat = std::chrono::steady_clock;

double saniye_gecti(Saat::time_point bas) {
    return std::chrono::duration<double>(Saat::now() - bas).count();
}

// The value below which `oran` of the sorted values lie (nearest rank).
double yuzdelik(std::vector<double> v, double oran) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto sira = static_cast<std::size_t>(oran * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<std::size_t>(sira, 1, v.size()) - 1];
}
double ortanca(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A line of /proc/self/status in kB (VmHWM: the peak resident set).
long durum_kb(const std::string& ad) {
    std::ifstream durum("/proc/self/status");
    std::string satir;
    while (std::getline(durum, satir))
        if (satir.rfind(ad + ":", 0) == 0) return std::atol(satir.c_str() + ad.size() + 1);
    return -1;
}

struct Tur {
    double sure;
    std::optional<std::string> bulunan, cevap;
};

// One question turn as the chat window does it, apart from the transcript:
// the closest question in the kept candidate list, then its answer.
template <class Arama>
Tur tur(const Belge& veritabani, const AdayListesi& adaylar, const std::string& soru,
        Arama&& arama) {
    const auto bas = Saat::now();
    const std::optional<std::string_view> en_yakin = arama(soru, adaylar);
    const Deger* cevap = en_yakin ? cevabini_bul(*en_yakin, veritabani) : nullptr;
    Tur t{saniye_gecti(bas), std::nullopt, std::nullopt};
    if (en_yakin) t.bulunan = std::string(*en_yakin);
    if (cevap) t.cevap = cevap_metni(*cevap);
    return t;
}

std::optional<std::string_view> gercek(std::string_view soru, const AdayListesi& adaylar) {
    return yakin_sonuc_bul(soru, adaylar);
}
std::optional<std::string_view> duz(std::string_view soru, const AdayListesi& adaylar) {
    const auto sonuc = duz_tarama(soru, adaylar, 1, benzerlik_esigi);
    if (sonuc.empty()) return std::nullopt;
    return sonuc.front();
}

// Writes the generated knowledge base of `n` entries into the current folder.
int hazirla(std::size_t n) {
    Belge belge;
    belge.SetObject();
    belge.AddMember("sorular", Deger(rapidjson::kArrayType), belge.GetAllocator());
    for (std::size_t i = 0; i < n; ++i)
        ogretilen_cifti_ekle(belge, ornek::soru(i), ornek::cevap(i));
    veritabanina_yaz(belge);
    return 0;
}

std::size_t okunan_satir = 0;

// The floor of a load: what the hardware does to bring the file in, one
// mapping of the whole of it with its pages read in at once, and one pass of
// memchr over it (counting line feeds, so that the pass is not left out).
double okuma_tabani() {
    const std::size_t boyut = std::filesystem::file_size(veritabani_yolu);
    const auto bas = Saat::now();
    const int fd = ::open(veritabani_yolu, O_RDONLY);
    if (fd < 0) throw std::runtime_error("open failed");
    void* bellek = ::mmap(nullptr, boyut, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (bellek == MAP_FAILED) throw std::runtime_error("mmap failed");
    const char* p = static_cast<const char*>(bellek);
    const char* const son = p + boyut;
    std::size_t satir = 0;
    while (
        (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(son - p))))) {
        ++satir;
        ++p;
    }
    const double sure = saniye_gecti(bas);
    ::munmap(bellek, boyut);
    okunan_satir += satir;
    return sure;
}

// The floor of a rewrite: the same bytes written with fsync to a new file in
// the same folder.
double yazma_tabani(const char* kaynak = veritabani_yolu) {
    std::string icerik(std::filesystem::file_size(kaynak), '\0');
    std::ifstream(kaynak, std::ios::binary)
        .read(icerik.data(), static_cast<std::streamsize>(icerik.size()));
    const char* yol = "yazma_tabani.tmp";
    const auto bas = Saat::now();
    const int fd = ::open(yol, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t yazilan = 0; fd >= 0 && yazilan < icerik.size();) {
        const ssize_t n = ::write(fd, icerik.data() + yazilan, icerik.size() - yazilan);
        if (n <= 0) break;
        yazilan += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    const double sure = saniye_gecti(bas);
    std::filesystem::remove(yol);
    return sure;
}

// Loads the knowledge base in the current folder (made by hazirla(n)), asks
// every kind of question, rewrites it. Prints key=value lines.
int olc(std::size_t n, std::optional<std::size_t> duz_istenen) {
    const auto bas = Saat::now();
    DosyaDurumu durum;
    Belge veritabani = veritabanini_yukle(durum);
    const double yukleme = saniye_gecti(bas);
    const auto liste_basi = Saat::now();
    AdayListesi adaylar = aday_listesi(veritabani);
    const double liste = saniye_gecti(liste_basi);

    // Typed questions of each kind: stored ones; one-word edits of stored
    // ones; new ones (not stored) that find an answer, asked like a stored
    // one at the start; new ones that find none.
    const std::size_t tur_sayisi = 30;
    const std::size_t duz_sayisi = duz_istenen.value_or(n >= 1000000 ? 3 : n >= 100000 ? 5 : 10);
    ornek::Rastgele r(n);
    std::map<std::string, std::vector<std::string>> kumeler;
    for (std::size_t k = 0; k < tur_sayisi; ++k) {
        kumeler["kayitli"].push_back(ornek::soru(r.sayi(n)));
        kumeler["degisik"].push_back(
            ornek::tek_kelime_degistir(ornek::soru(r.sayi(n)), r.sonraki()));
    }
    for (std::size_t deneme = 0; deneme < 20 * tur_sayisi; ++deneme) {
        auto& cevapli = kumeler["yeni_cevapli"];
        auto& cevapsiz = kumeler["yeni_cevapsiz"];
        if (cevapli.size() == tur_sayisi && cevapsiz.size() == tur_sayisi) break;
        if (cevapli.size() < tur_sayisi) {
            std::string s = ornek::sonunu_degistir(ornek::soru(r.sayi(n)), r.sonraki());
            if (const auto b = yakin_sonuc_bul(s, adaylar); b && *b != s)
                cevapli.push_back(std::move(s));
        }
        if (cevapsiz.size() < tur_sayisi) {
            std::string s = ornek::soru(n + r.sayi(n));
            if (!yakin_sonuc_bul(s, adaylar)) cevapsiz.push_back(std::move(s));
        }
    }

    std::map<std::string, std::vector<double>> sureler;
    std::size_t farkli = 0, bulunamayan = 0;
    for (const auto& [tur_adi, kume] : kumeler) {
        for (std::size_t k = 0; k < kume.size(); ++k) {
            const Tur t = tur(veritabani, adaylar, kume[k], gercek);

            sureler[tur_adi].push_back(t.sure);
            if (tur_adi == "degisik" && !t.cevap) ++bulunamayan;
            if (k >= duz_sayisi) continue;
            const Tur d = tur(veritabani, adaylar, kume[k], duz);
            sureler["duz_" + tur_adi].push_back(d.sure);
            if (d.bulunan != t.bulunan || d.cevap != t.cevap) {
                ++farkli;
                std::cerr << "FARKLI: \"" << kume[k] << "\"\n";
            }
        }
    }

    // A taught pair, then the file rewritten, as the window does it; four
    // times. The first rewrite of a run writes the whole written form, the
    // later ones copy the file they wrote and put the new entry in. The peak
    // memory is taken before the floors are measured; it is the program's
    // own in a run with no plain scans (PLAIN 0).
    std::vector<double> yazma;
    double ilk_yazma = 0;
    for (int k = 0; k < 4; ++k) {
        ogretilen_cifti_ekle(veritabani, adaylar, "Yeni öğretilen soru " + std::to_string(k) + "?",
                             "Yeni cevap.");
        const auto b = Saat::now();
        if (veritabanina_yaz(veritabani, durum) != Yazim::yazildi)
            throw std::runtime_error("the file changed under the benchmark");
        (k == 0 ? ilk_yazma : yazma.emplace_back()) = saniye_gecti(b);
    }
    const long tepe_kb = durum_kb("VmHWM");
    std::vector<double> yazma_tabanlari, okuma_tabanlari;
    for (int k = 0; k < 3; ++k) {
        yazma_tabanlari.push_back(yazma_tabani());
        okuma_tabanlari.push_back(okuma_tabani());
    }

    std::cout << "dosya=" << std::filesystem::file_size(veritabani_yolu) << "\n"
              << "yukle=" << yukleme << "\n"
              << "liste=" << liste << "\n"
              << "okuma_tabani=" << ortanca(okuma_tabanlari) << "\n"
              << "okunan_satir=" << okunan_satir << "\n";
    for (const auto& [tur_adi, kume] : kumeler) {
        std::cout << "ortanca_" << tur_adi << "=" << ortanca(sureler[tur_adi]) << "\n"
                  << "p95_" << tur_adi << "=" << yuzdelik(sureler[tur_adi], 0.95) << "\n"
                  << "duz_" << tur_adi << "=" << ortanca(sureler["duz_" + tur_adi]) << "\n"
                  << "sayi_" << tur_adi << "=" << kume.size() << "\n";
    }
    std::cout << "farkli=" << farkli << "\n"
              << "bulunamayan=" << bulunamayan << "\n"
              << "yaz=" << ortanca(yazma) << "\n"
              << "yaz_ilk=" << ilk_yazma << "\n"
              << "yazma_tabani=" << ortanca(yazma_tabanlari) << "\n"
              << "tepe_kb=" << tepe_kb << "\n";
    return 0;
}

// Long questions, on candidate lists in memory: a new question of 600
// characters against 10,000 stored ones of 500 to 700 (the lengths cannot
// tell them apart), and one of 10,000 characters against 100,000 ordinary
// questions and 20 about as long as itself.
int uzun() {
    std::size_t farkli = 0;
    const auto olc_ve_karsilastir = [&](const std::vector<std::string>& metinler,
                                        const std::vector<std::string>& sorulacaklar,
                                        const char* ad) {
        const std::vector<std::string_view> gorunumler(metinler.begin(), metinler.end());
        const AdayListesi adaylar(gorunumler);
        std::vector<double> sureler;
        for (const std::string& soru : sorulacaklar) {
            const auto bas = Saat::now();
            const auto bulunan = yakin_sonuc_bul(soru, adaylar);
            sureler.push_back(saniye_gecti(bas));
            (void)bulunan;
        }
        const auto bas = Saat::now();
        const auto beklenen = duz(sorulacaklar.front(), adaylar);
        const double duz_sure = saniye_gecti(bas);
        if (beklenen != yakin_sonuc_bul(sorulacaklar.front(), adaylar)) {
            ++farkli;
            std::cerr << "FARKLI: " << ad << "\n";
        }
        std::cout << ad << "=" << ortanca(sureler) << "\n"
                  << "duz_" << ad << "=" << duz_sure << "\n";
    };

    ornek::Rastgele r(600);
    std::vector<std::string> metinler, sorulacaklar;
    for (std::size_t i = 0; i < 10000; ++i)
        metinler.push_back(ornek::uzun_soru(i, 500 + r.sayi(201)));
    for (std::size_t k = 0; k < 5; ++k) sorulacaklar.push_back(ornek::uzun_soru(20000 + k, 600));
    olc_ve_karsilastir(metinler, sorulacaklar, "uzun_600");

    metinler.clear();
    sorulacaklar.clear();
    for (std::size_t i = 0; i < 100000; ++i) metinler.push_back(ornek::soru(i));
    for (std::size_t k = 0; k < 20; ++k) metinler.push_back(ornek::uzun_soru(k, 10000));
    for (std::size_t k = 0; k < 3; ++k) sorulacaklar.push_back(ornek::uzun_soru(30000 + k, 10000));
    olc_ve_karsilastir(metinler, sorulacaklar, "uzun_10000");
    std::cout << "farkli=" << farkli << "\n";
    return 0;
}

// Bilgi Tabanı's search on `n` generated entries, the file written and loaded
// as the window does it: the index built, "İçinde geçen" as the user types, one keystroke at
// a time, beside the plain scan that folds every text afresh, and "Benzeyen"
// beside a chat turn of the same question. Prints key=value lines.
int arama(std::size_t n) {
    hazirla(n);
    const long bas_kb = durum_kb("VmRSS");
    DosyaDurumu durum;
    Belge belge = veritabanini_yukle(durum);
    const long belge_kb = durum_kb("VmRSS") - bas_kb;

    std::vector<double> kurma, liste;
    std::optional<AramaDizini> dizin;
    long dizin_kb = 0;
    for (int k = 0; k < 3; ++k) {
        dizin.reset();
        const long once_kb = durum_kb("VmRSS");
        const auto b = Saat::now();
        dizin.emplace(belge);
        kurma.push_back(saniye_gecti(b));
        if (k == 0) dizin_kb = durum_kb("VmRSS") - once_kb;
        const auto l = Saat::now();
        const AdayListesi adaylar = aday_listesi(belge);
        liste.push_back(saniye_gecti(l));
    }
    const AdayListesi adaylar = aday_listesi(belge);

    // What a user types, a key at a time: a common word, words of a stored
    // question and of a stored answer, a word in upper case.
    ornek::Rastgele r(n);
    const std::string yazilanlar[] = {"başkent", ornek::soru(r.sayi(n)).substr(0, 14),
                                      ornek::cevap(r.sayi(n)).substr(0, 10), "İSTANBUL"};
    std::vector<std::string> tuslar;
    for (const std::string& yazilan : yazilanlar)
        for (std::size_t i = 1; i <= yazilan.size(); ++i)
            if (i == yazilan.size() || (static_cast<unsigned char>(yazilan[i]) & 0xC0) != 0x80)
                tuslar.push_back(yazilan.substr(0, i));
    const Deger& sorular = belge["sorular"];
    std::vector<double> icinde, duz_icinde;
    std::size_t farkli = 0;
    for (const std::string& tus : tuslar) {
        const auto b = Saat::now();
        const IcindeGecenler bulunan = dizin->icinde_gecenler(tus, 1000);
        icinde.push_back(saniye_gecti(b));
        // The plain scan: every text folded afresh, then std::string::find.
        const auto d = Saat::now();
        const std::string igne = turkce_katla(tus);
        std::vector<std::size_t> siralar;
        std::size_t toplam = 0;
        for (rapidjson::SizeType i = 0; i < sorular.Size(); ++i) {
            const Deger& kayit = sorular[i];
            if (turkce_katla(kayit["soru"].GetString()).find(igne) == std::string::npos &&
                turkce_katla(cevap_metni(kayit["cevap"])).find(igne) == std::string::npos)
                continue;
            if (siralar.size() < 1000) siralar.push_back(i);
            ++toplam;
        }
        duz_icinde.push_back(saniye_gecti(d));
        if (siralar != bulunan.siralar || toplam != bulunan.toplam) {
            ++farkli;
            std::cerr << "FARKLI: \"" << tus << "\"\n";
        }
    }

    std::vector<double> benzeyen, benzeyen_ilk, benzeyen_tek, sohbet;
    for (std::size_t k = 0; k < 10; ++k) {
        const std::string soru = ornek::tek_kelime_degistir(ornek::soru(r.sayi(n)), r.sonraki());
        const auto i = Saat::now();
        const std::optional<Benzeyen> ilk = dizin->cevaplayan(soru);
        benzeyen_ilk.push_back(saniye_gecti(i));
        const auto b = Saat::now();
        const std::vector<Benzeyen> satirlar = dizin->benzeyenler(soru, 100);
        benzeyen.push_back(saniye_gecti(b));
        // The same search on one thread, to show what the split gains.
        const auto tb = Saat::now();
        const auto tek = yakin_sonuclari_getir(soru, dizin->adaylar(), 100, 0.0);
        benzeyen_tek.push_back(saniye_gecti(tb));
        okunan_satir += tek.size();
        const Tur t = tur(belge, adaylar, soru, gercek);
        sohbet.push_back(t.sure);
        // The first row is the chat window's answer, when it reaches the cutoff.
        const bool bulundu = !satirlar.empty() && satirlar.front().oran >= benzerlik_esigi;
        if (bulundu != ilk.has_value() ||
            (ilk && (ilk->sira != satirlar.front().sira || ilk->oran != satirlar.front().oran))) {
            ++farkli;
            std::cerr << "FARKLI (ilk satır): \"" << soru << "\"\n";
        }
        if (bulundu != t.cevap.has_value() ||
            (bulundu &&
             cevap_metni(
                 sorular[static_cast<rapidjson::SizeType>(satirlar.front().sira)]["cevap"]) !=
                 *t.cevap)) {
            ++farkli;
            std::cerr << "FARKLI: \"" << soru << "\"\n";
        }
    }

    // The teaching dialog's three similar questions, for new questions (which
    // open it: no stored question reaches the cutoff), beside the turn of the
    // same question.
    std::vector<double> benzer_uc, yeni_tur;
    for (std::size_t k = 0; k < 10; ++k) {
        const std::string soru = ornek::soru(n + 1000000 + k);
        const Tur t = tur(belge, adaylar, soru, gercek);
        yeni_tur.push_back(t.sure);
        const auto b = Saat::now();
        const std::vector<BenzerSoru> uc = benzer_sorulari_bul(soru, adaylar, belge, 3);
        benzer_uc.push_back(saniye_gecti(b));
        okunan_satir += uc.size();
    }

    // A correction saved (and undone, and saved again), beside the floor of
    // writing the file's bytes with fsync. The index holds views of the
    // document, which a change moves: it goes first.
    dizin.reset();
    std::vector<double> duzeltme, yazma_tabanlari;
    std::optional<Degisiklik> yapilan;
    for (int k = 0; k < 3; ++k) {
        const Degisiklik d = k == 1 ? yapilan->tersi()
                                    : Degisiklik::duzeltme(belge, n / 2, "Düzeltilen soru?",
                                                           "Düzeltilen cevap " + std::to_string(k));
        const auto b = Saat::now();
        yapilan = degisikligi_kaydet(belge, durum, d).yapilan;
        duzeltme.push_back(saniye_gecti(b));
        yazma_tabanlari.push_back(yazma_tabani());
    }

    std::cout << "dosya=" << std::filesystem::file_size(veritabani_yolu) << "\n"
              << "benzer_uc=" << ortanca(benzer_uc) << "\n"
              << "yeni_tur=" << ortanca(yeni_tur) << "\n"
              << "duzeltme=" << ortanca(duzeltme) << "\n"
              << "duzeltme_tabani=" << ortanca(yazma_tabanlari) << "\n"
              << "belge_kb=" << belge_kb << "\n"
              << "dizin_kb=" << dizin_kb << "\n"
              << "kurma=" << ortanca(kurma) << "\n"
              << "liste=" << ortanca(liste) << "\n"
              << "tus_sayisi=" << tuslar.size() << "\n"
              << "icinde=" << ortanca(icinde) << "\n"
              << "icinde_en_yavas=" << yuzdelik(icinde, 1.0) << "\n"
              << "duz_icinde=" << ortanca(duz_icinde) << "\n"
              << "benzeyen=" << ortanca(benzeyen) << "\n"
              << "benzeyen_ilk=" << ortanca(benzeyen_ilk) << "\n"
              << "benzeyen_tek=" << ortanca(benzeyen_tek) << "\n"
              << "sohbet=" << ortanca(sohbet) << "\n"
              << "farkli=" << farkli << "\n";
    return 0;
}

// Import and export at scale: 100,000 new pairs read from a CSV into the
// knowledge base of `n` entries and saved, beside reading that CSV once and
// rewriting the knowledge base once; the export of the whole knowledge base
// beside writing its bytes with fsync. Prints key=value lines.
int aktarma(std::size_t n) {
    hazirla(n);
    constexpr std::size_t satir_sayisi = 100000;
    {
        Belge yeni;
        yeni.SetObject();
        yeni.AddMember("sorular", Deger(rapidjson::kArrayType), yeni.GetAllocator());
        for (std::size_t i = 0; i < satir_sayisi; ++i)
            ogretilen_cifti_ekle(yeni, ornek::soru(n + i), ornek::cevap(n + i));
        disa_aktar(yeni, "aktarilacak.csv");
    }
    DosyaDurumu durum;
    Belge belge = veritabanini_yukle(durum);
    const auto b = Saat::now();
    IceAktarilanlar okunan = ice_aktarilacaklari_oku("aktarilacak.csv");
    siniflandir(okunan, belge, true);
    const IceAktarmaSonucu sonuc = ice_aktar(belge, durum, okunan);
    const double ice = saniye_gecti(b);

    const auto o = Saat::now();
    {
        std::ifstream csv("aktarilacak.csv", std::ios::binary);
        const std::string icerik((std::istreambuf_iterator<char>(csv)), {});
        okunan_satir += icerik.size();
    }
    const double csv_okuma = saniye_gecti(o);
    const auto y = Saat::now();
    veritabanina_yaz(belge);
    const double yeniden_yazma = saniye_gecti(y);

    // Three exports to a new file, each beside its floor (median of each),
    // as the other writes are measured.
    std::vector<double> disalar, disa_tabanlari;
    std::uintmax_t disa_bayt = 0;
    for (int k = 0; k < 3; ++k) {
        std::filesystem::remove("disa.csv");
        const auto d = Saat::now();
        disa_aktar(belge, "disa.csv");
        disalar.push_back(saniye_gecti(d));
        disa_tabanlari.push_back(yazma_tabani("disa.csv"));
        disa_bayt = std::filesystem::file_size("disa.csv");
    }
    const double disa = ortanca(disalar), disa_tabani = ortanca(disa_tabanlari);
    std::cout << "eklenen=" << sonuc.eklenen << "\n"
              << "ice=" << ice << "\n"
              << "csv_okuma=" << csv_okuma << "\n"
              << "yeniden_yazma=" << yeniden_yazma << "\n"
              << "disa=" << disa << "\n"
              << "disa_tabani=" << disa_tabani << "\n"
              << "disa_bayt=" << disa_bayt << "\n";
    return 0;
}

std::map<std::string, double> calistir(const std::string& program, const std::string& kip,
                                       const std::filesystem::path& klasor) {
    const std::string komut = "cd '" + klasor.string() + "' && '" + program + "' " + kip;
    FILE* boru = ::popen(komut.c_str(), "r");
    if (!boru) throw std::runtime_error("cannot run " + komut);
    std::map<std::string, double> sonuc;
    char satir[256];
    while (std::fgets(satir, sizeof satir, boru)) {
        const std::string s(satir);
        const auto esit = s.find('=');
        if (esit != std::string::npos) sonuc[s.substr(0, esit)] = std::atof(s.c_str() + esit + 1);
    }
    const int durum = ::pclose(boru);
    if (durum != 0) throw std::runtime_error(komut + " failed");
    return sonuc;
}

std::string bicimle(const char* kalip, double x) {
    char parca[64];
    std::snprintf(parca, sizeof parca, kalip, x);
    return parca;
}

std::string sayi_yaz(std::size_t n) {
    const std::string rakamlar = std::to_string(n);
    std::string s;
    for (std::size_t k = 0; k < rakamlar.size(); ++k) {
        if (k > 0 && (rakamlar.size() - k) % 3 == 0) s += ',';
        s += rakamlar[k];
    }
    return s;
}

std::string sure_yaz(double saniye) {
    return saniye < 1.0 ? bicimle(saniye < 0.01 ? "%.2f ms" : "%.1f ms", saniye * 1e3)
                        : bicimle("%.2f s", saniye);
}

void satir(const std::string& ne, const std::string& olculen, const std::string& taban,
           const std::string& oran, const std::string& hedef) {
    std::cout << "| " << ne << " | " << olculen << " | " << taban << " | " << oran << " | " << hedef
              << " |\n";
}

void boyut_tablosu(std::size_t n, const std::map<std::string, double>& s) {
    const auto d = [&](const std::string& ad) { return s.at(ad); };
    std::cout << "\n### " << sayi_yaz(n) << " entries (" << bicimle("%.1f MB", d("dosya") / 1e6)
              << ")\n\n"
              << "| at " << sayi_yaz(n)
              << " entries | measured | floor in the same run | ratio | target |\n"
              << "|---|---:|---:|---:|---|\n";
    const std::pair<const char*, const char*> turler[] = {
        {"kayitli", "stored question"},
        {"degisik", "one-word edit"},
        {"yeni_cevapli", "new question with an answer"},
        {"yeni_cevapsiz", "new question without one"}};
    std::string en_yavas;
    double en_yavas_p95 = -1;
    for (const auto& [ad, ne] : turler) {
        const std::string a = ad;
        satir(std::string("turn, ") + ne + " (median of " + sayi_yaz(std::size_t(d("sayi_" + a))) +
                  ")",
              sure_yaz(d("ortanca_" + a)), "plain scan " + sure_yaz(d("duz_" + a)),
              bicimle("%.0f×", d("duz_" + a) / d("ortanca_" + a)), "≥ 100×");
        if (d("p95_" + a) / d("duz_" + a) > en_yavas_p95) {
            en_yavas_p95 = d("p95_" + a) / d("duz_" + a);
            en_yavas = a;
        }
    }
    for (const auto& [ad, ne] : turler)
        if (en_yavas == ad)
            satir(std::string("slowest kind's 95th percentile (") + ne + ")",
                  sure_yaz(d("p95_" + en_yavas)), "plain scan " + sure_yaz(d("duz_" + en_yavas)),
                  bicimle("%.0f×", d("duz_" + en_yavas) / d("p95_" + en_yavas)), "≥ 50×");
    const double yukle = d("yukle") + d("liste");
    satir("load (`veritabanini_yukle` " + sure_yaz(d("yukle")) + " + candidate list " +
              sure_yaz(d("liste")) + ")",
          sure_yaz(yukle), "file mapped and scanned by memchr " + sure_yaz(d("okuma_tabani")),
          bicimle("%.1f×", yukle / d("okuma_tabani")), "≤ 4×");
    satir("rewrite after a taught pair (`veritabanina_yaz`, median of 3)", sure_yaz(d("yaz")),
          "same bytes written with fsync " + sure_yaz(d("yazma_tabani")),
          bicimle("%.1f×", d("yaz") / d("yazma_tabani")), "≤ 2×");
    satir("first rewrite of a run (the whole written form)", sure_yaz(d("yaz_ilk")),
          "same bytes written with fsync " + sure_yaz(d("yazma_tabani")),
          bicimle("%.1f×", d("yaz_ilk") / d("yazma_tabani")), "");
    const double tepe_mb = d("tepe_kb") * 1024 / 1e6, dosya_mb = d("dosya") / 1e6;
    satir("peak memory (load, list, turns, rewrites; no plain scan)", bicimle("%.0f MB", tepe_mb),
          bicimle("the file %.0f MB", dosya_mb), bicimle("%.2f×", tepe_mb / dosya_mb), "≤ 1.2×");
}

void aktarma_tablosu(std::size_t n, const std::map<std::string, double>& s) {
    const auto d = [&](const std::string& ad) { return s.at(ad); };
    std::cout << "\n## Import and export\n\n"
              << "| at " << sayi_yaz(n)
              << " entries | measured | in the same run | ratio | target |\n"
              << "|---|---:|---:|---:|---|\n";
    satir(
        "importing a CSV of 100,000 new pairs (" + sayi_yaz(std::size_t(d("eklenen"))) + " added)",
        sure_yaz(d("ice")),
        "reading the CSV " + sure_yaz(d("csv_okuma")) + " + a whole rewrite " +
            sure_yaz(d("yeniden_yazma")),
        bicimle("%.2f×", d("ice") / (d("csv_okuma") + d("yeniden_yazma"))), "≤ 2×");
    satir("exporting every entry to CSV (" + bicimle("%.0f MB", d("disa_bayt") / 1e6) +
              ", median of 3)",
          sure_yaz(d("disa")), "the same bytes written with fsync " + sure_yaz(d("disa_tabani")),
          bicimle("%.2f×", d("disa") / d("disa_tabani")), "≤ 2×");
}

void arama_tablosu(std::size_t n, const std::map<std::string, double>& s) {
    const auto d = [&](const std::string& ad) { return s.at(ad); };
    std::cout << "\n## Bilgi Tabanı's search\n\n"
              << "| at " << sayi_yaz(n)
              << " entries | measured | in the same run | ratio | target |\n"
              << "|---|---:|---:|---:|---|\n";
    const std::string tuslar = sayi_yaz(std::size_t(d("tus_sayisi")));
    satir("\"İçinde geçen\", one keystroke (median of " + tuslar + ")", sure_yaz(d("icinde")),
          "plain scan folding every text " + sure_yaz(d("duz_icinde")),
          bicimle("%.0f×", d("duz_icinde") / d("icinde")), "≤ 50 ms and ≥ 20×");
    satir("\"İçinde geçen\", slowest keystroke of the " + tuslar, sure_yaz(d("icinde_en_yavas")),
          "plain scan folding every text " + sure_yaz(d("duz_icinde")),
          bicimle("%.0f×", d("duz_icinde") / d("icinde_en_yavas")), "≤ 50 ms");
    satir("\"Benzeyen\", 100 rows (median of 10)", sure_yaz(d("benzeyen")),
          "chat turn of the same question " + sure_yaz(d("sohbet")),
          bicimle("%.2f×", d("benzeyen") / d("sohbet")), "≤ 2×");
    satir("\"Benzeyen\", the same search on one thread (median of 10)", sure_yaz(d("benzeyen_tek")),
          "chat turn of the same question " + sure_yaz(d("sohbet")),
          bicimle("%.2f×", d("benzeyen_tek") / d("sohbet")), "");
    satir("\"Benzeyen\", the answering row first (median of 10)", sure_yaz(d("benzeyen_ilk")),
          "chat turn of the same question " + sure_yaz(d("sohbet")),
          bicimle("%.2f×", d("benzeyen_ilk") / d("sohbet")), "≤ 2×");
    satir("the teaching dialog's 3 similar questions, new questions (median of 10)",
          sure_yaz(d("benzer_uc")), "the turn of the same question " + sure_yaz(d("yeni_tur")),
          bicimle("%.2f×", d("benzer_uc") / d("yeni_tur")), "≤ 3×");
    satir("a correction saved (median of 3)", sure_yaz(d("duzeltme")),
          "the file written with fsync " + sure_yaz(d("duzeltme_tabani")),
          bicimle("%.2f×", d("duzeltme") / d("duzeltme_tabani")), "≤ 2×");
    satir("index built (`AramaDizini`, median of 3)", sure_yaz(d("kurma")),
          "candidate list alone " + sure_yaz(d("liste")), bicimle("%.1f×", d("kurma") / d("liste")),
          "");
    const double dizin_mb = d("dizin_kb") * 1024 / 1e6, belge_mb = d("belge_kb") * 1024 / 1e6;
    satir("index memory (" + bicimle("%.0f bytes an entry", dizin_mb * 1e6 / double(n)) + ")",
          bicimle("%.0f MB", dizin_mb), bicimle("the file %.0f MB", d("dosya") / 1e6),
          bicimle("%.2f×", dizin_mb * 1e6 / d("dosya")), "");
    satir("document and index", bicimle("%.0f MB", belge_mb + dizin_mb),
          bicimle("the file %.0f MB", d("dosya") / 1e6),
          bicimle("%.2f×", (belge_mb + dizin_mb) * 1e6 / d("dosya")), "≤ 2×");
}

// Long, repetitive questions, the kind pasted from a document, each against
// 2,000 ordinary stored questions and one long stored text it is close to:
// a letter repeated (against the same letter one fewer times and another
// letter), a word salad with 20 letters changed, and runs of "ab" with one
// letter put in. The plain reference takes |a| * |b| steps per block, so it
// is timed on the smallest pair only. Prints key=value lines.
int patolojik() {
    struct Durum {
        std::string ad, soru, kayitli;
    };
    std::vector<Durum> durumlar;
    for (const std::size_t n : {20000u, 50000u, 100000u})
        durumlar.push_back(
            {"harf_" + std::to_string(n), std::string(n, 'a'), std::string(n - 1, 'a') + 'b'});
    {
        ornek::Rastgele r(22);
        std::string salata = ornek::uzun_soru(22, 100000);
        const std::string kayitli = salata;
        for (int degisen = 0; degisen < 20;) {
            char& c = salata[r.sayi(salata.size())];
            if (c < 'a' || c > 'z') continue;
            c = static_cast<char>('a' + (c - 'a' + 1 + r.sayi(25)) % 26);
            ++degisen;
        }
        durumlar.push_back({"salata_100000", salata, kayitli});
    }
    {
        std::string ab;
        for (int k = 0; k < 30000; ++k) ab += "ab";
        durumlar.push_back({"ab_60000", ab.substr(0, 30000) + 'a' + ab.substr(30000), ab});
    }

    std::vector<std::string> metinler;
    for (std::size_t i = 0; i < 2000; ++i) metinler.push_back(ornek::soru(i));
    std::size_t farkli = 0;
    for (const Durum& d : durumlar) {
        metinler.push_back(d.kayitli);
        const std::vector<std::string_view> gorunumler(metinler.begin(), metinler.end());
        const AdayListesi adaylar(gorunumler);
        std::vector<double> sureler;
        std::optional<std::string_view> bulunan;
        for (int k = 0; k < 3; ++k) {
            const auto bas = Saat::now();
            bulunan = yakin_sonuc_bul(d.soru, adaylar);
            sureler.push_back(saniye_gecti(bas));
        }
        const auto bas = Saat::now();
        const auto beklenen = duz(d.soru, adaylar);
        const double duz_sure = saniye_gecti(bas);
        if (bulunan != beklenen || bulunan != std::string_view(metinler.back())) {
            ++farkli;
            std::cerr << "FARKLI: " << d.ad << "\n";
        }
        std::cout << d.ad << "=" << ortanca(sureler) << "\n"
                  << "tarama_" << d.ad << "=" << duz_sure << "\n";
        metinler.pop_back();
    }
    // The letter pairs' ratio is known: every letter of the shorter run matches.
    for (const Durum& d : durumlar) {
        if (d.ad.rfind("harf_", 0) != 0) continue;
        const std::size_t n = d.soru.size();
        if (benzerlik_orani(d.kayitli, d.soru) !=
            2.0 * static_cast<double>(n - 1) / static_cast<double>(2 * n)) {
            ++farkli;
            std::cerr << "FARKLI: " << d.ad << " ratio\n";
        }
    }
    const Durum& en_kucuk = durumlar.front();
    const auto bas = Saat::now();
    const double duz_deger = duz_oran(en_kucuk.kayitli, en_kucuk.soru);
    std::cout << "referans=" << saniye_gecti(bas) << "\n";
    if (duz_deger != benzerlik_orani(en_kucuk.kayitli, en_kucuk.soru)) {
        ++farkli;
        std::cerr << "FARKLI: the plain reference\n";
    }
    std::cout << "farkli=" << farkli << "\n";
    return 0;
}

void patolojik_tablosu(const std::map<std::string, double>& s) {
    std::cout << "\n## Pathological questions\n\n"
              << "| question, against 2,000 ordinary and the stored text (median of 3) | measured "
                 "| plain reference, 20,000 × `a` pair | ratio | plain scan in the same run | "
                 "target |\n"
              << "|---|---:|---:|---:|---:|---|\n";
    const double referans = s.at("referans");
    const auto yaz = [&](const char* ne, const std::string& ad) {
        satir(ne, sure_yaz(s.at(ad)), sure_yaz(referans),
              bicimle("%.0f×", referans / s.at(ad)) + " | " + sure_yaz(s.at("tarama_" + ad)),
              "≤ 0.5 s");
    };
    yaz("20,000 × `a` against 19,999 × `a` + `b`", "harf_20000");
    yaz("50,000 × `a` against 49,999 × `a` + `b`", "harf_50000");
    yaz("100,000 × `a` against 99,999 × `a` + `b`", "harf_100000");
    yaz("word salad of 100,000 characters, 20 letters changed, against its original",
        "salata_100000");
    yaz("60,000 characters of `ab` runs with one letter put in, against the runs", "ab_60000");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> argumanlar(argv + 1, argv + argc);
    if (argumanlar.size() == 2 && argumanlar[0] == "--hazirla")
        return hazirla(std::stoul(argumanlar[1]));
    // --olc SIZE [PLAIN]: PLAIN plain-scan turns of each kind (0 for profiling).
    if (argumanlar.size() >= 2 && argumanlar[0] == "--olc")
        return olc(std::stoul(argumanlar[1]),
                   argumanlar.size() > 2 ? std::optional(std::stoul(argumanlar[2])) : std::nullopt);
    if (argumanlar.size() == 1 && argumanlar[0] == "--uzun") return uzun();
    // --okuma-tabani: the read floor of veritabani.json here, median of 5, in s.
    if (argumanlar.size() == 1 && argumanlar[0] == "--okuma-tabani") {
        std::vector<double> tabanlar;
        for (int k = 0; k < 5; ++k) tabanlar.push_back(okuma_tabani());
        std::cout << ortanca(tabanlar) << "\n";
        return okunan_satir > 0 ? 0 : 1;
    }
    if (argumanlar.size() == 1 && argumanlar[0] == "--patolojik") return patolojik();
    if (argumanlar.size() == 2 && argumanlar[0] == "--aktarma")
        return aktarma(std::stoul(argumanlar[1]));
    if (argumanlar.size() == 2 && argumanlar[0] == "--arama")
        return arama(std::stoul(argumanlar[1]));

    std::filesystem::path klasor = std::filesystem::temp_directory_path() / "yanitor-bench";
    std::vector<std::size_t> boyutlar;
    bool uzunlar = true, aramali = true, yalniz_arama = false;
    for (std::size_t k = 0; k < argumanlar.size(); ++k) {
        if (argumanlar[k] == "--klasor" && k + 1 < argumanlar.size()) {
            klasor = argumanlar[++k];
        } else if (argumanlar[k] == "--uzunsuz") {
            uzunlar = false;
        } else if (argumanlar[k] == "--aramasiz") {
            aramali = false;
        } else if (argumanlar[k] == "--yalniz-arama") {
            yalniz_arama = true;
        } else {
            boyutlar.push_back(std::stoul(argumanlar[k]));
        }
    }
    if (boyutlar.empty()) boyutlar = {10000, 100000, 1000000};
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();

    bool hepsi_ayni = true;
    std::optional<std::map<std::string, double>> arama_sonuc, aktarma_sonuc;
    if (aramali) {
        std::cerr << "yanitor_bench: Bilgi Tabanı's search...\n";
        std::filesystem::create_directories(klasor);
        arama_sonuc = calistir(
            program,
            "--arama " + std::to_string(*std::max_element(boyutlar.begin(), boyutlar.end())),
            klasor);
        hepsi_ayni = hepsi_ayni && arama_sonuc->at("farkli") == 0;
        std::cerr << "yanitor_bench: import and export...\n";
        aktarma_sonuc = calistir(
            program,
            "--aktarma " + std::to_string(*std::max_element(boyutlar.begin(), boyutlar.end())),
            klasor);
    }
    if (yalniz_arama) {
        if (arama_sonuc)
            arama_tablosu(*std::max_element(boyutlar.begin(), boyutlar.end()), *arama_sonuc);
        if (aktarma_sonuc)
            aktarma_tablosu(*std::max_element(boyutlar.begin(), boyutlar.end()), *aktarma_sonuc);
        std::cout << "\nResults of the index and the plain scan: "
                  << (hepsi_ayni ? "identical" : "DIFFERENT (see above)") << ".\n";
        return hepsi_ayni ? 0 : 1;
    }
    std::vector<std::pair<std::size_t, std::map<std::string, double>>> sonuclar;
    for (const std::size_t n : boyutlar) {
        const auto alt = std::filesystem::absolute(klasor / std::to_string(n));
        std::filesystem::remove_all(alt);
        std::filesystem::create_directories(alt);
        std::cerr << "yanitor_bench: " << n << " entries...\n";
        calistir(program, "--hazirla " + std::to_string(n), alt);
        // The peak memory is that of the program's own work, measured in a
        // run without the plain scans, whose allocations would count too;
        // on a copy of the file, which a run extends.
        const auto bellek = alt / "bellek";
        std::filesystem::create_directories(bellek);
        std::filesystem::copy_file(alt / veritabani_yolu, bellek / veritabani_yolu);
        const double tepe_kb =
            calistir(program, "--olc " + std::to_string(n) + " 0", bellek).at("tepe_kb");
        auto sonuc = calistir(program, "--olc " + std::to_string(n), alt);
        sonuc["tepe_kb"] = tepe_kb;
        std::filesystem::remove_all(alt);
        hepsi_ayni = hepsi_ayni && sonuc["farkli"] == 0;
        sonuclar.emplace_back(n, std::move(sonuc));
    }
    std::optional<std::map<std::string, double>> uzun_sonuc, patolojik_sonuc;
    if (uzunlar) {
        std::cerr << "yanitor_bench: long questions...\n";
        std::filesystem::create_directories(klasor);
        uzun_sonuc = calistir(program, "--uzun", klasor);
        hepsi_ayni = hepsi_ayni && uzun_sonuc->at("farkli") == 0;
        std::cerr << "yanitor_bench: pathological questions...\n";
        patolojik_sonuc = calistir(program, "--patolojik", klasor);
        hepsi_ayni = hepsi_ayni && patolojik_sonuc->at("farkli") == 0;
    }

    std::cout << "## Turns, load, rewrite and memory\n";
    for (const auto& [n, s] : sonuclar) boyut_tablosu(n, s);
    if (uzun_sonuc) {
        const auto& s = *uzun_sonuc;
        std::cout << "\n## Long questions\n\n"
                  << "| question | measured | plain scan in the same run | ratio | target |\n"
                  << "|---|---:|---:|---:|---|\n";
        satir("new, 600 characters, against 10,000 stored of 500–700 (median of 5)",
              sure_yaz(s.at("uzun_600")), sure_yaz(s.at("duz_uzun_600")),
              bicimle("%.0f×", s.at("duz_uzun_600") / s.at("uzun_600")), "≤ 50 ms and ≥ 50×");
        satir(
            "new, 10,000 characters, against 100,000 ordinary and 20 of about 10,000 (median "
            "of 3)",
            sure_yaz(s.at("uzun_10000")), sure_yaz(s.at("duz_uzun_10000")),
            bicimle("%.0f×", s.at("duz_uzun_10000") / s.at("uzun_10000")), "≤ 0.2 s");
    }
    if (patolojik_sonuc) patolojik_tablosu(*patolojik_sonuc);
    if (arama_sonuc)
        arama_tablosu(*std::max_element(boyutlar.begin(), boyutlar.end()), *arama_sonuc);
    if (aktarma_sonuc)
        aktarma_tablosu(*std::max_element(boyutlar.begin(), boyutlar.end()), *aktarma_sonuc);
    std::cout << "\nAnswers of the real lookup and the plain scan: "
              << (hepsi_ayni ? "identical" : "DIFFERENT (see above)") << ".\n";
    for (const auto& [n, s] : sonuclar)
        if (s.at("bulunamayan") > 0)
            std::cout << sayi_yaz(n) << " entries: " << s.at("bulunamayan")
                      << " of the one-word edits found no answer.\n";
    return hepsi_ayni ? 0 : 1;
}
