// Yanitor: start Tcl and Tk, build the one chat window, run the event loop.
// The steps follow Tk's own application start, without Tk_Main, which would
// read a command line; Yanitor reads none.
#include <iostream>
#include <utility>

#include "gui/chatbot_gui.h"
#include "gui/tcl_call.h"

#include <tk.h>

int main(int, char** argv) {
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp* yorumlayici = Tcl_CreateInterp();
#ifdef _WIN32
    // Windows: nothing is installed, so Tcl and Tk take their scripts from
    // the lib/ folder shipped beside yanitor.exe (lib/tcl8.6, lib/tk8.6).
    try {
        using yanitor::tcl_cagir;
        const yanitor::TclNesnesi program(Tcl_NewStringObj(Tcl_GetNameOfExecutable(), -1));
        const yanitor::TclNesnesi klasor = tcl_cagir(yorumlayici, {"file", "dirname", program});
        const std::pair<const char*, const char*> kutuphaneler[] = {{"tcl_library", "tcl8.6"},
                                                                    {"tk_library", "tk8.6"}};
        for (const auto& [degisken, alt_klasor] : kutuphaneler)
            Tcl_SetVar2Ex(yorumlayici, degisken, nullptr,
                          tcl_cagir(yorumlayici, {"file", "join", klasor, "lib", alt_klasor}).get(),
                          TCL_GLOBAL_ONLY);
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    }
#endif
    if (Tcl_Init(yorumlayici) != TCL_OK || Tk_Init(yorumlayici) != TCL_OK) {
        std::cerr << "yanitor: " << Tcl_GetStringResult(yorumlayici) << '\n';
        Tcl_DeleteInterp(yorumlayici);
        return 1;
    }

    int durum = 0;
    try {
        yanitor::ChatBotGUI chat_bot_gui(Tk_MainWindow(yorumlayici));
        Tk_MainLoop();
    } catch (const yanitor::VeritabaniHatasi& e) {
        // Started from a desktop there is no terminal: the dialog is how the
        // user learns why Yanitor did not start. The main window stays hidden.
        std::cerr << "yanitor: " << e.what() << '\n';
        yanitor::tcl_cagir(yorumlayici, {"wm", "withdraw", "."});
        yanitor::hata_penceresi(yorumlayici, ".", e.what());
        durum = 1;
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
        durum = 1;
    }

    Tcl_DeleteInterp(yorumlayici);
    Tcl_Finalize();
    return durum;
}
