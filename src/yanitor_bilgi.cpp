// Yanitor Bilgi Tabanı: start Tcl and Tk, build the knowledge-base window,
// run the event loop, with the same start-up as Yanitor's own, on the same
// veritabani.json in the working directory; or, with arguments, run a
// command without Tk.
#include <memory>

#include "bilgi/bilgi_tabani_gui.h"
#include "bilgi/command_line.h"
#include "knowledge/background_load.h"
#include "tk/identity.h"
#include "tk/startup.h"

int main(int argc, char** argv) {
    if (argc > 1) return yanitor::komut_satirini_calistir(argc, argv);
    // The file is read while Tcl and Tk start and the window is built.
    yanitor::ArkadanYukleme yukleme;
    return yanitor::pencereyle_calistir(
        argv[0], yanitor::bilgi_kimligi,
        "Yanitor Bilgi Tabanı başlatılamadı: ", [&yukleme](Tk_Window ana_pencere) {
            return std::make_shared<yanitor::BilgiTabaniGUI>(ana_pencere, &yukleme);
        });
}
