/*
 * Drives one widget's tooltip from Tcl events. Bindings made by bagla reach komut, which calls
 * hareket or gizle. hareket asks metin_ for the text under the pointer and, on a change, hides the
 * old tooltip and starts a gecikme_ms timer whose zamani_geldi calls goster. gizle and the
 * destructor clear the pending timer and the shown window alike.
 */
#include "tk/tooltip.h"

#include <iostream>

#include "tk/tcl_call.h"

namespace yanitor {

IpucuGosterici::IpucuGosterici(Tcl_Interp* tcl, std::string pencere, Metin metin)
    : tcl_(tcl), pencere_(std::move(pencere)), metin_(std::move(metin)) {}

IpucuGosterici::~IpucuGosterici() {
    // The timer's clientData is this object, so it must not fire after destruction.
    if (zamanlayici_) Tcl_DeleteTimerHandler(zamanlayici_);
    zamanlayici_ = nullptr;
    try {
        if (tk_duruyor(tcl_)) tcl_cagir(tcl_, {"destroy", yol()});
    } catch (...) {
        // The widget went with the main window.
    }
}

std::string IpucuGosterici::yol() const {
    // A child of the main window, so that it outlives no one and needs no
    // toplevel of the widget to be known.
    std::string yol = ".ipucu";
    // Dots become underscores: for pencere_ ".text" the path is ".ipucu_text".
    for (char c : pencere_) yol += c == '.' ? '_' : c;
    return yol;
}

void IpucuGosterici::bagla(const std::string& komut_adi) {
    tcl_cagir(tcl_, {"bind", pencere_, "<Motion>",
                     tcl_listesi({komut_adi, "motion", "%x", "%y", "%X", "%Y"})});
    tcl_cagir(tcl_, {"bind", pencere_, "<Leave>", tcl_listesi({komut_adi, "leave"})});
    // A click or a key means the user is at work: the tooltip is in the way.
    tcl_cagir(tcl_, {"bind", pencere_, "<ButtonPress>", tcl_listesi({komut_adi, "leave"})});
}

void IpucuGosterici::gizle() {
    if (zamanlayici_) Tcl_DeleteTimerHandler(zamanlayici_);
    zamanlayici_ = nullptr;
    yazi_.reset();
    if (gosteriliyor_ && tk_duruyor(tcl_)) tcl_cagir(tcl_, {"destroy", yol()});
    gosteriliyor_ = false;
}

void IpucuGosterici::hareket(int x, int y, int kok_x, int kok_y) {
    std::optional<std::string> yeni = metin_(x, y);
    // The text is unchanged and is shown or pending, so small moves within one place do not
    // restart the delay.
    if (yeni == yazi_ && (gosteriliyor_ || zamanlayici_)) return;
    gizle();
    if (!yeni) return;
    yazi_ = std::move(yeni);
    kok_x_ = kok_x;
    kok_y_ = kok_y;
    zamanlayici_ = Tcl_CreateTimerHandler(gecikme_ms, zamani_geldi, this);
}

void IpucuGosterici::zamani_geldi(ClientData veri) {
    auto* ipucu = static_cast<IpucuGosterici*>(veri);
    // The timer has fired and Tcl has dropped it, so it is cleared before goster; a later gizle
    // must not delete it again.
    ipucu->zamanlayici_ = nullptr;
    try {
        ipucu->goster();
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
}

void IpucuGosterici::goster() {
    // The widget may have been destroyed while the timer waited.
    if (!yazi_ || !tk_duruyor(tcl_) || tcl_cagir_metin(tcl_, {"winfo", "exists", pencere_}) != "1")
        return;
    const std::string w = yol();
    std::string yazi = w;
    yazi += ".yazi";
    // Any leftover window at this path is destroyed first, so toplevel does not fail on an
    // existing name.
    tcl_cagir(tcl_, {"destroy", w});
    tcl_cagir(tcl_, {"toplevel", w, "-bd", "0"});
    gosteriliyor_ = true;
    // The window stays withdrawn until it is placed. It is frameless, with no window-manager
    // decoration.
    tcl_cagir(tcl_, {"wm", "withdraw", w});
    tcl_cagir(tcl_, {"wm", "overrideredirect", w, "1"});
    tcl_cagir(tcl_, {"label", yazi,      "-text",    *yazi_, "-bg",         "#FFFFE1", "-fg",
                     "black", "-relief", "solid",    "-bd",  "1",           "-padx",   "4",
                     "-pady", "2",       "-justify", "left", "-wraplength", "500"});
    tcl_cagir(tcl_, {"pack", yazi});
    std::string konum = "+";
    // For a pointer at root (300, 200) the geometry is "+312+218".
    konum += std::to_string(kok_x_ + 12);
    konum += '+';
    konum += std::to_string(kok_y_ + 18);
    tcl_cagir(tcl_, {"wm", "geometry", w, konum});
    tcl_cagir(tcl_, {"wm", "deiconify", w});
    tcl_cagir(tcl_, {"raise", w});
}

int IpucuGosterici::komut(ClientData veri, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]) {
    auto* ipucu = static_cast<IpucuGosterici*>(veri);
    try {
        const std::string ne = sayi >= 2 ? utf8_metni(kelimeler[1]) : "";
        if (ne == "motion" && sayi == 6) {
            int deger[4] = {};
            for (int k = 0; k < 4; ++k)
                if (Tcl_GetIntFromObj(tcl, kelimeler[2 + k], &deger[k]) != TCL_OK) return TCL_ERROR;
            ipucu->hareket(deger[0], deger[1], deger[2], deger[3]);
        } else if (ne == "leave" && sayi == 2) {
            ipucu->gizle();
        } else {
            Tcl_WrongNumArgs(tcl, 1, kelimeler, "motion x y rootx rooty | leave");
            return TCL_ERROR;
        }
    } catch (const std::exception& e) {
        // No C++ exception may cross into Tcl; the command still returns TCL_OK.
        std::cerr << "yanitor: " << e.what() << '\n';
    }
    return TCL_OK;
}

}  // namespace yanitor
