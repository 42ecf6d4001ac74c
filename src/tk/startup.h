// Tk's own start-up sequence around a program's one window, for both
// programs' entry points: where Tcl and Tk find their script libraries, the
// program's identity, and how a failure to start reaches the user.
#pragma once

#include <tcl.h>
#include <tk.h>

#include <functional>
#include <memory>
#include <string_view>

#include "tk/identity.h"

namespace yanitor {

// On Windows nothing is installed, so Tcl and Tk take their scripts from the
// lib/ folder shipped beside yanitor.exe (lib/tcl8.6, lib/tk8.6). Elsewhere
// the system's own libraries are found as usual, and this does nothing. Call
// it between Tcl_CreateInterp and Tcl_Init.
void kutuphane_yollarini_ayarla(Tcl_Interp* yorumlayici) noexcept;

// Start-up failed: `neden` followed by `ayrinti` goes to stderr and, since a
// program started from a desktop has no terminal, to an error dialog: Tk's,
// over the withdrawn main window, when Tk is up; on Windows the system's own
// when it is not (Tcl or Tk could not start). The one way every start-up
// failure takes; never throws.
void baslatma_hatasi(Tcl_Interp* yorumlayici, std::string_view neden,
                     std::string_view ayrinti = {}) noexcept;

// Builds the program's window on Tk's main window; what it returns lives until
// the event loop ends.
using PencereKurucu = std::function<std::shared_ptr<void>(Tk_Window ana_pencere)>;

// The whole run of a program with one window: Tcl and Tk started, the
// program's identity and Turkish dialogs set, the window built, the event
// loop run, Tcl ended. Every way start-up can fail (a knowledge base that
// cannot be read, no memory, Tk that cannot start) ends in baslatma_hatasi
// with `baslatilamadi` before the reason, and exit status 1; nothing thrown
// leaves it. Returns the exit status.
int pencereyle_calistir(const char* argv0, const ProgramKimligi& kimlik,
                        std::string_view baslatilamadi, const PencereKurucu& kur) noexcept;

}  // namespace yanitor
