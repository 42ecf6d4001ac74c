#include "bilgi/bilgi_tabani_gui.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

#include "knowledge/entries.h"
#include "knowledge/export.h"
#include "knowledge/utf8.h"
#include "tk/tcl_call.h"
#include "tk/window_command.h"

// Last: its X11 headers define macros such as Bool.
#include <tk.h>

namespace yanitor {
namespace {

constexpr const char* aranan_degiskeni = "::yanitor_bilgi::aranan";
constexpr const char* yol_degiskeni = "::yanitor_bilgi::yol";
constexpr const char* duzenleme_yolu = ".duzenle";
constexpr const char* duzenleme_sorusu = ".duzenle.soru";
constexpr const char* duzenleme_cevabi = ".duzenle.cevap";
constexpr const char* pencere_basligi = "Yanitor Bilgi Tabanı";

// A text as one line of a list cell: line breaks and tabs shown as one
// mark, and a long text cut, since a row is one line high.
std::string hucre(std::string_view metin) {
    constexpr std::size_t en_cok = 300;
    std::string sonuc;
    std::size_t karakter = 0;
    for (std::size_t i = 0; i < metin.size();) {
        if (++karakter > en_cok) {
            sonuc += "…";
            break;
        }
        const std::size_t bas = i;
        const char32_t kod = siradaki_kod_noktasi(metin, i);
        if (kod == U'\n') {
            sonuc += " ↵ ";
        } else if (kod == U'\r' || kod == U'\t') {
            sonuc += ' ';
        } else {
            sonuc.append(metin.substr(bas, i - bas));
        }
    }
    return sonuc;
}

// Built by appending: GCC 12 warns falsely about a literal + a temporary.
std::string onekli(std::string_view onek, const std::string& metin) {
    std::string sonuc(onek);
    sonuc += metin;
    return sonuc;
}
std::string kayit_kimligi(std::size_t sira) { return onekli("k", std::to_string(sira)); }

// The file types both dialogs offer.
TclNesnesi aktarma_turleri(bool hepsi) {
    std::vector<Kelime> turler = {tcl_listesi({"CSV dosyası", ".csv"}),
                                  tcl_listesi({"TSV dosyası", tcl_listesi({".tsv", ".txt"})}),
                                  tcl_listesi({"Yanitor bilgi tabanı (JSON)", ".json"})};
    if (hepsi) turler.emplace_back(tcl_listesi({"Tüm dosyalar", "*"}));
    std::vector<Tcl_Obj*> ogeler;
    for (const Kelime& k : turler) ogeler.push_back(k.nesne.get());
    return TclNesnesi(Tcl_NewListObj(static_cast<int>(ogeler.size()), ogeler.data()));
}

}  // namespace

BilgiTabaniGUI::BilgiTabaniGUI(Tk_Window ana_pencere, ArkadanYukleme* yukleme)
    : tcl_(Tk_Interp(ana_pencere)), root(Tk_PathName(ana_pencere)) {
    Tcl_Interp* tcl = yorumlayici();
    const std::string& kok = root;
    const auto alt = [&](const char* ad) { return (kok == "." ? "." : kok + ".") + ad; };

    tcl_cagir(tcl, {"wm", "title", kok, pencere_basligi});
    tcl_cagir(tcl, {"wm", "geometry", kok, "900x600"});
    tcl_cagir(tcl, {"wm", "minsize", kok, "500", "300"});

    const std::string ust = alt("ust"), orta = alt("orta"), alt_dugmeler = alt("dugmeler");
    arama_alani = ust + ".alan";
    icinde_dugmesi = ust + ".icinde";
    benzeyen_dugmesi = ust + ".benzeyen";
    liste = orta + ".liste";
    const std::string kaydirma = orta + ".kaydirma";
    ekle_dugmesi = alt_dugmeler + ".ekle";
    duzelt_dugmesi = alt_dugmeler + ".duzelt";
    sil_dugmesi = alt_dugmeler + ".sil";
    geri_al_dugmesi = alt_dugmeler + ".geri_al";
    ice_aktar_dugmesi = alt_dugmeler + ".ice_aktar";
    disa_aktar_dugmesi = alt_dugmeler + ".disa_aktar";
    durum_satiri = alt("durum");

    // Application commands, registered here and nowhere else.
    komutlari_kaydet();
    try {
        Tcl_SetVar2(tcl, aranan_degiskeni, nullptr, "", TCL_GLOBAL_ONLY);
        Tcl_SetVar2(tcl, yol_degiskeni, nullptr, "icinde", TCL_GLOBAL_ONLY);

        tcl_cagir(tcl, {"ttk::frame", ust, "-padding", "8 8 8 4"});
        tcl_cagir(tcl, {"ttk::label", ust + ".etiket", "-text", "Ara:"});
        tcl_cagir(tcl, {"ttk::entry", arama_alani, "-textvariable", aranan_degiskeni});
        for (const auto& [dugme, metin, deger] :
             {std::tuple{icinde_dugmesi, "İçinde geçen", "icinde"},
              std::tuple{benzeyen_dugmesi, "Benzeyen", "benzeyen"}})
            tcl_cagir(tcl, {"ttk::radiobutton", dugme, "-text", metin, "-value", deger, "-variable",
                            yol_degiskeni, "-command", "::yanitor_bilgi::ara"});
        tcl_cagir(tcl, {"pack", ust + ".etiket", "-side", "left"});
        tcl_cagir(tcl, {"pack", arama_alani, "-side", "left", "-fill", "x", "-expand", "1", "-padx",
                        "6"});
        tcl_cagir(tcl, {"pack", icinde_dugmesi, benzeyen_dugmesi, "-side", "left", "-padx", "4"});
        tcl_cagir(tcl, {"pack", ust, "-side", "top", "-fill", "x"});

        tcl_cagir(tcl, {"ttk::frame", alt_dugmeler, "-padding", "8 4"});
        const std::pair<const std::string*, const char*> dugmeler[] = {
            {&ekle_dugmesi, "Ekle"},
            {&duzelt_dugmesi, "Düzelt"},
            {&sil_dugmesi, "Sil"},
            {&geri_al_dugmesi, "Geri Al"}};
        const char* komutlar[] = {"::yanitor_bilgi::ekle", "::yanitor_bilgi::duzelt",
                                  "::yanitor_bilgi::sil", "::yanitor_bilgi::geri_al"};
        for (std::size_t i = 0; i < 4; ++i) {
            tcl_cagir(tcl, {"ttk::button", *dugmeler[i].first, "-text", dugmeler[i].second,
                            "-command", komutlar[i]});
            tcl_cagir(tcl, {"pack", *dugmeler[i].first, "-side", "left", "-padx", "4"});
        }
        // Import and export at the other end of the row.
        tcl_cagir(tcl, {"ttk::button", disa_aktar_dugmesi, "-text", "Dışa Aktar…", "-command",
                        "::yanitor_bilgi::disa_aktar"});
        tcl_cagir(tcl, {"ttk::button", ice_aktar_dugmesi, "-text", "İçe Aktar…", "-command",
                        "::yanitor_bilgi::ice_aktar"});
        tcl_cagir(tcl,
                  {"pack", disa_aktar_dugmesi, ice_aktar_dugmesi, "-side", "right", "-padx", "4"});
        tcl_cagir(tcl, {"ttk::label", durum_satiri, "-padding", "8 2 8 8"});
        tcl_cagir(tcl, {"pack", durum_satiri, "-side", "bottom", "-fill", "x"});
        tcl_cagir(tcl, {"pack", alt_dugmeler, "-side", "bottom", "-fill", "x"});

        // The list holds only the rows shown, never a row per entry.
        tcl_cagir(tcl, {"ttk::frame", orta, "-padding", "8 0"});
        tcl_cagir(tcl, {"ttk::treeview", liste, "-show", "headings", "-selectmode", "browse",
                        "-columns", "sira benzerlik soru cevap cevaplayan", "-yscrollcommand",
                        tcl_listesi({kaydirma, "set"})});
        tcl_cagir(tcl, {"ttk::scrollbar", kaydirma, "-orient", "vertical", "-command",
                        tcl_listesi({liste, "yview"})});
        const std::tuple<const char*, const char*, const char*, const char*> sutunlar[] = {
            {"sira", "#", "70", "0"},
            {"benzerlik", "Benzerlik", "80", "0"},
            {"soru", "Soru", "300", "1"},
            {"cevap", "Cevap", "320", "1"},
            {"cevaplayan", "Cevaplayan", "90", "0"}};
        for (const auto& [ad, baslik, genislik, esner] : sutunlar) {
            tcl_cagir(tcl, {liste, "heading", ad, "-text", baslik, "-anchor", "w"});
            tcl_cagir(tcl, {liste, "column", ad, "-width", genislik, "-stretch", esner});
        }
        // Entries that can never answer, since an earlier one has exactly
        // the same question.
        tcl_cagir(tcl, {liste, "tag", "configure", "golgede", "-foreground", "#8a8a8a"});
        tcl_cagir(tcl, {"pack", kaydirma, "-side", "right", "-fill", "y"});
        tcl_cagir(tcl, {"pack", liste, "-side", "left", "-fill", "both", "-expand", "1"});
        tcl_cagir(tcl, {"pack", orta, "-side", "top", "-fill", "both", "-expand", "1"});

        for (const char* tus : {"<Double-1>", "<Return>", "<KP_Enter>"})
            tcl_cagir(tcl, {"bind", liste, tus, "::yanitor_bilgi::duzelt"});
        tcl_cagir(tcl, {"bind", liste, "<Delete>", "::yanitor_bilgi::sil"});
        for (const char* tus : {"<Control-z>", "<Control-Z>"})
            tcl_cagir(tcl, {"bind", kok, tus, "::yanitor_bilgi::geri_al"});
        // Back in this window: what another window saved meanwhile is shown.
        tcl_cagir(tcl, {"bind", kok, "<FocusIn>", "::yanitor_bilgi::disaridan_degistiyse"});
        // Every change of the field searches again, typed or pasted.
        tcl_cagir(tcl,
                  {"trace", "add", "variable", aranan_degiskeni, "write", "::yanitor_bilgi::ara"});

        // The widgets were built while the file was read.
        veritabani = yukleme ? yukleme->al(dosya_durumu) : veritabanini_yukle(dosya_durumu);

        // A million entries take a moment to index: the window comes up
        // first, then the first entries (drawing a screen of rows takes
        // about as long as mapping the window), then the index.
        dizin_bekleniyor_ = true;
        // Laid out and mapped now, so that the rows and the index, made in
        // a moment, cannot hold the window back.
        tcl_cagir(tcl, {"update", "idletasks"});
        tcl_cagir(tcl, {"after", "0", "::yanitor_bilgi::ilk_satirlari_tamamla"});
        tcl_cagir(tcl, {"after", "50", "::yanitor_bilgi::dizini_kur"});
        tcl_cagir(tcl, {"focus", arama_alani});
    } catch (...) {
        // Nothing is left of a window that is not going to exist: neither
        // its widgets and bindings nor its commands, which point at this
        // object.
        try {
            tcl_cagir(tcl, {"destroy", ust, orta, alt_dugmeler, durum_satiri});
            for (const char* olay : {"<FocusIn>", "<Control-z>", "<Control-Z>"})
                tcl_cagir(tcl, {"bind", kok, olay, ""});
        } catch (...) {
            // the interpreter is going, and they with it
        }
        komutlari_sil();
        throw;
    }
}

BilgiTabaniGUI::~BilgiTabaniGUI() { komutlari_sil(); }

void BilgiTabaniGUI::komutlari_kaydet() {
    Tcl_Interp* tcl = yorumlayici();
    const std::pair<const char*, Tcl_ObjCmdProc*> komutlar[] = {
        {"::yanitor_bilgi::ara", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::ara>},
        {"::yanitor_bilgi::duzelt", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::duzelt>},
        {"::yanitor_bilgi::ekle", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::ekle>},
        {"::yanitor_bilgi::sil", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::sil>},
        {"::yanitor_bilgi::geri_al", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::geri_al>},
        {"::yanitor_bilgi::kaydet", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::kaydet>},
        {"::yanitor_bilgi::ilk_satirlari_tamamla",
         uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::ilk_satirlari_tamamla>},
        {"::yanitor_bilgi::dizini_kur", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::dizini_kur>},
        {"::yanitor_bilgi::benzeyenleri_tamamla",
         uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::benzeyenleri_tamamla>},
        {"::yanitor_bilgi::ice_aktar", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::ice_aktar>},
        {"::yanitor_bilgi::disa_aktar", uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::disa_aktar>},
        {"::yanitor_bilgi::ozeti_guncelle",
         uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::ozeti_guncelle>},
        {"::yanitor_bilgi::ice_aktarmayi_onayla",
         uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::ice_aktarmayi_onayla>},
        {"::yanitor_bilgi::aktarmayi_durdur",
         uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::aktarmayi_durdur>},
        {"::yanitor_bilgi::disaridan_degistiyse",
         uye_komutu<BilgiTabaniGUI, &BilgiTabaniGUI::disaridan_degistiyse>},
    };
    for (const auto& [ad, komut] : komutlar) Tcl_CreateObjCommand(tcl, ad, komut, this, nullptr);
}

void BilgiTabaniGUI::komutlari_sil() {
    if (Tcl_InterpDeleted(tcl_)) return;
    Tcl_Eval(tcl_, "catch {after cancel ::yanitor_bilgi::ilk_satirlari_tamamla}");
    Tcl_Eval(tcl_, "catch {after cancel ::yanitor_bilgi::dizini_kur}");
    Tcl_Eval(tcl_, "catch {after cancel ::yanitor_bilgi::benzeyenleri_tamamla}");
    Tcl_Eval(tcl_, "catch {namespace delete ::yanitor_bilgi}");
    Tcl_ResetResult(tcl_);
}

// --- The list ---

void BilgiTabaniGUI::ilk_satirlari_tamamla() {
    if (dizin_bekleniyor_) listeyi_goster();
}

void BilgiTabaniGUI::dizini_kur() {
    if (dizin_bekleniyor_) belge_degisti();
}

void BilgiTabaniGUI::belge_degisti() {
    dizin_bekleniyor_ = false;
    dizin_.reset();
    bicim_hatasi_.clear();
    try {
        dizin_.emplace(veritabani);
    } catch (const BicimHatasi& e) {
        bicim_hatasi_ = e.what();
    }
    listeyi_goster();
}

void BilgiTabaniGUI::disaridan_degistiyse() {
    if (!pencere_acik_) yeniden_oku();
}

void BilgiTabaniGUI::yeniden_oku() {
    try {
        if (degistiyse_yeniden_oku(veritabani, dosya_durumu)) belge_degisti();
    } catch (const VeritabaniHatasi& e) {
        // Half saved elsewhere, say: the list stays as it is until it reads.
        std::cerr << "yanitor-bilgi: " << e.what() << '\n';
    }
}

void BilgiTabaniGUI::ara() {
    if (dizin_bekleniyor_) {
        belge_degisti();
    } else {
        listeyi_goster();
    }
}

void BilgiTabaniGUI::benzeyenleri_tamamla() {
    benzeyenlerin_hepsi_ = true;
    listeyi_goster();
    benzeyenlerin_hepsi_ = false;
}

void BilgiTabaniGUI::listeyi_goster() {
    Tcl_Interp* tcl = yorumlayici();
    tcl_cagir(tcl, {"after", "cancel", "::yanitor_bilgi::benzeyenleri_tamamla"});
    const Tcl_Obj* aranan_nesnesi = Tcl_GetVar2Ex(tcl, aranan_degiskeni, nullptr, TCL_GLOBAL_ONLY);
    const std::string aranan =
        aranan_nesnesi ? utf8_metni(const_cast<Tcl_Obj*>(aranan_nesnesi)) : std::string();
    const bool benzeyen =
        tcl_cagir_metin(tcl, {"set", yol_degiskeni}) == "benzeyen" && !aranan.empty();
    const Deger* sorular = sorular_dizisi(veritabani);
    const std::size_t toplam_kayit = sorular && sorular->IsArray() ? sorular->Size() : 0;

    std::vector<std::size_t> satirlar;
    std::vector<double> oranlar;
    std::size_t bulunan = 0;
    bool benzeyen_yarim = false;
    // Before the index: the first entries, and which of them an earlier one
    // shadows, which only earlier entries decide.
    std::unordered_map<std::string_view, std::size_t> ilkler;
    const auto golgeleyen = [&](std::size_t sira) -> std::optional<std::size_t> {
        if (dizin_) return dizin_->golgeleyen(sira);
        const Deger* soru = uyesi((*sorular)[static_cast<rapidjson::SizeType>(sira)], "soru");
        if (!soru || !metin_mi(*soru)) return std::nullopt;
        const auto [yer, yeni] =
            ilkler.try_emplace(std::string_view(soru->GetString(), soru->GetStringLength()), sira);
        if (yeni) return std::nullopt;
        return yer->second;
    };
    if (dizin_bekleniyor_) {
        for (std::size_t i = 0; i < std::min(toplam_kayit, en_cok_satir); ++i)
            satirlar.push_back(i);
        bulunan = toplam_kayit;
    } else if (!dizin_) {
        // Nothing to list, and why.
    } else if (benzeyen && !benzeyenlerin_hepsi_) {
        // The entry that answers at once, for about a chat turn's cost; the
        // whole list, which costs several, once the window is idle, so that
        // a key typed meanwhile searches afresh instead of waiting for it.
        if (const std::optional<Benzeyen> ilk = dizin_->cevaplayan(aranan)) {
            satirlar.push_back(ilk->sira);
            oranlar.push_back(ilk->oran);
        }
        benzeyen_yarim = true;
    } else if (benzeyen) {
        for (const Benzeyen& b : dizin_->benzeyenler(aranan, en_cok_benzeyen)) {
            satirlar.push_back(b.sira);
            oranlar.push_back(b.oran);
        }
        bulunan = satirlar.size();
    } else {
        IcindeGecenler sonuc = dizin_->icinde_gecenler(aranan, en_cok_satir);
        satirlar = std::move(sonuc.siralar);
        bulunan = sonuc.toplam;
    }

    tcl_cagir(tcl, {liste, "delete", tcl_cagir(tcl, {liste, "children", ""})});
    sutunlari_goster(benzeyen);
    for (std::size_t k = 0; k < satirlar.size(); ++k) {
        const std::size_t sira = satirlar[k];
        const Deger& kayit = (*sorular)[static_cast<rapidjson::SizeType>(sira)];
        const Deger* soru = uyesi(kayit, "soru");
        const Deger* cevap = uyesi(kayit, "cevap");
        const std::optional<std::size_t> golge = golgeleyen(sira);
        // The list as it is, not its text: Tcl would parse that into a list again.
        TclNesnesi degerler =
            tcl_listesi({turkce_sayi(sira + 1), benzeyen ? yuzde(oranlar[k]) : std::string(),
                         hucre(soru ? cevap_metni(*soru) : std::string()),
                         hucre(cevap ? cevap_metni(*cevap) : std::string()),
                         golge ? onekli("#", turkce_sayi(*golge + 1)) : std::string()});
        tcl_cagir(tcl, {liste, "insert", "", "end", "-id", kayit_kimligi(sira), "-values",
                        std::move(degerler), "-tags", golge ? "golgede" : ""});
    }

    std::string durum;
    if (!dizin_ && !dizin_bekleniyor_) {
        durum = bicim_hatasi_;
    } else if (benzeyen_yarim) {
        durum = turkce_sayi(toplam_kayit) + " kayıt içinde en benzerler aranıyor…";
    } else if (benzeyen) {
        durum = turkce_sayi(toplam_kayit) + " kayıttan en benzer " + turkce_sayi(bulunan) +
                " kayıt gösteriliyor";
    } else if (bulunan > satirlar.size()) {
        durum = turkce_sayi(bulunan) + (aranan.empty() ? " kayıttan " : " bulunan kayıttan ") +
                turkce_sayi(satirlar.size()) + "'i gösteriliyor";
    } else {
        durum = turkce_sayi(bulunan) + (aranan.empty() ? " kayıt" : " kayıt bulundu");
    }
    tcl_cagir(tcl, {durum_satiri, "configure", "-text", durum});
    // After the row above is drawn, which is waiting for idle time too.
    if (benzeyen_yarim) tcl_cagir(tcl, {"after", "idle", "::yanitor_bilgi::benzeyenleri_tamamla"});
}

std::optional<std::size_t> BilgiTabaniGUI::secili_kayit() {
    const std::string secili = tcl_cagir_metin(yorumlayici(), {liste, "selection"});
    if (secili.size() < 2 || secili[0] != 'k') return std::nullopt;
    try {
        return static_cast<std::size_t>(std::stoull(secili.substr(1)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// --- Changing the knowledge ---

// A failed save leaves the document as it was read: the file did not change
// by this window, and a change made elsewhere is found by the next save.
// Shows the similarity column or hides it. The columns shown keep the width
// they had between them, as when the window is resized: the answer's column
// gives up or takes the difference, down to a narrow width, then the
// question's; otherwise the last column would be pushed out of sight.
void BilgiTabaniGUI::sutunlari_goster(bool benzerlikli) {
    Tcl_Interp* tcl = yorumlayici();
    using Sutunlar = std::vector<const char*>;
    const Sutunlar hepsi = {"sira", "benzerlik", "soru", "cevap", "cevaplayan"};
    const Sutunlar benzerliksiz = {"sira", "soru", "cevap", "cevaplayan"};
    const auto adlari = [](const Sutunlar& sutunlar) {
        std::string s;
        for (const char* sutun : sutunlar) (s += s.empty() ? "" : " ") += sutun;
        return s;
    };
    const std::string onceki = tcl_cagir_metin(tcl, {liste, "cget", "-displaycolumns"});
    const Sutunlar& gorunenler = benzerlikli ? hepsi : benzerliksiz;
    if (onceki == adlari(gorunenler)) return;
    const auto genisligi = [&](const char* sutun) {
        return std::stoi(tcl_cagir_metin(tcl, {liste, "column", sutun, "-width"}));
    };
    const auto toplam = [&](const Sutunlar& sutunlar) {
        int t = 0;
        for (const char* sutun : sutunlar) t += genisligi(sutun);
        return t;
    };
    // Until now either every column ("#all", at first) or the other set.
    const int istenen = toplam(onceki == adlari(benzerliksiz) ? benzerliksiz : hepsi);
    tcl_cagir(tcl, {liste, "configure", "-displaycolumns", adlari(gorunenler)});
    int fark = istenen - toplam(gorunenler);
    for (const char* sutun : {"cevap", "soru"}) {
        const int eski = genisligi(sutun);
        const int yeni = std::max(eski + fark, std::min(eski, 120));
        fark -= yeni - eski;
        tcl_cagir(tcl, {liste, "column", sutun, "-width", std::to_string(yeni)});
    }
}

BilgiTabaniGUI::Sonuc BilgiTabaniGUI::degisiklikleri_yap(
    const std::vector<Degisiklik>& degisiklikler) {
    Tcl_Interp* tcl = yorumlayici();
    std::vector<Degisiklik> yapilanlar;
    try {
        yapilanlar = degisiklikleri_kaydet(veritabani, dosya_durumu, degisiklikler).yapilanlar;
    } catch (const GuvencesizDegisiklik& e) {
        // In the file, but not sure to survive a power loss: said, and kept.
        yapilanlar = e.yapilanlar;
        hata_penceresi(tcl, root, e.what());
    } catch (const KayitDegismis& e) {
        hata_penceresi(tcl, root, e.what());
        yeniden_oku();
        return Sonuc::kayit_degismis;
    } catch (const VeritabaniHatasi& e) {
        std::cerr << "yanitor-bilgi: " << e.what() << '\n';
        hata_penceresi(tcl, root, e.what());
        // The document holds the same values, but a failed change may have
        // moved them: the index's views are taken again.
        belge_degisti();
        return Sonuc::yapilamadi;
    }
    std::vector<Degisiklik> tersleri;
    for (auto d = yapilanlar.rbegin(); d != yapilanlar.rend(); ++d) tersleri.push_back(d->tersi());
    geri_alinacaklar_.push_back(std::move(tersleri));
    std::optional<std::size_t> yer;
    if (!yapilanlar.empty()) yer = yapilanlar.back().sira();
    belge_degisti();
    const Deger* sorular = sorular_dizisi(veritabani);
    if (!yer && sorular && sorular->Size() > 0) yer = sorular->Size() - 1;
    if (yer) {
        const std::string kimlik = kayit_kimligi(*yer);
        if (tcl_cagir_metin(tcl, {liste, "exists", kimlik}) == "1") {
            tcl_cagir(tcl, {liste, "selection", "set", kimlik});
            tcl_cagir(tcl, {liste, "focus", kimlik});
            tcl_cagir(tcl, {liste, "see", kimlik});
        }
    }
    return Sonuc::yapildi;
}

void BilgiTabaniGUI::duzelt() {
    if (const std::optional<std::size_t> sira = secili_kayit()) duzenleme_penceresi(sira);
}

void BilgiTabaniGUI::ekle() { duzenleme_penceresi(std::nullopt); }

void BilgiTabaniGUI::sil() {
    const std::optional<std::size_t> sira = secili_kayit();
    const Deger* sorular = sorular_dizisi(veritabani);
    if (!sira || !sorular || *sira >= sorular->Size()) return;
    const Deger& kayit = (*sorular)[static_cast<rapidjson::SizeType>(*sira)];
    const Deger* soru = uyesi(kayit, "soru");
    const std::string metin =
        "Bu kayıt silinsin mi?\n\n«" + (soru ? cevap_metni(*soru) : std::string()) + "»";
    const std::string cevap = tcl_cagir_metin(
        yorumlayici(),
        {"tk_dialog", ".sil_onayi", "Kaydı Sil", metin, "question", "1", "Sil", "Vazgeç"});
    if (cevap != "0") return;
    degisiklikleri_yap({Degisiklik::silme(veritabani, *sira)});
}

// Undoing is a change like any other, saved the same way; it is not itself
// undone. One that failed to save stays, to be tried again.
void BilgiTabaniGUI::geri_al() {
    if (geri_alinacaklar_.empty()) return;
    std::vector<Degisiklik> son = std::move(geri_alinacaklar_.back());
    geri_alinacaklar_.pop_back();
    const std::size_t kalan = geri_alinacaklar_.size();
    const Sonuc sonuc = degisiklikleri_yap(son);
    while (geri_alinacaklar_.size() > kalan) geri_alinacaklar_.pop_back();
    if (sonuc == Sonuc::yapilamadi) geri_alinacaklar_.push_back(std::move(son));
}

// The dialog in which an entry is corrected or a new one written: modal over
// the list, with the question on one line and the answer on several.
void BilgiTabaniGUI::duzenleme_penceresi(std::optional<std::size_t> sira) {
    Tcl_Interp* tcl = yorumlayici();
    const Deger* sorular = sorular_dizisi(veritabani);
    if (sira && (!sorular || *sira >= sorular->Size())) return;
    const std::string w = duzenleme_yolu;
    duzenlenen_ = sira;
    pencere_acik_ = true;
    struct Kapaninca {
        bool& acik;
        ~Kapaninca() { acik = false; }
    } kapaninca{pencere_acik_};

    tcl_cagir(tcl, {"toplevel", w});
    const PencereBekcisi bekci(tcl, w);
    tcl_cagir(tcl, {"wm", "withdraw", w});
    tcl_cagir(tcl, {"wm", "title", w, sira ? "Kaydı Düzelt" : "Yeni Kayıt"});
    tcl_cagir(tcl, {"wm", "transient", w, root});
    // A themed background behind the fields, as the list's window has.
    tcl_cagir(tcl, {"ttk::frame", w + ".zemin"});
    tcl_cagir(tcl, {"place", w + ".zemin", "-relwidth", "1", "-relheight", "1"});
    tcl_cagir(tcl, {"ttk::label", w + ".soru_etiketi", "-text", "Soru:"});
    tcl_cagir(tcl, {"ttk::entry", duzenleme_sorusu, "-width", "60"});
    tcl_cagir(tcl, {"ttk::label", w + ".cevap_etiketi", "-text", "Cevap:"});
    tcl_cagir(tcl, {"text", duzenleme_cevabi, "-width", "60", "-height", "8", "-wrap", "word",
                    "-undo", "1"});
    const std::string dugmeler = w + ".dugmeler";
    tcl_cagir(tcl, {"ttk::frame", dugmeler});
    tcl_cagir(tcl, {"ttk::button", dugmeler + ".kaydet", "-text", "Kaydet", "-default", "active",
                    "-command", "::yanitor_bilgi::kaydet"});
    tcl_cagir(tcl, {"ttk::button", dugmeler + ".vazgec", "-text", "Vazgeç", "-command",
                    tcl_listesi({"destroy", w})});
    tcl_cagir(tcl,
              {"pack", dugmeler + ".kaydet", dugmeler + ".vazgec", "-side", "left", "-padx", "5"});
    tcl_cagir(tcl, {"pack", w + ".soru_etiketi", "-anchor", "w", "-padx", "10", "-pady", "10 0"});
    tcl_cagir(tcl, {"pack", duzenleme_sorusu, "-fill", "x", "-padx", "10", "-pady", "0 8"});
    tcl_cagir(tcl, {"pack", w + ".cevap_etiketi", "-anchor", "w", "-padx", "10"});
    tcl_cagir(tcl, {"pack", duzenleme_cevabi, "-fill", "both", "-expand", "1", "-padx", "10"});
    tcl_cagir(tcl, {"pack", dugmeler, "-pady", "10"});
    // Return in the one-line field saves; in the answer it breaks the line.
    for (const char* tus : {"<Return>", "<KP_Enter>"})
        tcl_cagir(tcl, {"bind", duzenleme_sorusu, tus, "::yanitor_bilgi::kaydet"});
    tcl_cagir(tcl, {"bind", w, "<Escape>", tcl_listesi({"destroy", w})});
    tcl_cagir(tcl, {"wm", "protocol", w, "WM_DELETE_WINDOW", tcl_listesi({"destroy", w})});

    if (sira) {
        const Deger& kayit = (*sorular)[static_cast<rapidjson::SizeType>(*sira)];
        const Deger* soru = uyesi(kayit, "soru");
        const Deger* cevap = uyesi(kayit, "cevap");
        tcl_cagir(tcl, {duzenleme_sorusu, "insert", "0", soru ? cevap_metni(*soru) : ""});
        tcl_cagir(tcl, {duzenleme_cevabi, "insert", "1.0", cevap ? cevap_metni(*cevap) : ""});
        tcl_cagir(tcl, {duzenleme_cevabi, "edit", "reset"});
    }

    tcl_cagir(tcl, {"wm", "deiconify", w});
    tcl_cagir(tcl, {"grab", "set", w});
    tcl_cagir(tcl, {"focus", duzenleme_sorusu});
    tcl_cagir(tcl, {"tkwait", "window", w});
}

void BilgiTabaniGUI::kaydet() {
    Tcl_Interp* tcl = yorumlayici();
    if (tcl_cagir_metin(tcl, {"winfo", "exists", duzenleme_yolu}) != "1") return;
    const std::string soru = tcl_cagir_metin(tcl, {duzenleme_sorusu, "get"});
    const std::string cevap = tcl_cagir_metin(tcl, {duzenleme_cevabi, "get", "1.0", "end-1c"});
    std::optional<Degisiklik> degisiklik;
    try {
        degisiklik = duzenlenen_ ? Degisiklik::duzeltme(veritabani, *duzenlenen_, soru, cevap)
                                 : Degisiklik::ekleme(soru, cevap);
    } catch (const BicimHatasi& e) {
        hata_penceresi(tcl, duzenleme_yolu, e.what());
        return;
    }
    // Saved, or the entry is gone: the dialog has done its part. A failed
    // save keeps it open with its text, to be tried again.
    if (degisiklikleri_yap({*degisiklik}) != Sonuc::yapilamadi)
        tcl_cagir(tcl, {"destroy", duzenleme_yolu});
}

// --- Import and export ---

bool BilgiTabaniGUI::ilerledi(std::uint64_t yapilan, std::uint64_t toplam) {
    Tcl_Interp* tcl = yorumlayici();
    constexpr const char* w = ".ilerleme";
    if (!ilerleme_gorunur_) {
        if (std::chrono::steady_clock::now() - is_basi_ < ilerleme_esigi_) return !durdurulsun_;
        ilerleme_gorunur_ = true;
        tcl_cagir(tcl, {"toplevel", w});
        tcl_cagir(tcl, {"wm", "title", w, pencere_basligi});
        tcl_cagir(tcl, {"wm", "transient", w, root});
        tcl_cagir(tcl, {"ttk::frame", std::string(w) + ".zemin", "-padding", "12"});
        tcl_cagir(tcl, {"ttk::label", std::string(w) + ".zemin.yazi", "-text", "Aktarılıyor…"});
        tcl_cagir(tcl, {"ttk::progressbar", std::string(w) + ".zemin.cubuk", "-length", "320",
                        "-maximum", "1000"});
        tcl_cagir(tcl, {"ttk::button", std::string(w) + ".zemin.vazgec", "-text", "Vazgeç",
                        "-command", "::yanitor_bilgi::aktarmayi_durdur"});
        for (const char* parca : {".zemin.yazi", ".zemin.cubuk", ".zemin.vazgec"})
            tcl_cagir(tcl, {"pack", std::string(w) + parca, "-pady", "4"});
        tcl_cagir(tcl, {"pack", std::string(w) + ".zemin", "-fill", "both"});
        tcl_cagir(tcl,
                  {"wm", "protocol", w, "WM_DELETE_WINDOW", "::yanitor_bilgi::aktarmayi_durdur"});
        tcl_cagir(tcl, {"grab", "set", w});
    }
    const std::uint64_t binde = toplam ? yapilan * 1000 / toplam : 0;
    tcl_cagir(tcl, {std::string(w) + ".zemin.cubuk", "configure", "-value", std::to_string(binde)});
    // The work runs in this callback's caller: events are seen here, so the
    // bar moves and "Vazgeç" can be pressed.
    tcl_cagir(tcl, {"update"});
    return !durdurulsun_;
}

void BilgiTabaniGUI::ilerlemeyi_bitir() {
    ilerleme_gorunur_ = false;
    tcl_cagir(yorumlayici(), {"destroy", ".ilerleme"});
}

void BilgiTabaniGUI::aktarmayi_durdur() { durdurulsun_ = true; }

void BilgiTabaniGUI::ice_aktar() {
    Tcl_Interp* tcl = yorumlayici();
    const std::string dosya =
        tcl_cagir_metin(tcl, {"tk_getOpenFile", "-parent", root, "-title", "İçe Aktar",
                              "-filetypes", aktarma_turleri(true)});
    if (dosya.empty()) return;
    is_basi_ = std::chrono::steady_clock::now();
    durdurulsun_ = false;
    const Ilerleme ilerleme = [this](std::uint64_t yapilan, std::uint64_t toplam) {
        return ilerledi(yapilan, toplam);
    };
    try {
        aktarilacak_ = ice_aktarilacaklari_oku(utf8_yol(dosya), ilerleme);
        siniflandir(*aktarilacak_, veritabani, true, ilerleme);
    } catch (const AktarmaDurduruldu&) {
        ilerlemeyi_bitir();
        aktarilacak_.reset();
        return;
    } catch (const VeritabaniHatasi& e) {
        ilerlemeyi_bitir();
        aktarilacak_.reset();
        hata_penceresi(tcl, root, e.what());
        return;
    }
    ilerlemeyi_bitir();

    // Nothing is written until the user has seen what would be and said so.
    constexpr const char* w = ".ice_aktar";
    tcl_cagir(tcl, {"toplevel", w});
    const PencereBekcisi bekci(tcl, w);
    struct Bitince {
        std::optional<IceAktarilanlar>& okunan;
        ~Bitince() { okunan.reset(); }
    } bitince{aktarilacak_};
    const std::string z = std::string(w) + ".zemin";
    tcl_cagir(tcl, {"wm", "withdraw", w});
    tcl_cagir(tcl, {"wm", "title", w, "İçe Aktar"});
    tcl_cagir(tcl, {"wm", "transient", w, root});
    tcl_cagir(tcl, {"ttk::frame", z, "-padding", "10"});
    tcl_cagir(tcl, {"ttk::label", z + ".ozet", "-wraplength", "560", "-justify", "left"});
    tcl_cagir(tcl, {"ttk::label", z + ".ayrinti", "-wraplength", "560", "-justify", "left"});
    tcl_cagir(tcl, {"ttk::treeview", z + ".ornek", "-show", "headings", "-height", "6", "-columns",
                    "soru cevap", "-selectmode", "none"});
    tcl_cagir(tcl, {z + ".ornek", "heading", "soru", "-text", "Soru", "-anchor", "w"});
    tcl_cagir(tcl, {z + ".ornek", "heading", "cevap", "-text", "Cevap", "-anchor", "w"});
    Tcl_SetVar2(tcl, "::yanitor_bilgi::ayni_atla", nullptr, "1", TCL_GLOBAL_ONLY);
    tcl_cagir(tcl, {"ttk::checkbutton", z + ".ayni", "-text", "Aynı olanları atla", "-variable",
                    "::yanitor_bilgi::ayni_atla", "-command", "::yanitor_bilgi::ozeti_guncelle"});
    tcl_cagir(tcl, {"ttk::frame", z + ".dugmeler"});
    tcl_cagir(tcl, {"ttk::button", z + ".dugmeler.ice_aktar", "-text", "İçe Aktar", "-default",
                    "active", "-command", "::yanitor_bilgi::ice_aktarmayi_onayla"});
    tcl_cagir(tcl, {"ttk::button", z + ".dugmeler.vazgec", "-text", "Vazgeç", "-command",
                    tcl_listesi({"destroy", w})});
    tcl_cagir(tcl, {"pack", z + ".dugmeler.ice_aktar", z + ".dugmeler.vazgec", "-side", "left",
                    "-padx", "5"});
    tcl_cagir(tcl, {"pack", z + ".ozet", z + ".ayrinti", "-anchor", "w", "-pady", "0 6"});
    tcl_cagir(tcl, {"pack", z + ".ornek", "-fill", "both", "-expand", "1"});
    tcl_cagir(tcl, {"pack", z + ".ayni", "-anchor", "w", "-pady", "6 0"});
    tcl_cagir(tcl, {"pack", z + ".dugmeler", "-pady", "10 0"});
    tcl_cagir(tcl, {"pack", z, "-fill", "both", "-expand", "1"});
    tcl_cagir(tcl, {"bind", w, "<Escape>", tcl_listesi({"destroy", w})});
    tcl_cagir(tcl, {"wm", "protocol", w, "WM_DELETE_WINDOW", tcl_listesi({"destroy", w})});
    ozeti_goster();  // counted above, with the checkbox on
    tcl_cagir(tcl, {"wm", "deiconify", w});
    tcl_cagir(tcl, {"grab", "set", w});
    tcl_cagir(tcl, {"focus", z + ".dugmeler.ice_aktar"});
    tcl_cagir(tcl, {"tkwait", "window", w});
}

// The checkbox changed: what would be added, counted again.
void BilgiTabaniGUI::ozeti_guncelle() {
    if (!aktarilacak_) return;
    const bool atla = tcl_cagir_metin(yorumlayici(), {"set", "::yanitor_bilgi::ayni_atla"}) == "1";
    siniflandir(*aktarilacak_, veritabani, atla);
    ozeti_goster();
}

// The summary as the file was last counted.
void BilgiTabaniGUI::ozeti_goster() {
    Tcl_Interp* tcl = yorumlayici();
    const std::string z = ".ice_aktar.zemin";
    tcl_cagir(tcl, {z + ".ozet", "configure", "-text", ozet_metni(*aktarilacak_)});
    tcl_cagir(tcl, {z + ".ayrinti", "configure", "-text", ozet_ayrintisi(*aktarilacak_)});
    tcl_cagir(tcl, {z + ".ornek", "delete", tcl_cagir(tcl, {z + ".ornek", "children", ""})});
    for (const auto& [soru, cevap] : ilk_ciftler(*aktarilacak_, 10))
        tcl_cagir(tcl, {z + ".ornek", "insert", "", "end", "-values",
                        tcl_listesi({hucre(soru), hucre(cevap)})});
    tcl_cagir(tcl, {z + ".dugmeler.ice_aktar", "state",
                    aktarilacak_->yeni > 0 ? "!disabled" : "disabled"});
}

// One save for the whole import, merged with what changed on disk meanwhile.
void BilgiTabaniGUI::ice_aktarmayi_onayla() {
    Tcl_Interp* tcl = yorumlayici();
    if (!aktarilacak_) return;
    try {
        const IceAktarmaSonucu sonuc = yanitor::ice_aktar(veritabani, dosya_durumu, *aktarilacak_);
        ice_aktarilanlari_geri_alinacak_yap(sonuc.eklenen);
        belge_degisti();
        tcl_cagir(tcl, {"destroy", ".ice_aktar"});
        tcl_cagir(tcl, {durum_satiri, "configure", "-text",
                        turkce_sayi(sonuc.eklenen) + " yeni çift eklendi."});
    } catch (const GuvencesizKayit& e) {
        // The entries are in the file, at its end: those marked to be added,
        // after whatever else the file gained meanwhile.
        ice_aktarilanlari_geri_alinacak_yap(aktarilacak_->yeni);
        belge_degisti();
        tcl_cagir(tcl, {"destroy", ".ice_aktar"});
        hata_penceresi(tcl, root, e.what());
    } catch (const VeritabaniHatasi& e) {
        // Nothing was written; the summary stays, to be tried again.
        belge_degisti();
        std::cerr << "yanitor-bilgi: " << e.what() << '\n';
        hata_penceresi(tcl, ".ice_aktar", e.what());
    }
}

// An import's entries are the last `eklenen` of the file as written; undoing
// it removes them, the last first, so that each is at the place noted.
void BilgiTabaniGUI::ice_aktarilanlari_geri_alinacak_yap(std::size_t eklenen) {
    const Deger* sorular = sorular_dizisi(veritabani);
    if (eklenen == 0 || !sorular || sorular->Size() < eklenen) return;
    std::vector<Degisiklik> silinecekler;
    silinecekler.reserve(eklenen);
    for (std::size_t sira = sorular->Size(); sira-- > sorular->Size() - eklenen;)
        silinecekler.push_back(Degisiklik::silme(veritabani, sira));
    geri_alinacaklar_.push_back(std::move(silinecekler));
}

void BilgiTabaniGUI::disa_aktar() {
    Tcl_Interp* tcl = yorumlayici();
    const std::string dosya =
        tcl_cagir_metin(tcl, {"tk_getSaveFile", "-parent", root, "-title", "Dışa Aktar",
                              "-filetypes", aktarma_turleri(false), "-defaultextension", ".csv"});
    if (dosya.empty()) return;
    is_basi_ = std::chrono::steady_clock::now();
    durdurulsun_ = false;
    try {
        const std::size_t n = yanitor::disa_aktar(
            veritabani, utf8_yol(dosya), [this](std::uint64_t yapilan, std::uint64_t toplam) {
                return ilerledi(yapilan, toplam);
            });
        ilerlemeyi_bitir();
        std::string metin = turkce_sayi(n);
        metin += " kayıt dışa aktarıldı: ";
        metin += tam_yol(utf8_yol(dosya));
        tcl_cagir(tcl, {durum_satiri, "configure", "-text", metin});
    } catch (const AktarmaDurduruldu&) {
        ilerlemeyi_bitir();
    } catch (const VeritabaniHatasi& e) {
        ilerlemeyi_bitir();
        hata_penceresi(tcl, root, e.what());
    }
}

}  // namespace yanitor
