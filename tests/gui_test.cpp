// The chat window on real Tk widgets: every test builds a ChatBotGUI on a
// fresh interpreter, in a fresh working directory, on the X display given by
// DISPLAY. Modal dialogs are answered by scripts scheduled on the event loop
// before the turn that opens them.
#include "gui/chatbot_gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "knowledge/entries.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/lookup.h"
#include "knowledge/parse.h"
#include "knowledge/search.h"
#include "knowledge/suggestions.h"
#include "knowledge/written_form.h"
#include "temp_dir.h"
#include "tk/dialog_language.h"
#include "tk/identity.h"
#include "tk/tcl_call.h"
#include "tk_fixture.h"

#include <tk.h>

namespace yanitor {
namespace {

// The fixture builds on TkTesti with the program's identity. It owns the ChatBotGUI under test and
// offers helpers that ask a question, teach through the dialog and read the transcript and the
// entry.
class ChatBotGUITest : public test::TkTesti {
  protected:
    ChatBotGUITest() : TkTesti(yanitor_kimligi) {}

    // A dialog answerer waits until the dialog is on screen, notes what it
    // sees, then acts.
    void yardimcilari_kur() override {
        // Defines ogretmeyi_yanitla on each fresh interpreter. It polls every 20 ms, up to 250
        // times, until .ogretme exists and is mapped, then records titles, grab, focus, labels,
        // buttons, the similar list and positions into ::gozlem. It then replaces the field's text
        // and performs the action given as the first list word; the second word is a window, an
        // item index, a count or a script, and the third word is a key.
        betik(R"(
            proc ogretmeyi_yanitla {islem metin {deneme 0}} {
                # Waits for the dialog to be mapped, but acts on it after 5 s
                # anyway, so that a missing map cannot hang the test.
                if {![winfo exists .ogretme] ||
                        (![winfo ismapped .ogretme] && $deneme < 250)} {
                    after 20 [list ogretmeyi_yanitla $islem $metin [incr deneme]]
                    return
                }
                update
                set metin_alti [expr {[winfo rooty .text_frame.text_area] +
                                      [winfo height .text_frame.text_area]}]
                set ::gozlem [dict create \
                    baslik [wm title .ogretme] transient [wm transient .ogretme] \
                    grab [grab current .] odak [focus -lastfor .ogretme] \
                    metin [.text_frame.text_area get 1.0 end-1c] \
                    sonu_gorunur [lindex [.text_frame.text_area yview] 1] \
                    ust_ust [expr {abs(([winfo rootx .ogretme] + [winfo width .ogretme] / 2) - \
                                       ([winfo rootx .] + [winfo width .] / 2)) < 40}] \
                    metnin_altinda [expr {[lindex [split [wm geometry .ogretme] +] 2] >=
                                          $metin_alti}] \
                    dugmelerin_ustunde [expr {[winfo rooty .ogretme] <
                                              [winfo rooty .quit_button]}] \
                    yazilar [lmap w [winfo children .ogretme] {
                        if {[winfo class $w] eq "Label"} {$w cget -text} else continue}] \
                    dugmeler [lmap w [winfo children .ogretme.dugmeler] {$w cget -text}] \
                    konu [.ogretme.konu.yazi cget -text] \
                    benzer [if {[winfo exists .ogretme.benzer.liste]} {
                        list [.ogretme.benzer.baslik cget -text] \
                             [.ogretme.benzer.liste get 0 end]} else {list}]]
                .ogretme.alan delete 0 end
                .ogretme.alan insert 0 $metin
                # "tus WINDOW KEY": the key pressed on the window, which has the focus.
                lassign $islem islem pencere tus
                switch $islem {
                    return { event generate .ogretme.alan <Return> }
                    tamam  { .ogretme.dugmeler.tamam invoke }
                    escape { event generate .ogretme.alan <Escape> }
                    iptal  { .ogretme.dugmeler.iptal invoke }
                    kapat  { uplevel #0 [wm protocol .ogretme WM_DELETE_WINDOW] }
                    son    { destroy . }
                    betik  { uplevel #0 $pencere; .ogretme.dugmeler.tamam invoke }
                    tikla  {
                        # A click on the list's item PENCERE, then "Tamam".
                        set l .ogretme.benzer.liste
                        lassign [$l bbox $pencere] x y
                        event generate $l <Button-1> -x [expr {$x + 2}] -y [expr {$y + 2}]
                        event generate $l <ButtonRelease-1> -x [expr {$x + 2}] -y [expr {$y + 2}]
                        update
                        dict set ::gozlem alan [.ogretme.alan get]
                        dict set ::gozlem secimden_sonra [focus]
                        .ogretme.dugmeler.tamam invoke
                    }
                    oklar  {
                        # PENCERE times Down in the list, then Return, then
                        # Return in the field.
                        set l .ogretme.benzer.liste
                        focus -force $l; update
                        for {set k 0} {$k < $pencere} {incr k} { event generate $l <Down> }
                        event generate $l <Return>
                        update
                        dict set ::gozlem alan [.ogretme.alan get]
                        dict set ::gozlem secimden_sonra [focus]
                        event generate .ogretme.alan <Return>
                    }
                    tus    { focus -force $pencere; update; event generate $pencere <$tus> }
                    ana_pencereye_tikla {
                        # A click on the main window: the pointer is over it
                        # and the window manager gives it the focus.
                        event generate . <Motion> -warp 1 -x 300 -y 200
                        update
                        focus -force .entry
                        update
                        dict set ::gozlem tiklamadan_sonra [focus]
                        .ogretme.dugmeler.tamam invoke
                    }
                }
            }
        )");
    }

    // Destroys the ChatBotGUI when the fixture closes the window, so the GUI object never outlives
    // its widgets.
    void pencereyi_kapat() override { pencere_.reset(); }
    // The program ended and started again in the same folder.
    void yeniden_baslat() {
        // Only the interpreter is replaced; the working folder stays, so the new window loads
        // whatever was saved to veritabani.json.
        yorumlayiciyi_kapat();
        yorumlayiciyi_kur();
        baslat();
    }

    void baslat() {
        // The window is built on the interpreter's main window and loads the knowledge base as it
        // starts; it throws if loading fails.
        pencere_ = std::make_unique<ChatBotGUI>(Tk_MainWindow(tcl_));
        // The update maps the widgets, so that geometry queries made right after start see real
        // sizes.
        betik("update");
    }

    // Types `soru` into the entry and asks, by the key `tus` (Return,
    // KP_Enter) or the button.
    void sor(const std::string& soru, const char* tus = nullptr) {
        // The entry is cleared first, so earlier text never joins the new question.
        cagir({".entry", "delete", "0", "end"});
        cagir({".entry", "insert", "0", soru});
        if (tus) {
            // The focus is forced because generated key events go to the widget that has the
            // focus; the trailing update lets the binding run.
            betik(std::string("focus -force .entry; update; event generate .entry <") + tus +
                  ">; update");
        } else {
            cagir({".button", "invoke"});
        }
    }
    // Asks `soru` and answers the teaching dialog that it is expected to open.
    void ogret(const std::string& soru, const std::string& cevap, const char* islem = "tamam") {
        // The answerer is scheduled before asking because the turn does not return until the
        // dialog closes; tcl_listesi quotes the answer so that any text reaches the proc as one
        // word.
        cagir({"after", "10", tcl_listesi({"ogretmeyi_yanitla", islem, cevap})});
        sor(soru);
    }

    // The reason a message gives: Turkish from the program's table; on
    // Windows the system's own text, in the user's language.
    static std::string neden([[maybe_unused]] const std::string& turkce) {
#ifdef _WIN32
        // An empty string is found in any message, so on Windows only the prefix of a message is
        // checked.
        return "";
#else
        // Messages end their sentence after the reason, hence the full stop.
        return turkce + ".";
#endif
    }
    std::string sohbet() { return cagir({".text_frame.text_area", "get", "1.0", "end-1c"}); }
    std::string girdi() { return cagir({".entry", "get"}); }
    // Destroying the main window also removes Tk's commands.
    bool pencere_var() {
        // Tk_MainWindow returns null once the main window is destroyed, and it leaves an error in
        // the interpreter's result, which is reset so later calls see a clean result.
        const bool var = Tk_MainWindow(tcl_) != nullptr;
        Tcl_ResetResult(tcl_);
        return var;
    }

    std::unique_ptr<ChatBotGUI> pencere_;
};

// The reply to a question that nothing stored answers, followed by the teaching dialog.
constexpr const char* bilmiyorum =
    "Yanitor: Bunu nasıl cevaplayacağımı bilmiyorum. Öğretir misiniz?\n";
// Appended after the dialog stores a pair.
constexpr const char* tesekkur = "Yanitor: Teşekkürler, sayenizde yeni bir şey öğrendim.\n";

// --- The window ---

TEST_F(ChatBotGUITest, WidgetsTextsColoursAndPacking) {
    baslat();
    // Title, starting size, resizability and minimum size as built; the minimum equals the
    // requested size, so widgets cannot be cut off.
    EXPECT_EQ(betik("wm title ."), "Yanitor v2");
    EXPECT_EQ(betik("lindex [split [wm geometry .] +] 0"), "600x600");
    EXPECT_EQ(betik("wm resizable ."), "1 1");
    EXPECT_EQ(betik("wm minsize ."), betik("list [winfo reqwidth .] [winfo reqheight .]"));
    // Packing order is also the vertical order of the widgets.
    EXPECT_EQ(betik("pack slaves ."),
              ".label .entry .text_frame .button .clear_button .save_button .quit_button");
    // Every widget is packed with the same options, so each keeps its natural size and sits
    // centred in its own row.
    for (const char* w : {".label", ".entry", ".text_frame", ".button", ".clear_button",
                          ".save_button", ".quit_button"}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(betik(std::string("dict get [pack info ") + w + "] -pady"), "10");
        EXPECT_EQ(betik(std::string("dict get [pack info ") + w + "] -padx"), "0");
        EXPECT_EQ(betik(std::string("dict get [pack info ") + w + "] -side"), "top");
        EXPECT_EQ(betik(std::string("dict get [pack info ") + w + "] -fill"), "none");
        EXPECT_EQ(betik(std::string("dict get [pack info ") + w + "] -expand"), "0");
        EXPECT_EQ(betik(std::string("dict get [pack info ") + w + "] -anchor"), "center");
    }
    struct Dugme {
        const char* yol;
        const char* yazi;
        const char* arka;
    };
    for (const Dugme& d :
         {Dugme{".button", "Soru Sor", "#4CAF50"},
          Dugme{".clear_button", "Sohbeti Temizle", "#FF5722"},
          Dugme{".save_button", "Kaydet", "#2196F3"}, Dugme{".quit_button", "Çıkış", "#f44336"}}) {
        SCOPED_TRACE(d.yol);
        const std::string yol = d.yol;
        EXPECT_EQ(betik("winfo class " + yol), "Button");
        EXPECT_EQ(betik(yol + " cget -text"), d.yazi);
        EXPECT_EQ(betik(yol + " cget -bg"), d.arka);
        EXPECT_EQ(betik(yol + " cget -fg"), "white");
        // Under the pointer: white on a darker shade of the same colour, not
        // the toolkit's grey (no channel brighter, the whole darker).
#ifndef _WIN32  // Windows buttons show their active colours only while pressed
        betik("event generate " + yol + " <Enter>; update");
        EXPECT_EQ(betik(yol + " cget -state"), "active");
#endif
        EXPECT_EQ(betik(yol + " cget -activeforeground"), "white");
        // winfo rgb gives each colour's channels. The active colour may make no channel brighter,
        // and the sum of its channels must be below 0.9 times the background's sum, so a slightly
        // darker shade fails.
        const std::string karsilastir = betik(
            "lassign [winfo rgb . [" + yol +
            " cget -bg]] r g b\n"
            "lassign [winfo rgb . [" +
            yol +
            " cget -activebackground]] ar ag ab\n"
            "expr {$ar <= $r && $ag <= $g && $ab <= $b && $ar + $ag + $ab < 0.9 * ($r + $g + $b)}");
        EXPECT_EQ(karsilastir, "1");
#ifndef _WIN32
        betik("event generate " + yol + " <Leave>; update");
        EXPECT_EQ(betik(yol + " cget -state"), "normal");
#endif
    }
    const std::pair<const char*, const char*> sorgular[] = {
        {".label cget -text", "Siz:"},
        {"winfo class .entry", "Entry"},
        {".entry cget -width", "60"},
        {"winfo class .text_frame.text_area", "Text"},
        {".text_frame.text_area cget -width", "60"},
        {".text_frame.text_area cget -height", "15"},
        {".text_frame.text_area cget -wrap", "char"},
        {".text_frame.text_area cget -state", "normal"},
        {"pack slaves .text_frame", ".text_frame.scrollbar .text_frame.text_area"},
        {"dict get [pack info .text_frame.scrollbar] -side", "right"},
        {"dict get [pack info .text_frame.scrollbar] -fill", "y"},
        {".text_frame.scrollbar cget -orient", "vertical"},
    };
    for (const auto& [sorgu, beklenen] : sorgular) EXPECT_EQ(betik(sorgu), beklenen) << sorgu;
    // The scrollbar fills its frame's height.
    EXPECT_EQ(betik("winfo height .text_frame.scrollbar"), betik("winfo height .text_frame"));
    // No widget is given the focus: at most the window manager's focus on
    // the toplevel itself.
    EXPECT_TRUE(betik("focus") == "" || betik("focus") == ".") << betik("focus");
    // With no binding of its own, Return in the transcript keeps the Text widget's default, which
    // inserts a line break.
    EXPECT_EQ(betik("bind .text_frame.text_area <Return>"), "");
    EXPECT_EQ(sohbet(), "");
}

TEST_F(ChatBotGUITest, ResizingKeepsNaturalSizesCentred) {
    baslat();
    // The widgets' widths before the resize; they must not change.
    const std::string genislikler = betik("lmap w [pack slaves .] {winfo width $w}");
    betik("wm geometry . 900x800; update");
    EXPECT_EQ(betik("winfo width ."), "900");
    EXPECT_EQ(betik("lmap w [pack slaves .] {winfo width $w}"), genislikler);
    // Each widget's centre must lie within 1 px of 450, half the new width of 900.
    EXPECT_EQ(
        betik(
            "lmap w [pack slaves .] {expr {abs([winfo x $w] + [winfo width $w] / 2 - 450) <= 1}}"),
        "1 1 1 1 1 1 1");
    // Each widget's top must be below the previous one's, starting from -1, so the stacking order
    // is kept after the resize.
    EXPECT_EQ(
        betik("set y -1; lmap w [pack slaves .] {set o $y; set y [winfo y $w]; expr {$y > $o}}"),
        "1 1 1 1 1 1 1");
}

// Fonts sized in points grow with the screen's resolution, as on a desktop
// set to 192 dpi: the window starts at the widgets' size instead of cutting
// off the buttons, and cannot be made smaller than that.
TEST_F(ChatBotGUITest, HighResolutionStartsAtTheWidgetsSizeAndNeverCutsThemOff) {
    // At 2.67 pixels per point, 9-point fonts make the widgets ask for more than 600x600.
    betik(
        "tk scaling 2.67; font configure TkDefaultFont -size 9; "
        "font configure TkFixedFont -size 9");
    baslat();
    const std::string istenen = betik("list [winfo reqwidth .] [winfo reqheight .]");
    EXPECT_EQ(betik("expr {[winfo reqwidth .] > 600 && [winfo reqheight .] > 600}"), "1")
        << istenen;
    // The starting geometry is exactly the requested width and height joined with "x".
    EXPECT_EQ(betik("lindex [split [wm geometry .] +] 0"), betik("join [list " + istenen + "] x"));
    EXPECT_EQ(betik("wm minsize ."), istenen);

    // One "1" for each of the seven packed widgets if it lies fully inside the toplevel.
    const char* hepsi_icinde =
        "lmap w [pack slaves .] {expr {[winfo y $w] >= 0 && "
        "[winfo y $w] + [winfo height $w] <= [winfo height .] && "
        "[winfo x $w] >= 0 && [winfo x $w] + [winfo width $w] <= [winfo width .]}}";
    EXPECT_EQ(betik(hepsi_icinde), "1 1 1 1 1 1 1");
    // Asking for 300x300 is held at the minimum size, which is the requested size.
    betik("wm geometry . 300x300; update");
    EXPECT_EQ(betik("list [winfo width .] [winfo height .]"), istenen);
    EXPECT_EQ(betik(hepsi_icinde), "1 1 1 1 1 1 1");
}

TEST_F(ChatBotGUITest, WindowFitsTheWidgetsAtTheUsualResolution) {
    baslat();
    // At normal scaling the widgets fit inside the 600x600 start, so the window is not enlarged.
    EXPECT_EQ(betik("expr {[winfo reqwidth .] <= 600 && [winfo reqheight .] <= 600}"), "1");
    // A size below the minimum is refused, and the window keeps the widgets' requested size.
    betik("wm geometry . 200x200; update");
    EXPECT_EQ(betik("list [winfo width .] [winfo height .]"),
              betik("list [winfo reqwidth .] [winfo reqheight .]"));
    EXPECT_EQ(betik("lmap w [pack slaves .] {expr {[winfo y $w] + [winfo height $w] <= "
                    "[winfo height .]}}"),
              "1 1 1 1 1 1 1");
}

TEST_F(ChatBotGUITest, IdentityIsYanitorWithItsOwnIcon) {
    baslat();
    // Both the window class and the application name come from the identity passed to the fixture.
    EXPECT_EQ(betik("winfo class ."), "Yanitor");
    EXPECT_EQ(betik("tk appname"), "Yanitor");
    for (const char* boyut : {"16", "32", "48", "64"}) {
        SCOPED_TRACE(boyut);
        const std::string simge = std::string("yanitor_simge_") + boyut;
        // Each icon image has its nominal size.
        EXPECT_EQ(betik("list [image width " + simge + "] [image height " + simge + "]"),
                  std::string(boyut) + " " + boyut);
        // Drawn, not blank: the bubble's middle is opaque.
        EXPECT_EQ(betik("set m [expr {" + std::string(boyut) + " / 2}]; " + simge +
                        " transparency get $m $m"),
                  "0");
    }
}

TEST_F(ChatBotGUITest, ReturnInTheTranscriptInsertsALineBreak) {
    baslat();
    // The insert mark is set between "a" and "b", so Return splits the text into two lines.
    betik(
        "focus -force .text_frame.text_area; .text_frame.text_area insert end ab; "
        ".text_frame.text_area mark set insert 1.1; update; "
        "event generate .text_frame.text_area <Return>; update");
    EXPECT_EQ(sohbet(), "a\nb");
}

TEST_F(ChatBotGUITest, QuitButtonEndsTheRunWithoutSaving) {
    // Any content works here; the point is that quitting leaves the file byte for byte as it was.
    yaz("veritabani.json", "{\"sorular\": []}");
    baslat();
    cagir({".quit_button", "invoke"});
    EXPECT_FALSE(pencere_var());
    EXPECT_EQ(oku("veritabani.json"), "{\"sorular\": []}");
}

TEST_F(ChatBotGUITest, LoadFailureBuildsNoWidget) {
    // Broken JSON makes the constructor throw before any widget is created, and the file is not
    // rewritten.
    yaz("veritabani.json", "{ bozuk");
    EXPECT_THROW(baslat(), VeritabaniHatasi);
    EXPECT_EQ(betik("winfo children ."), "");
    EXPECT_EQ(oku("veritabani.json"), "{ bozuk");
}

// --- The question turn ---

TEST_F(ChatBotGUITest, StoredQuestionIsAnsweredByReturnAndByButton) {
    // "Merhaba" is stored twice; the first entry's answer is the one given.
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "Merhaba", "cevap": "Selam!"},)"
        R"( {"soru": "Nasılsın?", "cevap": "İyiyim."}, {"soru": "Merhaba", "cevap": "ikinci"}]})");
    baslat();
    sor("Merhaba", "Return");
    // Each answered question clears the entry.
    EXPECT_EQ(girdi(), "");
    sor("nasılsın");  // close enough: 2 * 8 / 18
    EXPECT_EQ(girdi(), "");
    std::string beklenen = "Siz: Merhaba\nYanitor: Selam!\nSiz: nasılsın\nYanitor: İyiyim.\n";
#ifndef _WIN32                   // under Wine a generated KP_Enter reaches no binding
    sor("Merhaba", "KP_Enter");  // the keypad's Enter asks too
    beklenen += "Siz: Merhaba\nYanitor: Selam!\n";
#endif
    EXPECT_EQ(sohbet(), beklenen);
    EXPECT_EQ(girdi(), "");
}

// The "return" action presses Return in the dialog's field; the answer includes an emoji to test
// characters outside the 16-bit range.
TEST_F(ChatBotGUITest, TeachingDialogStoresTheAnswerAndUsesItAtOnce) {
    baslat();
    ogret("Başkent neresi?", "Ankara 😀", "return");
    EXPECT_EQ(betik("dict get $::gozlem baslik"), "Öğretme");
    EXPECT_EQ(betik("dict get $::gozlem transient"), ".");
    EXPECT_EQ(betik("dict get $::gozlem grab"), ".ogretme");
    EXPECT_EQ(betik("dict get $::gozlem odak"), ".ogretme.alan");
    EXPECT_EQ(betik("dict get $::gozlem ust_ust"), "1");
    EXPECT_EQ(betik("dict get $::gozlem yazilar"),
              "{Öğretmek için yazabilir veya 'geç' diyebilirsiniz.}");
    EXPECT_EQ(betik("dict get $::gozlem dugmeler"), "Tamam İptal");
    // What the turn appended before the dialog opened was there while it was.
    EXPECT_EQ(betik("dict get $::gozlem metin"),
              std::string("Siz: Başkent neresi?\n") + bilmiyorum);
    // After the dialog closes, neither the dialog nor its grab is left.
    EXPECT_EQ(betik("winfo exists .ogretme"), "0");
    EXPECT_EQ(betik("grab current"), "");

    EXPECT_EQ(sohbet(), std::string("Siz: Başkent neresi?\n") + bilmiyorum + tesekkur);
    EXPECT_EQ(girdi(), "");
    EXPECT_EQ(oku("veritabani.json"),
              satirlar("{\n  \"sorular\": [\n    {\n      \"soru\": \"Ba\\u015fkent neresi?\",\n"
                       "      \"cevap\": \"Ankara \\ud83d\\ude00\"\n    }\n  ]\n}"));

    // The stored pair answers at once, and also the question without its question mark.
    sor("Başkent neresi");
    EXPECT_EQ(sohbet(), std::string("Siz: Başkent neresi?\n") + bilmiyorum + tesekkur +
                            "Siz: Başkent neresi\nYanitor: Ankara 😀\n");
}

TEST_F(ChatBotGUITest, DialogThatStoresNothing) {
    struct Durum {
        const char* islem;
        const char* cevap;
    };
    // Each case closes the dialog without storing: an empty answer, "geç" in any letter case,
    // cancelling, Escape, closing the window, or a key pressing the focused İptal.
    const Durum durumlar[] = {
        {"tamam", ""},
        {"return", "geç"},
        {"tamam", "GEÇ"},
        {"tamam", "Geç"},
        {"iptal", "yazılmış ama iptal"},
        {"escape", "x"},
        {"kapat", "x"},
        // A focused "İptal" cancels whichever key presses it.
        {"tus .ogretme.dugmeler.iptal Return", "x"},
#ifndef _WIN32
        {"tus .ogretme.dugmeler.iptal KP_Enter", "x"},
#endif
        {"tus .ogretme.dugmeler.iptal space", "x"},
        {"tus .ogretme.alan Escape", "x"},
    };
    baslat();
    // The file as written at start; no case may change it.
    const std::string ilk = oku("veritabani.json");
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.islem) + " " + d.cevap);
        // The transcript is cleared first, so that each case checks only its own turn.
        betik(".text_frame.text_area delete 1.0 end");
        ogret("bilinmeyen", d.cevap, d.islem);
        EXPECT_EQ(sohbet(), std::string("Siz: bilinmeyen\n") + bilmiyorum);
        EXPECT_EQ(girdi(), "");
        EXPECT_EQ(betik("winfo exists .ogretme"), "0");
    }
    EXPECT_EQ(oku("veritabani.json"), ilk);
    // The in-memory document holds no pairs either.
    EXPECT_EQ(pencere_->belge()["sorular"].Size(), 0u);
}

// Return and the keypad's Enter press the focused button, "Tamam" from the
// field; Space presses the focused button.
TEST_F(ChatBotGUITest, KeysThatConfirmTheDialog) {
    baslat();
    // Each case stores one pair under a different question, so the count at the end equals the
    // number of cases.
    const std::pair<const char*, const char*> islemler[] = {
        {"tus .ogretme.alan Return", "elma"},
        {"tus .ogretme.dugmeler.tamam Return", "deniz"},
        {"tus .ogretme.dugmeler.tamam space", "ırmak"},
#ifndef _WIN32  // under Wine a generated KP_Enter reaches no binding
        {"tus .ogretme.alan KP_Enter", "kitap"},
        {"tus .ogretme.dugmeler.tamam KP_Enter", "güneş"},
#endif
    };
    for (const auto& [islem, soru] : islemler) {
        SCOPED_TRACE(islem);
        betik(".text_frame.text_area delete 1.0 end");
        ogret(soru, "cevap", islem);
        EXPECT_EQ(sohbet(), std::string("Siz: ") + soru + "\n" + bilmiyorum + tesekkur);
    }
    EXPECT_EQ(pencere_->belge()["sorular"].Size(), std::size(islemler));
}

TEST_F(ChatBotGUITest, FocusOnTheMainWindowGoesBackToTheDialogsField) {
    baslat();
    // The answerer forces the focus onto .entry; the dialog must take it back to its own field
    // before "Tamam" is invoked.
    ogret("soru", "cevap", "ana_pencereye_tikla");
    EXPECT_EQ(betik("dict get $::gozlem tiklamadan_sonra"), ".ogretme.alan");
    EXPECT_EQ(sohbet(), std::string("Siz: soru\n") + bilmiyorum + tesekkur);
}

TEST_F(ChatBotGUITest, QuitWordIsLowercasedThenCompared) {
    struct Durum {
        const char* soru;
        bool biter;
    };
    // Only the exact word after lowercasing quits. "ÇIK" does not lowercase to "çık", so it is a
    // question. Spaces are not trimmed, and the dotless spelling is required.
    for (const Durum& d :
         {Durum{"çık", true}, Durum{"Çık", true}, Durum{"ÇıK", true}, Durum{"çıK", true},
          Durum{"ÇIK", false}, Durum{" çık", false}, Durum{"çık ", false}, Durum{"cik", false}}) {
        SCOPED_TRACE(d.soru);
        // A fresh interpreter and folder for each case, since a quit destroys the window.
        TearDown();
        SetUp();
        baslat();
        // A word that does not quit opens the teaching dialog, which is cancelled.
        if (!d.biter) cagir({"after", "10", tcl_listesi({"ogretmeyi_yanitla", "iptal", ""})});
        sor(d.soru);
        EXPECT_EQ(pencere_var(), !d.biter);
        if (!d.biter) {
            EXPECT_EQ(sohbet(), std::string("Siz: ") + d.soru + "\n" + bilmiyorum);
        }
    }
}

TEST_F(ChatBotGUITest, MainWindowClosedDuringTeachingEndsTheRun) {
    baslat();
    // "son" destroys the main window while the dialog is open; the run ends and nothing is stored.
    ogret("soru", "cevap", "son");
    EXPECT_FALSE(pencere_var());
    EXPECT_EQ(oku("veritabani.json"), ilk_icerik());
}

TEST_F(ChatBotGUITest, EmptyQuestionIsNeverAnswered) {
    baslat();
    // An empty question never matches, not even a stored empty one, so the second ask opens the
    // dialog again and stores a second pair.
    ogret("", "boş soru");
    ogret("", "yine");
    EXPECT_EQ(sohbet(),
              std::string("Siz: \n") + bilmiyorum + tesekkur + "Siz: \n" + bilmiyorum + tesekkur);
    EXPECT_EQ(soru_listesi(pencere_->belge()), (std::vector<std::string_view>{"", ""}));
}

TEST_F(ChatBotGUITest, TclSyntaxIsShownAndStoredVerbatim) {
    // Each string is something Tcl would act on if it were evaluated or substituted; it must be
    // shown and stored as typed.
    const std::string tuzaklar[] = {
        "[exec touch x]", "$tcl_library {", "}", "\\", "a\\nb \"q\" ;# x", "%W %K",
        // emoji, right-to-left text, a combining mark, a control character
        "😀 \u05E9\u05DC\u05D5\u05DD e\u0301 \x01"};
    baslat();
    for (const std::string& t : tuzaklar) {
        SCOPED_TRACE(t);
        betik(".text_frame.text_area delete 1.0 end");
        ogret(t, t);
        EXPECT_EQ(sohbet(), "Siz: " + t + "\n" + bilmiyorum + tesekkur);
        // The same text, asked again, is answered by its own stored answer.
        sor(t, "Return");
        EXPECT_EQ(sohbet(), "Siz: " + t + "\n" + bilmiyorum + tesekkur + "Siz: " + t +
                                "\nYanitor: " + t + "\n");
    }
    // No file "x" means the bracketed exec was never run.
    EXPECT_FALSE(std::filesystem::exists("x"));
    // Reading the file back proves that each answer survived writing and parsing unchanged.
    const Belge tekrar = belgeyi_ayristir(oku("veritabani.json"));
    ASSERT_EQ(tekrar["sorular"].Size(), std::size(tuzaklar));
    for (rapidjson::SizeType i = 0; i < std::size(tuzaklar); ++i)
        EXPECT_EQ(std::string(tekrar["sorular"][i]["cevap"].GetString()), tuzaklar[i]);
}

TEST_F(ChatBotGUITest, LongQuestionAgainstManyStoredOnesRunsAFullTurn) {
    std::string json = "{\"sorular\": [";
    // 10000 questions that differ in a number, each answered "cevap".
    for (int i = 0; i < 10000; ++i)
        json += (i ? ", " : "") + std::string("{\"soru\": \"soru numarası ") +
                std::to_string(i * 7919) + " nedir?\", \"cevap\": \"cevap\"}";
    yaz("veritabani.json", json + "]}");
    baslat();
    std::string uzun;
    // A question of at least 12000 bytes, compared against every stored one.
    for (int i = 0; uzun.size() < 12000; ++i) uzun += "uzun bir soru " + std::to_string(i) + " ";
    // How fast this is shows in the benchmark, beside the plain scan.
    cagir({".entry", "insert", "0", uzun});
    // Nothing matches, so the dialog opens and is cancelled, and the turn must end with the
    // don't-know line.
    cagir({"after", "10", tcl_listesi({"ogretmeyi_yanitla", "iptal", ""})});
    cagir({".button", "invoke"});
    EXPECT_EQ(sohbet(), "Siz: " + uzun + "\n" + bilmiyorum);
}

// The newest lines stay in view as the transcript grows past its height,
// also while the teaching dialog is open, which stands below the transcript
// over the buttons; a user who scrolled back to read is not moved.
TEST_F(ChatBotGUITest, TranscriptFollowsItsTailUnlessScrolledBack) {
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "uzun", "cevap": ")" + std::string(300, 'x') + R"("}]})");
    baslat();
    for (int i = 0; i < 12; ++i) {
        sor("uzun");
        betik("update");
        // The end of the yview at 1.0 means the last line is in view.
        EXPECT_EQ(betik("lindex [.text_frame.text_area yview] 1"), "1.0") << i;
    }
    ogret("bilinmeyen", "cevap");
    // The observations made while the dialog was open: the tail was visible and the dialog stood
    // below the transcript and above the Quit button.
    EXPECT_EQ(betik("dict get $::gozlem sonu_gorunur"), "1.0");
    EXPECT_EQ(betik("dict get $::gozlem metnin_altinda"), "1");
    EXPECT_EQ(betik("dict get $::gozlem dugmelerin_ustunde"), "1");
    betik("update");
    EXPECT_EQ(betik("lindex [.text_frame.text_area yview] 1"), "1.0");

    // Scrolled back to the top: later answers must not move the view.
    betik(".text_frame.text_area yview moveto 0; update");
    sor("uzun");
    ogret("yine bilinmeyen", "cevap");
    betik("update");
    EXPECT_EQ(betik("lindex [.text_frame.text_area yview] 0"), "0.0");
    EXPECT_EQ(betik("dict get $::gozlem metnin_altinda"), "1");
}

TEST_F(ChatBotGUITest, FailedRewriteIsReportedAndThePairStillAnswers) {
    baslat();
    // The file becomes a folder with content, which the rewrite cannot replace.
    std::filesystem::remove("veritabani.json");
    std::filesystem::create_directories("veritabani.json/engel");
    ogret("Hava nasıl?", "Güneşli");
    // No thanks line: the pair was not saved.
    EXPECT_EQ(sohbet(), std::string("Siz: Hava nasıl?\n") + bilmiyorum);
    // The question is kept in the entry so that the user can ask it again.
    EXPECT_EQ(girdi(), "Hava nasıl?");
    // Kept, selected and focused: what the user types next replaces it.
    EXPECT_EQ(betik("list [.entry selection present] [.entry index sel.first] "
                    "[.entry index sel.last] [focus -lastfor .]"),
              "1 0 11 .entry");
    // The toplevel itself may not have the display's focus yet on a busy
    // machine; within it the field has it, as checked above.
    betik("focus -force .entry; update; event generate .entry <KeyPress> -keysym y; update");
    // Typing replaces the selected text.
    EXPECT_EQ(girdi(), "y");
    // Named by its full path, with the system's reason in Turkish.
    const std::string mesajlar = betik("lindex $::mesajlar 0");
    // The file was replaced after start, so it is looked at before anything is
    // written over it; a folder is left as it is.
    EXPECT_EQ(mesajlar.rfind(tam_ad("veritabani.json") + " yazılamadı: ", 0), 0u) << mesajlar;
    EXPECT_NE(mesajlar.find(neden("bu bir klasör")), std::string::npos) << mesajlar;
    // The folder is neither removed nor replaced.
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    EXPECT_TRUE(std::filesystem::is_directory("veritabani.json/engel"));

    // The pair stays in memory and answers although it was not saved.
    sor("Hava nasıl?");
    EXPECT_EQ(sohbet(), std::string("Siz: Hava nasıl?\n") + bilmiyorum +
                            "Siz: Hava nasıl?\nYanitor: Güneşli\n");
}

#ifndef _WIN32
TEST_F(ChatBotGUITest, FullDiskDuringRewriteKeepsTheOldFile) {
    const std::string eski = R"({"sorular": [{"soru": "eski soru", "cevap": "eski cevap"}]})";
    yaz("veritabani.json", eski);
    baslat();
    {
        // While this object lives, the 500-character answer makes the rewrite exceed a limit of
        // 100, so the rewrite fails partway.
        const test::DosyaBoyutuSiniri disk_dolu(100);
        ogret("Kaç yaşındasın?", std::string(500, 'x'));
    }
    // The failed rewrite leaves the old file and no temporary file.
    EXPECT_EQ(oku("veritabani.json"), eski);
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    const std::string mesaj = betik("lindex $::mesajlar 0");
    EXPECT_EQ(mesaj.rfind(
                  tam_ad("veritabani.json") + " yazılamadı: dosya izin verilen boyuttan büyük.", 0),
              0u)
        << mesaj;
    // The message also says that the previous content is unchanged.
    EXPECT_NE(mesaj.find("önceki içeriği değişmedi"), std::string::npos) << mesaj;
    EXPECT_EQ(girdi(), "Kaç yaşındasın?");

    sor("Kaç yaşındasın?");
    EXPECT_EQ(sohbet(), std::string("Siz: Kaç yaşındasın?\n") + bilmiyorum +
                            "Siz: Kaç yaşındasın?\nYanitor: " + std::string(500, 'x') + "\n");
}

TEST_F(ChatBotGUITest, WriteProtectedKnowledgeBaseIsSaidAndThePairStillAnswers) {
    baslat();
    const std::string eski = oku("veritabani.json");
    // Read-only for everyone: the write is refused before the file is replaced.
    ASSERT_EQ(::chmod("veritabani.json", 0444), 0);
    ogret("Donduruldu mu?", "Evet");
    EXPECT_EQ(oku("veritabani.json"), eski);
    const std::string mesaj = betik("lindex $::mesajlar 0");
    EXPECT_EQ(mesaj.rfind(tam_ad("veritabani.json") + " yazılamadı: dosya salt okunur", 0), 0u)
        << mesaj;
    sor("Donduruldu mu?");
    EXPECT_EQ(sohbet(), std::string("Siz: Donduruldu mu?\n") + bilmiyorum +
                            "Siz: Donduruldu mu?\nYanitor: Evet\n");
}
#endif

TEST_F(ChatBotGUITest, UnpairedSurrogatesFromTclAreStoredAsReplacementCharacters) {
    baslat();
    // Tcl holds a surrogate without its partner as it is, as pasted text or
    // an X selection can bring one; a pair stays the character it makes.
    const auto utf16 = [](std::initializer_list<Tcl_UniChar> birimler) {
        const std::vector<Tcl_UniChar> dizi(birimler);
        return TclNesnesi(Tcl_NewUnicodeObj(dizi.data(), static_cast<int>(dizi.size())));
    };
    cagir({"after", "10",
           tcl_listesi({"ogretmeyi_yanitla", "tamam", utf16({'x', 0xDC00, 'y', 0xD83D, 0xDE00})})});
    cagir({".entry", "delete", "0", "end"});
    // The question holds a lone high surrogate.
    cagir({".entry", "insert", "0", utf16({'a', 0xD800, 'b'})});
    cagir({".button", "invoke"});
    // The lone surrogate becomes U+FFFD in the transcript and in the file.
    EXPECT_EQ(sohbet(), "Siz: a\uFFFDb\n" + std::string(bilmiyorum) + tesekkur);
    EXPECT_NE(oku("veritabani.json").find("\"a\\ufffdb\""), std::string::npos);

    // After a restart the pair is read back from disk, and the valid pair is still the emoji.
    yeniden_baslat();
    sor("a\uFFFDb");
    EXPECT_EQ(sohbet(), "Siz: a\uFFFDb\nYanitor: x\uFFFDy😀\n");
}

TEST_F(ChatBotGUITest, EntryAddedByHandAnswersAfterTheNextTeaching) {
    baslat();
    // Written after start, so the window does not yet know this entry; its extra field "not" must
    // survive the next rewrite.
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "Elle eklenen", "cevap": "elle yazıldı", "not": 1}]})");
    ogret("Öğretilen", "pencerede");
    // The teaching reads the file first, so the hand entry answers and stays first, with the
    // taught pair after it.
    sor("Elle eklenen");
    EXPECT_EQ(sohbet(), std::string("Siz: Öğretilen\n") + bilmiyorum + tesekkur +
                            "Siz: Elle eklenen\nYanitor: elle yazıldı\n");
    const Belge diskteki = belgeyi_ayristir(oku("veritabani.json"));
    ASSERT_EQ(diskteki["sorular"].Size(), 2u);
    // The field the program does not use is written back unchanged.
    EXPECT_EQ(sayi_metni(diskteki["sorular"][0]["not"]), "1");
    EXPECT_EQ(std::string(diskteki["sorular"][1]["cevap"].GetString()), "pencerede");
}

// A correction saved by another program (Bilgi Tabanı, an editor) answers
// from the next turn on; a half-saved file leaves the window on what it has.
TEST_F(ChatBotGUITest, CorrectionOnDiskAnswersFromTheNextTurn) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "Başkent neresi?", "cevap": "İstanbul"}]})");
    baslat();
    sor("Başkent neresi?");
    // Each turn rereads the file, so the correction answers at once.
    yaz("veritabani.json", R"({"sorular": [{"soru": "Başkent neresi?", "cevap": "Ankara"}]})");
    sor("Başkent neresi?");
    // A truncated file is ignored: the last good content answers and no message is shown.
    yaz("veritabani.json", R"({"sorular": [{"soru": "Başkent neresi?", "cev)");
    sor("Başkent neresi?");
    EXPECT_EQ(sohbet(),
              "Siz: Başkent neresi?\nYanitor: İstanbul\n"
              "Siz: Başkent neresi?\nYanitor: Ankara\n"
              "Siz: Başkent neresi?\nYanitor: Ankara\n");
    EXPECT_EQ(betik("llength $::mesajlar"), "0");
}

TEST_F(ChatBotGUITest, HalfSavedHandEditIsReportedAndLeftAsItIs) {
    baslat();
    const std::string yarim = "{\"sorular\": [{\"soru\": \"ya";
    yaz("veritabani.json", yarim);
    ogret("Hava nasıl?", "Güneşli");
    // A teaching does not overwrite a file that cannot be parsed; the message tells where it
    // breaks.
    EXPECT_EQ(oku("veritabani.json"), yarim);
    const std::string mesaj = betik("lindex $::mesajlar 0");
    EXPECT_NE(mesaj.find("geçerli bir JSON değil (satır 1, sütun 26)"), std::string::npos) << mesaj;
    EXPECT_EQ(girdi(), "Hava nasıl?");
    sor("Hava nasıl?");
    EXPECT_EQ(sohbet(), std::string("Siz: Hava nasıl?\n") + bilmiyorum +
                            "Siz: Hava nasıl?\nYanitor: Güneşli\n");

    // Once the file parses again, the next stored pair is merged: the hand entry, the pair kept in
    // memory from before, then the new one. "Geç" stores nothing.
    yaz("veritabani.json", R"({"sorular": [{"soru": "yazıldı", "cevap": "elle"}]})");
    ogret("Saat kaç?", "Geç");
    ogret("Saat kaç?", "Bilmem");
    EXPECT_EQ(soru_listesi(belgeyi_ayristir(oku("veritabani.json"))),
              (std::vector<std::string_view>{"yazıldı", "Hava nasıl?", "Saat kaç?"}));
}

TEST_F(ChatBotGUITest, TclFailureInTheTeachingDialogLeavesNoDialogNorGrab) {
    // Test-side stand-ins that fail once, then are themselves again.
    const char* hatalar[] = {"grab", "tkwait"};
    baslat();
    for (const char* komut : hatalar) {
        SCOPED_TRACE(komut);
        // The real command is renamed away and a proc of the same name takes its place.
        betik(std::string("rename ") + komut + " ::asil_komut; proc " + komut + " args { rename " +
              komut + " {}; rename ::asil_komut " + komut + "; error {deneme hatası} }");
        // The dialog fails as it opens; no dialog window and no grab may be left.
        sor("bilinmeyen");
        EXPECT_EQ(betik("winfo exists .ogretme"), "0");
        EXPECT_EQ(betik("grab current"), "");
        betik(".text_frame.text_area delete 1.0 end");
        // The next teaching works with the real command.
        ogret("bilinmeyen", "artık biliniyor");
        EXPECT_EQ(sohbet(), std::string("Siz: bilinmeyen\n") + bilmiyorum + tesekkur);
        betik(".text_frame.text_area delete 1.0 end");
        sor("bilinmeyen");
        EXPECT_EQ(sohbet(), "Siz: bilinmeyen\nYanitor: artık biliniyor\n");
        // The file is removed and the program restarted, so that the next command starts from an
        // empty knowledge base.
        std::filesystem::remove("veritabani.json");
        yeniden_baslat();
    }
}

TEST_F(ChatBotGUITest, DocumentOfAnotherShapeEndsTheTurn) {
    // A top-level array, an entry without "soru" and an entry without "cevap": each is a shape the
    // turn cannot use.
    for (const char* json :
         {"[]", R"({"sorular": [{"cevap": "soru yok"}]})", R"({"sorular": [{"soru": "a"}]})"}) {
        SCOPED_TRACE(json);
        TearDown();
        SetUp();
        yaz("veritabani.json", json);
        baslat();
        sor("a");
        // Only the echo is shown; the entry keeps the question, the window stays open and the file
        // is untouched.
        EXPECT_EQ(sohbet(), "Siz: a\n");
        EXPECT_EQ(girdi(), "a");
        EXPECT_TRUE(pencere_var());
        EXPECT_EQ(oku("veritabani.json"), json);
    }
}

TEST_F(ChatBotGUITest, NonTextAnswerIsShownAsJson) {
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "sayı", "cevap": 42}, {"soru": "liste", "cevap": ["ı", null]}]})");
    baslat();
    sor("sayı");
    sor("liste");
    // Non-text answers are written as JSON, with ", " between array items.
    EXPECT_EQ(sohbet(), "Siz: sayı\nYanitor: 42\nSiz: liste\nYanitor: [\"ı\", null]\n");
}

// --- Tk's own dialogs, in Turkish ---

// Differential: every message that Tk's file dialogs and message boxes look
// up, found in Tk's own scripts, has a Turkish text; only the file type label
// "Text Files" stays as it is.
TEST_F(ChatBotGUITest, CatalogueCoversEveryMessageOfTksDialogs) {
    // The message catalogue's locale is Turkish.
    EXPECT_EQ(betik("::msgcat::mclocale"), "tr");
    // Collects the keys in Tk's dialog scripts, written as quoted, braced or bare mc arguments,
    // plus the message boxes' button label lists. Fewer than 40 keys means the scan itself broke.
    // The result lists keys that mc in ::tk leaves untranslated, apart from "Text Files".
    const std::string eksikler = betik(R"tcl(
        set anahtarlar {}
        foreach betik {tkfbox.tcl xmfbox.tcl choosedir.tcl msgbox.tcl bgerror.tcl comdlg.tcl} {
            set f [open [file join $tk_library $betik]]
            fconfigure $f -encoding utf-8
            set kod [read $f]
            close $f
            foreach {- metin} [regexp -all -inline {\[mc\s+"((?:[^"\\]|\\.)*)"} $kod] {
                lappend anahtarlar [subst -nocommands -novariables $metin]
            }
            foreach {- metin} [regexp -all -inline {\[mc\s+\{([^\}]*)\}} $kod] {
                lappend anahtarlar $metin
            }
            foreach {- metin} [regexp -all -inline {\[mc\s+([A-Za-z&]+)\]} $kod] {
                lappend anahtarlar $metin
            }
            # The message boxes' button labels, looked up as [mc $lab].
            foreach {- etiketler} [regexp -all -inline {set labels \[list ([^\]]*)\]} $kod] {
                lappend anahtarlar {*}$etiketler
            }
        }
        set anahtarlar [lsort -unique $anahtarlar]
        if {[llength $anahtarlar] < 40} { error "too few keys found: $anahtarlar" }
        lmap a $anahtarlar {
            if {$a eq "Text Files" ||
                [namespace eval ::tk [list ::msgcat::mc $a]] ne $a} continue
            set a
        }
    )tcl");
    EXPECT_EQ(eksikler, "");
    EXPECT_EQ(betik("namespace eval ::tk {::msgcat::mc {Text Files}}"), "Text Files");
    // Positional placeholders such as %1$s are filled with the argument.
    EXPECT_EQ(betik("namespace eval ::tk {::msgcat::mc {File \"%1$s\" already exists.\nDo you want "
                    "to overwrite it?} /a/b.txt}"),
              "\"/a/b.txt\" dosyası zaten var.\nÜzerine yazılsın mı?");
}

#ifndef _WIN32  // Windows has native dialogs, in the system's language
// What the user sees in the real save dialog and message boxes.
TEST_F(ChatBotGUITest, SaveDialogAndMessageBoxesSpeakTurkish) {
    baslat();
    // yazilar collects the non-empty -text of every descendant. penceresi_gelince polls the same
    // way as the teaching answerer and then runs its script at global level.
    betik(R"(
        proc yazilar {w} {
            set r {}
            foreach c [winfo children $w] {
                if {![catch {$c cget -text} t] && $t ne ""} { lappend r $t }
                lappend r {*}[yazilar $c]
            }
            return $r
        }
        proc penceresi_gelince {w komut {deneme 0}} {
            if {(![winfo exists $w] || ![winfo ismapped $w]) && $deneme < 250} {
                after 20 [list penceresi_gelince $w $komut [incr deneme]]
                return
            }
            update
            uplevel #0 $komut
        }
    )");
    yaz("var.txt", "eski");
    const std::string hedef = tam_ad("var.txt");
    // The path is set as a variable, not spliced into a script, so that no character in it is
    // interpreted.
    Tcl_SetVar2Ex(tcl_, "hedef", nullptr, tcl_metni(hedef).get(), TCL_GLOBAL_ONLY);
    // The script fills the dialog's file name with the existing file and presses OK, which raises
    // the overwrite question.
    betik(R"(
        after 10 [list penceresi_gelince .__tk_filedialog {
            set ::kaydet_gozlem [list [wm title .__tk_filedialog] \
                [lrange [yazilar .__tk_filedialog] 0 0] [lrange [yazilar .__tk_filedialog] 2 end]]
            .__tk_filedialog.contents.f2.ent delete 0 end
            .__tk_filedialog.contents.f2.ent insert 0 $::hedef
            .__tk_filedialog.contents.f2.ok invoke
        }]
    )");
    cagir({".save_button", "invoke"});
    EXPECT_EQ(betik("lindex $::kaydet_gozlem 0"), "Farklı Kaydet");
    EXPECT_EQ(betik("lindex $::kaydet_gozlem 1"), "Klasör:");
    EXPECT_EQ(betik("lindex $::kaydet_gozlem 2"),
              "{Dosya adı:} {Dosya türü:} {Text Files (*.txt)} "
              "{Gizli Dosya ve Klasörleri Göster} Kaydet İptal");
    // The overwrite question (answered by the test's stand-in message box).
    EXPECT_EQ(betik("lindex $::mesajlar 0"),
              "\"" + hedef + "\" dosyası zaten var.\nÜzerine yazılsın mı?");
    // The transcript was empty, and saving it writes just the text widget's final line feed.
    EXPECT_EQ(oku("var.txt"), satirlar("\n"));

    // The message boxes themselves, as Tk builds them.
    const std::pair<const char*, const char*> turler[] = {
        {"ok", "Tamam"},
        {"okcancel", "Tamam İptal"},
        {"yesno", "Evet Hayır"},
        {"yesnocancel", "Evet Hayır İptal"},
        {"retrycancel", "{Yeniden Dene} İptal"},
        {"abortretryignore", "Durdur {Yeniden Dene} Yoksay"},
    };
    for (const auto& [tur, dugmeler] : turler) {
        SCOPED_TRACE(tur);
        betik(R"(after 10 [list penceresi_gelince .__tk__messagebox {
            set ::kutu [lrange [yazilar .__tk__messagebox] 1 end]
            destroy .__tk__messagebox
        }])");
        // Calls Tk's own script message box directly, so that its Turkish button labels can be
        // read on every windowing system.
        cagir({"::tk::MessageBox", "-parent", ".", "-type", tur, "-message", "m"});
        EXPECT_EQ(betik("set ::kutu"), dugmeler);
    }
}
#endif

// --- Transcript commands ---

class SohbetiKaydetTest : public ChatBotGUITest {
  protected:
    void SetUp() override {
        ChatBotGUITest::SetUp();
        // tk_getSaveFile is replaced by a proc that records its arguments and returns
        // ::kaydetme_yolu; an empty path stands for a cancelled dialog.
        betik(R"(
            set ::kaydetme_yolu ""
            set ::kaydetme_cagrilari {}
            proc tk_getSaveFile {args} { lappend ::kaydetme_cagrilari $args; return $::kaydetme_yolu }
        )");
    }
    // Copies the path's UTF-8 bytes into a std::string.
    static std::string utf8(const std::filesystem::path& yol) {
        const std::u8string u8 = yol.u8string();
        return {u8.begin(), u8.end()};
    }
    void kaydet(const std::string& yol) {
        Tcl_SetVar2Ex(tcl_, "kaydetme_yolu", nullptr, tcl_metni(yol).get(), TCL_GLOBAL_ONLY);
        cagir({".save_button", "invoke"});
    }
};

TEST_F(SohbetiKaydetTest, SavesTheWholeTextWithItsFinalLineFeed) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "şarkı", "cevap": "🎵 la"}]})");
    baslat();
    sor("şarkı");
    // Hand-typed text without a line feed, saved as it is.
    cagir({".text_frame.text_area", "insert", "end", "elle yazılan"});
    const std::filesystem::path dosya = klasor_ / u8"sohbet ğ.txt";
    kaydet(utf8(dosya));
    EXPECT_EQ(betik("llength $::kaydetme_cagrilari"), "1");
    // The dialog is asked once, with the main window as parent, a .txt file type and .txt as the
    // default extension.
    EXPECT_EQ(betik("lindex $::kaydetme_cagrilari 0"),
              "-parent . -filetypes {{{Text Files} *.txt}} -defaultextension .txt");
    EXPECT_EQ(oku(dosya), satirlar("Siz: şarkı\nYanitor: 🎵 la\nelle yazılan\n"));

    sor("şarkı");
    kaydet(utf8(dosya));
    // The second save replaces the file. The hand text is followed directly by the next echo, and
    // the saved text ends with the transcript's line feed plus the widget's final one.
    EXPECT_EQ(oku(dosya),
              satirlar("Siz: şarkı\nYanitor: 🎵 la\nelle yazılanSiz: şarkı\nYanitor: 🎵 la\n\n"));
}

TEST_F(SohbetiKaydetTest, AnyFileNameIsUsedVerbatim) {
    baslat();
    for (const std::u8string ad :
         {u8"[exec touch x] $y {z}.txt", u8"\u05E9\u05DC\u05D5\u05DD e\u0301 😀.log", u8"sohbet"}) {
        const std::filesystem::path dosya = klasor_ / ad;
        SCOPED_TRACE(utf8(dosya));
        kaydet(utf8(dosya));
        EXPECT_EQ(oku(dosya), satirlar("\n"));
    }
    // No file "x" and no message: the name was never evaluated.
    EXPECT_FALSE(std::filesystem::exists("x"));
    EXPECT_EQ(betik("set ::mesajlar"), "");
}

TEST_F(SohbetiKaydetTest, ClearThenSaveWritesOneLineFeed) {
    baslat();
    ogret("öğren", "tamam");
    // Clearing empties the transcript and the entry.
    cagir({".clear_button", "invoke"});
    EXPECT_EQ(sohbet(), "");
    EXPECT_EQ(girdi(), "");
    kaydet("bos.txt");
    EXPECT_EQ(oku("bos.txt"), satirlar("\n"));
    // The stored pair remains after clearing.
    EXPECT_EQ(pencere_->belge()["sorular"].Size(), 1u);  // clearing does not undo teaching
}

TEST_F(SohbetiKaydetTest, CancelWritesNothing) {
    baslat();
    // An empty path from the dialog writes nothing and shows no message.
    kaydet("");
    EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
    EXPECT_EQ(betik("set ::mesajlar"), "");
}

TEST_F(SohbetiKaydetTest, UnwritableFileIsReported) {
    baslat();
    std::filesystem::create_directory("klasor.txt");
    // A folder named like the file, and a path under folders that do not exist.
    const std::pair<std::string, std::string> durumlar[] = {
        {"klasor.txt", "bu bir klasör"},
        {"olmayan/klasor/sohbet.txt", "böyle bir dosya ya da klasör yok"}};
    for (const auto& [yol, turkce] : durumlar) {
        SCOPED_TRACE(yol);
        betik("set ::mesajlar {}");
        kaydet(yol);
        // The full path, however the dialog gave it, and the reason in Turkish.
        const std::string mesaj = betik("lindex $::mesajlar 0");
        // A relative path is reported as the full path, followed by the Turkish reason.
        EXPECT_EQ(mesaj.rfind("Sohbet kaydedilemedi: " + tam_ad(yol) + ": " + neden(turkce), 0), 0u)
            << mesaj;
        EXPECT_TRUE(pencere_var());
    }
    EXPECT_EQ(klasordekiler(), (std::vector<std::string>{"klasor.txt", "veritabani.json"}));
}

// --- Helping the teacher ---

class OgretmenYardimiTest : public ChatBotGUITest {
  protected:
    void yardimcilari_kur() override {
        ChatBotGUITest::yardimcilari_kur();
        // menu_girdileri opens the edit menu with a right-click at an index, or at the field's
        // left, and returns each command entry's label and state before closing the menu again.
        // The menu's path is the toplevel's path with ".duzenleme_menusu" appended, "." counting
        // as empty. bgerror records errors and cancels any open dialog.
        betik(R"(
            # The menu that a right-click at the start of INDEX's line (or
            # at the field's left) opens: each command entry's label and
            # state. The menu is closed again.
            proc menu_girdileri {w {indeks {}}} {
                set m [expr {[winfo toplevel $w] eq "." ? "" : [winfo toplevel $w]}].duzenleme_menusu
                if {$indeks ne ""} {
                    $w see $indeks
                    lassign [$w bbox $indeks] x y
                    incr x 2; incr y 2
                } else { set x 3; set y 3 }
                event generate $w <Button-3> -x $x -y $y \
                    -rootx [expr {[winfo rootx $w] + $x}] -rooty [expr {[winfo rooty $w] + $y}]
                update
                set r {}
                for {set i 0} {$i <= [$m index end]} {incr i} {
                    if {[$m type $i] eq "command"} {
                        lappend r [list [$m entrycget $i -label] [$m entrycget $i -state]]
                    }
                }
                tk::MenuUnpost $m
                update
                return $r
            }
            # A failing dialog answerer must fail the test, not hang it.
            proc bgerror {m} {
                lappend ::arka_hatalar $m
                catch {.ogretme.dugmeler.iptal invoke}
            }
            set ::arka_hatalar {}
        )");
    }
    void TearDown() override {
        // After a deleted interpreter there is nothing to query.
        if (!Tcl_InterpDeleted(tcl_)) {
            EXPECT_EQ(betik("set ::arka_hatalar"), "");
        }
        ChatBotGUITest::TearDown();
    }
    // The answer line's menu item, for line `satir`, invoked with the
    // teaching dialog answered by `islem` and `cevap`.
    void yanlis_de(int satir, const std::string& cevap, const std::string& islem = "tamam") {
        // The answerer is scheduled first because invoking the item opens the modal dialog.
        cagir({"after", "10", tcl_listesi({"ogretmeyi_yanitla", islem, cevap})});
        // Opening the menu at column 3 of the line makes it about that line.
        betik("menu_girdileri .text_frame.text_area " + std::to_string(satir) + ".3");
        betik(
            ".duzenleme_menusu invoke [.duzenleme_menusu index {Bu cevap yanlış, doğrusunu "
            "öğret…}]");
    }
};

#ifndef _WIN32
// Windows posts a popup menu through its own menu loop, which holds the
// event loop until the menu is dismissed: a test cannot read it while posted.
TEST_F(OgretmenYardimiTest, WrongAnswerTeachesTheLinesQuestionWhichThenAnswersItself) {
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "Türkiye'nin başkenti neresi?", "cevap": "Ankara"},)"
        R"( {"soru": "Kalıtım nedir?", "cevap": "Türeme."}]})");
    baslat();
    sor("Türkiye'nin başkenti nedir?");
    ASSERT_EQ(sohbet(), "Siz: Türkiye'nin başkenti nedir?\nYanitor: Ankara\n");
    // The answer line adds the "wrong answer" item after the five edit items; with nothing
    // selected and an empty clipboard, the edit items are disabled.
    EXPECT_EQ(betik("menu_girdileri .text_frame.text_area 2.3"),
              "{Kes disabled} {Kopyala disabled} {Yapıştır disabled} {Sil disabled} "
              "{{Tümünü Seç} normal} {{Bu cevap yanlış, doğrusunu öğret…} normal}");

    // The dialog names the line's asked question, not the stored one that answered it.
    yanlis_de(2, "Ankara'dır, başka bir şey değil");
    EXPECT_EQ(betik("dict get $::gozlem baslik"), "Öğretme");
    EXPECT_EQ(betik("dict get $::gozlem konu"), "Soru: «Türkiye'nin başkenti nedir?»");
    EXPECT_EQ(betik("dict get $::gozlem yazilar"),
              "{Öğretmek için yazabilir veya 'geç' diyebilirsiniz.}");
    // The stored question that answered wrongly is not offered.
    EXPECT_EQ(betik("lsearch -glob [lindex [dict get $::gozlem benzer] 1] {Türkiye'nin*}"), "-1");
    EXPECT_EQ(sohbet(),
              std::string("Siz: Türkiye'nin başkenti nedir?\nYanitor: Ankara\n") + tesekkur);
    // The taught pair is added as a third entry with the asked wording.
    const Belge belge = belgeyi_ayristir(oku("veritabani.json"));
    ASSERT_EQ(belge["sorular"].Size(), 3u);
    EXPECT_STREQ(belge["sorular"][2]["soru"].GetString(), "Türkiye'nin başkenti nedir?");
    EXPECT_STREQ(belge["sorular"][2]["cevap"].GetString(), "Ankara'dır, başka bir şey değil");

    // Its own entry answers now, and a rewording close to it follows it.
    cagir({".text_frame.text_area", "delete", "1.0", "end"});
    sor("Türkiye'nin başkenti nedir?");
    // The new entry answers its own question, and a rewording close to it follows the new entry
    // rather than the old one.
    sor("Türkiye'nin başkenti nedir");
    EXPECT_EQ(sohbet(),
              "Siz: Türkiye'nin başkenti nedir?\nYanitor: Ankara'dır, başka bir şey değil\n"
              "Siz: Türkiye'nin başkenti nedir\nYanitor: Ankara'dır, başka bir şey değil\n");
    // That line's question is its own stored one: the item is greyed.
    EXPECT_EQ(betik("lrange [menu_girdileri .text_frame.text_area 2.3] 5 end"),
              "{{Bu cevap yanlış, doğrusunu öğret…} disabled} "
              "{{Bu soru zaten kayıtlı: Bilgi Tabanı'nda düzeltin} disabled}");
    // The don't-know line, the echo and the thanks line have no such item.
    EXPECT_EQ(betik("llength [menu_girdileri .text_frame.text_area 1.3]"), "5");
}
#endif

#ifndef _WIN32
// Windows posts a popup menu through its own menu loop, which holds the
// event loop until the menu is dismissed: a test cannot read it while posted.
TEST_F(OgretmenYardimiTest, WrongAnswerCancelledOrSkippedStoresNothing) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "Merhaba", "cevap": "Selam"}]})");
    baslat();
    sor("Merhaba!");
    const std::string once = oku("veritabani.json");
    // Cancelling and closing the window both leave the file and the transcript unchanged.
    for (const char* islem : {"iptal", "kapat"}) {
        SCOPED_TRACE(islem);
        yanlis_de(2, "bir şey", islem);
    }
    // "GEÇ", in any case, means skip.
    yanlis_de(2, "GEÇ");
    EXPECT_EQ(oku("veritabani.json"), once);
    EXPECT_EQ(sohbet(), "Siz: Merhaba!\nYanitor: Selam\n");
}
#endif

// The plain reference: every distinct question, by ratio and then the
// greater text, the earliest entry's answer.
std::vector<std::string> beklenen_oneriler(
    const std::vector<std::pair<std::string, std::string>>& kb, const std::string& soru) {
    // Keeps each distinct question once, with its first entry's answer. It sorts by ratio and
    // breaks ties by the greater text first, then keeps three lines, each the percentage, two
    // spaces, then the question and the answer, each shortened to 30, joined by an arrow. Where
    // ratios tie, among ab, ba, xy and yx the lines are for yx, xy and ba.
    std::vector<BenzerSoru> hepsi;
    std::set<std::string> gorulen;
    for (const auto& [s, c] : kb)
        if (gorulen.insert(s).second) hepsi.push_back({s, c, benzerlik_orani(s, soru)});
    std::stable_sort(hepsi.begin(), hepsi.end(), [](const BenzerSoru& a, const BenzerSoru& b) {
        return a.oran != b.oran ? a.oran > b.oran : a.soru > b.soru;
    });
    std::vector<std::string> satirlar;
    for (std::size_t k = 0; k < hepsi.size() && k < 3; ++k) {
        std::string satir = yuzde(hepsi[k].oran);
        satir += "  ";
        satir += tek_satira_kisalt(hepsi[k].soru, 30);
        satir += " → ";
        satir += tek_satira_kisalt(hepsi[k].cevap, 30);
        satirlar.push_back(satir);
    }
    return satirlar;
}

TEST_F(OgretmenYardimiTest, DialogListsTheClosestQuestionsAsThePlainReferenceDoes) {
    using Kb = std::vector<std::pair<std::string, std::string>>;
    // Cases: no entries, which gives no list; duplicate questions; a question repeated four times,
    // which leaves one line with the answer "1"; and ties.
    const std::pair<Kb, std::string> durumlar[] = {
        {{}, "Başkentimiz neresi?"},
        {{{"Türkiye'nin başkenti neresi?", "Ankara"},
          {"Hava nasıl?", "Güneşli"},
          {"Türkiye'nin başkenti neresi?", "İkinci"},
          {"Başkent?",
           "Ankara\nçok uzun bir satır "
           "ki kısaltılması gerekir, evet"},
          {"Nerede?", "Burada"},
          {"Kim?", "Ben"}},
         "Başkentimiz hangi şehir?"},
        {{{"a", "1"}, {"a", "2"}, {"a", "3"}, {"a", "4"}}, "bbbb"},
        {{{"ab", "1"}, {"ba", "2"}, {"xy", "3"}, {"yx", "4"}}, "zz"},
    };
    for (const auto& [kb, soru] : durumlar) {
        SCOPED_TRACE(soru + " over " + std::to_string(kb.size()) + " entries");
        Belge belge = belgeyi_ayristir(R"({"sorular": []})");
        // The knowledge base is written in the program's own form and loaded by a restart.
        for (const auto& [s, c] : kb) ogretilen_cifti_ekle(belge, s, c);
        yaz("veritabani.json", yazili_bicim(belge));
        yeniden_baslat();
        // Answered with "geç", so the case stores nothing and the next case starts from its own
        // file.
        ogret(soru, "geç");
        const std::vector<std::string> beklenen = beklenen_oneriler(kb, soru);
        if (beklenen.empty()) {
            EXPECT_EQ(betik("dict get $::gozlem benzer"), "");
            continue;
        }
        EXPECT_EQ(betik("lindex [dict get $::gozlem benzer] 0"), "Benzer sorular:");
        EXPECT_EQ(betik("llength [lindex [dict get $::gozlem benzer] 1]"),
                  std::to_string(beklenen.size()));
        for (std::size_t k = 0; k < beklenen.size(); ++k)
            EXPECT_EQ(betik("lindex [dict get $::gozlem benzer] 1 " + std::to_string(k)),
                      beklenen[k]);
    }
}

#ifndef _WIN32
// Under Wine the generated click and keys that choose a similar question do
// not reach the list, and the dialog stays open: chosen on X only.
TEST_F(OgretmenYardimiTest, ChoosingASimilarQuestionTeachesItsAnswer) {
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "Türkiye'nin başkenti neresi?", "cevap": "Ankara"},)"
        R"( {"soru": "Başkent mi?", "cevap": "Evet"}]})");
    baslat();
    // By mouse: the second one, Türkiye'nin başkenti.
    ogret("Başkentimiz hangi şehir?", "", "tikla 1");
    EXPECT_EQ(betik("dict get $::gozlem konu"), "Soru: «Başkentimiz hangi şehir?»");
    EXPECT_EQ(betik("dict get $::gozlem alan"), "Ankara");
    EXPECT_EQ(betik("dict get $::gozlem secimden_sonra"), ".ogretme.alan");
    // By keys: Down to the second, Return puts its answer into the field,
    // Return there teaches it.
    ogret("Hangi şehir başkent?", "", "oklar 1");
    EXPECT_EQ(betik("dict get $::gozlem alan"), "Evet");
    EXPECT_EQ(betik("dict get $::gozlem secimden_sonra"), ".ogretme.alan");
    EXPECT_EQ(sohbet(), std::string("Siz: Başkentimiz hangi şehir?\n") + bilmiyorum + tesekkur +
                            "Siz: Hangi şehir başkent?\n" + bilmiyorum + tesekkur);
    const Belge belge = belgeyi_ayristir(oku("veritabani.json"));
    // Both choices were stored as new pairs, under the asked wording.
    ASSERT_EQ(belge["sorular"].Size(), 4u);
    EXPECT_STREQ(belge["sorular"][2]["soru"].GetString(), "Başkentimiz hangi şehir?");
    EXPECT_STREQ(belge["sorular"][2]["cevap"].GetString(), "Ankara");
    EXPECT_STREQ(belge["sorular"][3]["cevap"].GetString(), "Evet");
    sor("Başkentimiz hangi şehir?");
    EXPECT_EQ(betik(".text_frame.text_area get end-2l end-1c"), "Yanitor: Ankara\n");
}
#endif

TEST_F(OgretmenYardimiTest, TooltipSaysWhatAnsweredAndGoesWithTheTranscript) {
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "Türkiye'nin başkenti neresi?", "cevap": "Ankara"}]})");
    baslat();
    sor("Türkiye'nin başkent neresi");
    const std::string ipucu = ".ipucu_text_frame_text_area";
    // Moves the pointer over the given index and waits 700 ms, long enough for the tooltip to
    // appear.
    const auto uzerine_gel = [&](const std::string& indeks) {
        betik("lassign [.text_frame.text_area bbox " + indeks +
              "] x y; event generate .text_frame.text_area <Motion> -x [incr x 2] -y [incr y 2]"
              " -rootx [expr {[winfo rootx .text_frame.text_area] + $x}]"
              " -rooty [expr {[winfo rooty .text_frame.text_area] + $y}]; update");
        betik("after 700 {set ::bekle 1}; vwait ::bekle; update");
    };
    uzerine_gel("2.4");
    ASSERT_EQ(betik("winfo exists " + ipucu), "1");
    // The tooltip gives the stored question that matched and its similarity as a percentage.
    EXPECT_EQ(
        betik(ipucu + ".yazi cget -text"),
        "Eşleşen soru: «Türkiye'nin başkenti neresi?» · benzerlik " +
            yuzde(benzerlik_orani("Türkiye'nin başkenti neresi?", "Türkiye'nin başkent neresi")));
    EXPECT_EQ(sohbet(), "Siz: Türkiye'nin başkent neresi\nYanitor: Ankara\n");
    // Leaving the transcript destroys the tooltip.
    betik("event generate .text_frame.text_area <Leave>; update");
    EXPECT_EQ(betik("winfo exists " + ipucu), "0");
    // Over the echo line: nothing.
    uzerine_gel("1.4");
    EXPECT_EQ(betik("winfo exists " + ipucu), "0");
    // Cleared, and an answer line typed back by hand: nothing known.
    cagir({".clear_button", "invoke"});
    // Clearing leaves only the base tags, so per-answer data is gone.
    EXPECT_EQ(betik(".text_frame.text_area tag names"), "sel siz yanitor baglanti");
    cagir({".text_frame.text_area", "insert", "end", "Yanitor: Ankara\n"});
    // A hand-typed answer line carries no match data, so no tooltip appears.
    uzerine_gel("1.4");
    EXPECT_EQ(betik("winfo exists " + ipucu), "0");
}

TEST_F(OgretmenYardimiTest, TranscriptStylesItsTwoVoicesAndSavesThePlainText) {
    yaz("veritabani.json", R"({"sorular": [{"soru": "Merhaba", "cevap": "Selam"}]})");
    baslat();
    sor("Merhaba");
    ogret("Yeni", "Eski");
    const std::string t = ".text_frame.text_area";
    EXPECT_EQ(betik(t + " cget -font"), "TkTextFont");
    EXPECT_EQ(betik(t + " cget -wrap"), "char");
    EXPECT_EQ(betik(t + " tag ranges siz"), "1.0 2.0 3.0 4.0");
    EXPECT_EQ(betik(t + " tag ranges yanitor"), "2.0 3.0 4.0 6.0");
    EXPECT_NE(betik(t + " tag cget siz -foreground"), betik(t + " tag cget yanitor -foreground"));
    // Space above each echo line separates the turns.
    EXPECT_GT(std::stoi(betik(t + " tag cget siz -spacing1")), 0);
    EXPECT_EQ(betik(t + " tag cget yanitor -spacing1"), "");
    // Ctrl+S saves, the text as it is.
    betik(R"(proc tk_getSaveFile {args} { return [file join [pwd] sohbet.txt] })");
    betik("focus -force .entry; update; event generate .entry <Control-s>; update");
    EXPECT_EQ(oku("sohbet.txt"), satirlar(std::string("Siz: Merhaba\nYanitor: Selam\nSiz: Yeni\n") +
                                          bilmiyorum + tesekkur + "\n"));
}

#ifndef _WIN32
// Windows posts a popup menu through its own menu loop, which holds the
// event loop until the menu is dismissed: a test cannot read it while posted.
TEST_F(OgretmenYardimiTest, EditMenusAndSelectAllInEachField) {
    baslat();
    const std::string hepsi_kapali =
        "{Kes disabled} {Kopyala disabled} {Yapıştır disabled} {Sil disabled} {{Tümünü Seç} "
        "disabled}";
    betik("clipboard clear");
    // Empty fields and an empty clipboard disable every item.
    EXPECT_EQ(betik("menu_girdileri .entry"), hepsi_kapali);
    EXPECT_EQ(betik("menu_girdileri .text_frame.text_area 1.0"), hepsi_kapali);
    cagir({".entry", "insert", "0", "bir soru"});
    cagir({".text_frame.text_area", "insert", "end", "bir satır"});
    for (const char* w : {".entry", ".text_frame.text_area"}) {
        SCOPED_TRACE(w);
        const std::string yol = w;
        // Ctrl+A selects everything in the focused field.
        betik("focus -force " + yol + "; update; event generate " + yol + " <Control-a>; update");
        EXPECT_EQ(betik("selection get"), yol == ".entry" ? "bir soru" : "bir satır");
        betik("clipboard clear; clipboard append yapıştırılan");
        EXPECT_EQ(betik("menu_girdileri " + yol + (yol == ".entry" ? "" : " 1.0")),
                  "{Kes normal} {Kopyala normal} {Yapıştır normal} {Sil normal} "
                  "{{Tümünü Seç} normal}");
        // Caps Lock on: Ctrl+C still copies, Ctrl+A still selects all.
        betik("clipboard clear");
        // The key events are generated with Lock and the shifted keysym, as Caps Lock produces
        // them.
        betik("event generate " + yol + " <Control-Lock-Key-C>; update");
        EXPECT_EQ(betik("clipboard get"), yol == ".entry" ? "bir soru" : "bir satır");
    }
    // The entry's Ctrl+A with Caps Lock, after moving the cursor.
    betik(
        "focus -force .entry; update; .entry selection clear; .entry icursor 3; "
        "event generate .entry <Control-Lock-Key-A>; "
        "update");
    EXPECT_EQ(betik(".entry selection present"), "1");
    EXPECT_EQ(betik(".entry index sel.first"), "0");
    // "Sil" deletes the selection.
    betik("menu_girdileri .entry");
    // Sil deletes the selection, which here is all of the entry.
    betik(".duzenleme_menusu invoke [.duzenleme_menusu index Sil]");
    EXPECT_EQ(girdi(), "");

    // From the keyboard: the Menu key and Shift+F10 post the same menu.
    for (const char* tus : {"<Key-Menu>", "<Shift-Key-F10>"}) {
        SCOPED_TRACE(tus);
        // Both keys post the same edit menu, which is unposted again afterwards.
        betik(std::string("focus -force .entry; update; event generate .entry ") + tus +
              "; update");
        EXPECT_EQ(betik("winfo ismapped .duzenleme_menusu"), "1");
        EXPECT_EQ(betik(".duzenleme_menusu entrycget 0 -label"), "Kes");
        betik("tk::MenuUnpost .duzenleme_menusu; update");
    }

    // In the teaching dialog's field.
    betik(R"(proc alani_dene {} {
        .ogretme.alan insert end " ek"
        set ::alan_menusu [menu_girdileri .ogretme.alan]
        focus -force .ogretme.alan; update
        event generate .ogretme.alan <Control-a>; update
        set ::alan_secimi [selection get]
    })");
    betik("clipboard clear");
    ogret("öğret", "cevap", "betik alani_dene");
    EXPECT_EQ(betik("set ::alan_menusu"),
              "{Kes disabled} {Kopyala disabled} {Yapıştır disabled} {Sil disabled} "
              "{{Tümünü Seç} normal}");
    EXPECT_EQ(betik("set ::alan_secimi"), "cevap ek");
    // The hand-typed text had no line feed, so the echo follows it on the same line.
    EXPECT_EQ(sohbet(), std::string("bir satırSiz: öğret\n") + bilmiyorum + tesekkur);
}
#endif

#ifndef _WIN32
TEST_F(OgretmenYardimiTest, LinksAreTaggedAndOpenedWithTheAddressAsOneArgument) {
    yaz("veritabani.json",
        R"({"sorular": [{"soru": "bağlantı", "cevap": "Bak: https://a.example/$(x);y ve www.meb.gov.tr, yaz: destek@ornek.com.tr."}]})");
    std::filesystem::create_directory("bin");
    yaz("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"$YANITOR_KAYIT\"\n");
    std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string eski_yol = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (tam_ad("bin") + ":" + eski_yol).c_str(), 1);
    setenv("YANITOR_KAYIT", tam_ad("kayit.txt").c_str(), 1);
    baslat();
    sor("bağlantı");
    const std::string t = ".text_frame.text_area";
    // The tag covers each address and leaves out trailing punctuation.
    EXPECT_EQ(betik("lmap {a b} [" + t + " tag ranges baglanti] {" + t + " get $a $b}"),
              "{https://a.example/$(x);y} www.meb.gov.tr destek@ornek.com.tr");
    EXPECT_EQ(betik(t + " tag cget baglanti -underline"), "1");

    struct Tik {
        const char* indeks;
        const char* acilan;
    };
    std::string beklenen;
    // The bare host name is opened with an https prefix and the mail address with a mailto prefix.
    for (const Tik& tik :
         {Tik{"2.20", "https://a.example/$(x);y"}, Tik{"2.50", "https://www.meb.gov.tr"},
          Tik{"2.70", "mailto:destek@ornek.com.tr"}}) {
        SCOPED_TRACE(tik.indeks);
        betik(std::string("lassign [") + t + " bbox " + tik.indeks + "] x y; " + "event generate " +
              t + " <Motion> -x [incr x 1] -y [incr y 2]; update; " + "set ::imlec [" + t +
              " cget -cursor]; " + "event generate " + t + " <Button-1> -x $x -y $y; " +
              "event generate " + t + " <ButtonRelease-1> -x $x -y $y; update");
        // The cursor over a link is hand2.
        EXPECT_EQ(betik("set ::imlec"), "hand2");
        // Each click adds an argument count of 1 and the address, so the shell characters in the
        // first address stayed inside one argument.
        beklenen += "1\n";
        beklenen += tik.acilan;
        beklenen += '\n';
        // The opener runs in the background, so the log is polled every 50 ms for up to 5 s.
        for (int k = 0; k < 100 && oku("kayit.txt").size() < beklenen.size(); ++k)
            betik("after 50 {set ::bekle 1}; vwait ::bekle");
        EXPECT_EQ(oku("kayit.txt"), beklenen);
    }
    setenv("PATH", eski_yol.c_str(), 1);
    // The text stays as it is.
    EXPECT_EQ(sohbet(),
              "Siz: bağlantı\nYanitor: Bak: https://a.example/$(x);y ve www.meb.gov.tr, "
              "yaz: destek@ornek.com.tr.\n");
}
#endif

}  // namespace
}  // namespace yanitor
