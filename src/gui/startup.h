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

// Start-up failed: the message goes to stderr and, when Tk is up, to an error
// dialog over the withdrawn main window, since a program started from a
// desktop has no terminal. Never throws.
void baslatma_hatasi(Tcl_Interp* yorumlayici, std::string_view mesaj, bool pencereyle) noexcept;

}  // namespace yanitor
