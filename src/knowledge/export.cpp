#include "knowledge/export.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "knowledge/entries.h"
#include "knowledge/threads.h"
#include "knowledge/written_form.h"

namespace yanitor {
namespace {

// Entries a part of an export takes: about 700 KB of text at the usual
// lengths.
constexpr std::size_t parca_girdisi = 8192;

// Writes the parts an export makes on another thread, a part behind:
// making a part takes about as long as writing it, so the two overlap. What
// the writing throws comes back at the next part handed over, or at the
// end. With no thread to be had, each part is written when handed over.
class ArkadanYazici {
  public:
    explicit ArkadanYazici(const Bosaltici& bosalt)
        : bosalt_(bosalt), calisiyor_(grup_.baslat(1, [this](std::size_t) { calis(); })) {}
    ~ArkadanYazici() { durdur(); }
    ArkadanYazici(const ArkadanYazici&) = delete;
    ArkadanYazici& operator=(const ArkadanYazici&) = delete;

    // Takes `tampon` to be written, leaving it empty.
    void ver(std::string& tampon) {
        if (!calisiyor_) {
            bosalt_(tampon);
            tampon.clear();
            return;
        }
        std::unique_lock<std::mutex> kilit(kilit_);
        bosaldi_.wait(kilit, [&] { return !dolu_; });
        if (hata_) std::rethrow_exception(hata_);
        std::swap(tampon, bekleyen_);
        tampon.clear();
        dolu_ = true;
        doldu_.notify_one();
    }
    // Returns once every part taken is written.
    void bitir() {
        durdur();
        if (hata_) std::rethrow_exception(hata_);
    }

  private:
    void calis() {
        std::unique_lock<std::mutex> kilit(kilit_);
        for (;;) {
            doldu_.wait(kilit, [&] { return dolu_ || bitti_; });
            if (!dolu_) return;
            kilit.unlock();
            std::exception_ptr hata;
            try {
                bosalt_(bekleyen_);
            } catch (...) {
                hata = std::current_exception();
            }
            kilit.lock();
            if (hata && !hata_) hata_ = hata;
            dolu_ = false;
            bosaldi_.notify_one();
            if (hata_) return;
        }
    }
    // What is being written is finished; nothing more is taken.
    void durdur() {
        {
            const std::lock_guard<std::mutex> kilit(kilit_);
            bitti_ = true;
        }
        doldu_.notify_one();
        grup_.bekle();
    }

    const Bosaltici& bosalt_;
    std::mutex kilit_;
    std::condition_variable doldu_, bosaldi_;
    std::string bekleyen_;
    bool dolu_ = false, bitti_ = false;
    std::exception_ptr hata_;
    IsGrubu grup_;  // after what its thread uses, which outlives it
    bool calisiyor_;
};

// Whether `alan` holds the delimiter, a quote or a line break. Every byte of
// every text is looked at: 16 at a time where the processor allows, since
// find_first_of looks for each byte in the list of four in turn.
bool ozel_var(std::string_view alan, char ayirici) {
    const char* p = alan.data();
    const std::size_t n = alan.size();
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8(ayirici), t = _mm_set1_epi8('"');
    const __m128i r = _mm_set1_epi8('\r'), s = _mm_set1_epi8('\n');
    const auto bulunur = [&](const char* q) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i esit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(x, t)),
                                          _mm_or_si128(_mm_cmpeq_epi8(x, r), _mm_cmpeq_epi8(x, s)));
        return _mm_movemask_epi8(esit) != 0;
    };
    // The last 16 bytes once more, overlapping, instead of a byte at a
    // time; a shorter text padded with zero bytes, none of them special.
    if (n < 16) {
        char kisa[16] = {};
        if (n > 0) std::memcpy(kisa, p, n);
        return bulunur(kisa);
    }
    for (std::size_t i = 0; i + 16 <= n; i += 16)
        if (bulunur(p + i)) return true;
    return bulunur(p + n - 16);
#else
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == ayirici || p[i] == '"' || p[i] == '\r' || p[i] == '\n') return true;
    return false;
#endif
}

// One field, quoted when it holds the delimiter, a quote or a line break.
void alan_yaz(std::string& tampon, std::string_view alan, char ayirici) {
    if (!ozel_var(alan, ayirici)) {
        tampon += alan;
        return;
    }
    tampon += '"';
    for (std::size_t bas = 0;;) {
        const std::size_t tirnak = alan.find('"', bas);
        if (tirnak == std::string_view::npos) {
            tampon += alan.substr(bas);
            break;
        }
        tampon += alan.substr(bas, tirnak + 1 - bas);
        tampon += '"';
        bas = tirnak + 1;
    }
    tampon += '"';
}

// A member as its field shows it: a text as it is, anything else as one line
// of JSON, a missing one empty.
void uye_yaz(std::string& tampon, const Deger& kayit, std::string_view ad, char ayirici) {
    const Deger* deger = uyesi(kayit, ad);
    if (!deger) return;
    if (metin_mi(*deger)) {
        alan_yaz(tampon, {deger->GetString(), deger->GetStringLength()}, ayirici);
    } else {
        alan_yaz(tampon, tek_satirda(*deger), ayirici);
    }
}

}  // namespace

AktarmaBicimi bicim_uzantidan(const std::filesystem::path& yol) {
    std::string uzanti = yol.extension().string();
    for (char& c : uzanti)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (uzanti == ".tsv") return AktarmaBicimi::tsv;
    if (uzanti == ".json") return AktarmaBicimi::json;
    return AktarmaBicimi::csv;
}

std::size_t disa_aktarilmis_bicim(const Belge& veritabani, AktarmaBicimi bicim,
                                  const Bosaltici& bosalt, const Ilerleme& ilerleme) {
    const Deger* sorular = sorular_dizisi(veritabani);
    if (!sorular) throw BicimHatasi("veritabani.json içinde \"sorular\" dizisi yok");
    const rapidjson::SizeType n = sorular->Size();
    if (ilerleme && !ilerleme(0, n)) throw AktarmaDurduruldu();
    if (bicim == AktarmaBicimi::json) {
        yazili_bicimde_yaz(veritabani, satir_sonu, bosalt);
        if (ilerleme && !ilerleme(n, n)) throw AktarmaDurduruldu();
        return n;
    }
    const char ayirici = bicim == AktarmaBicimi::tsv ? '\t' : ';';
    ArkadanYazici yazici(bosalt);
    std::string tampon;
    if (bicim == AktarmaBicimi::csv) tampon += "\xEF\xBB\xBF";
    tampon += "soru";
    tampon += ayirici;
    tampon += "cevap\r\n";
    yazici.ver(tampon);
    // The entries' text, parca_girdisi entries a part, made a few parts at
    // once on several threads while the writer writes the parts before.
    std::vector<std::string> parcalar(is_sayisi(0));
    for (std::size_t bas = 0; bas < n;) {
        const std::size_t sayi =
            std::min(parcalar.size(), (n - bas + parca_girdisi - 1) / parca_girdisi);
        hepsini_calistir(sayi, [&](std::size_t p) {
            std::string& parca = parcalar[p];
            parca.clear();
            const std::size_t son = std::min<std::size_t>(n, bas + (p + 1) * parca_girdisi);
            for (std::size_t i = bas + p * parca_girdisi; i < son; ++i) {
                const Deger& kayit = (*sorular)[static_cast<rapidjson::SizeType>(i)];
                uye_yaz(parca, kayit, "soru", ayirici);
                parca += ayirici;
                uye_yaz(parca, kayit, "cevap", ayirici);
                parca += "\r\n";
            }
        });
        bas = std::min<std::size_t>(n, bas + sayi * parca_girdisi);
        for (std::size_t p = 0; p < sayi; ++p) yazici.ver(parcalar[p]);
        if (ilerleme && !ilerleme(bas, n)) throw AktarmaDurduruldu();
    }
    yazici.bitir();
    return n;
}

std::size_t disa_aktar(const Belge& veritabani, const std::filesystem::path& hedef,
                       AktarmaBicimi bicim, const Ilerleme& ilerleme) {
    std::size_t yazilan = 0;
    try {
        atomik_yaz(hedef, [&](const Bosaltici& bosalt) {
            yazilan = disa_aktarilmis_bicim(veritabani, bicim, bosalt, ilerleme);
        });
    } catch (const KlasorAktarilamadi&) {
        // The copy is complete and in place; only a power loss right now
        // could take it back, never leaving half of it.
    } catch (const DosyaHatasi& e) {
        std::string mesaj = tam_yol(hedef);
        mesaj += " yazılamadı: ";
        mesaj += e.what();
        mesaj += ".";
        throw VeritabaniHatasi(mesaj);
    }
    return yazilan;
}

std::size_t disa_aktar(const Belge& veritabani, const std::filesystem::path& hedef,
                       const Ilerleme& ilerleme) {
    return disa_aktar(veritabani, hedef, bicim_uzantidan(hedef), ilerleme);
}

}  // namespace yanitor
