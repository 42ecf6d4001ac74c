/*
 * Edit menu and select-all commands for entry and text widgets. bagla binds a window's right
 * click, Menu or App key and Shift+F10 to the komut_adi command, which calls ac. ac rebuilds one
 * menu per toplevel on every opening, greying entries from the window's selection, state,
 * clipboard and emptiness, and places it at the pointer or below the insertion cursor. A window's
 * added entries, kept in ekler_ by path, are appended last. Both Tcl commands log their errors to
 * stderr rather than raising them.
 */
#include "tk/edit_menu.h"

#include <cstdio>
#include <iostream>

#include "tk/tcl_call.h"

namespace yanitor {
namespace {

// Only a widget of class Text is treated as a text widget; anything else is handled as an entry.
bool metin_mi(Tcl_Interp* tcl, const std::string& pencere) {
    return tcl_cagir_metin(tcl, {"winfo", "class", pencere}) == "Text";
}

// A text widget has a selection when the sel tag has any range from 1.0 to end; an entry answers
// "1" to selection present.
bool secili(Tcl_Interp* tcl, const std::string& pencere) {
    if (metin_mi(tcl, pencere))
        return !tcl_cagir_metin(tcl, {pencere, "tag", "nextrange", "sel", "1.0", "end"}).empty();
    return tcl_cagir_metin(tcl, {pencere, "selection", "present"}) == "1";
}

bool duzenlenebilir(Tcl_Interp* tcl, const std::string& pencere) {
    return tcl_cagir_metin(tcl, {pencere, "cget", "-state"}) == "normal";
}

// A text widget always keeps a final newline, so it is empty when end-1c is 1.0.
bool bos(Tcl_Interp* tcl, const std::string& pencere) {
    if (metin_mi(tcl, pencere))
        return tcl_cagir_metin(tcl, {pencere, "compare", "end-1c", "==", "1.0"}) == "1";
    return tcl_cagir_metin(tcl, {pencere, "get"}).empty();
}

// Whether the clipboard holds text: asking fails when nothing is there.
bool yapistirilabilir(Tcl_Interp* tcl, const std::string& pencere) {
    try {
        return !tcl_cagir_metin(tcl, {"clipboard", "get", "-displayof", pencere}).empty();
    } catch (const TclHatasi&) {
        return false;
    }
}

const char* durum(bool etkin) { return etkin ? "normal" : "disabled"; }

}  // namespace

// The root's path "." would give "..duzenleme_menusu", so its prefix is dropped: ".entry" gives
// ".duzenleme_menusu", and a window in ".ayar" gives ".ayar.duzenleme_menusu".
std::string DuzenlemeMenusu::menu_yolu(Tcl_Interp* tcl, const std::string& pencere) {
    const std::string ust = tcl_cagir_metin(tcl, {"winfo", "toplevel", pencere});
    std::string yol = ust == "." ? std::string() : ust;
    yol += ".duzenleme_menusu";
    return yol;
}

void DuzenlemeMenusu::bagla(const std::string& pencere, EkGirdiler ek) {
    // Only a non-empty callback is stored, so a later bagla without one keeps the earlier entries.
    if (ek) ekler_[pencere] = std::move(ek);
    // %X and %Y are screen coordinates, so a click reaches komut with four words and ac uses the
    // pointer's place.
    tcl_cagir(tcl_, {"bind", pencere, "<Button-3>", tcl_listesi({komut_adi, "%W", "%X", "%Y"})});
    // The win32 windowing system calls the menu key App; the others call it Menu.
    const bool windows = tcl_cagir_metin(tcl_, {"tk", "windowingsystem"}) == "win32";
    for (const char* tus : {windows ? "<Key-App>" : "<Key-Menu>", "<Shift-Key-F10>"})
        tcl_cagir(tcl_, {"bind", pencere, tus, tcl_listesi({komut_adi, "%W"})});
    for (const char* tus : {"<Control-Key-a>", "<Control-Lock-Key-A>"})
        tcl_cagir(tcl_, {"bind", pencere, tus, tcl_listesi({tumunu_sec_adi, "%W"})});
    // Tk binds these by the letter's keysym; with Caps Lock on, the letter
    // is a capital. Adding a binding that is there already changes nothing.
    for (const auto& [olay, harf] :
         {std::pair{"<<Cut>>", "X"}, std::pair{"<<Copy>>", "C"}, std::pair{"<<Paste>>", "V"}}) {
        std::string tus = "<Control-Lock-Key-";
        tus += harf;
        tus += '>';
        tcl_cagir(tcl_, {"event", "add", olay, tus});
    }
}

void DuzenlemeMenusu::ac(const std::string& pencere, const std::string* x, const std::string* y) {
    Tcl_Interp* tcl = tcl_;
    const std::string m = menu_yolu(tcl, pencere);
    // Recreated on every opening so the entries' states match the window as it is now.
    tcl_cagir(tcl, {"destroy", m});
    tcl_cagir(tcl, {"menu", m, "-tearoff", "0"});

    const bool sec = secili(tcl, pencere), yaz = duzenlenebilir(tcl, pencere);
    const auto girdi = [&](const char* etiket, const char* olay, bool etkin) {
        tcl_cagir(tcl, {m, "add", "command", "-label", etiket, "-state", durum(etkin), "-command",
                        tcl_listesi({"event", "generate", pencere, olay})});
    };
    girdi("Kes", "<<Cut>>", sec && yaz);
    girdi("Kopyala", "<<Copy>>", sec);
    girdi("Yapıştır", "<<Paste>>", yaz && yapistirilabilir(tcl, pencere));
    girdi("Sil", "<<Clear>>", sec && yaz);
    tcl_cagir(tcl, {m, "add", "separator"});
    girdi("Tümünü Seç", "<<SelectAll>>", !bos(tcl, pencere));

    // Where the menu opens and what it is about: the pointer's place, or
    // from the keyboard the insertion cursor (the window's middle when that
    // is scrolled out of view).
    std::string kx, ky, indeks = "insert";
    if (x && y) {
        kx = *x;
        ky = *y;
        const auto sayi = [&](const char* ne) {
            return std::stoi(tcl_cagir_metin(tcl, {"winfo", ne, pencere}));
        };
        if (metin_mi(tcl, pencere)) {
            char tampon[32];
            // Screen coordinates become window coordinates: a pointer at 500,300 over a window at
            // 420,250 gives "@80,50".
            std::snprintf(tampon, sizeof tampon, "@%d,%d", std::stoi(kx) - sayi("rootx"),
                          std::stoi(ky) - sayi("rooty"));
            indeks = tampon;
        }
    } else {
        const std::string kutu = tcl_cagir_metin(tcl, {pencere, "bbox", "insert"});
        int bx = 0, by = 0, bg = 0, byuk = 0;
        // bbox is empty when the cursor is scrolled out, so the scan fails and the middle is used.
        // The menu opens below the cursor: rooty 250, by 20 and height 16 give 286.
        if (std::sscanf(kutu.c_str(), "%d %d %d %d", &bx, &by, &bg, &byuk) != 4) {
            bx = std::stoi(tcl_cagir_metin(tcl, {"winfo", "width", pencere})) / 2;
            by = std::stoi(tcl_cagir_metin(tcl, {"winfo", "height", pencere})) / 2;
        }
        kx = std::to_string(std::stoi(tcl_cagir_metin(tcl, {"winfo", "rootx", pencere})) + bx);
        ky = std::to_string(std::stoi(tcl_cagir_metin(tcl, {"winfo", "rooty", pencere})) + by +
                            byuk);
    }
    // Added entries go after the edit entries and the separator.
    if (const auto ek = ekler_.find(pencere); ek != ekler_.end()) ek->second(m, indeks);
    tcl_cagir(tcl, {"tk_popup", m, kx, ky});
}

int DuzenlemeMenusu::komut(ClientData veri, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]) {
    // Two words come from the keyboard bindings, four from the Button-3 binding.
    if (sayi != 2 && sayi != 4) {
        Tcl_WrongNumArgs(tcl, 1, kelimeler, "pencere ?x y?");
        return TCL_ERROR;
    }
    try {
        const std::string pencere = utf8_metni(kelimeler[1]);
        if (sayi == 4) {
            const std::string x = utf8_metni(kelimeler[2]), y = utf8_metni(kelimeler[3]);
            static_cast<DuzenlemeMenusu*>(veri)->ac(pencere, &x, &y);
        } else {
            static_cast<DuzenlemeMenusu*>(veri)->ac(pencere, nullptr, nullptr);
        }
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
    // TCL_BREAK, even after an error, keeps the widget's other bindings for the same event from
    // running too.
    return TCL_BREAK;
}

int DuzenlemeMenusu::tumunu_sec(ClientData, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]) {
    if (sayi != 2) {
        Tcl_WrongNumArgs(tcl, 1, kelimeler, "pencere");
        return TCL_ERROR;
    }
    try {
        const std::string pencere = utf8_metni(kelimeler[1]);
        if (metin_mi(tcl, pencere)) {
            // end-1c leaves out the text widget's final newline.
            tcl_cagir(tcl, {pencere, "tag", "add", "sel", "1.0", "end-1c"});
        } else {
            tcl_cagir(tcl, {pencere, "selection", "range", "0", "end"});
            tcl_cagir(tcl, {pencere, "icursor", "end"});
        }
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
    return TCL_BREAK;
}

}  // namespace yanitor
