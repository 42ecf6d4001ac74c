// The little of Tcl's C API the window needs: a reference-holding Tcl_Obj,
// texts converted through Tcl's utf-8 encoding (Tcl's own string form is not
// plain UTF-8 beyond the Basic Multilingual Plane), and calling a command as
// an argument vector, so that no outside text is ever parsed as a script.
#pragma once

#include <tcl.h>

#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace yanitor {

// A Tcl command failed; what() is the interpreter's message.
struct TclHatasi : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds one reference to a Tcl_Obj.
class TclNesnesi {
  public:
    TclNesnesi() = default;
    explicit TclNesnesi(Tcl_Obj* nesne) : nesne_(nesne) {
        if (nesne_) Tcl_IncrRefCount(nesne_);
    }
    TclNesnesi(const TclNesnesi& o) : TclNesnesi(o.nesne_) {}
    TclNesnesi(TclNesnesi&& o) noexcept : nesne_(o.nesne_) { o.nesne_ = nullptr; }
    TclNesnesi& operator=(TclNesnesi o) noexcept {
        std::swap(nesne_, o.nesne_);
        return *this;
    }
    ~TclNesnesi() {
        if (nesne_) Tcl_DecrRefCount(nesne_);
    }
    Tcl_Obj* get() const { return nesne_; }

  private:
    Tcl_Obj* nesne_ = nullptr;
};

// UTF-8 -> a new Tcl string, and back. Tcl can hold a surrogate that is half
// of no pair (pasted text, an X selection): on the way back it becomes U+FFFD.
TclNesnesi tcl_metni(std::string_view utf8);
std::string utf8_metni(Tcl_Obj* nesne);

// One word of a command: a literal of ours, a UTF-8 text, or a Tcl value.
struct Kelime {
    TclNesnesi nesne;
    Kelime(const char* metin) : nesne(tcl_metni(metin)) {}
    Kelime(std::string_view metin) : nesne(tcl_metni(metin)) {}
    Kelime(const std::string& metin) : nesne(tcl_metni(metin)) {}
    Kelime(TclNesnesi n) : nesne(std::move(n)) {}
};

// A Tcl list of the words, e.g. a command prefix for a -command option.
TclNesnesi tcl_listesi(std::initializer_list<Kelime> kelimeler);

// Runs one command, each word a separate argument, at global level. Returns
// its result; throws TclHatasi when it fails.
TclNesnesi tcl_cagir(Tcl_Interp* yorumlayici, std::initializer_list<Kelime> kelimeler);
// The same, for a command whose length is known only at run time.
TclNesnesi tcl_cagir(Tcl_Interp* yorumlayici, std::span<const Kelime> kelimeler);
std::string tcl_cagir_metin(Tcl_Interp* yorumlayici, std::initializer_list<Kelime> kelimeler);

// Whether Tk's main window still exists in `yorumlayici`: false before Tk is
// up and once the main window has been destroyed. Leaves the result empty.
bool tk_duruyor(Tcl_Interp* yorumlayici);

// An error dialog over `ust` (a window path), titled as the program's
// identity says; false when Tk could not show it. Never throws.
bool hata_penceresi(Tcl_Interp* yorumlayici, std::string_view ust, std::string_view mesaj) noexcept;

}  // namespace yanitor
