#include "tk/dialog_language.h"

#include "tk/resources.h"
#include "tk/tcl_call.h"

#include <string>
#include <vector>

namespace yanitor {
namespace {

// The catalogue is written as Tk's own catalogues are, one
//   ::msgcat::mcset tr "source" "translation"
// per line inside "namespace eval ::tk {...}". It is read as data through
// Tcl's list syntax (which undoes the backslash escapes as the script would)
// and each pair is set through an argument vector; nothing of it runs as a
// script.
std::vector<TclNesnesi> katalog_kelimeleri(Tcl_Interp* tcl, Tcl_Obj* liste) {
    int sayi = 0;
    Tcl_Obj** ogeler = nullptr;
    if (Tcl_ListObjGetElements(tcl, liste, &sayi, &ogeler) != TCL_OK)
        throw TclHatasi("tr.msg: " + utf8_metni(Tcl_GetObjResult(tcl)));
    return {ogeler, ogeler + sayi};
}

}  // namespace

void tk_dialoglarini_turkcelestir(Tcl_Interp* tcl) {
    const TclNesnesi betik = tcl_metni(turkce_katalog());
    const std::vector<TclNesnesi> dis = katalog_kelimeleri(tcl, betik.get());
    if (dis.size() != 4 || utf8_metni(dis[0].get()) != "namespace" ||
        utf8_metni(dis[1].get()) != "eval" || utf8_metni(dis[2].get()) != "::tk")
        throw TclHatasi("tr.msg: not a catalogue of Tk's namespace");
    const std::vector<TclNesnesi> ic = katalog_kelimeleri(tcl, dis[3].get());
    if (ic.size() % 4 != 0) throw TclHatasi("tr.msg: a line is not a translation");
    tcl_cagir(tcl, {"package", "require", "msgcat"});
    for (std::size_t i = 0; i < ic.size(); i += 4) {
        if (utf8_metni(ic[i].get()) != "::msgcat::mcset" || utf8_metni(ic[i + 1].get()) != "tr")
            throw TclHatasi("tr.msg: a line is not a translation");
        // The pair belongs to the namespace whose messages Tk's dialogs look up.
        tcl_cagir(tcl,
                  {"namespace", "inscope", "::tk", "::msgcat::mcset", "tr", ic[i + 2], ic[i + 3]});
    }
    tcl_cagir(tcl, {"::msgcat::mclocale", "tr"});
}

}  // namespace yanitor
