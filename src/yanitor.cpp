// Yanitor: start Tcl and Tk, build the one chat window, run the event loop.
// The steps follow Tk's own application start (tk/startup.h), without
// Tk_Main, which would read a command line; Yanitor reads none.
#include <memory>

#include "gui/chatbot_gui.h"
#include "tk/identity.h"
#include "tk/startup.h"

int main(int, char** argv) {
    return yanitor::pencereyle_calistir(
        argv[0], yanitor::yanitor_kimligi, "Yanitor başlatılamadı: ", [](Tk_Window ana_pencere) {
            return std::make_shared<yanitor::ChatBotGUI>(ana_pencere);
        });
}
