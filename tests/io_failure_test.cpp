// Each file-system call of a teaching's rewrite fails in turn, with each
// error a disk or a file system gives, and the process ends at each in turn:
// the knowledge base is then its old or its new written form and loads, a
// failure names its cause, and the next teaching saves what the failed one
// could not, once.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "call_observer.h"
#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/written_form.h"
#include "pencere.h"
#include "temp_dir.h"

namespace yanitor {
namespace {

using test::Gozlenen;

using test::diskteki_sorular;
using test::Pencere;

const char* cagri_adi(DosyaCagrisi c) {
    switch (c) {
        case DosyaCagrisi::kilit_ac:
            return "kilit_ac";
        case DosyaCagrisi::kilitle:
            return "kilitle";
        case DosyaCagrisi::okumaya_ac:
            return "okumaya_ac";
        case DosyaCagrisi::oku:
            return "oku";
        case DosyaCagrisi::gecici_ac:
            return "gecici_ac";
        case DosyaCagrisi::yaz:
            return "yaz";
        case DosyaCagrisi::diske_aktar:
            return "diske_aktar";
        case DosyaCagrisi::sahiplik:
            return "sahiplik";
        case DosyaCagrisi::izinler:
            return "izinler";
        case DosyaCagrisi::oznitelik:
            return "oznitelik";
        case DosyaCagrisi::kapat:
            return "kapat";
        case DosyaCagrisi::tasi:
            return "tasi";
        case DosyaCagrisi::klasoru_ac:
            return "klasoru_ac";
        case DosyaCagrisi::klasoru_aktar:
            return "klasoru_aktar";
        case DosyaCagrisi::sil:
            return "sil";
    }
    return "?";
}

// The three ways a teaching rewrites the file.
enum class Tur {
    ilk_yazma,      // the first after a start: the whole written form
    ekleme,         // the next one: the old file copied, the new entry put in
    elle_degismis,  // after a hand edit: the file read again and merged
};

struct Senaryo {
    Tur tur;
    const char* ad;
};
constexpr Senaryo senaryolar[] = {
    {Tur::ilk_yazma, "first rewrite after a start"},
    {Tur::ekleme, "splice into the file written before"},
    {Tur::elle_degismis, "rewrite of a file changed by hand"},
};

struct Cift {
    const char* soru;
    const char* cevap;
};
constexpr Cift onceki{"Önceki soru ne?", "Önceki cevap"};
constexpr Cift ogretilen{"Çay mı, kahve mi?", "Çay; ılık değil, şekersiz"};
constexpr Cift sonraki{"Günaydın, nasılsın?", "İyiyim, sağ ol"};

// Members the program does not know, at the top and in an entry: a merge
// must keep them.
constexpr const char* ilk_dosya =
    R"({"not": "elle yazıldı: ğüşiöçı", "sorular": [{"soru": "Başkent neresi?",)"
    R"( "cevap": "Ankara", "kaynak": {"sınıf": "9-B", "sayfa": 12}}]})";
constexpr const char* elle_duzenlenmis =
    R"({"not": "elle yazıldı: ğüşiöçı", "düzenleyen": "öğretmen", "sorular": [)"
    R"({"soru": "Başkent neresi?", "cevap": "Ankara", "kaynak": {"sınıf": "9-B", "sayfa": 12}},)"
    R"( {"soru": "Elle eklenen ılık soru?", "cevap": "evet", "etiket": [1, "ş"]}]})";
// A writer that died midway left this; the hand-edit scenario has one, so
// that the rewrite's removal of dead writers' files is among its calls.
constexpr const char* olu_yazarin_kalintisi = "veritabani.json.yanitor-99999-00000000deadbeef";
constexpr const char* oznitelik_adi = "user.yanitor.sinif";

// A signal may interrupt any call that waits on a network or FUSE file
// system, and each call that can simply be made again must be. The rename
// cannot: after an interrupted rename the old name may already be gone, so
// there an interruption is a failure like any other.
bool tekrarlanabilir(DosyaCagrisi c) { return c != DosyaCagrisi::tasi; }

// Whether a failure of this call may be got past without failing the
// rewrite: a lock file that may not be written is opened for reading, a lock
// not taken is tried again for a while, and a dead writer's file that cannot
// be removed stays for a later rewrite. Any other failure must be reported,
// or the user would think saved what may not be.
bool atlatilabilir(DosyaCagrisi c, int hata) {
    return (c == DosyaCagrisi::kilit_ac && hata == EACCES) || c == DosyaCagrisi::kilitle ||
           c == DosyaCagrisi::sil;
}

struct Hata {
    int kod;
    bool silme_de;  // and every removal of a temporary file after it, as on a dying disk
    const char* ad;
};
constexpr Hata hatalar[] = {
    {EIO, false, "EIO"},
    {ENOSPC, false, "ENOSPC"},
    {EACCES, false, "EACCES"},
    {EINTR, false, "EINTR"},
    {EIO, true, "EIO, and each removal of a temporary file after it"},
};

class GirisCikisHatasi : public test::GeciciKlasor {
  protected:
    // What a run of a scenario without any failure gives.
    struct Temiz {
        std::string eski, yeni, sonraki;  // the file before, after, and after the next teaching
        Yazim yazim{}, sonraki_yazim{};
        std::vector<std::string> sorular;  // on disk after the next teaching
        std::vector<DosyaCagrisi> cagrilar;
    };

    // Each run starts from scratch: the folder is emptied, the lock file too.
    void bosalt_klasoru() {
        for (const auto& g : std::filesystem::directory_iterator(klasor_))
            std::filesystem::remove_all(g.path());
    }

    // The scenario up to the teaching under test, in an emptied folder. The
    // file has a mode, an extended attribute and, where the test may give it
    // one, an owner of its own, which every rewrite must carry over.
    std::unique_ptr<Pencere> hazirla(Tur tur) {
        bosalt_klasoru();
        yaz("veritabani.json", ilk_dosya);
        EXPECT_EQ(::chmod("veritabani.json", 0640), 0);
        oznitelik_var_ = ::setxattr("veritabani.json", oznitelik_adi, "9-B", 3, 0) == 0;
        kok_ = ::geteuid() == 0;
        if (kok_) {
            EXPECT_EQ(::chown("veritabani.json", 65534, 50), 0);
        }
        auto pencere = std::make_unique<Pencere>();
        if (tur == Tur::ekleme) pencere->ogret(onceki.soru, onceki.cevap);
        if (tur == Tur::elle_degismis) {
            yaz("veritabani.json", elle_duzenlenmis);
            yaz(olu_yazarin_kalintisi, "yarım kalmış");
        }
        return pencere;
    }

    void ozellikler_korundu() const {
        struct stat durum;
        ASSERT_EQ(::stat("veritabani.json", &durum), 0);
        EXPECT_EQ(durum.st_mode & 07777, 0640u);
        if (kok_) {
            EXPECT_EQ(durum.st_uid, 65534u);
            EXPECT_EQ(durum.st_gid, 50u);
        }
        if (oznitelik_var_) {
            char deger[8] = {};
            EXPECT_EQ(::getxattr("veritabani.json", oznitelik_adi, deger, sizeof deger), 3);
            EXPECT_STREQ(deger, "9-B");
        }
    }

    static void cevaplar(const Belge& belge, const Cift& cift) {
        const Deger* cevap = cevabini_bul(cift.soru, belge);
        ASSERT_NE(cevap, nullptr) << cift.soru;
        EXPECT_EQ(cevap_metni(*cevap), cift.cevap);
    }

    // The scenario without a failure, its calls counted. What it writes is
    // checked against the written form of the window's document and the
    // questions the scenario must end with.
    void temiz_kosu(Tur tur, Temiz& t) {
        const std::unique_ptr<Pencere> pencere = hazirla(tur);
        t.eski = oku("veritabani.json");
        {
            const Gozlenen gozlenen([&](DosyaCagrisi c) {
                t.cagrilar.push_back(c);
                return 0;
            });
            ASSERT_NO_THROW(t.yazim = pencere->ogret(ogretilen.soru, ogretilen.cevap));
        }
        t.yeni = oku("veritabani.json");
        ASSERT_EQ(t.yeni, yazili_bicim(pencere->belge));
        ASSERT_NE(t.yeni, t.eski);
        ASSERT_NO_THROW(t.sonraki_yazim = pencere->ogret(sonraki.soru, sonraki.cevap));
        t.sonraki = oku("veritabani.json");
        ASSERT_EQ(t.sonraki, yazili_bicim(pencere->belge));
        t.sorular = diskteki_sorular();

        std::vector<std::string> sorular = {"Başkent neresi?"};
        if (tur == Tur::ekleme) sorular.push_back(onceki.soru);
        if (tur == Tur::elle_degismis) sorular.push_back("Elle eklenen ılık soru?");
        sorular.push_back(ogretilen.soru);
        sorular.push_back(sonraki.soru);
        ASSERT_EQ(t.sorular, sorular);
        ASSERT_EQ(t.yazim, tur == Tur::elle_degismis ? Yazim::yeniden_okundu : Yazim::yazildi);
        ASSERT_EQ(t.sonraki_yazim, Yazim::yazildi);
        // What the program does not know is kept.
        std::vector<const char*> uyeler = {"\"not\"", "\"kaynak\""};
        if (tur == Tur::elle_degismis)
            uyeler.insert(uyeler.end(), {"\"d\\u00fczenleyen\"", "\"etiket\""});
        for (const char* uye : uyeler) ASSERT_NE(t.sonraki.find(uye), std::string::npos) << uye;

        // Without these the loops would try next to nothing.
        std::vector<DosyaCagrisi> gereken = {
            DosyaCagrisi::kilit_ac,     DosyaCagrisi::kilitle,     DosyaCagrisi::gecici_ac,
            DosyaCagrisi::yaz,          DosyaCagrisi::diske_aktar, DosyaCagrisi::izinler,
            DosyaCagrisi::kapat,        DosyaCagrisi::tasi,        DosyaCagrisi::klasoru_ac,
            DosyaCagrisi::klasoru_aktar};
        if (tur != Tur::ilk_yazma)
            gereken.insert(gereken.end(), {DosyaCagrisi::okumaya_ac, DosyaCagrisi::oku});
        if (tur == Tur::elle_degismis) gereken.push_back(DosyaCagrisi::sil);
        if (oznitelik_var_) gereken.push_back(DosyaCagrisi::oznitelik);
        if (kok_) gereken.push_back(DosyaCagrisi::sahiplik);
        for (const DosyaCagrisi c : gereken)
            ASSERT_NE(std::find(t.cagrilar.begin(), t.cagrilar.end(), c), t.cagrilar.end())
                << cagri_adi(c);

        // A power loss cannot be tried here, but what makes the file survive
        // one shows in the order of the calls: the new content is on disk,
        // with the old file's owner, mode and attributes, before its name
        // replaces the old one, and the folder is flushed after that.
        const auto ilk = [&](DosyaCagrisi c) {
            return std::find(t.cagrilar.begin(), t.cagrilar.end(), c) - t.cagrilar.begin();
        };
        const auto son = [&](DosyaCagrisi c) {
            return t.cagrilar.rend() - std::find(t.cagrilar.rbegin(), t.cagrilar.rend(), c) - 1;
        };
        const auto tasima = ilk(DosyaCagrisi::tasi);
        for (const DosyaCagrisi c : {DosyaCagrisi::yaz, DosyaCagrisi::sahiplik,
                                     DosyaCagrisi::izinler, DosyaCagrisi::oznitelik})
            EXPECT_LT(son(c), tasima) << cagri_adi(c);
        EXPECT_LT(son(DosyaCagrisi::yaz), ilk(DosyaCagrisi::diske_aktar));
        EXPECT_LT(ilk(DosyaCagrisi::diske_aktar), tasima);
        EXPECT_LT(tasima, ilk(DosyaCagrisi::klasoru_aktar));
    }

    // The scenario again with its `k`-th call failing, then the next
    // teaching without a failure.
    void hatali_kosu(Tur tur, const Temiz& t, std::size_t k, const Hata& hata) {
        const std::unique_ptr<Pencere> pencere = hazirla(tur);
        ASSERT_EQ(oku("veritabani.json"), t.eski);
        std::size_t sira = 0;
        std::optional<DosyaCagrisi> basarisiz;
        std::optional<std::string> mesaj;
        bool guvencesiz = false;
        Yazim yazim{};
        {
            const Gozlenen gozlenen([&](DosyaCagrisi c) {
                const std::size_t i = sira++;
                if (i == k) {
                    basarisiz = c;
                    return hata.kod;
                }
                return i > k && hata.silme_de && c == DosyaCagrisi::sil ? hata.kod : 0;
            });
            try {
                yazim = pencere->ogret(ogretilen.soru, ogretilen.cevap);
            } catch (const GuvencesizKayit& e) {
                guvencesiz = true;
                mesaj = e.what();
                yazim = e.yazim;
            } catch (const VeritabaniHatasi& e) {
                mesaj = e.what();
            }
        }
        // The same calls as in the counted run, up to the failing one.
        ASSERT_EQ(basarisiz, t.cagrilar[k]);

        const std::string dosya = oku("veritabani.json");
        ASSERT_TRUE(dosya == t.eski || dosya == t.yeni) << "neither the old nor the new form:\n"
                                                        << dosya;
        EXPECT_NO_THROW(veritabanini_yukle());
        ozellikler_korundu();
        if (mesaj) {
            EXPECT_NE(mesaj->find(sistem_nedeni(hata.kod)), std::string::npos) << *mesaj;
            // Only a flush of the folder fails after the rename.
            EXPECT_EQ(dosya, guvencesiz ? t.yeni : t.eski) << *mesaj;
            if (guvencesiz) {
                EXPECT_EQ(yazim, t.yazim);
            }
        } else {
            EXPECT_EQ(dosya, t.yeni);
            EXPECT_EQ(yazim, t.yazim);
        }
        if (hata.kod == EINTR && tekrarlanabilir(*basarisiz)) {
            EXPECT_FALSE(mesaj) << "an interrupted call was not made again: " << mesaj.value_or("");
        } else if (hata.kod != EINTR && !atlatilabilir(*basarisiz, hata.kod)) {
            EXPECT_TRUE(mesaj) << "the failure was passed over in silence";
        }
        cevaplar(pencere->belge, ogretilen);
        if (!hata.silme_de) {
            // Nothing of this rewrite's own is left; a dead writer's file
            // may be, when the failure came before it was removed.
            for (const std::string& ad : klasordekiler())
                EXPECT_TRUE(ad == "veritabani.json" || ad == olu_yazarin_kalintisi) << ad;
        }

        // The next teaching saves what the failed one could not, or, where
        // the pair was written after all, does not add it a second time.
        const bool yazildi = !mesaj || guvencesiz;
        Yazim sonraki_yazim{};
        ASSERT_NO_THROW(sonraki_yazim = pencere->ogret(sonraki.soru, sonraki.cevap));
        EXPECT_EQ(sonraki_yazim, yazildi ? t.sonraki_yazim : t.yazim);
        EXPECT_EQ(oku("veritabani.json"), t.sonraki);
        EXPECT_EQ(diskteki_sorular(), t.sorular);
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
        ozellikler_korundu();
        cevaplar(pencere->belge, ogretilen);
        cevaplar(pencere->belge, sonraki);
    }

    // The scenario again in a child process that ends at its `k`-th call,
    // before that call is made; then a fresh window here teaches the next
    // pair. `tasindi`: the call was one after the rename.
    void olen_kosu(Tur tur, const Temiz& t, std::size_t k, bool tasindi) {
        {
            const std::unique_ptr<Pencere> pencere = hazirla(tur);
            ASSERT_EQ(oku("veritabani.json"), t.eski);
            const pid_t cocuk = ::fork();
            ASSERT_GE(cocuk, 0);
            if (cocuk == 0) {
                // No assertion here, and never a return into the test runner:
                // the child only teaches and ends, its observer with it.
                std::size_t sira = 0;
                cagri_gozlemcisi_ayarla([&](DosyaCagrisi) {
                    if (sira++ == k) ::raise(SIGKILL);
                    return 0;
                });
                try {
                    pencere->ogret(ogretilen.soru, ogretilen.cevap);
                } catch (...) {
                    ::_exit(2);
                }
                ::_exit(3);
            }
            const std::optional<int> durum = cocugu_bekle(cocuk);
            ASSERT_TRUE(durum) << "the child hung and was killed";
            ASSERT_TRUE(WIFSIGNALED(*durum) && WTERMSIG(*durum) == SIGKILL)
                << (WIFEXITED(*durum) && WEXITSTATUS(*durum) == 2
                        ? "the child's teaching failed"
                        : "the child's teaching made fewer calls than the counted one");
        }
        EXPECT_EQ(oku("veritabani.json"), tasindi ? t.yeni : t.eski);
        EXPECT_NO_THROW(veritabanini_yukle());
        ozellikler_korundu();

        // The dead child's temporary file goes with this rewrite.
        std::unique_ptr<Pencere> taze;
        ASSERT_NO_THROW(taze = std::make_unique<Pencere>());
        ASSERT_NO_THROW(taze->ogret(sonraki.soru, sonraki.cevap));
        const std::string dosya = oku("veritabani.json");
        EXPECT_EQ(dosya, yazili_bicim(taze->belge));
        if (tasindi) {
            EXPECT_EQ(dosya, t.sonraki);
        }
        std::vector<std::string> sorular = t.sorular;
        if (!tasindi) sorular.erase(std::find(sorular.begin(), sorular.end(), ogretilen.soru));
        EXPECT_EQ(diskteki_sorular(), sorular);
        EXPECT_EQ(klasordekiler(), std::vector<std::string>{"veritabani.json"});
        ozellikler_korundu();
        cevaplar(taze->belge, sonraki);
    }

    // The child's end, waited for a bounded time: a child that hangs (on a
    // lock, in a loop) is killed and reported instead of hanging the tests.
    static std::optional<int> cocugu_bekle(pid_t cocuk) {
        const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            int durum = 0;
            const pid_t biten = ::waitpid(cocuk, &durum, WNOHANG);
            if (biten == cocuk) return durum;
            if (biten < 0) return std::nullopt;
            if (std::chrono::steady_clock::now() >= son) {
                ::kill(cocuk, SIGKILL);
                ::waitpid(cocuk, &durum, 0);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    bool oznitelik_var_ = false;
    bool kok_ = false;
};

std::string cagri_izi(std::size_t k, std::size_t n, DosyaCagrisi c) {
    return "call " + std::to_string(k) + " of " + std::to_string(n) + " (" + cagri_adi(c) + ")";
}

TEST_F(GirisCikisHatasi, EveryFailedCallLeavesTheOldOrTheNewFile) {
    for (const Senaryo& s : senaryolar) {
        SCOPED_TRACE(s.ad);
        Temiz t;
        temiz_kosu(s.tur, t);
        if (HasFatalFailure()) return;
        for (std::size_t k = 0; k < t.cagrilar.size(); ++k) {
            for (const Hata& hata : hatalar) {
                SCOPED_TRACE(cagri_izi(k, t.cagrilar.size(), t.cagrilar[k]) + ", " + hata.ad);
                hatali_kosu(s.tur, t, k, hata);
                if (HasFatalFailure()) return;
            }
        }
    }
}

TEST_F(GirisCikisHatasi, ProcessEndedAtAnyCallLeavesTheOldOrTheNewFile) {
    for (const Senaryo& s : senaryolar) {
        SCOPED_TRACE(s.ad);
        Temiz t;
        temiz_kosu(s.tur, t);
        if (HasFatalFailure()) return;
        const auto tasima = std::find(t.cagrilar.begin(), t.cagrilar.end(), DosyaCagrisi::tasi);
        for (std::size_t k = 0; k < t.cagrilar.size(); ++k) {
            SCOPED_TRACE(cagri_izi(k, t.cagrilar.size(), t.cagrilar[k]));
            olen_kosu(s.tur, t, k, t.cagrilar.begin() + static_cast<std::ptrdiff_t>(k) > tasima);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace yanitor
#endif
