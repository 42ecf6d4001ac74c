// Before tk.h, whose X11 macros (Bool) rapidjson's headers would meet.
#include "knowledge/document.h"
// clang-format off
#include "tk/startup.h"
// clang-format on

#include <iostream>
#include <new>
#include <string>
#include <utility>

#include "tk/dialog_language.h"
#include "tk/identity.h"
#include "tk/tcl_call.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace yanitor {

#ifdef _WIN32
namespace {

// Converts UTF-8 to UTF-16 for MessageBoxW in two passes: the first only measures and the second
// fills. A failed measure gives an empty string rather than a negative size.
std::wstring genis(std::string_view utf8) {
    const int uzunluk =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring sonuc(static_cast<std::size_t>(uzunluk > 0 ? uzunluk : 0), L'\0');
    if (uzunluk > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), sonuc.data(),
                            uzunluk);
    return sonuc;
}

}  // namespace
#endif

void kutuphane_yollarini_ayarla([[maybe_unused]] Tcl_Interp* yorumlayici) noexcept {
#ifdef _WIN32
    try {
        // For an executable in C:\x, the loop below sets tcl_library to C:\x\lib\tcl8.6 and
        // tk_library to C:\x\lib\tk8.6, joined by Tcl's own file join.
        const TclNesnesi program(Tcl_NewStringObj(Tcl_GetNameOfExecutable(), -1));
        const TclNesnesi klasor = tcl_cagir(yorumlayici, {"file", "dirname", program});
        const std::pair<const char*, const char*> kutuphaneler[] = {{"tcl_library", "tcl8.6"},
                                                                    {"tk_library", "tk8.6"}};
        for (const auto& [degisken, alt_klasor] : kutuphaneler)
            Tcl_SetVar2Ex(yorumlayici, degisken, nullptr,
                          tcl_cagir(yorumlayici, {"file", "join", klasor, "lib", alt_klasor}).get(),
                          TCL_GLOBAL_ONLY);
    } catch (const std::exception& e) {
        // Reported only, since the function is noexcept and start-up goes on.
        std::cerr << "yanitor: " << e.what() << '\n';
    }
#endif
}

void baslatma_hatasi(Tcl_Interp* yorumlayici, std::string_view neden,
                     std::string_view ayrinti) noexcept {
    try {
        std::cerr << "yanitor: " << neden << ayrinti << std::endl;
        std::string mesaj(neden);
        mesaj += ayrinti;
        if (tk_duruyor(yorumlayici)) {
            try {
                // Hides the empty main window, so the dialog stands alone.
                tcl_cagir(yorumlayici, {"wm", "withdraw", "."});
            } catch (const TclHatasi&) {
                // shown over the main window then
            }
            // Returning here skips the system box, so the user sees one dialog rather than two.
            if (hata_penceresi(yorumlayici, ".", mesaj)) return;
        }
        // Tk is down, or its dialog is (its scripts are missing).
#ifdef _WIN32
        MessageBoxW(nullptr, genis(mesaj).c_str(), genis(program_kimligi().hata_basligi).c_str(),
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
#endif
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << std::endl;
    } catch (...) {
        // Nothing is left to tell it with; the exit status still says it.
    }
}

namespace {

int pencereyi_calistir(Tcl_Interp* yorumlayici, std::string_view baslatilamadi,
                       const PencereKurucu& kur) noexcept {
    // Tk_Init is called only when Tcl_Init succeeded; either way, the interpreter's result then
    // holds the reason.
    if (Tcl_Init(yorumlayici) != TCL_OK || Tk_Init(yorumlayici) != TCL_OK) {
        baslatma_hatasi(yorumlayici, baslatilamadi, Tcl_GetStringResult(yorumlayici));
        return 1;
    }
    try {
        kimligi_ayarla(yorumlayici);
        tk_dialoglarini_turkcelestir(yorumlayici);
        // The window object is held until Tk_MainLoop returns, which is once no main window is
        // left. It is released before the caller deletes the interpreter.
        const std::shared_ptr<void> pencere = kur(Tk_MainWindow(yorumlayici));
        Tk_MainLoop();
        return 0;
    } catch (const VeritabaniHatasi& e) {
        // A database error's own message already says what failed, so it goes without the
        // baslatilamadi prefix.
        baslatma_hatasi(yorumlayici, e.what());
    } catch (const std::bad_alloc&) {
        baslatma_hatasi(yorumlayici, baslatilamadi, "yeterli bellek yok.");
    } catch (const std::exception& e) {
        baslatma_hatasi(yorumlayici, baslatilamadi, e.what());
    } catch (...) {
        baslatma_hatasi(yorumlayici, baslatilamadi, "bilinmeyen bir hata.");
    }
    return 1;
}

}  // namespace

int pencereyle_calistir(const char* argv0, const ProgramKimligi& kimlik,
                        std::string_view baslatilamadi, const PencereKurucu& kur) noexcept {
    // Tk's own order: the executable is known before the interpreter exists. Library paths and
    // argv0 are set before Tcl_Init and Tk_Init run inside pencereyi_calistir, and Tcl_Finalize
    // comes only after the interpreter is deleted.
    Tcl_FindExecutable(argv0);
    Tcl_Interp* yorumlayici = Tcl_CreateInterp();
    kutuphane_yollarini_ayarla(yorumlayici);
    kimligi_hazirla(yorumlayici, kimlik);
    const int durum = pencereyi_calistir(yorumlayici, baslatilamadi, kur);
    Tcl_DeleteInterp(yorumlayici);
    Tcl_Finalize();
    return durum;
}

}  // namespace yanitor
