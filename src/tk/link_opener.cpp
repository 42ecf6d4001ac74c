#include "tk/link_opener.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "knowledge/links.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <tcl.h>

extern char** environ;
#endif

namespace yanitor {
namespace {

#ifndef _WIN32
// The opener may run for as long as the browser it starts (some desktops'
// xdg-open waits for it): its end is looked for now and then, so that it
// leaves no zombie and the window never waits on it.
constexpr int bakma_araligi_ms = 250;

void bitti_mi(ClientData veri) {
    const auto kimlik = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(veri));
    if (waitpid(kimlik, nullptr, WNOHANG) == 0)
        Tcl_CreateTimerHandler(bakma_araligi_ms, bitti_mi, veri);
}
#endif

}  // namespace

bool adresi_ac(std::string_view adres) {
    std::optional<std::string> acilacak = acilabilir_adres(adres);
    if (!acilacak) return false;
#ifdef _WIN32
    const int uzunluk = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, acilacak->data(),
                                            static_cast<int>(acilacak->size()), nullptr, 0);
    if (uzunluk <= 0) return false;
    std::wstring genis(static_cast<std::size_t>(uzunluk), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, acilacak->data(),
                        static_cast<int>(acilacak->size()), genis.data(), uzunluk);
    const auto sonuc = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", genis.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return sonuc > 32;
#else
    std::string program = "xdg-open";
    char* argv[] = {program.data(), acilacak->data(), nullptr};
    pid_t kimlik = 0;
    const int hata = posix_spawnp(&kimlik, "xdg-open", nullptr, nullptr, argv, environ);
    if (hata != 0) {
        std::cerr << "yanitor: xdg-open: " << std::strerror(hata) << '\n';
        return false;
    }
    Tcl_CreateTimerHandler(bakma_araligi_ms, bitti_mi,
                           reinterpret_cast<ClientData>(static_cast<std::intptr_t>(kimlik)));
    return true;
#endif
}

}  // namespace yanitor
