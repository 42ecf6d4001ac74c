/*
 * Holds the process's identity in one pointer. kimligi_hazirla sets it and argv0 before Tk_Init.
 * kimligi_ayarla then sets Tk's application name and registers each built-in PNG as a photo image,
 * all given as the default icon.
 */
#include "tk/identity.h"

#include <string>
#include <vector>

#include "tk/resources.h"
#include "tk/tcl_call.h"

namespace yanitor {

namespace {
const ProgramKimligi* secilen = &yanitor_kimligi;
}  // namespace

const ProgramKimligi& program_kimligi() noexcept { return *secilen; }

void kimligi_hazirla(Tcl_Interp* tcl, const ProgramKimligi& kimlik) noexcept {
    secilen = &kimlik;
    Tcl_SetVar2(tcl, "argv0", nullptr, kimlik.ad, TCL_GLOBAL_ONLY);
}

void kimligi_ayarla(Tcl_Interp* tcl) {
    tcl_cagir(tcl, {"tk", "appname", program_kimligi().ad});
    std::vector<Kelime> komut = {"wm", "iconphoto", ".", "-default"};
    for (const GomuluSimge& simge : program_simgeleri()) {
        const std::string ad = "yanitor_simge_" + std::to_string(simge.boyut);
        // The PNG bytes go in as a byte-array object, not through tcl_metni, so no text conversion
        // touches them.
        const TclNesnesi png(Tcl_NewByteArrayObj(simge.veri, static_cast<int>(simge.uzunluk)));
        tcl_cagir(tcl, {"image", "create", "photo", ad, "-format", "png", "-data", png});
        komut.emplace_back(ad);
    }
    tcl_cagir(tcl, komut);
}

}  // namespace yanitor
