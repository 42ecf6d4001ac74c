// Yanitor: start Tcl and Tk, build the one chat window, run the event loop.
// The steps follow Tk's own application start, without Tk_Main, which would
// read a command line; Yanitor reads none.
#include <iostream>

#include "gui/chatbot_gui.h"
#include "gui/tcl_call.h"

#include <tk.h>

int main(int, char** argv) {
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp* yorumlayici = Tcl_CreateInterp();
#ifdef _WIN32
    // Windows: nothing is installed, so Tcl and Tk take their scripts from
    // the lib/ folder shipped beside yanitor.exe (lib/tcl8.6, lib/tk8.6).
    Tcl_Eval(yorumlayici,
             "set ::yanitor_lib [file join [file dirname [info nameofexecutable]] lib]\n"
             "set ::tcl_library [file join $::yanitor_lib tcl8.6]\n"
             "set ::tk_library [file join $::yanitor_lib tk8.6]\n"
             "unset ::yanitor_lib");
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
