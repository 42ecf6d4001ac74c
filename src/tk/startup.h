// What the entry point needs around Tk's own start-up sequence: where Tcl and
// Tk find their script libraries, and how a failure to start reaches the user.
#pragma once

#include <tcl.h>

#include <string_view>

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

}  // namespace yanitor
