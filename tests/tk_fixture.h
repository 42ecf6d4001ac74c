// A window's tests on real Tk widgets: a fresh interpreter started as the
// program's entry point starts it, in a fresh working directory, on the X
// display given by DISPLAY. Message boxes are answered at once and their
// texts kept in the Tcl list ::mesajlar; a test's own helpers run as Tcl.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "tk/dialog_language.h"
#include "tk/identity.h"
#include "tk/tcl_call.h"

#include <tk.h>

namespace yanitor::test {

class TkTesti : public GeciciKlasor {
  protected:
    explicit TkTesti(const ProgramKimligi& kimlik) : kimlik_(kimlik) {}

    static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); }

    void SetUp() override {
        GeciciKlasor::SetUp();
        yorumlayiciyi_kur();
    }
    void TearDown() override {
        yorumlayiciyi_kapat();
        GeciciKlasor::TearDown();
    }

    // The entry point's start-up, step by step, and the tests' helpers.
    void yorumlayiciyi_kur() {
        tcl_ = Tcl_CreateInterp();
        kimligi_hazirla(tcl_, kimlik_);
        ASSERT_EQ(Tcl_Init(tcl_), TCL_OK) << Tcl_GetStringResult(tcl_);
        ASSERT_EQ(Tk_Init(tcl_), TCL_OK) << Tcl_GetStringResult(tcl_);
        kimligi_ayarla(tcl_);
        tk_dialoglarini_turkcelestir(tcl_);
        // The screen's scaling outlives an interpreter (Tk shares the display
        // within the process): every test starts at the display's own.
        static const std::string olcek = betik("tk scaling");
        betik("tk scaling " + olcek);
        betik(R"(
            set ::mesajlar {}
            proc tk_messageBox {args} { lappend ::mesajlar [dict get $args -message]; return ok }
        )");
        yardimcilari_kur();
    }
    // A window's own Tcl helpers, set up with every fresh interpreter.
    virtual void yardimcilari_kur() {}

    // The window goes before the interpreter it lives in.
    virtual void pencereyi_kapat() = 0;
    void yorumlayiciyi_kapat() {
        pencereyi_kapat();
        if (!Tcl_InterpDeleted(tcl_)) {
            Tcl_Eval(tcl_, "catch {destroy .}");
            Tcl_DeleteInterp(tcl_);
        }
    }

    // Runs test-side Tcl; the program's own code never does this.
    std::string betik(const std::string& kod) {
        if (Tcl_Eval(tcl_, kod.c_str()) != TCL_OK) {
            ADD_FAILURE() << "Tcl: " << Tcl_GetStringResult(tcl_) << "\nin: " << kod;
            return {};
        }
        return utf8_metni(Tcl_GetObjResult(tcl_));
    }
    std::string cagir(std::initializer_list<Kelime> kelimeler) {
        return tcl_cagir_metin(tcl_, kelimeler);
    }

    static std::string tam_ad(const std::string& yol) {
        const std::u8string u8 =
            (std::filesystem::current_path() / yol).lexically_normal().make_preferred().u8string();
        return {u8.begin(), u8.end()};
    }

    Tcl_Interp* tcl_ = nullptr;

  private:
    const ProgramKimligi& kimlik_;
};

}  // namespace yanitor::test
