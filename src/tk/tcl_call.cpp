#include "tk/tcl_call.h"

#include <iostream>
#include <vector>

#include "knowledge/utf8.h"
#include "tk/identity.h"

// Last: its X11 headers define macros such as Bool.
#include <tk.h>

namespace yanitor {
namespace {

// Tcl's utf-8 encoding, held for one conversion: asked for anew each time,
// since it exists only between Tcl_FindExecutable and Tcl_Finalize.
class Utf8Kodlamasi {
  public:
    Utf8Kodlamasi() : kodlama_(Tcl_GetEncoding(nullptr, "utf-8")) {}
    ~Utf8Kodlamasi() { Tcl_FreeEncoding(kodlama_); }
    Utf8Kodlamasi(const Utf8Kodlamasi&) = delete;
    Utf8Kodlamasi& operator=(const Utf8Kodlamasi&) = delete;
    operator Tcl_Encoding() const { return kodlama_; }

  private:
    Tcl_Encoding kodlama_;
};

// A UTF-16 surrogate encoded on its own in three bytes (ED A0..BF xx), as
// Tcl 8.6 hands over one that has no partner (pasted text, an X selection).
// No JSON file can hold it, so it must not reach the knowledge base.
bool vekil_mi(std::string_view s, std::size_t i) {
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xED &&
           static_cast<unsigned char>(s[i + 1]) >= 0xA0;
}
char32_t vekil_kodu(std::string_view s, std::size_t i) {
    return 0xD000 | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3F);
}

// Every surrogate that is half of a pair becomes the character the pair
// stands for; every other one becomes U+FFFD, the replacement character.
std::string vekilleri_duzelt(std::string metin) {
    std::size_t i = metin.find('\xED');
    if (i == std::string::npos) return metin;
    std::string sonuc = metin.substr(0, i);
    while (i < metin.size()) {
        if (!vekil_mi(metin, i)) {
            sonuc += metin[i++];
            continue;
        }
        const char32_t ilk = vekil_kodu(metin, i);
        if (ilk < 0xDC00 && vekil_mi(metin, i + 3) && vekil_kodu(metin, i + 3) >= 0xDC00) {
            const char32_t kod =
                0x10000 + ((ilk - 0xD800) << 10) + (vekil_kodu(metin, i + 3) - 0xDC00);
            utf8_ekle(sonuc, kod);
            i += 6;
        } else {
            sonuc += "\xEF\xBF\xBD";
            i += 3;
        }
    }
    return sonuc;
}

}  // namespace

TclNesnesi tcl_metni(std::string_view utf8) {
    Tcl_DString donusum;
    Tcl_ExternalToUtfDString(Utf8Kodlamasi(), utf8.data(), static_cast<int>(utf8.size()), &donusum);
    TclNesnesi sonuc(Tcl_NewStringObj(Tcl_DStringValue(&donusum), Tcl_DStringLength(&donusum)));
    Tcl_DStringFree(&donusum);
    return sonuc;
}

std::string utf8_metni(Tcl_Obj* nesne) {
    int uzunluk = 0;
    const char* metin = Tcl_GetStringFromObj(nesne, &uzunluk);
    Tcl_DString donusum;
    Tcl_UtfToExternalDString(Utf8Kodlamasi(), metin, uzunluk, &donusum);
    std::string sonuc(Tcl_DStringValue(&donusum),
                      static_cast<std::size_t>(Tcl_DStringLength(&donusum)));
    Tcl_DStringFree(&donusum);
    return vekilleri_duzelt(std::move(sonuc));
}

TclNesnesi tcl_listesi(std::initializer_list<Kelime> kelimeler) {
    TclNesnesi liste(Tcl_NewListObj(0, nullptr));
    for (const Kelime& k : kelimeler) Tcl_ListObjAppendElement(nullptr, liste.get(), k.nesne.get());
    return liste;
}

TclNesnesi tcl_cagir(Tcl_Interp* yorumlayici, std::initializer_list<Kelime> kelimeler) {
    return tcl_cagir(yorumlayici, std::span<const Kelime>(kelimeler.begin(), kelimeler.size()));
}

TclNesnesi tcl_cagir(Tcl_Interp* yorumlayici, std::span<const Kelime> kelimeler) {
    std::vector<Tcl_Obj*> dizi;
    dizi.reserve(kelimeler.size());
    for (const Kelime& k : kelimeler) dizi.push_back(k.nesne.get());  // each holds a reference
    const int durum =
        Tcl_EvalObjv(yorumlayici, static_cast<int>(dizi.size()), dizi.data(), TCL_EVAL_GLOBAL);
    TclNesnesi sonuc(Tcl_GetObjResult(yorumlayici));
    Tcl_ResetResult(yorumlayici);
    if (durum != TCL_OK) throw TclHatasi(utf8_metni(sonuc.get()));
    return sonuc;
}

std::string tcl_cagir_metin(Tcl_Interp* yorumlayici, std::initializer_list<Kelime> kelimeler) {
    return utf8_metni(tcl_cagir(yorumlayici, kelimeler).get());
}

bool tk_duruyor(Tcl_Interp* yorumlayici) {
    if (!yorumlayici || Tcl_InterpDeleted(yorumlayici)) return false;
    if (!Tcl_PkgPresent(yorumlayici, "Tk", nullptr, 0)) {
        Tcl_ResetResult(yorumlayici);
        return false;
    }
    const bool duruyor = Tk_MainWindow(yorumlayici) != nullptr;
    Tcl_ResetResult(yorumlayici);
    return duruyor;
}

bool hata_penceresi(Tcl_Interp* yorumlayici, std::string_view ust,
                    std::string_view mesaj) noexcept {
    try {
        tcl_cagir(yorumlayici, {"tk_messageBox", "-parent", ust, "-icon", "error", "-type", "ok",
                                "-title", program_kimligi().hata_basligi, "-message", mesaj});
        return true;
    } catch (const std::exception& e) {
        std::cerr << "yanitor: " << e.what() << '\n';
    } catch (...) {
    }
    return false;
}

}  // namespace yanitor
