// Yanitor Bilgi Tabanı on real Tk widgets: the list, both searches, the edit
// dialog, removing with confirmation, undo, and a failed save. Modal dialogs
// are answered by scripts scheduled on the event loop before the command
// that opens them.
#include "bilgi/bilgi_tabani_gui.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "call_observer.h"
#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"
#include "pencere.h"
#include "tk_fixture.h"

namespace yanitor {
namespace {

using test::diskteki_sorular;

// Five entries covering the list's cases: the fourth repeats the first's question and carries
// "not": 1, so it is listed greyed with "#1" in the answering column; the third's answer holds a
// newline, which is shown as " ↵ "; and the fifth's answer is the number 5, which is listed as the
// text "5".
constexpr const char* ornek = R"({"sorular": [
 {"soru": "Türkiye'nin başkenti neresi?", "cevap": "Ankara"},
 {"soru": "İstanbul hangi kıtada?", "cevap": "Hem Avrupa'da hem Asya'da"},
 {"soru": "Işık yılı nedir?", "cevap": "Işığın bir yılda aldığı yol.\nYaklaşık 9,46 trilyon km."},
 {"soru": "Türkiye'nin başkenti neresi?", "cevap": "İstanbul", "not": 1},
 {"soru": "Kaç yaşındasın?", "cevap": 5}
]})";

// Each test gets a fresh fixture, so Tcl globals such as ::ozet or ::ilerleme start unset and can
// be checked with "info exists". The window lives in pencere_ and can be rebuilt within one test.
class BilgiTabaniGUITest : public test::TkTesti {
  protected:
    BilgiTabaniGUITest() : TkTesti(bilgi_kimligi) {}

    // Installs Tcl procs that answer each dialog without a user. tk_getOpenFile, tk_getSaveFile
    // and tk_dialog are redefined, so the modal calls return at once with ::secilen or ::onay and
    // record their arguments in ::dosya_sorulari and ::sorulanlar. The two answering procs for the
    // edit dialog and the summary re-schedule themselves every 20 ms while their window is absent.
    // While it exists but is unmapped they retry for at most 250 tries, about five seconds.
    void yardimcilari_kur() override {
        // In ilerlemeyi_yanitla, "arada" is 1 only when the bar's value is above zero and at most
        // its maximum, so a bar that never moved fails. The proc does not poll, so it must run
        // while the progress window stands.
        betik(R"(
            # Answers the edit dialog once it is on screen: notes its title
            # and fields, types the texts given, then acts.
            proc duzenlemeyi_yanitla {islem soru cevap {deneme 0}} {
                if {![winfo exists .duzenle] ||
                        (![winfo ismapped .duzenle] && $deneme < 250)} {
                    after 20 [list duzenlemeyi_yanitla $islem $soru $cevap [incr deneme]]
                    return
                }
                update
                set ::gozlem [dict create baslik [wm title .duzenle] grab [grab current .] \
                    soru [.duzenle.soru get] cevap [.duzenle.cevap get 1.0 end-1c]]
                .duzenle.soru delete 0 end
                .duzenle.soru insert 0 $soru
                .duzenle.cevap delete 1.0 end
                .duzenle.cevap insert 1.0 $cevap
                switch $islem {
                    kaydet { .duzenle.dugmeler.kaydet invoke }
                    return { event generate .duzenle.soru <Return> }
                    vazgec { .duzenle.dugmeler.vazgec invoke }
                    escape { event generate .duzenle <Escape> }
                    kaydet_sonra_vazgec {
                        .duzenle.dugmeler.kaydet invoke
                        dict set ::gozlem kaldi [winfo exists .duzenle]
                        if {[winfo exists .duzenle]} {
                            dict set ::gozlem kalan_soru [.duzenle.soru get]
                            .duzenle.dugmeler.vazgec invoke
                        }
                    }
                }
            }
            # The removal's question: noted, and answered with the button
            # given by its number (0 "Sil", 1 "Vazgeç").
            set ::sorulanlar {}
            set ::onay 0
            # The file dialogs answer with the path a test sets.
            set ::secilen {}
            proc tk_getOpenFile {args} { lappend ::dosya_sorulari $args; return $::secilen }
            proc tk_getSaveFile {args} { lappend ::dosya_sorulari $args; return $::secilen }
            # Answers the import's summary: notes it, may toggle the
            # checkbox, then presses the button given.
            proc ozeti_yanitla {islem {cevir 0} {deneme 0}} {
                if {![winfo exists .ice_aktar] ||
                        (![winfo ismapped .ice_aktar] && $deneme < 250)} {
                    after 20 [list ozeti_yanitla $islem $cevir [incr deneme]]
                    return
                }
                update
                set z .ice_aktar.zemin
                set ::ozet [dict create baslik [wm title .ice_aktar] ozet [$z.ozet cget -text] \
                    ayrinti [$z.ayrinti cget -text] atla $::yanitor_bilgi::ayni_atla \
                    ornek [lmap s [$z.ornek children {}] {$z.ornek item $s -values}]]
                if {$cevir} {
                    $z.ayni invoke
                    dict set ::ozet cevrilince [$z.ozet cget -text]
                }
                $z.dugmeler.$islem invoke
            }
            # Notes the progress window as the work's first step shows it,
            # and presses its "Vazgeç" when told to.
            proc ilerlemeyi_yanitla {durdur} {
                set w .ilerleme
                set ::ilerleme [dict create var [winfo exists $w]]
                if {![winfo exists $w]} return
                dict set ::ilerleme baslik [wm title $w]
                dict set ::ilerleme yazi [$w.zemin.yazi cget -text]
                dict set ::ilerleme dugme [$w.zemin.vazgec cget -text]
                dict set ::ilerleme grab [grab current .]
                set deger [$w.zemin.cubuk cget -value]
                dict set ::ilerleme arada [expr {$deger > 0 && $deger <= [$w.zemin.cubuk cget -maximum]}]
                if {$durdur} { $w.zemin.vazgec invoke }
            }
            proc tk_dialog {w baslik metin simge varsayilan args} {
                lappend ::sorulanlar [list $baslik $metin $args]
                return $::onay
            }
        )");
    }
    // Releasing pencere_ destroys the BilgiTabaniGUI, which lets the fixture take the window down
    // through this override.
    void pencereyi_kapat() override { pencere_.reset(); }

    // The single "update" lets work that the window schedules for the first turn of the event
    // loop, such as filling the list, run before a test reads any widget.
    void baslat() {
        pencere_ = std::make_unique<BilgiTabaniGUI>(Tk_MainWindow(tcl_));
        betik("update");
    }

    // The rows of the list, each its shown columns joined by " | ", a row
    // that can never answer marked "(gri)".
    std::vector<std::string> satirlar() {
        // A row reads as its displayed columns in display order. The first sample entry gives "1 |
        // Türkiye'nin başkenti neresi? | Ankara | ": the empty "Cevaplayan" column leaves the
        // trailing " | ".
        std::vector<std::string> sonuc;
        const std::string liste = ".orta.liste";
        // The rows are collected in Tcl into ::satirlar because a row's cells depend on the column
        // list in effect, which changes with the search way. A row tagged golgede gets " (gri)"
        // appended.
        betik("set ::satirlar {}; foreach s [" + liste +
              " children {}] { set d {}; "
              "foreach c [" +
              liste + " cget -displaycolumns] { lappend d [" + liste +
              " set $s $c] }; set satir [join $d { | }]; "
              "if {[lsearch [" +
              liste +
              " item $s -tags] golgede] >= 0} { append satir { (gri)} }; "
              "lappend ::satirlar $satir }");
        Tcl_Obj* liste_nesnesi = Tcl_GetVar2Ex(tcl_, "::satirlar", nullptr, TCL_GLOBAL_ONLY);
        int n = 0;
        Tcl_Obj** ogeler = nullptr;
        // A null interpreter only means that a failure to split the list is not reported to Tcl. n
        // stays 0 in that case, so the result is empty.
        Tcl_ListObjGetElements(nullptr, liste_nesnesi, &n, &ogeler);
        for (int i = 0; i < n; ++i) sonuc.push_back(utf8_metni(ogeler[i]));
        return sonuc;
    }
    std::string durum() { return cagir({".durum", "cget", "-text"}); }
    // yol is set before aranan because changing the text alone already runs a search, as the
    // similar-search test shows. The "update" then lets the work that runs when the window is idle
    // finish.
    void ara(const std::string& metin, const char* yol = "icinde") {
        cagir({"set", "::yanitor_bilgi::yol", yol});
        cagir({"set", "::yanitor_bilgi::aranan", metin});
        betik("update");
    }
    // Row ids are "k" followed by the entry's 0-based index, so sec(1) picks "İstanbul hangi
    // kıtada?". Both the selection and the focus are set, so a command reading either finds the
    // same row.
    void sec(std::size_t sira) {
        std::string kimlik = "k";  // appended: GCC 12 warns falsely about "k" + a temporary
        kimlik += std::to_string(sira);
        cagir({".orta.liste", "selection", "set", kimlik});
        cagir({".orta.liste", "focus", kimlik});
    }
    // The answer is scheduled 10 ms ahead, before the command, because the dialog is modal and the
    // command returns only once the dialog closes. The scheduled script runs inside that wait.
    // tcl_listesi quotes each argument, so texts with spaces or newlines arrive whole.
    void duzenle(const std::string& komut, const std::string& islem, const std::string& soru,
                 const std::string& cevap) {
        cagir({"after", "10", tcl_listesi({"duzenlemeyi_yanitla", islem, soru, cevap})});
        betik(komut);
        betik("update");
    }
    // Reads a field that duzenlemeyi_yanitla stored as the dialog was answered. The field holds
    // the dialog's state before the script typed into it.
    std::string gozlem(const char* ne) { return betik(std::string("dict get $::gozlem ") + ne); }
    std::unique_ptr<BilgiTabaniGUI> pencere_;
};

TEST_F(BilgiTabaniGUITest, ListShowsEveryEntryAndGreysThoseThatCanNeverAnswer) {
    yaz("veritabani.json", ornek);
    baslat();
    EXPECT_EQ(betik("wm title ."), "Yanitor Bilgi Tabanı");
    EXPECT_EQ(betik("winfo class ."), "Yanitorbilgi");
    EXPECT_EQ(satirlar(), (std::vector<std::string>{
                              "1 | Türkiye'nin başkenti neresi? | Ankara | ",
                              "2 | İstanbul hangi kıtada? | Hem Avrupa'da hem Asya'da | ",
                              "3 | Işık yılı nedir? | Işığın bir yılda aldığı yol. ↵ Yaklaşık "
                              "9,46 trilyon km. | ",
                              "4 | Türkiye'nin başkenti neresi? | İstanbul | #1 (gri)",
                              "5 | Kaç yaşındasın? | 5 | ",
                          }));
    EXPECT_EQ(durum(), "5 kayıt");
    // The same once the search's index, made after the window is up, is there.
    const std::vector<std::string> ilk_gorunen = satirlar();
    // Runs the event loop for 200 ms so the search index, which is built after the window is up,
    // has time to finish. The rows must come out the same afterwards.
    betik("after 200 {set ::beklendi 1}; vwait ::beklendi");
    EXPECT_EQ(satirlar(), ilk_gorunen);
    const std::vector<std::string> basliklar = {"#", "Soru", "Cevap", "Cevaplayan"};
    for (std::size_t i = 0; i < basliklar.size(); ++i)
        EXPECT_EQ(betik(".orta.liste heading [lindex [.orta.liste cget -displaycolumns] " +
                        std::to_string(i) + "] -text"),
                  basliklar[i]);
    for (const char* dugme : {"ekle", "duzelt", "sil", "geri_al"})
        EXPECT_EQ(cagir({"winfo", "ismapped", std::string(".dugmeler.") + dugme}), "1") << dugme;
    EXPECT_EQ(cagir({".ust.etiket", "cget", "-text"}), "Ara:");
}

// A long list is cut at 1,000 rows, made once the window is up: at the
// first turn of the event loop, before the index.
TEST_F(BilgiTabaniGUITest, LongListIsCutAndShownOnceTheWindowIsUp) {
    // 1,500 entries whose questions cycle through "Soru 0?" to "Soru 1399?". Entry 1,406, at index
    // 1405, repeats entry 6's "Soru 5?", so it can never answer and lies past the 1,000 rows
    // shown.
    std::string icerik = "{\"sorular\": [";
    for (int i = 0; i < 1500; ++i)
        icerik += (i ? ", " : "") + std::string("{\"soru\": \"Soru ") + std::to_string(i % 1400) +
                  "?\", \"cevap\": \"Cevap\"}";
    yaz("veritabani.json", icerik + "]}");
    const auto satir_sayisi = [&] { return betik("llength [.orta.liste children {}]"); };
    // Built without baslat's "update", so the window is already mapped but the list is still empty
    // until the event loop turns.
    pencere_ = std::make_unique<BilgiTabaniGUI>(Tk_MainWindow(tcl_));
    EXPECT_EQ(cagir({"winfo", "ismapped", "."}), "1");
    EXPECT_EQ(satir_sayisi(), "0");
    betik("update");
    EXPECT_EQ(satir_sayisi(), "1000");
    EXPECT_EQ(durum(), "1.500 kayıttan 1.000'i gösteriliyor");
    EXPECT_EQ(satirlar()[999], "1.000 | Soru 999? | Cevap | ");
    betik("after 200 {set ::beklendi 1}; vwait ::beklendi");
    EXPECT_EQ(satir_sayisi(), "1000");
    EXPECT_EQ(durum(), "1.500 kayıttan 1.000'i gösteriliyor");
    // The search covers every entry, not only the 1,000 shown, so it finds row 1.406 beyond the
    // cut. That row stays greyed with "#6".
    ara("Soru 5?");
    EXPECT_EQ(satirlar(), (std::vector<std::string>{"6 | Soru 5? | Cevap | ",
                                                    "1.406 | Soru 5? | Cevap | #6 (gri)"}));
}

TEST_F(BilgiTabaniGUITest, InsideSearchFindsTurkishTextsWithoutItsLettersOrCapitals) {
    yaz("veritabani.json", ornek);
    baslat();
    struct Satir {
        const char* aranan;
        std::vector<std::string> numaralar;
        const char* durum;
    };
    // Each search ignores case and Turkish letters in both directions. "baskent" finds "başkenti",
    // "ISIK" finds "Işık" and "Istanbul" finds "İstanbul". "5" matches the numeric answer. An
    // empty search lists everything with the plain count in the status.
    const Satir satirlar_[] = {
        {"istanbul", {"2", "4"}, "2 kayıt bulundu"},
        {"İSTANBUL", {"2", "4"}, "2 kayıt bulundu"},
        {"Istanbul", {"2", "4"}, "2 kayıt bulundu"},
        {"baskent", {"1", "4"}, "2 kayıt bulundu"},
        {"ISIK", {"3"}, "1 kayıt bulundu"},
        {"trilyon", {"3"}, "1 kayıt bulundu"},
        {"5", {"5"}, "1 kayıt bulundu"},
        {"yok böyle", {}, "0 kayıt bulundu"},
        {"", {"1", "2", "3", "4", "5"}, "5 kayıt"},
    };
    for (const Satir& s : satirlar_) {
        SCOPED_TRACE(s.aranan);
        ara(s.aranan);
        std::vector<std::string> numaralar;
        // Taking only the first character as the row number works here only because the sample has
        // fewer than ten entries.
        for (const std::string& satir : satirlar()) numaralar.push_back(satir.substr(0, 1));
        EXPECT_EQ(numaralar, s.numaralar);
        EXPECT_EQ(durum(), s.durum);
    }
}

// The first row is the entry whose answer the chat window gives: a teacher
// types the question that got a wrong answer and sees which entry gave it.
TEST_F(BilgiTabaniGUITest, SimilarSearchPutsTheAnsweringEntryFirst) {
    yaz("veritabani.json", ornek);
    baslat();
    // The shown columns' widths together, which the ratio column must not
    // push past the list's edge.
    betik(
        "proc genislik {} { set t 0; foreach s [.orta.liste cget -displaycolumns] "
        "{ incr t [.orta.liste column $s -width] }; return $t }; update");
    const std::string genislik = betik("genislik");
    // The answering entry at once, the rest once the window is idle.
    cagir({"set", "::yanitor_bilgi::yol", "benzeyen"});
    cagir({"set", "::yanitor_bilgi::aranan", "Türkiye'nin başkenti neresi"});
    EXPECT_EQ(satirlar(),
              std::vector<std::string>{"1 | %98 | Türkiye'nin başkenti neresi? | Ankara | "});
    EXPECT_EQ(durum(), "5 kayıt içinde en benzerler aranıyor…");
    ara("Türkiye'nin başkenti neresi", "benzeyen");
    const std::vector<std::string> bulunan = satirlar();
    ASSERT_EQ(bulunan.size(), 5u);
    EXPECT_EQ(bulunan[0], "1 | %98 | Türkiye'nin başkenti neresi? | Ankara | ");
    // Entry 4 has the same question, so it scores the same %98 but comes second, after the entry
    // that answers. It stays greyed.
    EXPECT_EQ(bulunan[1], "4 | %98 | Türkiye'nin başkenti neresi? | İstanbul | #1 (gri)");
    EXPECT_EQ(betik(".orta.liste heading benzerlik -text"), "Benzerlik");
    EXPECT_EQ(durum(), "5 kayıttan en benzer 5 kayıt gösteriliyor");
    EXPECT_EQ(betik("genislik"), genislik);
    // Back to the other way: no ratio column.
    ara("Türkiye'nin başkenti neresi", "icinde");
    // -1 from lsearch means the "benzerlik" column is no longer among the displayed columns.
    EXPECT_EQ(betik("lsearch [.orta.liste cget -displaycolumns] benzerlik"), "-1");
    EXPECT_EQ(betik("genislik"), genislik);
}

TEST_F(BilgiTabaniGUITest, CorrectAddRemoveAndUndoEachStepSavedAtOnce) {
    yaz("veritabani.json", ornek);
    // What undoing every step must bring the file back to: the sample as the program writes it,
    // not as typed above.
    const std::string ilk = yazili_bicim(belgeyi_ayristir(ornek));
    baslat();

    // Correct the shadowed entry's answer, by a double click on its row.
    cagir({"after", "10",
           tcl_listesi({"duzenlemeyi_yanitla", "kaydet", "Türkiye'nin başkenti?",
                        "Ankara, 1923'ten beri"})});
    // The offsets 5 and 2 put the pointer inside row k3, the fourth entry. Two press and release
    // pairs at the same spot make the double click that opens the edit dialog.
    betik(
        "update; lassign [.orta.liste bbox k3] x y; incr x 5; incr y 2; "
        "foreach i {1 2} { event generate .orta.liste <ButtonPress-1> -x $x -y $y; "
        "event generate .orta.liste <ButtonRelease-1> -x $x -y $y }; update");
    EXPECT_EQ(gozlem("baslik"), "Kaydı Düzelt");
    EXPECT_EQ(gozlem("grab"), ".duzenle");
    EXPECT_EQ(gozlem("soru"), "Türkiye'nin başkenti neresi?");
    EXPECT_EQ(gozlem("cevap"), "İstanbul");
    {
        // Read from disk right after the dialog closed, which shows that the correction was saved
        // at once and not kept for later.
        const Belge diskteki = veritabanini_yukle();
        const Deger& kayit = diskteki["sorular"][3];
        EXPECT_EQ(cevap_metni(kayit["cevap"]), "Ankara, 1923'ten beri");
        // The entry's other member stays, in its place.
        EXPECT_EQ(std::string(kayit.MemberBegin()[2].name.GetString()), "not");
    }
    // The new question no longer repeats entry 1, so the row loses both "#1" and the grey mark.
    EXPECT_EQ(satirlar()[3], "4 | Türkiye'nin başkenti? | Ankara, 1923'ten beri | ");

    // Add, by the button; Return in the question saves.
    duzenle(".dugmeler.ekle invoke", "return", "Yeni soru", "Yeni\ncevap");
    EXPECT_EQ(gozlem("baslik"), "Yeni Kayıt");
    EXPECT_EQ(gozlem("soru"), "");
    EXPECT_EQ(diskteki_sorular().back(), "Yeni soru");
    EXPECT_EQ(durum(), "6 kayıt");

    // Remove, with the Delete key, after the question.
    sec(1);
    // ::onay 1 answers "Vazgeç". The forced focus is needed so the generated <Delete> reaches the
    // list's binding.
    betik(
        "set ::onay 1; focus -force .orta.liste; update; event generate .orta.liste <Delete>; "
        "update");
    EXPECT_EQ(diskteki_sorular().size(), 6u) << "removed although the user said Vazgeç";
    // ::onay 0 answers "Sil". The dialog's text quotes the question of the entry selected by
    // sec(1).
    betik("set ::onay 0; event generate .orta.liste <Delete>; update");
    EXPECT_EQ(betik("lindex $::sorulanlar end"),
              "{Kaydı Sil} {Bu kayıt silinsin mi?\n\n«İstanbul hangi kıtada?»} {Sil Vazgeç}");
    EXPECT_EQ(diskteki_sorular(),
              (std::vector<std::string>{"Türkiye'nin başkenti neresi?", "Işık yılı nedir?",
                                        "Türkiye'nin başkenti?", "Kaç yaşındasın?", "Yeni soru"}));

    // Undo all three, newest first, by Ctrl+Z and the button.
    betik("event generate .orta.liste <Control-z>; update");
    EXPECT_EQ(diskteki_sorular().size(), 6u);
    betik(".dugmeler.geri_al invoke; update");
    EXPECT_EQ(diskteki_sorular().size(), 5u);
    betik(".dugmeler.geri_al invoke; update");
    EXPECT_EQ(oku("veritabani.json"), ilk);
    betik(".dugmeler.geri_al invoke; update");  // nothing left to undo
    EXPECT_EQ(oku("veritabani.json"), ilk);
    // ::mesajlar stays empty, which shows that no step raised a message to the user.
    EXPECT_EQ(betik("llength $::mesajlar"), "0");
}

TEST_F(BilgiTabaniGUITest, CancelledDialogChangesNothing) {
    yaz("veritabani.json", ornek);
    baslat();
    const std::string once = oku("veritabani.json");
    sec(0);
    // Both ways of leaving the dialog are checked, its button and Escape. Each must close the
    // dialog and leave the file byte for byte as it was.
    for (const char* islem : {"vazgec", "escape"}) {
        SCOPED_TRACE(islem);
        duzenle(".dugmeler.duzelt invoke", islem, "değişmeyecek", "değişmeyecek");
        EXPECT_EQ(cagir({"winfo", "exists", ".duzenle"}), "0");
        EXPECT_EQ(oku("veritabani.json"), once);
    }
}

#ifndef _WIN32
// A failed save changes nothing on disk, says why, and keeps the dialog's
// text so the user can try again.
TEST_F(BilgiTabaniGUITest, FailedSaveIsReportedAndTheDialogKeepsItsText) {
    yaz("veritabani.json", ornek);
    baslat();
    const std::string once = oku("veritabani.json");
    // Read-only permissions make the save fail when it writes. The test restores nothing, since
    // the fixture's directory is separate for each test.
    ASSERT_EQ(::chmod("veritabani.json", 0444), 0);
    sec(0);
    duzenle(".dugmeler.duzelt invoke", "kaydet_sonra_vazgec", "Başkent?", "Ankara");
    // "kaldi" is 1 when the dialog still exists after "Kaydet" was pressed. The script then
    // presses "Vazgeç" itself to close it.
    EXPECT_EQ(gozlem("kaldi"), "1");
    EXPECT_EQ(gozlem("kalan_soru"), "Başkent?");
    EXPECT_EQ(oku("veritabani.json"), once);
    const std::string mesaj = betik("lindex $::mesajlar 0");
    // rfind with position 0 checks only that the message starts with the full path and the reason.
    // Anything after that is free.
    EXPECT_EQ(mesaj.rfind(tam_ad("veritabani.json") + " yazılamadı: dosya salt okunur", 0), 0u)
        << mesaj;
    EXPECT_EQ(satirlar()[0], "1 | Türkiye'nin başkenti neresi? | Ankara | ");
}
#endif

// The entry was changed elsewhere since the list was shown: nothing is
// changed, the user is told, and the list shows the file as it now is.
TEST_F(BilgiTabaniGUITest, EntryChangedElsewhereIsSaidAndTheListShowsTheFile) {
    yaz("veritabani.json", ornek);
    baslat();
    std::string baska = ornek;
    // The first "\"Ankara\"", eight characters with its quotes, is entry 1's answer. Rewriting it
    // on disk after the list was shown makes the window's copy of that entry stale.
    baska.replace(baska.find("\"Ankara\""), 8, "\"Ankara!\"");
    yaz("veritabani.json", baska);
    sec(0);
    duzenle(".dugmeler.duzelt invoke", "kaydet", "Başkent?", "Ankara");
    EXPECT_EQ(betik("lindex $::mesajlar 0"), "Bu kayıt bu arada başka bir yerde değiştirilmiş.");
    EXPECT_EQ(oku("veritabani.json"), baska);
    EXPECT_EQ(satirlar()[0], "1 | Türkiye'nin başkenti neresi? | Ankara! | ");
}

// Nothing is written before the summary is confirmed; "Vazgeç" leaves the
// knowledge base as it was.
TEST_F(BilgiTabaniGUITest, ImportShowsItsSummaryWritesOnlyWhenConfirmedAndIsUndoneWhole) {
    yaz("veritabani.json", ornek);
    // A CSV with semicolons, CRLF line ends and a header. Row 4 has an empty question and cannot
    // be read. Row 5 is quoted, holds a newline, and doubles its quotes. Row 3 repeats entry 1
    // word for word.
    yaz("sinif.csv",
        "soru;cevap\r\nRenkler?;Kırmızı\r\nTürkiye'nin başkenti neresi?;Ankara\r\n;boş\r\n"
        "\"Çok\nsatırlı?\";\"evet; \"\"gerçekten\"\"\"\r\n");
    baslat();
    const std::string once = oku("veritabani.json");
    cagir({"set", "::secilen", tam_ad("sinif.csv")});

    betik("after 10 {ozeti_yanitla vazgec}; .dugmeler.ice_aktar invoke; update");
    EXPECT_EQ(betik("dict get $::ozet baslik"), "İçe Aktar");
    EXPECT_EQ(betik("dict get $::ozet ozet"),
              "4 satır okundu: 2 yeni çift eklenecek, 1 zaten var, 1 satır okunamadı (satır 4)");
    // Skipping pairs already present starts on. That is why the first summary counts "1 zaten var"
    // and plans only 2 new pairs.
    EXPECT_EQ(betik("dict get $::ozet atla"), "1");
    EXPECT_EQ(betik("dict get $::ozet ornek"),
              "{Renkler? Kırmızı} {{Çok ↵ satırlı?} "
              "{evet; \"gerçekten\"}}");
    EXPECT_EQ(oku("veritabani.json"), once);

    // ozeti_yanitla with cevir 1 clicks the checkbox before confirming. With skipping off, the
    // duplicate of entry 1 is added too, which makes 3 new pairs.
    betik("after 10 {ozeti_yanitla ice_aktar 1}; .dugmeler.ice_aktar invoke; update");
    EXPECT_EQ(betik("dict get $::ozet cevrilince"),
              "4 satır okundu: 3 yeni çift eklenecek, 1 satır okunamadı (satır 4)");
    EXPECT_EQ(diskteki_sorular(),
              (std::vector<std::string>{"Türkiye'nin başkenti neresi?", "İstanbul hangi kıtada?",
                                        "Işık yılı nedir?", "Türkiye'nin başkenti neresi?",
                                        "Kaç yaşındasın?", "Renkler?",
                                        "Türkiye'nin başkenti neresi?", "Çok\nsatırlı?"}));
    EXPECT_EQ(durum(), "3 yeni çift eklendi.");
    EXPECT_EQ(satirlar().size(), 8u);

    // "Geri Al" takes the whole import back, in one save.
    betik(".dugmeler.geri_al invoke; update");
    EXPECT_EQ(diskteki_sorular(),
              (std::vector<std::string>{"Türkiye'nin başkenti neresi?", "İstanbul hangi kıtada?",
                                        "Işık yılı nedir?", "Türkiye'nin başkenti neresi?",
                                        "Kaç yaşındasın?"}));
    EXPECT_EQ(satirlar().size(), 5u);
    EXPECT_EQ(betik("llength $::mesajlar"), "0");
}

#ifndef _WIN32
// An import that reached the file but whose folder could not be flushed is
// undone like any other: only its own entries go, not a pair that a chat
// window taught meanwhile (read in by the import's save).
TEST_F(BilgiTabaniGUITest, ImportSavedWithoutFolderFlushIsUndoneWithoutWhatCameMeanwhile) {
    yaz("veritabani.json", ornek);
    yaz("sinif.csv", "soru;cevap\r\nRenkler?;Kırmızı\r\nSayılar?;Bir, iki\r\n");
    baslat();
    {
        // Written through a read of its own, as a chat window would, after the window had read the
        // file. The window's copy lacks this pair until the import's save reads the file again.
        DosyaDurumu durum;
        Belge sohbet = veritabanini_yukle(durum);
        ogretilen_cifti_ekle(sohbet, "Bu arada öğretilen?", "evet");
        ASSERT_EQ(veritabanina_yaz(sohbet, durum), Yazim::yazildi);
    }
    cagir({"set", "::secilen", tam_ad("sinif.csv")});
    {
        // Only the folder flush fails, with EIO, and only while gozlenen lives. The file itself is
        // written, so one message is shown while the disk holds 5 + 1 + 2 entries.
        const test::Gozlenen gozlenen(
            [](DosyaCagrisi c) { return c == DosyaCagrisi::klasoru_aktar ? EIO : 0; });
        betik("after 10 {ozeti_yanitla ice_aktar}; .dugmeler.ice_aktar invoke; update");
    }
    ASSERT_EQ(betik("llength $::mesajlar"), "1");
    EXPECT_EQ(diskteki_sorular().size(), 8u);

    betik(".dugmeler.geri_al invoke; update");
    EXPECT_EQ(diskteki_sorular(),
              (std::vector<std::string>{"Türkiye'nin başkenti neresi?", "İstanbul hangi kıtada?",
                                        "Işık yılı nedir?", "Türkiye'nin başkenti neresi?",
                                        "Kaç yaşındasın?", "Bu arada öğretilen?"}));
}
#endif

// Shown from the first step on (a test's threshold), the progress window
// holds its bar and "Vazgeç"; pressed, the import stops before its summary
// and nothing is written. Not pressed, the window goes and the summary
// follows.
TEST_F(BilgiTabaniGUITest, ImportProgressShowsABarAndItsCancelStopsBeforeTheSave) {
    yaz("veritabani.json", ornek);
    std::string csv = "soru;cevap\r\n";
    // Rows are about 25 bytes each, for example "Soru 12345?;Cevap 12345\r\n". Growing the CSV to
    // 3 MiB gives roughly 125,000 rows, well past the 100,000 checked at the end.
    for (int i = 0; csv.size() < (std::size_t{3} << 20); ++i)
        csv += "Soru " + std::to_string(i) + "?;Cevap " + std::to_string(i) + "\r\n";
    yaz("cok.csv", csv);
    baslat();
    // A zero threshold makes the progress window appear from the first step instead of only when
    // the import runs long.
    pencere_->ilerleme_esigini_ayarla(std::chrono::milliseconds(0));
    const std::string once = oku("veritabani.json");
    cagir({"set", "::secilen", tam_ad("cok.csv")});

    // "after idle" fires while the import works, before the summary exists, and presses "Vazgeç".
    // ::ozet must stay unset afterwards because the summary was never reached.
    betik("after idle {ilerlemeyi_yanitla 1}; .dugmeler.ice_aktar invoke; update");
    EXPECT_EQ(betik("dict get $::ilerleme var"), "1");
    EXPECT_EQ(betik("dict get $::ilerleme baslik"), "Yanitor Bilgi Tabanı");
    EXPECT_EQ(betik("dict get $::ilerleme yazi"), "Aktarılıyor…");
    EXPECT_EQ(betik("dict get $::ilerleme dugme"), "Vazgeç");
    EXPECT_EQ(betik("dict get $::ilerleme grab"), ".ilerleme");
    EXPECT_EQ(betik("dict get $::ilerleme arada"), "1");
    EXPECT_EQ(betik("winfo exists .ilerleme"), "0");
    EXPECT_EQ(betik("winfo exists .ice_aktar"), "0");
    EXPECT_EQ(betik("info exists ::ozet"), "0");
    EXPECT_EQ(oku("veritabani.json"), once);

    // This time the bar is only noted. The progress window must be gone by the time the summary
    // scheduled at 10 ms is answered and the import saved.
    betik(
        "after idle {ilerlemeyi_yanitla 0}; after 10 {ozeti_yanitla ice_aktar}; "
        ".dugmeler.ice_aktar invoke; update");
    EXPECT_EQ(betik("dict get $::ilerleme var"), "1");
    EXPECT_EQ(betik("winfo exists .ilerleme"), "0");
    EXPECT_NE(betik("dict get $::ozet ozet").find(" yeni çift eklenecek"), std::string::npos);
    EXPECT_GT(diskteki_sorular().size(), 100000u);
}

TEST_F(BilgiTabaniGUITest, ExportWritesTheFormatTheNameAsksFor) {
    yaz("veritabani.json", ornek);
    baslat();
    cagir({"set", "::secilen", tam_ad("bilgi.csv")});
    // The extension of the chosen path decides the format: ".csv" here, ".json" below.
    betik(".dugmeler.disa_aktar invoke; update");
    const std::string csv = oku("bilgi.csv");
    // The CSV starts with a UTF-8 byte-order mark, the header and CRLF line ends. The multiline
    // answer is quoted, with its newline kept inside the quotes.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBFsoru;cevap\r\nTürkiye'nin başkenti neresi?;Ankara\r\n", 0), 0u)
        << csv;
    EXPECT_NE(csv.find("\"Işığın bir yılda aldığı yol.\nYaklaşık 9,46 trilyon km.\""),
              std::string::npos);
    EXPECT_EQ(durum(), "5 kayıt dışa aktarıldı: " + tam_ad("bilgi.csv"));
    const std::string sorulan = betik("lindex $::dosya_sorulari end");
    // The save dialog's arguments must offer both file types, each with its extension.
    EXPECT_NE(sorulan.find("{CSV dosyası} .csv"), std::string::npos) << sorulan;
    EXPECT_NE(sorulan.find("{Yanitor bilgi tabanı (JSON)} .json"), std::string::npos) << sorulan;

    cagir({"set", "::secilen", tam_ad("bilgi.json")});
    betik(".dugmeler.disa_aktar invoke; update");
    EXPECT_EQ(oku("bilgi.json"), yazili_bicim(belgeyi_ayristir(ornek)));
}

TEST_F(BilgiTabaniGUITest, MissingKnowledgeBaseIsCreatedAndAnEmptyListShown) {
    baslat();
    // A missing file is created holding the initial content, and the list is then empty.
    EXPECT_EQ(oku("veritabani.json"), ilk_icerik());
    EXPECT_EQ(satirlar(), std::vector<std::string>{});
    EXPECT_EQ(durum(), "0 kayıt");
}

// As the program starts it: the file read while Tcl, Tk and the widgets
// come up. A file that cannot be read leaves nothing of the window, so that
// one can be built again once the file is mended.
TEST_F(BilgiTabaniGUITest, KnowledgeBaseReadMeanwhileIsListedAndAFailedReadLeavesNoWindow) {
    yaz("veritabani.json", "{\"sorular\": [");
    {
        // A threshold of 0 sends the read to its own thread, as in the background-load tests. The
        // malformed file makes the constructor throw.
        ArkadanYukleme yukleme(0);
        EXPECT_THROW(BilgiTabaniGUI(Tk_MainWindow(tcl_), &yukleme), VeritabaniHatasi);
    }
    // After the throw nothing remains: no child widgets, no commands in ::yanitor_bilgi and no
    // bindings on ".". That is what lets the window be built again below.
    EXPECT_EQ(betik("winfo children ."), "");
    EXPECT_EQ(betik("info commands ::yanitor_bilgi::*"), "");
    EXPECT_EQ(betik("bind ."), "");

    yaz("veritabani.json", ornek);
    // The second read uses its own ArkadanYukleme, because the first one was used up and destroyed
    // with its scope.
    ArkadanYukleme yukleme(0);
    pencere_ = std::make_unique<BilgiTabaniGUI>(Tk_MainWindow(tcl_), &yukleme);
    betik("update");
    EXPECT_EQ(satirlar().size(), 5u);
    EXPECT_EQ(durum(), "5 kayıt");
    // Its changes are saved through what the read noted of the file.
    sec(4);
    // Saving through what the background read noted of the file must succeed. The disk then holds
    // "Altı" for the fifth entry.
    duzenle(".dugmeler.duzelt invoke", "kaydet", "Kaç yaşındasın?", "Altı");
    const Belge diskteki = veritabanini_yukle();
    EXPECT_EQ(cevap_metni(*cevabini_bul("Kaç yaşındasın?", diskteki)), "Altı");
    EXPECT_EQ(satirlar().back(), "5 | Kaç yaşındasın? | Altı | ");
}

}  // namespace
}  // namespace yanitor
