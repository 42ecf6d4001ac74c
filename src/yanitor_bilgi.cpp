// Yanitor Bilgi Tabanı: start Tcl and Tk, build the knowledge-base window,
// run the event loop. The same checked start-up as Yanitor's own (see
// yanitor.cpp), on the same veritabani.json in the working directory.
#include <new>

#include "bilgi/bilgi_tabani_gui.h"
#include "bilgi/command_line.h"
#include "knowledge/document.h"
#include "tk/dialog_language.h"
#include "tk/identity.h"
#include "tk/startup.h"

#include <tk.h>

namespace {

constexpr const char* baslatilamadi = "Yanitor Bilgi Tabanı başlatılamadı: ";

int calistir(Tcl_Interp* yorumlayici) noexcept {
    if (Tcl_Init(yorumlayici) != TCL_OK || Tk_Init(yorumlayici) != TCL_OK) {
        yanitor::baslatma_hatasi(yorumlayici, baslatilamadi, Tcl_GetStringResult(yorumlayici));
        return 1;
    }
    try {
        yanitor::kimligi_ayarla(yorumlayici);
        yanitor::tk_dialoglarini_turkcelestir(yorumlayici);
        yanitor::BilgiTabaniGUI bilgi_tabani_gui(Tk_MainWindow(yorumlayici));
        Tk_MainLoop();
        return 0;
    } catch (const yanitor::VeritabaniHatasi& e) {
        yanitor::baslatma_hatasi(yorumlayici, e.what());
    } catch (const std::bad_alloc&) {
        yanitor::baslatma_hatasi(yorumlayici, baslatilamadi, "yeterli bellek yok.");
    } catch (const std::exception& e) {
        yanitor::baslatma_hatasi(yorumlayici, baslatilamadi, e.what());
    } catch (...) {
        yanitor::baslatma_hatasi(yorumlayici, baslatilamadi, "bilinmeyen bir hata.");
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // With arguments it runs a command (ice-aktar, disa-aktar), without Tk.
    if (argc > 1) return yanitor::komut_satirini_calistir(argc, argv);
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp* yorumlayici = Tcl_CreateInterp();
    yanitor::kutuphane_yollarini_ayarla(yorumlayici);
    yanitor::kimligi_hazirla(yorumlayici, yanitor::bilgi_kimligi);
    const int durum = calistir(yorumlayici);
    Tcl_DeleteInterp(yorumlayici);
    Tcl_Finalize();
    return durum;
}
