// What both windows need to run their own code from Tk: a member operation
// as a Tcl command that no C++ exception leaves, and a window that goes when
// the scope that made it ends, however it ends.
#pragma once

#include <tcl.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tk/tcl_call.h"

namespace yanitor {

// Runs `(nesne->*Komut)()` as a Tcl command, its words ignored. No C++
// exception may cross into Tcl: what escapes a command ends it, as any
// failure inside a command does, and is reported on stderr.
template <typename Sinif, void (Sinif::*Komut)()>
int uye_komutu(ClientData veri, Tcl_Interp*, int, Tcl_Obj* const[]) {
    try {
        (static_cast<Sinif*>(veri)->*Komut)();
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "yanitor: unknown error\n";
    }
    return TCL_OK;
}

// The same for an operation that takes the command's words after its name,
// as UTF-8 texts.
template <typename Sinif, void (Sinif::*Komut)(const std::vector<std::string>&)>
int kelimeli_uye_komutu(ClientData veri, Tcl_Interp*, int sayi, Tcl_Obj* const kelimeler[]) {
    try {
        std::vector<std::string> metinler;
        for (int i = 1; i < sayi; ++i) metinler.push_back(utf8_metni(kelimeler[i]));
        (static_cast<Sinif*>(veri)->*Komut)(metinler);
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "yanitor: unknown error\n";
    }
    return TCL_OK;
}

// Destroys a window when it goes out of scope, however the scope is left.
// Destroying a window that is already gone does nothing.
class PencereBekcisi {
  public:
    PencereBekcisi(Tcl_Interp* tcl, std::string yol) : tcl_(tcl), yol_(std::move(yol)) {}
    ~PencereBekcisi() {
        try {
            if (!Tcl_InterpDeleted(tcl_)) tcl_cagir(tcl_, {"destroy", yol_});
        } catch (...) {
            // The main window went first, and every window with it.
        }
    }
    PencereBekcisi(const PencereBekcisi&) = delete;
    PencereBekcisi& operator=(const PencereBekcisi&) = delete;

  private:
    Tcl_Interp* tcl_;
    std::string yol_;
};

}  // namespace yanitor
