// Opening a web or e-mail address with the system's default program:
// xdg-open on Linux, ShellExecuteW on Windows. The address is always one
// argument of its own, never a shell's text, and only an http, https or
// mailto URL is opened (knowledge/links.h).
#pragma once

#include <string_view>

namespace yanitor {

// False when the address is not one that may be opened, or the opener could
// not be started. On POSIX the opener is found on PATH and reaped from
// Tcl's event loop when it ends.
bool adresi_ac(std::string_view adres);

}  // namespace yanitor
