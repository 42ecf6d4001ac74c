// Yanitor: start Tcl and Tk, build the one chat window, run the event loop.
// The steps follow Tk's own application start, without Tk_Main, which would
// read a command line; Yanitor reads none.
#include "gui/chatbot_gui.h"
#include "gui/dialog_language.h"
#include "gui/identity.h"
#include "gui/startup.h"
#include "knowledge/document.h"

#include <tk.h>

int main(int, char** argv) {
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp* yorumlayici = Tcl_CreateInterp();
    yanitor::kutuphane_yollarini_ayarla(yorumlayici);
    yanitor::kimligi_hazirla(yorumlayici);
    if (Tcl_Init(yorumlayici) != TCL_OK || Tk_Init(yorumlayici) != TCL_OK) {
        yanitor::baslatma_hatasi(yorumlayici, Tcl_GetStringResult(yorumlayici), false);
        Tcl_DeleteInterp(yorumlayici);
        return 1;
    }

    int durum = 0;
    try {
        yanitor::kimligi_ayarla(yorumlayici);
        yanitor::tk_dialoglarini_turkcelestir(yorumlayici);
        yanitor::ChatBotGUI chat_bot_gui(Tk_MainWindow(yorumlayici));
        Tk_MainLoop();
    } catch (const yanitor::VeritabaniHatasi& e) {
        yanitor::baslatma_hatasi(yorumlayici, e.what(), true);
        durum = 1;
    } catch (const std::exception& e) {
        yanitor::baslatma_hatasi(yorumlayici, e.what(), false);
        durum = 1;
    }

    Tcl_DeleteInterp(yorumlayici);
    Tcl_Finalize();
    return durum;
}
