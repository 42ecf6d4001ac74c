// Who a program is to the desktop: the application name ("Yanitor",
// "YanitorBilgi") and the window class Tk makes of it ("Yanitor",
// "Yanitorbilgi": what a taskbar or window list shows instead of "Tk"), the title of its error dialogs, and the program's own icon on every
// window. One identity a process, chosen by its entry point.
#pragma once

#include <tcl.h>

namespace yanitor {

struct ProgramKimligi {
    const char* ad;            // application name and window class
    const char* hata_basligi;  // the title of every error dialog
};

inline constexpr ProgramKimligi yanitor_kimligi{"Yanitor", "Yanitor v2: Hata"};
inline constexpr ProgramKimligi bilgi_kimligi{"YanitorBilgi", "Yanitor Bilgi Tabanı: Hata"};

// The identity the process took (Yanitor's until one is taken).
const ProgramKimligi& program_kimligi() noexcept;

// Tk takes the main window's name and class from argv0 while Tk_Init runs, and
// the class cannot be changed afterwards: call between Tcl_CreateInterp and
// Tk_Init.
void kimligi_hazirla(Tcl_Interp* yorumlayici, const ProgramKimligi& kimlik) noexcept;

// After Tk_Init: the application name, and the icon (built in as PNGs) as
// the default of every toplevel. Throws TclHatasi.
void kimligi_ayarla(Tcl_Interp* yorumlayici);

}  // namespace yanitor
