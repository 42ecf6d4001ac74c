#include "tk/startup.h"

#include <iostream>
#include <string>
#include <utility>

#include "tk/identity.h"
#include "tk/tcl_call.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace yanitor {

#ifdef _WIN32
namespace {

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
        const TclNesnesi program(Tcl_NewStringObj(Tcl_GetNameOfExecutable(), -1));
        const TclNesnesi klasor = tcl_cagir(yorumlayici, {"file", "dirname", program});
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
}

void baslatma_hatasi(Tcl_Interp* yorumlayici, std::string_view neden,
                     std::string_view ayrinti) noexcept {
    try {
        std::cerr << "yanitor: " << neden << ayrinti << std::endl;
        std::string mesaj(neden);
        mesaj += ayrinti;
        if (tk_duruyor(yorumlayici)) {
            try {
                tcl_cagir(yorumlayici, {"wm", "withdraw", "."});
            } catch (const TclHatasi&) {
                // shown over the main window then
            }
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

}  // namespace yanitor
