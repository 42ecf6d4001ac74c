/*
 * Points Tcl and Tk at the script folders shipped beside the executable on Windows, and reports a
 * failed start on stderr and, when Tk is up, in an error dialog. Both functions catch what their
 * Tcl calls throw and report it rather than pass it on.
 */
#include "gui/startup.h"

#include <iostream>
#include <utility>

#include "gui/tcl_call.h"

namespace yanitor {

void kutuphane_yollarini_ayarla([[maybe_unused]] Tcl_Interp* yorumlayici) noexcept {
#ifdef _WIN32
    try {
        const TclNesnesi program(Tcl_NewStringObj(Tcl_GetNameOfExecutable(), -1));
        // The executable's full name, asked of Tcl, gives the folder it sits in.
        const TclNesnesi klasor = tcl_cagir(yorumlayici, {"file", "dirname", program});
        const std::pair<const char*, const char*> kutuphaneler[] = {{"tcl_library", "tcl8.6"},
                                                                    {"tk_library", "tk8.6"}};
        // Each global variable gets the folder's lib/ subfolder joined with its own name, tcl8.6
        // or tk8.6.
        for (const auto& [degisken, alt_klasor] : kutuphaneler)
            Tcl_SetVar2Ex(yorumlayici, degisken, nullptr,
                          tcl_cagir(yorumlayici, {"file", "join", klasor, "lib", alt_klasor}).get(),
                          TCL_GLOBAL_ONLY);
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
#endif
}

void baslatma_hatasi(Tcl_Interp* yorumlayici, std::string_view mesaj, bool pencereyle) noexcept {
    try {
        std::cerr << "yanitor: " << mesaj << '\n';
        if (!pencereyle) return;
        // The empty main window is hidden first, so that only the dialog shows.
        tcl_cagir(yorumlayici, {"wm", "withdraw", "."});
        hata_penceresi(yorumlayici, ".", mesaj);
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    } catch (...) {
    }
}

}  // namespace yanitor
