// Tk's own dialogs (the save dialog, the message boxes) in Turkish: Tk ships
// no Turkish catalogue, so the program brings one and makes it the catalogue
// these dialogs use, whatever the user's locale.
#pragma once

#include <tcl.h>

namespace yanitor {

// Loads the built-in catalogue into Tk's message namespace and sets msgcat's
// locale to Turkish. Call after Tk_Init. Throws TclHatasi.
void tk_dialoglarini_turkcelestir(Tcl_Interp* yorumlayici);

}  // namespace yanitor
