// The chat window: its widgets, the question turn with teaching, and the
// transcript commands. The knowledge-base members only pass on to the free
// functions of knowledge/, which never touch a widget.
#pragma once

#include <tcl.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/candidates.h"
#include "knowledge/document.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/suggestions.h"

// Tk's handle of a window, as tk.h declares it. tk.h itself stays out of this
// header: the X11 headers it pulls in define macros (Bool, Status) that clash
// with the JSON library's names.
typedef struct Tk_Window_* Tk_Window;

namespace yanitor {

class DuzenlemeMenusu;
class IpucuGosterici;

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
    // From an answer line's menu: teaches the line's question anew. Its
    // word is the tag that marks the line.
    void yanlis_cevabi_ogret(const std::vector<std::string>& kelimeler);
    // A click on a link: its words are the pointer's place in the transcript.
    void baglantiyi_ac(const std::vector<std::string>& kelimeler);
    // Return or a click in the teaching dialog's list: its word is the list.
    void oneriyi_sec(const std::vector<std::string>& kelimeler);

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
    // Appends a line, with the tags `etiketler` besides its kind's ("siz"
    // or "yanitor"); returns the index where it starts.
    std::string satir_ekle(std::string_view satir, const std::vector<std::string>& etiketler = {});
    void cevap_satiri_ekle(const std::string& soru, std::string_view eslesen, double oran,
                           const std::string& cevap);
    std::optional<std::string> cevap_etiketi(const std::string& indeks);
    void cevap_menusu(const std::string& menu, const std::string& indeks);
    bool ogretileni_kaydet(const std::string& soru, const std::string& cevap);
    bool sonu_gorunuyor();
    void girdiyi_sec();
    void ogretmeyi_yerlestir();
    std::string kucuk_harfle(std::string_view metin);
    std::optional<std::string> ogretme_penceresi(const std::string& soru,
                                                 const std::vector<BenzerSoru>& benzerler);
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
    // What each answer line knows, by the tag that marks it: the question
    // as typed, the stored question that matched and its ratio. Links in
    // answer lines: the address each tag opens.
    struct CevapSatiri {
        std::string soru, eslesen;
        double oran;
    };
    std::map<std::string, CevapSatiri> cevap_satirlari_;
    std::map<std::string, std::string> baglantilar_;
    std::size_t etiket_sayaci_ = 0;
    // The answers of the open teaching dialog's similar questions, in its
    // list's order.
    std::vector<std::string> oneri_cevaplari_;
    std::unique_ptr<DuzenlemeMenusu> duzenleme_;
    std::unique_ptr<IpucuGosterici> ipucu_;
    // Widget path names.
    std::string label, entry, text_area, button, clear_button, save_button, quit_button;
};

}  // namespace yanitor
