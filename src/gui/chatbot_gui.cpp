#include "gui/chatbot_gui.h"

#include <algorithm>
#include <iostream>

#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/links.h"
#include "knowledge/lookup.h"
#include "knowledge/question_list.h"
#include "knowledge/search.h"
#include "knowledge/suggestions.h"
#include "tk/edit_menu.h"
#include "tk/link_opener.h"
#include "tk/tcl_call.h"
#include "tk/tooltip.h"
#include "tk/window_command.h"

// Last: its X11 headers define macros such as Bool.
#include <tk.h>

namespace yanitor {
namespace {

constexpr std::string_view ogretme_yolu = ".ogretme";
constexpr const char* ogretme_alani = ".ogretme.alan";
constexpr const char* ogretme_tamami = ".ogretme.dugmeler.tamam";
constexpr const char* ogretme_metni = "::yanitor::ogretme_metni";
constexpr const char* ogretme_onayi = "::yanitor::ogretme_onayi";

// The teaching dialog's buttons: "::yanitor::ogretmeyi_bitir 1" confirms,
// "... 0" cancels. Either way the dialog goes, which ends its wait.
int ogretmeyi_bitir(ClientData, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]) {
    if (sayi != 2) {
        Tcl_WrongNumArgs(tcl, 1, kelimeler, "onay");
        return TCL_ERROR;
    }
    Tcl_SetVar2Ex(tcl, ogretme_onayi, nullptr, kelimeler[1], TCL_GLOBAL_ONLY);
    try {
        tcl_cagir(tcl, {"destroy", std::string(ogretme_yolu)});
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
    return TCL_OK;
}

// Return or the keypad's Enter in the teaching dialog, on the window `%W`
// that has the focus: a focused button is pressed, as Space does; from the
// field, "Tamam".
int ogretmede_enter(ClientData, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]) {
    if (sayi != 2) {
        Tcl_WrongNumArgs(tcl, 1, kelimeler, "pencere");
        return TCL_ERROR;
    }
    try {
        const std::string odak = utf8_metni(kelimeler[1]);
        const bool dugme = tcl_cagir_metin(tcl, {"winfo", "class", odak}) == "Button";
        tcl_cagir(tcl, {dugme ? odak : std::string(ogretme_tamami), "invoke"});
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
    return TCL_OK;
}

// The teaching dialog lost the focus to another window (`%W` is the dialog
// itself). When that is a window of this program (the main window), under the
// pointer that clicked it,
// the focus goes back to the dialog's field: the dialog holds all input, so
// what the user types would otherwise go nowhere. (Tk drops the main
// window's own focus events while the dialog's grab holds, so the loss is
// seen from the dialog's side.) Another program that took the focus keeps it.
int ogretmeye_don(ClientData, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]) {
    if (sayi != 2) {
        Tcl_WrongNumArgs(tcl, 1, kelimeler, "pencere");
        return TCL_ERROR;
    }
    try {
        if (utf8_metni(kelimeler[1]) != ogretme_yolu) return TCL_OK;
        const std::string altindaki = tcl_cagir_metin(
            tcl, {"winfo", "containing", tcl_cagir(tcl, {"winfo", "pointerx", ogretme_yolu}),
                  tcl_cagir(tcl, {"winfo", "pointery", ogretme_yolu})});
        if (altindaki.empty() ||
            tcl_cagir_metin(tcl, {"winfo", "toplevel", altindaki}) == ogretme_yolu)
            return TCL_OK;
        tcl_cagir(tcl, {"raise", ogretme_yolu});
        tcl_cagir(tcl, {"focus", "-force", ogretme_alani});
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
    return TCL_OK;
}

// A Tcl list of texts, for a command's word.
TclNesnesi metin_listesi(const std::vector<std::string>& metinler) {
    TclNesnesi liste(Tcl_NewListObj(0, nullptr));
    for (const std::string& m : metinler)
        Tcl_ListObjAppendElement(nullptr, liste.get(), tcl_metni(m).get());
    return liste;
}

std::vector<std::string> liste_ogeleri(const TclNesnesi& liste) {
    int sayi = 0;
    Tcl_Obj** ogeler = nullptr;
    std::vector<std::string> sonuc;
    if (Tcl_ListObjGetElements(nullptr, liste.get(), &sayi, &ogeler) != TCL_OK) return sonuc;
    for (int i = 0; i < sayi; ++i) sonuc.push_back(utf8_metni(ogeler[i]));
    return sonuc;
}

// A text's length as Tk counts the characters of a text index.
std::size_t tcl_uzunlugu(std::string_view utf8) {
    const TclNesnesi nesne = tcl_metni(utf8);
    return static_cast<std::size_t>(Tcl_GetCharLength(nesne.get()));
}

constexpr std::string_view cevap_oneki = "cevap_", baglanti_oneki = "baglanti_";

int tam_sayi(Tcl_Interp* tcl, std::initializer_list<Kelime> komut) {
    int deger = 0;
    Tcl_GetIntFromObj(nullptr, tcl_cagir(tcl, komut).get(), &deger);
    return deger;
}

}  // namespace

ChatBotGUI::ChatBotGUI(Tk_Window ana_pencere)
    : tcl_(Tk_Interp(ana_pencere)), root(Tk_PathName(ana_pencere)) {
    Tcl_Interp* tcl = yorumlayici();
    const std::string& kok = root;
    const auto alt = [&](const char* ad) { return (kok == "." ? "." : kok + ".") + ad; };

    tcl_cagir(tcl, {"wm", "title", kok, "Yanitor v2"});
    tcl_cagir(tcl, {"wm", "geometry", kok, "600x600"});

    veritabani = veritabanini_yukle();

    label = alt("label");
    entry = alt("entry");
    const std::string cerceve = alt("text_frame");
    text_area = cerceve + ".text_area";
    const std::string kaydirma = cerceve + ".scrollbar";
    button = alt("button");
    clear_button = alt("clear_button");
    save_button = alt("save_button");
    quit_button = alt("quit_button");

    const auto paketle = [&](const std::string& pencere) {
        tcl_cagir(tcl, {"pack", pencere, "-pady", "10"});
    };

    // The edit menus and the answer lines' tooltip; their commands point at
    // them.
    duzenleme_ = std::make_unique<DuzenlemeMenusu>(tcl);
    ipucu_ = std::make_unique<IpucuGosterici>(
        tcl, text_area, [this](int x, int y) -> std::optional<std::string> {
            std::string indeks = "@";
            indeks += std::to_string(x);
            indeks += ',';
            indeks += std::to_string(y);
            const std::optional<std::string> etiket = cevap_etiketi(indeks);
            if (!etiket) return std::nullopt;
            const CevapSatiri& satir = cevap_satirlari_.at(*etiket);
            std::string yazi = "Eşleşen soru: «";
            yazi += satir.eslesen;
            yazi += "» · benzerlik ";
            yazi += yuzde(satir.oran);
            return yazi;
        });

    // Application commands, registered here and nowhere else.
    komutlari_kaydet();
    try {
        tcl_cagir(tcl, {"label", label, "-text", "Siz:"});
        paketle(label);
        tcl_cagir(tcl, {"entry", entry, "-width", "60"});
        paketle(entry);

        // The transcript: a frame holding the text and, at its right, a scroll
        // bar as high as the frame. Each drives the other through a command
        // prefix built as a list, never as script text.
        tcl_cagir(tcl, {"frame", cerceve});
        tcl_cagir(tcl, {"text", text_area, "-width", "60", "-height", "15", "-wrap", "char",
                        "-font", "TkTextFont", "-yscrollcommand", tcl_listesi({kaydirma, "set"})});
        // The two voices in two colours, a little space above each of the
        // user's lines, and links above both (a later tag wins).
        tcl_cagir(tcl, {text_area, "tag", "configure", "siz", "-foreground", "#1A237E", "-spacing1",
                        "8"});
        tcl_cagir(tcl, {text_area, "tag", "configure", "yanitor", "-foreground", "#00574B"});
        tcl_cagir(tcl, {text_area, "tag", "configure", "baglanti", "-foreground", "#0645AD",
                        "-underline", "1"});
        tcl_cagir(tcl, {text_area, "tag", "bind", "baglanti", "<Enter>",
                        tcl_listesi({text_area, "configure", "-cursor", "hand2"})});
        tcl_cagir(tcl, {text_area, "tag", "bind", "baglanti", "<Leave>",
                        tcl_listesi({text_area, "configure", "-cursor", "xterm"})});
        tcl_cagir(tcl, {text_area, "tag", "bind", "baglanti", "<Button-1>",
                        tcl_listesi({"::yanitor::baglantiyi_ac", "%x", "%y"})});
        tcl_cagir(tcl, {"scrollbar", kaydirma, "-orient", "vertical", "-command",
                        tcl_listesi({text_area, "yview"})});
        tcl_cagir(tcl, {"pack", kaydirma, "-side", "right", "-fill", "y"});
        tcl_cagir(tcl, {"pack", text_area, "-side", "left"});
        paketle(cerceve);

        // Under the pointer a button keeps its colour, a darker shade of it,
        // and its white text, instead of the toolkit's grey.
        const auto dugme = [&](const std::string& yol, const char* metin, const char* renk,
                               const char* koyu_renk, Kelime komut) {
            tcl_cagir(tcl, {"button", yol, "-text", metin, "-bg", renk, "-fg", "white",
                            "-activebackground", koyu_renk, "-activeforeground", "white",
                            "-command", std::move(komut)});
            paketle(yol);
        };
        dugme(button, "Soru Sor", "#4CAF50", "#388E3C", "::yanitor::soru_sor");
        dugme(clear_button, "Sohbeti Temizle", "#FF5722", "#E64A19", "::yanitor::sohbeti_temizle");
        dugme(save_button, "Kaydet", "#2196F3", "#1976D2", "::yanitor::sohbeti_kaydet");
        dugme(quit_button, "Çıkış", "#f44336", "#D32F2F", tcl_listesi({"destroy", kok}));

        // The keypad's Enter asks as Return does.
        for (const char* tus : {"<Return>", "<KP_Enter>"})
            tcl_cagir(tcl, {"bind", entry, tus, "::yanitor::soru_sor %K"});
        for (const char* tus : {"<Control-Key-s>", "<Control-Lock-Key-S>"})
            tcl_cagir(tcl, {"bind", kok, tus, "::yanitor::sohbeti_kaydet"});
        duzenleme_->bagla(entry);
        duzenleme_->bagla(text_area, [this](const std::string& menu, const std::string& indeks) {
            cevap_menusu(menu, indeks);
        });
        ipucu_->bagla("::yanitor::ipucu");
        boyutu_ayarla();
        // Laid out and mapped first: listing a million questions takes a
        // moment, which the window need not wait for. The list is there
        // before the first event is handled all the same.
        tcl_cagir(tcl, {"update", "idletasks"});
        try {
            adaylar_ = aday_listesi(veritabani);
        } catch (const BicimHatasi&) {
            // A document without the expected shape fails each turn instead.
        }
    } catch (...) {
        komutlari_sil();  // they point at this object, which is not going to exist
        throw;
    }
}

ChatBotGUI::~ChatBotGUI() { komutlari_sil(); }

// 600x600 where the widgets fit in it; on a screen whose fonts make them
// larger (high resolution), their requested size. Never smaller than that, so
// that no widget is cut off.
void ChatBotGUI::boyutu_ayarla() {
    Tcl_Interp* tcl = yorumlayici();
    tcl_cagir(tcl, {"update", "idletasks"});
    const int genislik = tam_sayi(tcl, {"winfo", "reqwidth", root});
    const int yukseklik = tam_sayi(tcl, {"winfo", "reqheight", root});
    tcl_cagir(tcl, {"wm", "minsize", root, std::to_string(genislik), std::to_string(yukseklik)});
    if (genislik > 600 || yukseklik > 600)
        tcl_cagir(tcl, {"wm", "geometry", root,
                        std::to_string(std::max(genislik, 600)) + "x" +
                            std::to_string(std::max(yukseklik, 600))});
}

void ChatBotGUI::komutlari_sil() {
    if (Tcl_InterpDeleted(tcl_)) return;
    for (const char* ad :
         {"::yanitor::soru_sor", "::yanitor::sohbeti_temizle", "::yanitor::sohbeti_kaydet",
          "::yanitor::ogretmeyi_bitir", "::yanitor::ogretmede_enter", "::yanitor::ogretmeye_don",
          "::yanitor::yanlis_cevap", "::yanitor::baglantiyi_ac", "::yanitor::oneriyi_sec",
          "::yanitor::ipucu", DuzenlemeMenusu::komut_adi, DuzenlemeMenusu::tumunu_sec_adi})
        Tcl_DeleteCommand(tcl_, ad);
}

void ChatBotGUI::komutlari_kaydet() {
    Tcl_Interp* tcl = yorumlayici();
    Tcl_CreateNamespace(tcl, "::yanitor", nullptr, nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::soru_sor", uye_komutu<ChatBotGUI, &ChatBotGUI::soru_sor>,
                         this, nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::sohbeti_temizle",
                         uye_komutu<ChatBotGUI, &ChatBotGUI::sohbeti_temizle>, this, nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::sohbeti_kaydet",
                         uye_komutu<ChatBotGUI, &ChatBotGUI::sohbeti_kaydet>, this, nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::ogretmeyi_bitir", ogretmeyi_bitir, nullptr, nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::ogretmede_enter", ogretmede_enter, nullptr, nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::ogretmeye_don", ogretmeye_don, nullptr, nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::yanlis_cevap",
                         kelimeli_uye_komutu<ChatBotGUI, &ChatBotGUI::yanlis_cevabi_ogret>, this,
                         nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::baglantiyi_ac",
                         kelimeli_uye_komutu<ChatBotGUI, &ChatBotGUI::baglantiyi_ac>, this,
                         nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::oneriyi_sec",
                         kelimeli_uye_komutu<ChatBotGUI, &ChatBotGUI::oneriyi_sec>, this, nullptr);
    Tcl_CreateObjCommand(tcl, "::yanitor::ipucu", IpucuGosterici::komut, ipucu_.get(), nullptr);
    Tcl_CreateObjCommand(tcl, DuzenlemeMenusu::komut_adi, DuzenlemeMenusu::komut, duzenleme_.get(),
                         nullptr);
    Tcl_CreateObjCommand(tcl, DuzenlemeMenusu::tumunu_sec_adi, DuzenlemeMenusu::tumunu_sec, nullptr,
                         nullptr);
}

// --- The question turn ---

void ChatBotGUI::soru_sor() {
    Tcl_Interp* tcl = yorumlayici();
    const std::string soru = tcl_cagir_metin(tcl, {entry, "get"});
    satir_ekle("Siz: " + soru);

    if (kucuk_harfle(soru) == "çık") {
        tcl_cagir(tcl, {"destroy", root});
        return;
    }

    // A correction made in Bilgi Tabanı (or a second window's pair) answers
    // from this turn on. A file that cannot be read just now leaves the
    // document as it is, until it can.
    try {
        if (degistiyse_yeniden_oku(veritabani, dosya_durumu)) adaylar_.reset();
    } catch (const VeritabaniHatasi& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }

    try {
        // The lookup's result, a view into the document, ends with this
        // block: teaching adds to the document and may replace it, which moves
        // its storage. The candidate list stays valid through additions and
        // is made afresh when a rewrite replaced the document.
        std::optional<std::string> verilecek_metin, eslesen;
        double oran = 0;
        {
            if (!adaylar_) adaylar_ = aday_listesi(veritabani);
            const std::optional<std::string_view> gelen_sonuc = yakin_sonuc_bul(soru, *adaylar_);
            if (gelen_sonuc && !gelen_sonuc->empty()) {
                const Deger* verilecek_cevap = cevabini_bul(*gelen_sonuc, veritabani);
                if (!verilecek_cevap)
                    throw BicimHatasi("veritabani.json: eşleşen soru yeniden bulunamadı");
                verilecek_metin = cevap_metni(*verilecek_cevap);
                eslesen = std::string(*gelen_sonuc);
                oran = benzerlik_orani(*gelen_sonuc, soru);
            }
        }
        if (verilecek_metin) {
            cevap_satiri_ekle(soru, *eslesen, oran, *verilecek_metin);
        } else {
            satir_ekle("Yanitor: Bunu nasıl cevaplayacağımı bilmiyorum. Öğretir misiniz?");
            // The line is on screen before the similar questions are looked
            // for, which at a million entries takes a moment.
            tcl_cagir(tcl, {"update", "idletasks"});
            const std::vector<BenzerSoru> benzerler =
                benzer_sorulari_bul(soru, *adaylar_, veritabani);
            const std::optional<std::string> yeni_cevap = ogretme_penceresi(soru, benzerler);
            // Closing the main window while the dialog was open ends the run.
            if (!tk_duruyor(tcl_)) return;
            if (yeni_cevap && !yeni_cevap->empty() && kucuk_harfle(*yeni_cevap) != "geç" &&
                !ogretileni_kaydet(soru, *yeni_cevap)) {
                // The entry keeps the question so the user sees what failed.
                girdiyi_sec();
                return;
            }
        }
    } catch (const BicimHatasi& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
        girdiyi_sec();
        return;
    }
    tcl_cagir(tcl, {entry, "delete", "0", "end"});
}

// Appends the taught pair to the document and writes it; thanks for it when
// it is in the file. False when the write failed: the pair stays in memory,
// answers later turns and is written with the next one.
bool ChatBotGUI::ogretileni_kaydet(const std::string& soru, const std::string& cevap) {
    Tcl_Interp* tcl = yorumlayici();
    if (!adaylar_) adaylar_ = aday_listesi(veritabani);
    ogretilen_cifti_ekle(veritabani, *adaylar_, soru, cevap);
    try {
        // Yazim::yeniden_okundu: the document is now the file's, with a
        // second window's or a hand edit's entries in it; the next turn
        // lists its questions afresh.
        if (veritabanina_yaz(veritabani) == Yazim::yeniden_okundu) adaylar_.reset();
    } catch (const GuvencesizKayit& e) {
        // Written, but not sure to survive a power loss: said, and thanked
        // for, since the pair is in the file.
        if (e.yazim == Yazim::yeniden_okundu) adaylar_.reset();
        std::cerr << "yanitor: " << e.what() << '\n';
        hata_penceresi(tcl, root, e.what());
    } catch (const VeritabaniHatasi& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
        hata_penceresi(tcl, root, e.what());
        return false;
    }
    satir_ekle("Yanitor: Teşekkürler, sayenizde yeni bir şey öğrendim.");
    return true;
}

// Follows the tail: a transcript whose end is in view keeps it in view, so
// the newest answer is seen; one scrolled back to read stays where it is.
std::string ChatBotGUI::satir_ekle(std::string_view satir,
                                   const std::vector<std::string>& etiketler) {
    Tcl_Interp* tcl = yorumlayici();
    std::string metin(satir);
    metin += '\n';
    std::vector<std::string> hepsi = {satir.starts_with("Siz: ") ? "siz" : "yanitor"};
    hepsi.insert(hepsi.end(), etiketler.begin(), etiketler.end());
    const bool sonda = sonu_gorunuyor();
    const std::string bas = tcl_cagir_metin(tcl, {text_area, "index", "end-1c"});
    tcl_cagir(tcl, {text_area, "insert", "end", metin, metin_listesi(hepsi)});
    if (sonda) tcl_cagir(tcl, {text_area, "see", "end"});
    return bas;
}

// An answer line: marked by a tag of its own, which knows what answered,
// and its addresses shown as links. The line's text is the answer line's.
void ChatBotGUI::cevap_satiri_ekle(const std::string& soru, std::string_view eslesen, double oran,
                                   const std::string& cevap) {
    Tcl_Interp* tcl = yorumlayici();
    std::string etiket(cevap_oneki);
    etiket += std::to_string(++etiket_sayaci_);
    std::string satir = "Yanitor: ";
    satir += cevap;
    cevap_satirlari_[etiket] = {soru, std::string(eslesen), oran};
    const std::string bas = satir_ekle(satir, {etiket});
    for (const Baglanti& b : baglantilari_bul(satir)) {
        std::string ad(baglanti_oneki);
        ad += std::to_string(++etiket_sayaci_);
        baglantilar_[ad] = b.adres;
        const auto konum = [&](std::size_t bayt) {
            std::string indeks = bas;
            indeks += " + ";
            indeks += std::to_string(tcl_uzunlugu(std::string_view(satir).substr(0, bayt)));
            indeks += " chars";
            return indeks;
        };
        tcl_cagir(tcl, {text_area, "tag", "add", "baglanti", konum(b.bas), konum(b.son)});
        tcl_cagir(tcl, {text_area, "tag", "add", ad, konum(b.bas), konum(b.son)});
    }
}

// The tag of the answer line at `indeks` of the transcript, if any.
std::optional<std::string> ChatBotGUI::cevap_etiketi(const std::string& indeks) {
    for (const std::string& etiket :
         liste_ogeleri(tcl_cagir(yorumlayici(), {text_area, "tag", "names", indeks})))
        if (etiket.starts_with(cevap_oneki) && cevap_satirlari_.contains(etiket)) return etiket;
    return std::nullopt;
}

// Below the edit entries, on an answer line: teaching its question anew,
// greyed with the reason when the stored question that answered is the
// typed one itself (the earliest exact match always answers).
void ChatBotGUI::cevap_menusu(const std::string& menu, const std::string& indeks) {
    Tcl_Interp* tcl = yorumlayici();
    const std::optional<std::string> etiket = cevap_etiketi(indeks);
    if (!etiket) return;
    const CevapSatiri& satir = cevap_satirlari_.at(*etiket);
    const bool kayitli = satir.eslesen == satir.soru;
    tcl_cagir(tcl, {menu, "add", "separator"});
    tcl_cagir(tcl, {menu, "add", "command", "-label", "Bu cevap yanlış, doğrusunu öğret…", "-state",
                    kayitli ? "disabled" : "normal", "-command",
                    tcl_listesi({"::yanitor::yanlis_cevap", *etiket})});
    if (kayitli)
        tcl_cagir(tcl, {menu, "add", "command", "-label",
                        "Bu soru zaten kayıtlı: Bilgi Tabanı'nda düzeltin", "-state", "disabled"});
}

void ChatBotGUI::yanlis_cevabi_ogret(const std::vector<std::string>& kelimeler) {
    if (kelimeler.size() != 1) return;
    const auto bulunan = cevap_satirlari_.find(kelimeler[0]);
    if (bulunan == cevap_satirlari_.end()) return;
    // Copied: clearing the transcript while the dialog is open forgets it.
    const CevapSatiri satir = bulunan->second;
    if (satir.eslesen == satir.soru) return;
    try {
        try {
            if (degistiyse_yeniden_oku(veritabani, dosya_durumu)) adaylar_.reset();
        } catch (const VeritabaniHatasi& e) {
            std::cerr << "yanitor: " << e.what() << '\n';
        }
        if (!adaylar_) adaylar_ = aday_listesi(veritabani);
        // The stored question that gave the wrong answer is no help here.
        std::vector<BenzerSoru> benzerler =
            benzer_sorulari_bul(satir.soru, *adaylar_, veritabani, 4);
        std::erase_if(benzerler, [&](const BenzerSoru& b) { return b.soru == satir.eslesen; });
        if (benzerler.size() > 3) benzerler.resize(3);
        const std::optional<std::string> yeni_cevap = ogretme_penceresi(satir.soru, benzerler);
        if (!tk_duruyor(tcl_)) return;
        if (yeni_cevap && !yeni_cevap->empty() && kucuk_harfle(*yeni_cevap) != "geç")
            ogretileni_kaydet(satir.soru, *yeni_cevap);
    } catch (const BicimHatasi& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
}

void ChatBotGUI::baglantiyi_ac(const std::vector<std::string>& kelimeler) {
    if (kelimeler.size() != 2) return;
    std::string indeks = "@";
    indeks += kelimeler[0];
    indeks += ',';
    indeks += kelimeler[1];
    for (const std::string& etiket :
         liste_ogeleri(tcl_cagir(yorumlayici(), {text_area, "tag", "names", indeks}))) {
        const auto bulunan = baglantilar_.find(etiket);
        if (bulunan != baglantilar_.end()) {
            adresi_ac(bulunan->second);
            return;
        }
    }
}

void ChatBotGUI::oneriyi_sec(const std::vector<std::string>& kelimeler) {
    if (kelimeler.size() != 1) return;
    Tcl_Interp* tcl = yorumlayici();
    const std::string& liste = kelimeler[0];
    std::vector<std::string> secilen = liste_ogeleri(tcl_cagir(tcl, {liste, "curselection"}));
    const std::string sira =
        secilen.empty() ? tcl_cagir_metin(tcl, {liste, "index", "active"}) : secilen.front();
    const std::size_t k = std::stoul(sira);
    if (k >= oneri_cevaplari_.size()) return;
    tcl_cagir(tcl, {ogretme_alani, "delete", "0", "end"});
    tcl_cagir(tcl, {ogretme_alani, "insert", "0", oneri_cevaplari_[k]});
    tcl_cagir(tcl, {ogretme_alani, "icursor", "end"});
    tcl_cagir(tcl, {"focus", ogretme_alani});
}

bool ChatBotGUI::sonu_gorunuyor() {
    const TclNesnesi gorunum = tcl_cagir(yorumlayici(), {text_area, "yview"});
    Tcl_Obj* alt = nullptr;
    double kesir = 0;
    return Tcl_ListObjIndex(nullptr, gorunum.get(), 1, &alt) == TCL_OK && alt &&
           Tcl_GetDoubleFromObj(nullptr, alt, &kesir) == TCL_OK && kesir >= 1.0;
}

// After a failed turn the entry keeps the question, selected and focused, so
// that typing replaces it rather than adding to it.
void ChatBotGUI::girdiyi_sec() {
    Tcl_Interp* tcl = yorumlayici();
    if (!tk_duruyor(tcl_)) return;
    tcl_cagir(tcl, {entry, "selection", "range", "0", "end"});
    tcl_cagir(tcl, {entry, "icursor", "end"});
    tcl_cagir(tcl, {"focus", entry});
}

// Tcl's own Unicode case mapping: locale-independent, so "I" becomes "i".
std::string ChatBotGUI::kucuk_harfle(std::string_view metin) {
    return tcl_cagir_metin(yorumlayici(), {"string", "tolower", metin});
}

// The teaching dialog: modal, transient for the main window and placed over
// it. Returns the field's text when confirmed, nothing when cancelled or
// closed.
std::optional<std::string> ChatBotGUI::ogretme_penceresi(const std::string& soru,
                                                         const std::vector<BenzerSoru>& benzerler) {
    Tcl_Interp* tcl = yorumlayici();
    const std::string kok = root;
    const std::string w(ogretme_yolu);
    const std::string alan = ogretme_alani, dugmeler = w + ".dugmeler";
    const std::string tamam = ogretme_tamami, iptal = dugmeler + ".iptal";

    Tcl_SetVar2Ex(tcl, ogretme_metni, nullptr, Tcl_NewObj(), TCL_GLOBAL_ONLY);
    Tcl_SetVar2Ex(tcl, ogretme_onayi, nullptr, Tcl_NewIntObj(0), TCL_GLOBAL_ONLY);

    tcl_cagir(tcl, {"toplevel", w});
    // Whatever fails from here on, the dialog goes, and its grab with it:
    // left behind, it would hold all input and stand in the next teaching's way.
    const PencereBekcisi bekci(tcl, w);
    tcl_cagir(tcl, {"wm", "withdraw", w});
    tcl_cagir(tcl, {"wm", "title", w, "Öğretme"});
    tcl_cagir(tcl, {"wm", "transient", w, kok});
    tcl_cagir(tcl, {"wm", "resizable", w, "0", "0"});
    // What is being taught, seen even when the transcript is scrolled away.
    std::string konu = "Soru: «";
    konu += soru;
    konu += "»";
    tcl_cagir(tcl, {"frame", w + ".konu"});
    tcl_cagir(tcl,
              {"label", w + ".konu.yazi", "-text", konu, "-wraplength", "420", "-justify", "left"});
    tcl_cagir(tcl, {"pack", w + ".konu.yazi"});
    tcl_cagir(tcl, {"pack", w + ".konu", "-padx", "10", "-pady", tcl_listesi({"10", "0"})});
    tcl_cagir(
        tcl, {"label", w + ".soru", "-text", "Öğretmek için yazabilir veya 'geç' diyebilirsiniz."});
    tcl_cagir(tcl, {"pack", w + ".soru", "-padx", "10", "-pady", "10"});
    tcl_cagir(tcl, {"entry", alan, "-width", "50", "-textvariable", ogretme_metni});
    tcl_cagir(tcl, {"pack", alan, "-padx", "10"});
    duzenleme_->bagla(alan);

    // The similar questions: choosing one puts its answer into the field.
    oneri_cevaplari_.clear();
    if (!benzerler.empty()) {
        const std::string cerceve = w + ".benzer", liste = cerceve + ".liste";
        tcl_cagir(tcl, {"frame", cerceve});
        tcl_cagir(tcl, {"label", cerceve + ".baslik", "-text", "Benzer sorular:", "-font",
                        "TkSmallCaptionFont"});
        tcl_cagir(tcl, {"listbox", liste, "-height", std::to_string(benzerler.size()), "-width",
                        "50", "-exportselection", "0", "-activestyle", "dotbox"});
        for (const BenzerSoru& b : benzerler) {
            // The ratio first, so that a long row never hides it.
            std::string satir = yuzde(b.oran);
            satir += "  ";
            satir += tek_satira_kisalt(b.soru, 30);
            satir += " → ";
            satir += tek_satira_kisalt(b.cevap, 30);
            tcl_cagir(tcl, {liste, "insert", "end", satir});
            oneri_cevaplari_.push_back(b.cevap);
        }
        tcl_cagir(tcl, {"bind", liste, "<ButtonRelease-1>",
                        tcl_listesi({"::yanitor::oneriyi_sec", "%W"})});
        // Return in the list chooses, and does not confirm the dialog.
        for (const char* tus : {"<Return>", "<KP_Enter>"})
            tcl_cagir(tcl, {"bind", liste, tus, "::yanitor::oneriyi_sec %W\nbreak"});
        tcl_cagir(tcl, {"pack", cerceve + ".baslik", "-anchor", "w"});
        tcl_cagir(tcl, {"pack", liste, "-fill", "x"});
        tcl_cagir(
            tcl, {"pack", cerceve, "-padx", "10", "-pady", tcl_listesi({"10", "0"}), "-fill", "x"});
    }
    tcl_cagir(tcl, {"frame", dugmeler});
    tcl_cagir(tcl, {"button", tamam, "-text", "Tamam", "-width", "8", "-default", "active",
                    "-command", tcl_listesi({"::yanitor::ogretmeyi_bitir", "1"})});
    tcl_cagir(tcl, {"button", iptal, "-text", "İptal", "-width", "8", "-command",
                    tcl_listesi({"::yanitor::ogretmeyi_bitir", "0"})});
    tcl_cagir(tcl, {"pack", tamam, iptal, "-side", "left", "-padx", "5"});
    tcl_cagir(tcl, {"pack", dugmeler, "-pady", "10"});
    for (const char* tus : {"<Return>", "<KP_Enter>"})
        tcl_cagir(tcl, {"bind", w, tus, tcl_listesi({"::yanitor::ogretmede_enter", "%W"})});
    tcl_cagir(tcl, {"bind", w, "<Escape>", tcl_listesi({iptal, "invoke"})});
    tcl_cagir(tcl, {"bind", w, "<FocusOut>", tcl_listesi({"::yanitor::ogretmeye_don", "%W"})});
    tcl_cagir(tcl, {"wm", "protocol", w, "WM_DELETE_WINDOW", tcl_listesi({iptal, "invoke"})});

    ogretmeyi_yerlestir();
    tcl_cagir(tcl, {"grab", "set", w});
    tcl_cagir(tcl, {"focus", alan});
    tcl_cagir(tcl, {"tkwait", "window", w});

    std::optional<std::string> sonuc;
    int onay = 0;
    Tcl_Obj* onay_nesnesi = Tcl_GetVar2Ex(tcl, ogretme_onayi, nullptr, TCL_GLOBAL_ONLY);
    if (onay_nesnesi && Tcl_GetIntFromObj(nullptr, onay_nesnesi, &onay) == TCL_OK && onay == 1) {
        if (Tcl_Obj* metin = Tcl_GetVar2Ex(tcl, ogretme_metni, nullptr, TCL_GLOBAL_ONLY))
            sonuc = utf8_metni(metin);
    }
    Tcl_UnsetVar(tcl, ogretme_metni, TCL_GLOBAL_ONLY);
    Tcl_UnsetVar(tcl, ogretme_onayi, TCL_GLOBAL_ONLY);
    oneri_cevaplari_.clear();
    return sonuc;
}

// Over the lower part of the main window, where the buttons are (they take no
// input while the dialog is open): just below the transcript, whose last lines
// stay in view above it. Centred across the main window, and on the screen.
void ChatBotGUI::ogretmeyi_yerlestir() {
    Tcl_Interp* tcl = yorumlayici();
    const std::string w(ogretme_yolu);
    tcl_cagir(tcl, {"update", "idletasks"});
    const auto sayi = [&](const char* soru, const std::string& pencere) {
        return tam_sayi(tcl, {"winfo", soru, pencere});
    };
    const int genislik = sayi("reqwidth", w), yukseklik = sayi("reqheight", w);
    int x = sayi("rootx", root) + (sayi("width", root) - genislik) / 2;
    int y = sayi("rooty", text_area) + sayi("height", text_area) + 10;
    // Room for the window manager's title bar below the dialog's top edge.
    constexpr int cerceve_payi = 40;
    x = std::clamp(x, 0, std::max(0, sayi("screenwidth", root) - genislik));
    y = std::clamp(y, 0, std::max(0, sayi("screenheight", root) - yukseklik - cerceve_payi));
    std::string konum = "+";
    konum += std::to_string(x);
    konum += '+';
    konum += std::to_string(y);
    tcl_cagir(tcl, {"wm", "geometry", w, konum});
    tcl_cagir(tcl, {"wm", "deiconify", w});
}

// --- Transcript commands ---

// The answer lines and links go with their text, and what they knew with them.
void ChatBotGUI::sohbeti_temizle() {
    Tcl_Interp* tcl = yorumlayici();
    tcl_cagir(tcl, {text_area, "delete", "1.0", "end"});
    ipucu_->gizle();
    std::vector<std::string> etiketler;
    for (const auto& [etiket, satir] : cevap_satirlari_) etiketler.push_back(etiket);
    for (const auto& [etiket, adres] : baglantilar_) etiketler.push_back(etiket);
    cevap_satirlari_.clear();
    baglantilar_.clear();
    if (!etiketler.empty()) {
        std::vector<Kelime> komut = {text_area, "tag", "delete"};
        for (const std::string& e : etiketler) komut.emplace_back(e);
        tcl_cagir(tcl, std::span<const Kelime>(komut));
    }
}

void ChatBotGUI::sohbeti_kaydet() {
    Tcl_Interp* tcl = yorumlayici();
    const std::string metin = tcl_cagir_metin(tcl, {text_area, "get", "1.0", "end"});
    const std::string dosya_adi = tcl_cagir_metin(
        tcl, {"tk_getSaveFile", "-parent", root, "-filetypes",
              tcl_listesi({tcl_listesi({"Text Files", "*.txt"})}), "-defaultextension", ".txt"});
    if (dosya_adi.empty()) return;
    try {
        metin_dosyasi_yaz(utf8_yol(dosya_adi), metin);
    } catch (const DosyaHatasi& e) {
        const std::string mesaj =
            "Sohbet kaydedilemedi: " + tam_yol(utf8_yol(dosya_adi)) + ": " + e.what() + ".";
        std::cerr << "yanitor: " << mesaj << '\n';
        hata_penceresi(tcl, root, mesaj);
    }
}

// --- The knowledge base ---

Belge ChatBotGUI::veritabanini_yukle() { return yanitor::veritabanini_yukle(dosya_durumu); }
Yazim ChatBotGUI::veritabanina_yaz(Belge& veriler) {
    return yanitor::veritabanina_yaz(veriler, dosya_durumu);
}
std::optional<std::string_view> ChatBotGUI::yakin_sonuc_bul(std::string_view soru,
                                                            const AdayListesi& sorular) {
    return yanitor::yakin_sonuc_bul(soru, sorular);
}
const Deger* ChatBotGUI::cevabini_bul(std::string_view soru, const Belge& veritabani) {
    return yanitor::cevabini_bul(soru, veritabani);
}

}  // namespace yanitor
