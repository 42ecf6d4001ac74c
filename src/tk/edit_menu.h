// A Turkish edit menu for entry and text widgets, and the keys that go with
// it: a right-click, the Menu key or Shift+F10 opens "Kes", "Kopyala",
// "Yapıştır", "Sil", "Tümünü Seç", each greyed when it cannot act; Ctrl+A
// selects all (on X11 Tk's own binding moves to the line's start instead).
//
//   DuzenlemeMenusu menu(tcl);
//   Tcl_CreateObjCommand(tcl, DuzenlemeMenusu::komut_adi, DuzenlemeMenusu::komut, &menu, nullptr);
//   Tcl_CreateObjCommand(tcl, DuzenlemeMenusu::tumunu_sec_adi, DuzenlemeMenusu::tumunu_sec,
//                        nullptr, nullptr);
//   menu.bagla(".entry");
//   menu.bagla(".text", [](Tcl_Interp*, const std::string& menu, const std::string& index) {...});
#pragma once

#include <tcl.h>

#include <functional>
#include <map>
#include <string>

namespace yanitor {

class DuzenlemeMenusu {
  public:
    // Entries a window adds below the edit entries, for the position
    // `indeks` (a text index, "@x,y" or "insert") in it, to the menu `menu`.
    using EkGirdiler = std::function<void(const std::string& menu, const std::string& indeks)>;

    static constexpr const char* komut_adi = "::yanitor::duzenleme_menusu";
    static constexpr const char* tumunu_sec_adi = "::yanitor::tumunu_sec";

    explicit DuzenlemeMenusu(Tcl_Interp* tcl) : tcl_(tcl) {}

    // Binds the menu's keys and button on the entry or text `pencere`. Also
    // makes sure Ctrl+C, Ctrl+X and Ctrl+V cut, copy and paste with Caps
    // Lock on. Throws TclHatasi.
    void bagla(const std::string& pencere, EkGirdiler ek = {});
    // Forgets a window's added entries (it went).
    void birak(const std::string& pencere) { ekler_.erase(pencere); }

    // "komut_adi WINDOW ?ROOTX ROOTY?": opens the menu for WINDOW at the
    // pointer's place on the screen, or without a place at its insertion
    // cursor (from the keyboard). clientData: the DuzenlemeMenusu.
    static int komut(ClientData veri, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]);
    // "tumunu_sec_adi WINDOW": selects all of WINDOW and stops the key's
    // other bindings.
    static int tumunu_sec(ClientData, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]);

    // The menu's path for `pencere`: one menu a toplevel, so that it works
    // under that toplevel's grab.
    static std::string menu_yolu(Tcl_Interp* tcl, const std::string& pencere);

  private:
    void ac(const std::string& pencere, const std::string* x, const std::string* y);

    Tcl_Interp* tcl_;
    std::map<std::string, EkGirdiler> ekler_;
};

}  // namespace yanitor
