// The chat window: its widgets, the question turn with teaching, and the
// transcript commands. The knowledge-base members only pass on to the free
// functions of knowledge/, which never touch a widget.
#pragma once

#include <tcl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/candidates.h"
#include "knowledge/document.h"
#include "knowledge/knowledge_base.h"

// Tk's handle of a window, as tk.h declares it. tk.h itself stays out of this
// header: the X11 headers it pulls in define macros (Bool, Status) that clash
// with the JSON library's names.
typedef struct Tk_Window_* Tk_Window;

namespace yanitor {

class ChatBotGUI {
  public:
    // Builds the window on the main window `ana_pencere`. Throws VeritabaniHatasi,
    // before any widget exists, when the knowledge base cannot be loaded.
    explicit ChatBotGUI(Tk_Window ana_pencere);
    ~ChatBotGUI();
    ChatBotGUI(const ChatBotGUI&) = delete;
    ChatBotGUI& operator=(const ChatBotGUI&) = delete;

    // The commands the buttons and the Return key run.
    void soru_sor();
    void sohbeti_temizle();
    void sohbeti_kaydet();

    // The knowledge base. A rewrite may replace the document by the file's
    // own when the file changed meanwhile (Yazim::yeniden_okundu).
    Belge veritabanini_yukle();
    Yazim veritabanina_yaz(Belge& veriler);
    static std::optional<std::string_view> yakin_sonuc_bul(std::string_view soru,
                                                           const AdayListesi& sorular);
    static const Deger* cevabini_bul(std::string_view soru, const Belge& veritabani);

    const Belge& belge() const { return veritabani; }

  private:
    Tcl_Interp* yorumlayici() const { return tcl_; }
    void boyutu_ayarla();
    void satir_ekle(std::string_view satir);
    bool sonu_gorunuyor();
    void girdiyi_sec();
    void ogretmeyi_yerlestir();
    std::string kucuk_harfle(std::string_view metin);
    std::optional<std::string> ogretme_penceresi();
    void komutlari_kaydet();
    void komutlari_sil();

    Tcl_Interp* tcl_;
    // The main window, by its path name: Tk frees the window itself when it is
    // destroyed, which a turn may outlive (the quit word, or a close while the
    // teaching dialog is open), and a path can be asked whether it still exists.
    std::string root;
    Belge veritabani;
    // Which file `veritabani` was last read from or written to.
    DosyaDurumu dosya_durumu;
    // The questions of `veritabani` for the lookup, kept from turn to turn
    // and extended by each taught pair; none while the document lacks the
    // shape (each turn then tries again, and fails as the turn should) or
    // after a rewrite replaced the document (the next turn makes it afresh).
    std::optional<AdayListesi> adaylar_;
    // Widget path names.
    std::string label, entry, text_area, button, clear_button, save_button, quit_button;
};

}  // namespace yanitor
