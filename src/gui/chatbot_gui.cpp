#include "gui/chatbot_gui.h"

#include <algorithm>
#include <iostream>

#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/lookup.h"
#include "knowledge/question_list.h"
#include "tk/tcl_call.h"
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
    try {
        adaylar_ = aday_listesi(veritabani);
    } catch (const BicimHatasi&) {
        // A document without the expected shape fails each turn instead.
    }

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
                        "-yscrollcommand", tcl_listesi({kaydirma, "set"})});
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
        boyutu_ayarla();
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
          "::yanitor::ogretmeyi_bitir", "::yanitor::ogretmede_enter", "::yanitor::ogretmeye_don"})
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
        std::optional<std::string> verilecek_metin;
        {
            if (!adaylar_) adaylar_ = aday_listesi(veritabani);
            const std::optional<std::string_view> gelen_sonuc = yakin_sonuc_bul(soru, *adaylar_);
            if (gelen_sonuc && !gelen_sonuc->empty()) {
                const Deger* verilecek_cevap = cevabini_bul(*gelen_sonuc, veritabani);
                if (!verilecek_cevap)
                    throw BicimHatasi("veritabani.json: eşleşen soru yeniden bulunamadı");
                verilecek_metin = cevap_metni(*verilecek_cevap);
            }
        }
        if (verilecek_metin) {
            satir_ekle("Yanitor: " + *verilecek_metin);
        } else {
            satir_ekle("Yanitor: Bunu nasıl cevaplayacağımı bilmiyorum. Öğretir misiniz?");
            const std::optional<std::string> yeni_cevap = ogretme_penceresi();
            // Closing the main window while the dialog was open ends the run.
            if (!tk_duruyor(tcl_)) return;
            if (yeni_cevap && !yeni_cevap->empty() && kucuk_harfle(*yeni_cevap) != "geç") {
                ogretilen_cifti_ekle(veritabani, *adaylar_, soru, *yeni_cevap);
                try {
                    // Yazim::yeniden_okundu: the document is now the file's,
                    // with a second window's or a hand edit's entries in it;
                    // the next turn lists its questions afresh.
                    if (veritabanina_yaz(veritabani) == Yazim::yeniden_okundu) adaylar_.reset();
                } catch (const GuvencesizKayit& e) {
                    // Written, but not sure to survive a power loss: said,
                    // and thanked for, since the pair is in the file.
                    if (e.yazim == Yazim::yeniden_okundu) adaylar_.reset();
                    std::cerr << "yanitor: " << e.what() << '\n';
                    hata_penceresi(tcl, root, e.what());
                } catch (const VeritabaniHatasi& e) {
                    // The pair stays in memory, answers later turns and is
                    // written with the next one; the entry keeps the question
                    // so the user sees what failed.
                    std::cerr << "yanitor: " << e.what() << '\n';
                    hata_penceresi(tcl, root, e.what());
                    girdiyi_sec();
                    return;
                }
                satir_ekle("Yanitor: Teşekkürler, sayenizde yeni bir şey öğrendim.");
            }
        }
    } catch (const BicimHatasi& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
        girdiyi_sec();
        return;
    }
    tcl_cagir(tcl, {entry, "delete", "0", "end"});
}

// Follows the tail: a transcript whose end is in view keeps it in view, so
// the newest answer is seen; one scrolled back to read stays where it is.
void ChatBotGUI::satir_ekle(std::string_view satir) {
    Tcl_Interp* tcl = yorumlayici();
    std::string metin(satir);
    metin += '\n';
    const bool sonda = sonu_gorunuyor();
    tcl_cagir(tcl, {text_area, "insert", "end", metin});
    if (sonda) tcl_cagir(tcl, {text_area, "see", "end"});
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
std::optional<std::string> ChatBotGUI::ogretme_penceresi() {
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
    tcl_cagir(
        tcl, {"label", w + ".soru", "-text", "Öğretmek için yazabilir veya 'geç' diyebilirsiniz."});
    tcl_cagir(tcl, {"pack", w + ".soru", "-padx", "10", "-pady", "10"});
    tcl_cagir(tcl, {"entry", alan, "-width", "50", "-textvariable", ogretme_metni});
    tcl_cagir(tcl, {"pack", alan, "-padx", "10"});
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

void ChatBotGUI::sohbeti_temizle() {
    tcl_cagir(yorumlayici(), {text_area, "delete", "1.0", "end"});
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
