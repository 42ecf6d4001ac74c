// Yanitor Bilgi Tabanı: the window in which the user sees, searches,
// corrects, removes and adds what Yanitor knows. Every change is saved at
// once through the knowledge base's own rewrite (knowledge/changes.h), and
// the list always shows the file as written. The knowledge-base work is done
// by knowledge/; this class holds the widgets and passes the user's commands
// on.
#pragma once

#include <tcl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/background_load.h"
#include "knowledge/changes.h"
#include "knowledge/document.h"
#include "knowledge/import.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/search.h"

typedef struct Tk_Window_* Tk_Window;

namespace yanitor {

class BilgiTabaniGUI {
  public:
    // At most this many rows are in the list at once.
    static constexpr std::size_t en_cok_satir = 1000;
    // "Benzeyen" lists the closest this many.
    static constexpr std::size_t en_cok_benzeyen = 100;

    // Builds the window on the main window `ana_pencere`, on the knowledge
    // base that `yukleme` has been reading meanwhile, or else reads it
    // itself once the widgets are built. Throws VeritabaniHatasi, before the
    // window is shown, when the knowledge base cannot be loaded.
    explicit BilgiTabaniGUI(Tk_Window ana_pencere, ArkadanYukleme* yukleme = nullptr);
    ~BilgiTabaniGUI();
    BilgiTabaniGUI(const BilgiTabaniGUI&) = delete;
    BilgiTabaniGUI& operator=(const BilgiTabaniGUI&) = delete;

    // The commands the buttons, keys and the search field run.
    void ara();
    void duzelt();
    void ekle();
    void sil();
    void geri_al();
    void disaridan_degistiyse();
    // The first entries' rows, and the search's index, made once the
    // window is up (see the constructor).
    void ilk_satirlari_tamamla();
    void dizini_kur();
    // "Benzeyen"'s whole list, once the window is idle (see listeyi_goster).
    void benzeyenleri_tamamla();
    // The edit dialog's "Kaydet".
    void kaydet();
    // "İçe Aktar…" and "Dışa Aktar…", and what their dialogs run.
    void ice_aktar();
    void disa_aktar();
    void ozeti_guncelle();
    void ice_aktarmayi_onayla();
    void aktarmayi_durdur();

    const Belge& belge() const { return veritabani; }

    // How long an import or export runs before its progress window shows;
    // about half a second. A test sets none, to see the window at once.
    void ilerleme_esigini_ayarla(std::chrono::milliseconds esik) { ilerleme_esigi_ = esik; }

  private:
    Tcl_Interp* yorumlayici() const { return tcl_; }
    void komutlari_kaydet();
    void komutlari_sil();
    // After the document changed: the search's index, the lookup's
    // candidates and the shadowed entries made afresh, and the list shown.
    void belge_degisti();
    void listeyi_goster();
    std::optional<std::size_t> secili_kayit();
    void duzenleme_penceresi(std::optional<std::size_t> sira);
    void ozeti_goster();
    // Progress for work that takes more than about half a second: a window
    // with a bar and "Vazgeç", shown only then. Returns false once stopped.
    bool ilerledi(std::uint64_t yapilan, std::uint64_t toplam);
    void ilerlemeyi_bitir();
    // Reads the file again when it changed since this window read it.
    void yeniden_oku();
    // Saves a change, and says how it went; the user was told why when it
    // did not happen.
    enum class Sonuc { yapildi, kayit_degismis, yapilamadi };
    // Makes the changes, in order, in one save; what undoes them becomes the
    // last step of "Geri Al".
    Sonuc degisiklikleri_yap(const std::vector<Degisiklik>& degisiklikler);
    void ice_aktarilanlari_geri_alinacak_yap(std::size_t eklenen);
    void sutunlari_goster(bool benzerlikli);

    Tcl_Interp* tcl_;
    std::string root;
    Belge veritabani;
    DosyaDurumu dosya_durumu;
    // None while the document lacks the shape the chat window relies on
    // (a hand edit): the list then says why instead.
    std::optional<AramaDizini> dizin_;
    std::string bicim_hatasi_;
    // At start the index is made only once the window is on screen: until
    // then the list shows the first entries, which need none.
    bool dizin_bekleniyor_ = false;
    // Set while "Benzeyen" lists every row it finds, not only the one that
    // answers.
    bool benzeyenlerin_hepsi_ = false;
    // "Geri Al": for each step this window made (a change, an import), the
    // changes that undo it, in the order they are to be made.
    std::vector<std::vector<Degisiklik>> geri_alinacaklar_;
    // The entry the edit dialog is open for; none for a new one.
    std::optional<std::size_t> duzenlenen_;
    // While a dialog is open, the document stays the one it was opened on:
    // its change is made against what the user saw.
    bool pencere_acik_ = false;
    // The file read for "İçe Aktar…", while its summary is shown.
    std::optional<IceAktarilanlar> aktarilacak_;
    // The work under way that a progress window follows.
    std::chrono::steady_clock::time_point is_basi_;
    std::chrono::milliseconds ilerleme_esigi_{500};
    bool ilerleme_gorunur_ = false;
    bool durdurulsun_ = false;
    // Widget path names.
    std::string arama_alani, icinde_dugmesi, benzeyen_dugmesi, liste, durum_satiri;
    std::string ekle_dugmesi, duzelt_dugmesi, sil_dugmesi, geri_al_dugmesi;
    std::string ice_aktar_dugmesi, disa_aktar_dugmesi;
};

}  // namespace yanitor
