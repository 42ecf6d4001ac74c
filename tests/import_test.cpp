/*
 * Tests importing question-answer pairs from CSV, TSV, UTF-16 text and knowledge-base JSON.
 * icerikten_oku, or ice_aktarilacaklari_oku from disk, parses the content into an IceAktarilanlar.
 * siniflandir then marks each pair as new or already present against a Belge. ozet_metni and
 * ozet_ayrintisi report the counts, and ilk_ciftler lists what would be added. ice_aktar then
 * saves the classified result into a window's document; the later tests check that save against a
 * second window, a failing rename, an import with nothing new, and progress callbacks that ask to
 * stop.
 */
#include "knowledge/import.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "call_observer.h"
#include "knowledge/entries.h"
#include "knowledge/file.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"
#include "pencere.h"
#include "temp_dir.h"

namespace yanitor {
namespace {

using test::bilgi_tabani;
using test::Ciftler;
using test::Gozlenen;

// UTF-16 bytes of a UTF-8 literal, after a byte-order mark.
std::string utf16(std::u16string_view metin, bool kucuk_sonlu) {
    // FF FE marks little-endian and FE FF big-endian. Each code unit then goes out as two bytes in
    // that order, so U+015F ş becomes 5F 01 in LE and 01 5F in BE. A character outside the BMP is
    // already two code units in a u"" literal and is written as both.
    std::string bayt = kucuk_sonlu ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t u : metin) {
        const char a = static_cast<char>(u & 0xFF), b = static_cast<char>(u >> 8);
        bayt += kucuk_sonlu ? a : b;
        bayt += kucuk_sonlu ? b : a;
    }
    return bayt;
}

// One import case: the content is read under `dosya_adi` and classified against `saklanan`, and
// repeats are skipped when `ayni_olanlari_atla` is set. `eklenecek` holds the expected pairs in
// order, and `ozet` and `ayrinti` the expected summary and detail lines.
struct IceAktarmaDurumu {
    const char* ad;
    std::string dosya_adi;
    std::string icerik;
    Ciftler saklanan;  // already in the knowledge base
    bool ayni_olanlari_atla;
    Ciftler eklenecek;
    std::string ozet;
    std::string ayrinti;
};

// Comparison is exact. With a;b stored, a;c is new once and its repeat counts as present, while
// A;b and "a ;b" differ by case or a space and are new: 3 new and 3 present out of 6. In the JSON
// case the repeated a,b record counts as present though nothing is stored, and 1.50 keeps its
// spelling as text.
TEST(IceAktar, ReadsEachFormatDelimiterAndEncodingIntoThePairsAndSummary) {
    const std::vector<IceAktarmaDurumu> durumlar = {
        {"comma, no header",
         "a.csv",
         "Merhaba,Selam\nNasılsın?,İyiyim\n",
         {},
         true,
         {{"Merhaba", "Selam"}, {"Nasılsın?", "İyiyim"}},
         "2 satır okundu: 2 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: virgül); kodlama: UTF-8."},
        {"semicolon, byte-order mark, CRLF, header in capitals",
         "a.csv",
         "\xEF\xBB\xBFSORU;CEVAP\r\nBaşkent?;Ankara\r\n",
         {},
         true,
         {{"Başkent?", "Ankara"}},
         "1 satır okundu: 1 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8 (BOM ile); başlık satırı atlandı."},
        {"English header, commas inside quotes",
         "a.csv",
         "Question,Answer\n\"1,5 mi?\",\"evet, 1,5\"\n",
         {},
         true,
         {{"1,5 mi?", "evet, 1,5"}},
         "1 satır okundu: 1 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: virgül); kodlama: UTF-8; başlık satırı atlandı."},
        {"tab-delimited",
         "a.tsv",
         "soru\tcevap\nx; y\tz, w\n",
         {},
         true,
         {{"x; y", "z, w"}},
         "1 satır okundu: 1 yeni çift eklenecek",
         "Biçim: TSV (ayırıcı: sekme); kodlama: UTF-8; başlık satırı atlandı."},
        {"tab found in a file named .csv",
         "a.csv",
         "a\tb\nc\td\n",
         {},
         true,
         {{"a", "b"}, {"c", "d"}},
         "2 satır okundu: 2 yeni çift eklenecek",
         "Biçim: TSV (ayırıcı: sekme); kodlama: UTF-8."},
        {"quoted line breaks and doubled quotes, kept exactly",
         "a.csv",
         "\"çok\r\nsatırlı\";\"dedi ki \"\"evet\"\"\nve\rsustu\"\r\n ara ; boşluk \r\n",
         {},
         true,
         {{"çok\r\nsatırlı", "dedi ki \"evet\"\nve\rsustu"}, {" ara ", " boşluk "}},
         "2 satır okundu: 2 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8."},
        {"Windows-1254 from Turkish Excel",
         "a.csv",
         "Soru;Cevap\r\n\xDDstanbul?;\xFE\xFDk \xD0\xF0\xFC\xF6\xE7 \x80\r\n",
         {},
         true,
         {{"İstanbul?", "şık Ğğüöç €"}},
         "1 satır okundu: 1 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: Windows-1254; başlık satırı atlandı."},
        {"UTF-16 LE, Excel's Unicode text",
         "a.txt",
         utf16(u"soru\tcevap\r\nGüneş?\tSıcak \U0001F31E\r\n", true),
         {},
         true,
         {{"Güneş?", "Sıcak \U0001F31E"}},
         "1 satır okundu: 1 yeni çift eklenecek",
         "Biçim: TSV (ayırıcı: sekme); kodlama: UTF-16 LE; başlık satırı atlandı."},
        {"UTF-16 BE",
         "a.csv",
         utf16(u"ı;İ\n", false),
         {},
         true,
         {{"ı", "İ"}},
         "1 satır okundu: 1 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-16 BE."},
        {"broken and empty rows listed by line, blank lines passed over",
         "a.csv",
         "a;b\n\n;boş soru\nboş cevap;\ntek hücre\n\"a\"x;b\nc;d\n\"kapanmayan;e\nf;g\n",
         {},
         true,
         {{"a", "b"}, {"c", "d"}},
         "7 satır okundu: 2 yeni çift eklenecek, 5 satır okunamadı (satır 3, 4, 5, 6, 8)",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8."},
        {"lone CR line ends",
         "a.csv",
         "a;b\r;x\rc;d",
         {},
         true,
         {{"a", "b"}, {"c", "d"}},
         "3 satır okundu: 2 yeni çift eklenecek, 1 satır okunamadı (satır 2)",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8."},
        {"extra columns ignored and said",
         "a.csv",
         "a;b;c\nd;e;\nf;g;;h\n",
         {},
         true,
         {{"a", "b"}, {"d", "e"}, {"f", "g"}},
         "3 satır okundu: 3 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8; 2 satırda ikinci sütundan "
         "sonrası yok sayıldı."},
        {"stored pairs and repeats within the file skipped, exactly compared",
         "a.csv",
         "a;b\na;c\na;c\nA;b\na ;b\na;b\n",
         {{"a", "b"}},
         true,
         {{"a", "c"}, {"A", "b"}, {"a ", "b"}},
         "6 satır okundu: 3 yeni çift eklenecek, 3 zaten var",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8."},
        {"nothing new",
         "a.csv",
         "a;b\n",
         {{"a", "b"}},
         true,
         {},
         "1 satır okundu: yeni çift yok, 1 zaten var",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8."},
        {"duplicates kept when not skipping",
         "a.csv",
         "a;b\na;b\n",
         {{"a", "b"}},
         false,
         {{"a", "b"}, {"a", "b"}},
         "2 satır okundu: 2 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8."},
        {"more than ten unreadable rows",
         "a.csv",
         "a;b\n;1\n;2\n;3\n;4\n;5\n;6\n;7\n;8\n;9\n;10\n;11\n;12\n",
         {},
         true,
         {{"a", "b"}},
         "13 satır okundu: 1 yeni çift eklenecek, 12 satır okunamadı (satır 2, 3, 4, 5, 6, 7, 8, "
         "9, 10, 11 ve 2 satır daha)",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8."},
        {"a knowledge base, told by content",
         "yedek.txt",
         "{\"sorular\": [{\"soru\": \"a\", \"cevap\": \"b\", \"etiket\": 1},"
         " {\"soru\": \"\", \"cevap\": \"y\"}, 3, {\"soru\": \"c\", \"cevap\": 1.50},"
         " {\"soru\": \"a\", \"cevap\": \"b\"}, {\"soru\": \"d\"}]}",
         {},
         true,
         {{"a", "b"}, {"c", "1.50"}},
         "6 kayıt okundu: 2 yeni çift eklenecek, 1 zaten var, 3 kayıt okunamadı (kayıt 2, 3, 6)",
         "Biçim: Yanitor bilgi tabanı (JSON); kodlama: UTF-8."},
        {"a first cell that starts like JSON but is text",
         "a.csv",
         "{a};b\n",
         {},
         true,
         {{"{a}", "b"}},
         "1 satır okundu: 1 yeni çift eklenecek",
         "Biçim: CSV (ayırıcı: noktalı virgül); kodlama: UTF-8."},
    };
    // The rows are read, then classified against a base built from `saklanan`. 1000 is above every
    // case's pair count, so ilk_ciftler returns all the pairs to be added.
    for (const IceAktarmaDurumu& d : durumlar) {
        SCOPED_TRACE(d.ad);
        IceAktarilanlar okunan = icerikten_oku(d.icerik, d.dosya_adi);
        siniflandir(okunan, bilgi_tabani(d.saklanan), d.ayni_olanlari_atla);
        EXPECT_EQ(ilk_ciftler(okunan, 1000), d.eklenecek);
        EXPECT_EQ(ozet_metni(okunan), d.ozet);
        EXPECT_EQ(ozet_ayrintisi(okunan), d.ayrinti);
        // Every row is counted once, as new, already present or unreadable; in the broken-rows
        // case that is 7 = 2 + 0 + 5.
        EXPECT_EQ(okunan.okunan, okunan.yeni + okunan.zaten_var + okunan.atlananlar.size());
    }
}

// A JSON record keeps its extra members and their order. An answer that is an object is taken as
// its one-line written text.
TEST(IceAktar, JsonEntriesKeepTheirOtherMembers) {
    IceAktarilanlar okunan = icerikten_oku(
        "{\"sorular\": [{\"etiket\": [1, 2], \"soru\": \"a\", \"cevap\": {\"x\": 1}}]}", "b.json");
    EXPECT_EQ(tek_satirda((*sorular_dizisi(okunan.kayitlar))[0]),
              "{\"etiket\": [1, 2], \"soru\": \"a\", \"cevap\": {\"x\": 1}}");
    EXPECT_EQ(ilk_ciftler(okunan, 1), (Ciftler{{"a", "{\"x\": 1}"}}));
}

// Each refusal names the given path and ends with a full stop. The header-only file reports no
// unreadable rows, so the skipped header does not count as one.
TEST(IceAktar, FilesWithNothingToImportAreRefusedWithAReason) {
    const std::vector<std::pair<std::string, std::string>> durumlar = {
        {"", "okunabilir bir soru-cevap çifti yok"},
        {"\n\n", "okunabilir bir soru-cevap çifti yok"},
        {"tek sütun\nbir daha\n", "okunabilir bir soru-cevap çifti yok (2 satır okunamadı)"},
        {"soru;cevap\n", "okunabilir bir soru-cevap çifti yok"},
    };
    for (const auto& [icerik, neden] : durumlar) {
        SCOPED_TRACE(icerik);
        try {
            icerikten_oku(icerik, "/klasor/a.csv");
            ADD_FAILURE() << "no error";
        } catch (const VeritabaniHatasi& e) {
            EXPECT_EQ(std::string(e.what()), "/klasor/a.csv içinde " + neden + ".");
        }
    }
    // With a .json name, truncated JSON and CSV text are both refused, while the .txt case in the
    // table above is recognized by its content.
    EXPECT_THROW(icerikten_oku("{\"sorular\": [", "a.json"), VeritabaniHatasi);
    EXPECT_THROW(icerikten_oku("a;b\n", "a.json"), VeritabaniHatasi);
    try {
        // Valid JSON without the expected shape is refused as not a knowledge base.
        icerikten_oku("{\"baska\": []}", "a.json");
        ADD_FAILURE() << "no error";
    } catch (const VeritabaniHatasi& e) {
        EXPECT_NE(std::string(e.what()).find("bilgi tabanı değil"), std::string::npos);
    }
}

using IceAktarmaKaydi = test::GeciciKlasor;

TEST_F(IceAktarmaKaydi, MissingFileIsNamedInTheMessage) {
    try {
        ice_aktarilacaklari_oku("yok.csv");
        ADD_FAILURE() << "no error";
    } catch (const VeritabaniHatasi& e) {
        // The full path must be followed by " okunamadı: " and then further text.
        EXPECT_NE(std::string(e.what()).find(tam_yol("yok.csv") + " okunamadı: "),
                  std::string::npos);
    }
}

// `oteki` loads the base and teaches öteki only after the import was classified against `bu`, so
// the save has to cope with a file that changed since.
TEST_F(IceAktarmaKaydi, AppendsInOrderInOneSaveMergedWithWhatAnotherWindowTaught) {
    test::Pencere bu, oteki;
    bu.ogret("önce", "1");
    oteki.belge = veritabanini_yukle(oteki.durum);
    yaz("a.csv", "x;1\ny;2\nönce;1\n");
    IceAktarilanlar okunan = ice_aktarilacaklari_oku("a.csv");
    // önce;1 is already in `bu.belge`, so only x and y are to be added.
    siniflandir(okunan, bu.belge, true);
    oteki.ogret("öteki", "3");  // on disk after the summary was made
    const IceAktarmaSonucu sonuc = ice_aktar(bu.belge, bu.durum, okunan);
    EXPECT_EQ(sonuc.eklenen, 2u);
    // The save reports yeniden_okundu. öteki from the other window stays on disk, and the imported
    // pairs follow it.
    EXPECT_EQ(sonuc.yazim, Yazim::yeniden_okundu);
    EXPECT_EQ(test::diskteki_sorular(), (std::vector<std::string>{"önce", "öteki", "x", "y"}));
    EXPECT_EQ(yazili_bicim(bu.belge), oku("veritabani.json"));
}

TEST_F(IceAktarmaKaydi, FailedSaveLeavesFileAndDocumentAsTheyWere) {
    test::Pencere bu;
    bu.ogret("önce", "1");
    const std::string once = oku("veritabani.json");
    const std::string bellekte = yazili_bicim(bu.belge);
    yaz("a.csv", "x;1\ny;2\n");
    IceAktarilanlar okunan = ice_aktarilacaklari_oku("a.csv");
    siniflandir(okunan, bu.belge, true);
    {
        // While `gozlenen` lives, every call of kind tasi fails with EIO. The block ends it, so
        // the retry below runs without the injected error.
        const Gozlenen gozlenen([](DosyaCagrisi c) { return c == DosyaCagrisi::tasi ? EIO : 0; });
        EXPECT_THROW(ice_aktar(bu.belge, bu.durum, okunan), VeritabaniHatasi);
    }
    EXPECT_EQ(oku("veritabani.json"), once);
    EXPECT_EQ(yazili_bicim(bu.belge), bellekte);
    // No extra file is left beside the knowledge base after the failed save.
    EXPECT_EQ(klasordekiler(), (std::vector<std::string>{"a.csv", "veritabani.json"}));
    // and the same import goes through afterwards, once
    EXPECT_EQ(ice_aktar(bu.belge, bu.durum, okunan).eklenen, 2u);
    // x and y appear once each, so the failed attempt left nothing behind that the retry could
    // duplicate.
    EXPECT_EQ(test::diskteki_sorular(), (std::vector<std::string>{"önce", "x", "y"}));
}

TEST_F(IceAktarmaKaydi, NothingNewWritesNothing) {
    test::Pencere bu;
    bu.ogret("a", "b");
    // An unchanged dosya_kimligi afterwards is the test's evidence that the file was not
    // rewritten.
    const auto kimlik = dosya_kimligi("veritabani.json");
    IceAktarilanlar okunan = icerikten_oku("a;b\n", "a.csv");
    siniflandir(okunan, bu.belge, true);
    EXPECT_EQ(ice_aktar(bu.belge, bu.durum, okunan).eklenen, 0u);
    EXPECT_EQ(dosya_kimligi("veritabani.json"), kimlik);
}

TEST_F(IceAktarmaKaydi, StoppingStopsReadingAndComparing) {
    std::string buyuk;
    for (int i = 0; i < 200000; ++i) buyuk += "soru " + std::to_string(i) + ";cevap\n";
    yaz("a.csv", buyuk);
    int cagri = 0;
    EXPECT_THROW(ice_aktarilacaklari_oku("a.csv",
                                         [&](std::uint64_t yapilan, std::uint64_t toplam) {
                                             EXPECT_LE(yapilan, toplam);
                                             // Returning false on the third call must stop the
                                             // read with AktarmaDurduruldu. cagri staying at 3
                                             // shows that no call came after it.
                                             return ++cagri < 3;
                                         }),
                 AktarmaDurduruldu);
    EXPECT_EQ(cagri, 3);
    IceAktarilanlar okunan = ice_aktarilacaklari_oku("a.csv");
    const Belge belge = bilgi_tabani({{"a", "b"}});
    // A callback that always answers false stops the classification as well.
    EXPECT_THROW(
        siniflandir(okunan, belge, true, [](std::uint64_t, std::uint64_t) { return false; }),
        AktarmaDurduruldu);
    // son_toplam starts at 1, so the last check fails if the callback is never called. Across
    // calls progress must never go down, and it must end equal to the total.
    std::uint64_t son = 0, son_toplam = 1;
    ice_aktarilacaklari_oku("a.csv", [&](std::uint64_t yapilan, std::uint64_t toplam) {
        EXPECT_GE(yapilan, son);
        son = yapilan;
        son_toplam = toplam;
        return true;
    });
    EXPECT_EQ(son, son_toplam);
}

}  // namespace
}  // namespace yanitor
