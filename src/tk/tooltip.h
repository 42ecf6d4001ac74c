// A tooltip on one widget: resting the pointer on a place of it for a moment
// shows a small text beside the pointer, which goes when the pointer moves to
// a place with another text (or none) or leaves the widget. What the text is
// for a place is the window's business, asked through a function.
//
//   IpucuGosterici ipucu(tcl, ".text", [](int x, int y) -> std::optional<std::string> {...});
//   Tcl_CreateObjCommand(tcl, "::yanitor::ipucu", IpucuGosterici::komut, &ipucu, nullptr);
//   ipucu.bagla("::yanitor::ipucu");
#pragma once

#include <tcl.h>

#include <functional>
#include <optional>
#include <string>

namespace yanitor {

class IpucuGosterici {
  public:
    // The text for the place (x, y) of the widget, in its own pixels; none
    // for no tooltip.
    using Metin = std::function<std::optional<std::string>(int x, int y)>;

    static constexpr int gecikme_ms = 500;

    IpucuGosterici(Tcl_Interp* tcl, std::string pencere, Metin metin);
    ~IpucuGosterici();
    IpucuGosterici(const IpucuGosterici&) = delete;
    IpucuGosterici& operator=(const IpucuGosterici&) = delete;

    // Binds the pointer's motion and leaving on the widget to the Tcl
    // command `komut_adi`, made from komut() with this as its clientData.
    // Throws TclHatasi.
    void bagla(const std::string& komut_adi);
    // Hides the tooltip and forgets the pending one.
    void gizle();

    // The tooltip's window, while it is shown: a label `yol() + ".yazi"`.
    std::string yol() const;

    // "KOMUT motion X Y ROOTX ROOTY" or "KOMUT leave".
    static int komut(ClientData veri, Tcl_Interp* tcl, int sayi, Tcl_Obj* const kelimeler[]);

  private:
    void hareket(int x, int y, int kok_x, int kok_y);
    void goster();
    static void zamani_geldi(ClientData veri);

    Tcl_Interp* tcl_;
    std::string pencere_;
    Metin metin_;
    // The text shown or waiting to be, and where.
    std::optional<std::string> yazi_;
    bool gosteriliyor_ = false;
    int kok_x_ = 0, kok_y_ = 0;
    Tcl_TimerToken zamanlayici_ = nullptr;
};

}  // namespace yanitor
