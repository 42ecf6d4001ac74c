// Who the program is to the desktop: the application name and window class
// "Yanitor" (what a taskbar or window list shows instead of "Tk"), and the
// program's own icon on every window.
#pragma once

#include <tcl.h>

namespace yanitor {

inline constexpr const char* uygulama_adi = "Yanitor";

// Tk takes the main window's name and class from argv0 while Tk_Init runs, and
// the class cannot be changed afterwards: call between Tcl_CreateInterp and
// Tk_Init.
void kimligi_hazirla(Tcl_Interp* yorumlayici) noexcept;

// After Tk_Init: the application name, and the icon (built in as PNGs) as
// the default of every toplevel. Throws TclHatasi.
void kimligi_ayarla(Tcl_Interp* yorumlayici);

}  // namespace yanitor
