// The knowledge base at scale: load, one question turn, rewrite and peak
// memory at 10,000, 100,000 and 1,000,000 generated entries, and the real
// lookup beside a plain scan of the same measure.
//
//   yanitor_bench [--klasor DIR] [SIZE...]
//
// Each size is measured in a process of its own (the program started again
// with --hazirla, then --olc), so that its peak memory is its own. The result
// is a markdown table on standard output.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "generator.h"
#include "knowledge/entries.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/lookup.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"

namespace {

using namespace yanitor;
using Saat = std::chrono::steady_clock;

double saniye_gecti(Saat::time_point bas) {
    return std::chrono::duration<double>(Saat::now() - bas).count();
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

// The measure applied to every candidate, nothing skipped: the best ratio,
// equal ratios going to the greater text.
std::optional<std::string_view> duz_tarama(std::string_view soru,
                                           const std::vector<std::string_view>& sorular) {
    std::optional<std::string_view> en_iyi;
    double en_iyi_oran = -1;
    for (const std::string_view aday : sorular) {
        const double r = benzerlik_orani(aday, soru);
        if (r < benzerlik_esigi) continue;
        if (r > en_iyi_oran || (r == en_iyi_oran && aday > *en_iyi)) {
            en_iyi = aday;
            en_iyi_oran = r;
        }
    }
    return en_iyi;
}

struct Tur {
    double sure;
    std::optional<std::string> bulunan, cevap;
};

// One question turn as the chat window does it: the candidate list made
// afresh, the closest question, its answer.
template <class Arama>
Tur tur(const Belge& veritabani, const std::string& soru, Arama&& arama) {
    const auto bas = Saat::now();
    const std::vector<std::string_view> sorular = soru_listesi(veritabani);
    const std::optional<std::string_view> en_yakin = arama(soru, sorular);
    const Deger* cevap = en_yakin ? cevabini_bul(*en_yakin, veritabani) : nullptr;
    Tur t{saniye_gecti(bas), std::nullopt, std::nullopt};
    if (en_yakin) t.bulunan = std::string(*en_yakin);
    if (cevap) t.cevap = cevap_metni(*cevap);
    return t;
}

// Writes the generated knowledge base of `n` entries into the current folder
// and times parsing its content. Prints "ayristir=<seconds>".
int hazirla(std::size_t n) {
    Belge belge;
    belge.SetObject();
    belge.AddMember("sorular", Deger(rapidjson::kArrayType), belge.GetAllocator());
    for (std::size_t i = 0; i < n; ++i)
        ogretilen_cifti_ekle(belge, ornek::soru(i), ornek::cevap(i));
    veritabanina_yaz(belge);
    std::ifstream dosya(veritabani_yolu, std::ios::binary);
    const std::string icerik{std::istreambuf_iterator<char>(dosya), {}};
    std::vector<double> sureler;
    for (int k = 0; k < 3; ++k) {
        const auto bas = Saat::now();
        const Belge okunan = belgeyi_ayristir(icerik);
        sureler.push_back(saniye_gecti(bas));
    }
    std::cout << "ayristir=" << ortanca(sureler) << "\n";
    return 0;
}

// Loads the knowledge base in the current folder (made by hazirla(n)), asks
// questions, rewrites it. Prints key=value lines.
int olc(std::size_t n, std::optional<std::size_t> duz_istenen) {
    const auto bas = Saat::now();
    Belge veritabani = veritabanini_yukle();
    const double yukleme = saniye_gecti(bas);
    const long yuklu_kb = durum_kb("VmRSS");

    // Typed questions: stored ones, one-word edits of stored ones, and (not
    // a turn that finds an answer, but the slowest kind) new questions.
    const std::size_t tur_sayisi = 30;
    const std::size_t duz_sayisi = duz_istenen.value_or(n >= 1000000 ? 3 : n >= 100000 ? 6 : 15);
    ornek::Rastgele r(n);
    std::map<std::string, std::vector<std::string>> kumeler;
    for (std::size_t k = 0; k < tur_sayisi; ++k) {
        kumeler["kayitli"].push_back(ornek::soru(r.sayi(n)));
        kumeler["degisik"].push_back(
            ornek::tek_kelime_degistir(ornek::soru(r.sayi(n)), r.sonraki()));
        kumeler["yeni"].push_back(ornek::soru(n + r.sayi(n)));
    }

    const auto gercek = [](std::string_view s, const std::vector<std::string_view>& l) {
        return yakin_sonuc_bul(s, l);
    };
    std::map<std::string, std::vector<double>> sureler;
    std::size_t farkli = 0, bulunamayan = 0;
    for (const auto& [tur_adi, kume] : kumeler) {
        // One plain scan of a new question is enough to show it is no slower.
        const std::size_t duz =
            tur_adi == "yeni" ? std::min<std::size_t>(duz_sayisi, 1) : duz_sayisi;
        for (std::size_t k = 0; k < kume.size(); ++k) {
            const Tur t = tur(veritabani, kume[k], gercek);
            sureler[tur_adi].push_back(t.sure);
            if (tur_adi != "yeni" && !t.cevap) ++bulunamayan;
            if (k >= duz) continue;
            const Tur d = tur(veritabani, kume[k], duz_tarama);
            sureler["duz_" + tur_adi].push_back(d.sure);
            sureler["esi_" + tur_adi].push_back(t.sure);
            if (d.bulunan != t.bulunan || d.cevap != t.cevap) {
                ++farkli;
                std::cerr << "FARKLI: \"" << kume[k] << "\"\n";
            }
        }
    }

    // A taught pair, then the whole file rewritten; three times.
    std::vector<double> yazma;
    for (int k = 0; k < 3; ++k) {
        ogretilen_cifti_ekle(veritabani, "Yeni öğretilen soru " + std::to_string(k) + "?",
                             "Yeni cevap.");
        const auto b = Saat::now();
        veritabanina_yaz(veritabani);
        yazma.push_back(saniye_gecti(b));
    }

    std::vector<double> bulan = sureler["kayitli"];
    bulan.insert(bulan.end(), sureler["degisik"].begin(), sureler["degisik"].end());
    const auto hizlanma = [&](const std::string& tur_adi) {
        const auto& duz = sureler["duz_" + tur_adi];
        return duz.empty() ? 0.0 : ortanca(duz) / ortanca(sureler["esi_" + tur_adi]);
    };
    std::vector<double> duz;
    for (const char* ad : {"duz_kayitli", "duz_degisik", "duz_yeni"})
        duz.insert(duz.end(), sureler[ad].begin(), sureler[ad].end());

    std::cout << "dosya=" << std::filesystem::file_size(veritabani_yolu) << "\n"
              << "yukle=" << yukleme << "\n"
              << "yuklu_kb=" << yuklu_kb << "\n"
              << "tur_kayitli=" << ortanca(sureler["kayitli"]) << "\n"
              << "tur_degisik=" << ortanca(sureler["degisik"]) << "\n"
              << "tur_en_kotu=" << *std::max_element(bulan.begin(), bulan.end()) << "\n"
              << "tur_yeni=" << ortanca(sureler["yeni"]) << "\n"
              << "duz=" << ortanca(duz) << "\n"
              << "hiz_kayitli=" << hizlanma("kayitli") << "\n"
              << "hiz_degisik=" << hizlanma("degisik") << "\n"
              << "hiz_yeni=" << hizlanma("yeni") << "\n"
              << "duz_sayisi=" << duz.size() << "\n"
              << "farkli=" << farkli << "\n"
              << "bulunamayan=" << bulunamayan << "\n"
              << "yaz=" << ortanca(yazma) << "\n"
              << "tepe_kb=" << durum_kb("VmHWM") << "\n";
    return 0;
}

std::map<std::string, double> calistir(const std::string& program, const std::string& kip,
                                       std::size_t n, const std::filesystem::path& klasor) {
    const std::string komut =
        "cd '" + klasor.string() + "' && '" + program + "' " + kip + " " + std::to_string(n);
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> argumanlar(argv + 1, argv + argc);
    if (argumanlar.size() == 2 && argumanlar[0] == "--hazirla")
        return hazirla(std::stoul(argumanlar[1]));
    // --olc SIZE [PLAIN]: PLAIN plain-scan turns of each kind (0 for profiling).
    if (argumanlar.size() >= 2 && argumanlar[0] == "--olc")
        return olc(std::stoul(argumanlar[1]),
                   argumanlar.size() > 2 ? std::optional(std::stoul(argumanlar[2])) : std::nullopt);

    std::filesystem::path klasor = std::filesystem::temp_directory_path() / "yanitor-bench";
    std::vector<std::size_t> boyutlar;
    for (std::size_t k = 0; k < argumanlar.size(); ++k) {
        if (argumanlar[k] == "--klasor" && k + 1 < argumanlar.size()) {
            klasor = argumanlar[++k];
        } else {
            boyutlar.push_back(std::stoul(argumanlar[k]));
        }
    }
    if (boyutlar.empty()) boyutlar = {10000, 100000, 1000000};
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();

    std::vector<std::pair<std::size_t, std::map<std::string, double>>> sonuclar;
    bool hepsi_ayni = true;
    for (const std::size_t n : boyutlar) {
        const auto alt = std::filesystem::absolute(klasor / std::to_string(n));
        std::filesystem::remove_all(alt);
        std::filesystem::create_directories(alt);
        std::cerr << "yanitor_bench: " << n << " entries...\n";
        auto sonuc = calistir(program, "--hazirla", n, alt);
        for (const auto& [ad, deger] : calistir(program, "--olc", n, alt)) sonuc[ad] = deger;
        std::filesystem::remove_all(alt);
        hepsi_ayni = hepsi_ayni && sonuc["farkli"] == 0;
        sonuclar.emplace_back(n, std::move(sonuc));
    }

    std::cout << "| entries | file | load (veritabanini_yukle) | parse alone (belgeyi_ayristir) | "
                 "turn, stored question | turn, one-word "
                 "edit | slowest answered turn | turn, new question (no answer) | plain scan, one "
                 "turn | speed-up (stored / edited / new) | rewrite | peak memory |\n"
              << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [n, s] : sonuclar) {
        const double dosya_mb = s.at("dosya") / 1e6;
        const double tepe_mb = s.at("tepe_kb") * 1024 / 1e6;
        const auto ms = [&](const char* ad) { return bicimle("%.1f ms", s.at(ad) * 1e3); };
        std::cout << "| " << sayi_yaz(n) << " | " << bicimle("%.1f MB", dosya_mb) << " | "
                  << bicimle("%.3f s", s.at("yukle")) << " | "
                  << bicimle("%.3f s", s.at("ayristir")) << " | " << ms("tur_kayitli") << " | "
                  << ms("tur_degisik") << " | " << ms("tur_en_kotu") << " | " << ms("tur_yeni")
                  << " | " << bicimle("%.0f ms", s.at("duz") * 1e3) << " | "
                  << bicimle("%.0f×", s.at("hiz_kayitli")) << " / "
                  << bicimle("%.0f×", s.at("hiz_degisik")) << " / "
                  << bicimle("%.0f×", s.at("hiz_yeni")) << " | " << bicimle("%.3f s", s.at("yaz"))
                  << " | " << bicimle("%.0f MB", tepe_mb)
                  << bicimle(" (%.1f× the file)", tepe_mb / dosya_mb) << " |\n";
    }
    std::cout << "\nAnswers of the real lookup and the plain scan: "
              << (hepsi_ayni ? "identical" : "DIFFERENT (see above)") << ".\n";
    for (const auto& [n, s] : sonuclar)
        if (s.at("bulunamayan") > 0)
            std::cout << sayi_yaz(n) << " entries: " << s.at("bulunamayan")
                      << " typed questions found no answer.\n";
    return hepsi_ayni ? 0 : 1;
}
