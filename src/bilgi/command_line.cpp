/*
 * Runs the program's command-line mode: the arguments are gathered as UTF-8 strings, checked
 * against the two commands and handed to the import or the export routine. On Windows it first
 * attaches to the parent console and reads the arguments from the wide command line. Each routine
 * shows progress on stderr only when stderr is a terminal, prints its summary to stdout and
 * returns 0. Any std::exception they throw becomes one Turkish line on stderr and exit status 1,
 * while a malformed command line prints the usage and gives 2.
 */
#include "bilgi/command_line.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "knowledge/export.h"
#include "knowledge/file.h"
#include "knowledge/import.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"
#include "knowledge/search.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace yanitor {
namespace {

// Printed to stdout when help is asked for, and to stderr on a usage error.
constexpr const char* kullanim =
    "Kullanım:\n"
    "  yanitor-bilgi                             bilgi tabanı penceresini açar\n"
    "  yanitor-bilgi ice-aktar DOSYA [--deneme]  DOSYA'daki soru-cevap çiftlerini ekler\n"
    "                                            (--deneme: yalnızca özeti yazar, bir şey "
    "eklemez)\n"
    "  yanitor-bilgi disa-aktar DOSYA            bilgi tabanını DOSYA'ya yazar\n"
    "DOSYA: .csv, .tsv ya da .json; bilgi tabanı bu klasördeki veritabani.json.\n";

// Writes the bytes unformatted and flushes at once, so a "\r" progress line shows before the work
// goes on.
void yaz(std::FILE* akim, std::string_view metin) {
    std::fwrite(metin.data(), 1, metin.size(), akim);
    std::fflush(akim);
}

bool terminal_mi(std::FILE* akim) {
#ifdef _WIN32
    return _isatty(_fileno(akim)) != 0;
#else
    return isatty(fileno(akim)) != 0;
#endif
}

// Progress on stderr, "Okunuyor: %37", when stderr is a terminal; a line of
// it only when the percentage changes. Never stops the work.
class IlerlemeGostergesi {
  public:
    IlerlemeGostergesi() : acik_(terminal_mi(stderr)) {}
    ~IlerlemeGostergesi() { bitir(); }

    // When stderr is not a terminal the returned Ilerleme is empty. Otherwise the callback
    // captures this, so the gauge must outlive the phase that reports to it. Labels are compared
    // by pointer, so each phase should pass one literal.
    Ilerleme evre(const char* etiket) {
        if (!acik_) return {};
        return [this, etiket](std::uint64_t yapilan, std::uint64_t toplam) {
            // For example, 37 of 100 done writes "\rOkunuyor: %37   ", and a total of zero reads
            // as 100.
            const int yuzde = toplam ? static_cast<int>(yapilan * 100 / toplam) : 100;
            if (yuzde != son_yuzde_ || etiket != son_etiket_) {
                son_yuzde_ = yuzde;
                son_etiket_ = etiket;
                std::string satir = "\r";
                satir += etiket;
                satir += ": %";
                satir += std::to_string(yuzde);
                satir += "   ";
                yaz(stderr, satir);
                yazildi_ = true;
            }
            return true;
        };
    }
    // Clears the line, so that a message or the prompt starts clean.
    void bitir() {
        // Forty spaces overwrite the last progress line, then the cursor returns to column 0.
        if (yazildi_) yaz(stderr, "\r                                        \r");
        yazildi_ = false;
    }

  private:
    bool acik_;
    bool yazildi_ = false;
    int son_yuzde_ = -1;
    const char* son_etiket_ = nullptr;
};

bool veritabani_var() {
    std::error_code hata;
    // symlink_status counts a dangling link as present, and an error while checking reads as
    // absent instead of throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(veritabani_yolu, hata));
}

int ice_aktar_komutu(const std::string& dosya, bool deneme) {
    IlerlemeGostergesi gosterge;
    // The file first: one that cannot be read leaves even a missing
    // knowledge base uncreated.
    IceAktarilanlar okunan = ice_aktarilacaklari_oku(utf8_yol(dosya), gosterge.evre("Okunuyor"));
    DosyaDurumu durum;
    // A missing knowledge base is made by the save, or not at all.
    Belge belge = veritabani_var() ? veritabanini_yukle(durum)
                                   : belgeyi_ayristir(ilk_icerik(), veritabani_yolu);
    siniflandir(okunan, belge, true, gosterge.evre("Karşılaştırılıyor"));
    IceAktarmaSonucu sonuc;
    // In a dry run nothing is written and sonuc keeps its defaults, so only the "Deneme" line
    // follows the summary.
    if (!deneme) {
        gosterge.bitir();
        yaz(stderr, terminal_mi(stderr) ? "Kaydediliyor…" : "");
        // On failure the "Kaydediliyor…" text is cleared before rethrowing, so calistir's error
        // line starts clean.
        try {
            sonuc = ice_aktar(belge, durum, okunan);
        } catch (...) {
            if (terminal_mi(stderr)) yaz(stderr, "\r              \r");
            throw;
        }
        if (terminal_mi(stderr)) yaz(stderr, "\r              \r");
    }
    gosterge.bitir();
    std::string cikti = ozet_metni(okunan);
    cikti += "\n";
    cikti += ozet_ayrintisi(okunan);
    cikti += "\n";
    if (deneme) {
        cikti += "Deneme: hiçbir şey yazılmadı.\n";
    } else if (sonuc.eklenen) {
        cikti += turkce_sayi(sonuc.eklenen);
        cikti += " yeni çift eklendi: ";
        cikti += tam_yol(veritabani_yolu);
        cikti += "\n";
    } else {
        cikti += "Eklenecek yeni çift yok; bilgi tabanı değişmedi.\n";
    }
    yaz(stdout, cikti);
    return 0;
}

int disa_aktar_komutu(const std::string& dosya) {
    // Thrown rather than printed, so calistir reports it with the same prefix and exit status 1.
    if (!veritabani_var()) {
        std::string mesaj = "Bu klasörde bilgi tabanı yok: ";
        mesaj += tam_yol(veritabani_yolu);
        mesaj += ".";
        throw VeritabaniHatasi(mesaj);
    }
    IlerlemeGostergesi gosterge;
    const Belge belge = veritabanini_yukle();
    const std::filesystem::path hedef = utf8_yol(dosya);
    const std::size_t yazilan = disa_aktar(belge, hedef, gosterge.evre("Yazılıyor"));
    gosterge.bitir();
    std::string cikti = turkce_sayi(yazilan);
    cikti += " kayıt dışa aktarıldı: ";
    cikti += tam_yol(hedef);
    cikti += "\n";
    yaz(stdout, cikti);
    return 0;
}

int calistir(const std::vector<std::string>& argumanlar) {
    const auto kullanim_hatasi = [] {
        yaz(stderr, kullanim);
        return 2;
    };
    if (argumanlar.empty()) return kullanim_hatasi();
    const std::string& komut = argumanlar[0];
    // Help is recognised only as the first word.
    if (komut == "--yardim" || komut == "--help" || komut == "-h") {
        yaz(stdout, kullanim);
        return 0;
    }
    std::vector<std::string> dosyalar;
    bool deneme = false;
    // "--deneme" counts only after ice-aktar, and any other "--" word is a usage error. For
    // example, "disa-aktar x.csv --deneme" returns 2.
    for (std::size_t i = 1; i < argumanlar.size(); ++i) {
        if (argumanlar[i] == "--deneme" && komut == "ice-aktar") {
            deneme = true;
        } else if (argumanlar[i].starts_with("--")) {
            return kullanim_hatasi();
        } else {
            dosyalar.push_back(argumanlar[i]);
        }
    }
    // Exactly one file and a known command are required, so zero or two files both give 2.
    if (dosyalar.size() != 1 || (komut != "ice-aktar" && komut != "disa-aktar"))
        return kullanim_hatasi();
    const char* baslik = komut == "ice-aktar" ? "İçe aktarılamadı: " : "Dışa aktarılamadı: ";
    std::string mesaj;
    try {
        return komut == "ice-aktar" ? ice_aktar_komutu(dosyalar[0], deneme)
                                    : disa_aktar_komutu(dosyalar[0]);
    } catch (const std::bad_alloc&) {
        mesaj = "yeterli bellek yok.";
    } catch (const std::exception& e) {
        mesaj = e.what();
    }
    std::string satir = baslik;
    satir += mesaj;
    satir += "\n";
    yaz(stderr, satir);
    return 1;
}

#ifdef _WIN32
// n counts the terminating null, so n <= 1 means an empty string or a failed conversion, and
// resize drops the null.
std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(static_cast<std::size_t>(n - 1));
    return s;
}

// A GUI-subsystem program has no console of its own: the one it was started
// from is taken, unless the output already goes to a file or a pipe.
void konsola_baglan() {
    // Without a parent console, for example when started from a file manager, the streams are left
    // as they are.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    SetConsoleOutputCP(CP_UTF8);
    const auto yonlendirilmis = [](DWORD hangi) {
        const HANDLE h = GetStdHandle(hangi);
        // A handle with a known file type is a file or pipe the caller chose, and it is kept. Only
        // otherwise are the streams reopened on the console.
        return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
    };
    if (!yonlendirilmis(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
    if (!yonlendirilmis(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}
#endif

}  // namespace

int komut_satirini_calistir(int argc, char** argv) {
    std::vector<std::string> argumanlar;
#ifdef _WIN32
    (void)argv;
    konsola_baglan();
    // The arguments as UTF-8, whatever the code page: a file name may hold
    // any letter.
    int n = 0;
    // Element 0 is the program name and is skipped. If the split fails, no arguments remain and
    // the usage error follows.
    if (wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 1; i < n; ++i) argumanlar.push_back(utf8(w[i]));
        LocalFree(w);
    }
#else
    for (int i = 1; i < argc; ++i) argumanlar.emplace_back(argv[i]);
#endif
    (void)argc;
    return calistir(argumanlar);
}

}  // namespace yanitor
