// A deterministic source of Turkish-like questions and answers for the
// benchmark, the scale tests and the fuzz seeds. Entry i is a pure function of i, so any
// entry, and any edit of one, can be made again without holding the others.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yanitor::ornek {

// splitmix64: small, fast and good enough to pick words.
class Rastgele {
  public:
    explicit Rastgele(std::uint64_t tohum) : durum_(tohum) {}
    std::uint64_t sonraki() {
        std::uint64_t z = (durum_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough in [0, n) for small n.
    std::size_t sayi(std::size_t n) { return static_cast<std::size_t>(sonraki() % n); }

  private:
    std::uint64_t durum_;
};

// A vocabulary of a few thousand words: common Turkish words, and words built
// from Turkish syllables, so that texts share letters the way real ones do.
class Sozluk {
  public:
    Sozluk() {
        static constexpr std::string_view yaygin[] = {
            "ne",      "nasıl",  "neden", "nerede",  "hangi",    "kim",      "mi",      "mı",
            "bir",     "bu",     "şu",    "için",    "ile",      "ve",       "çok",     "daha",
            "en",      "gibi",   "zaman", "yıl",     "gün",      "saat",     "şehir",   "ülke",
            "dil",     "kitap",  "okul",  "öğrenci", "öğretmen", "su",       "hava",    "güneş",
            "deniz",   "dağ",    "yemek", "çay",     "kahve",    "İstanbul", "Ankara",  "İzmir",
            "başkent", "nüfus",  "tarih", "savaş",   "bilim",    "sayı",     "renk",    "müzik",
            "oyun",    "futbol", "araba", "yol",     "köprü",    "ağaç",     "çiçek",   "kuş",
            "kedi",    "köpek",  "doğum", "ölüm",    "iş",       "para",     "fiyat",   "büyük",
            "küçük",   "uzun",   "kısa",  "yeni",    "eski",     "güzel",    "iyi",     "kötü",
            "nedir",   "kaçtır", "midir", "olur",    "yapılır",  "denir",    "bulunur", "başlar"};
        // Letters about as often as in Turkish text.
        static constexpr std::string_view unsuzler[] = {
            "b", "c", "ç", "d", "d", "f", "g", "ğ", "h", "j", "k", "k", "l", "l", "l", "m", "m",
            "n", "n", "n", "p", "r", "r", "r", "s", "s", "ş", "t", "t", "v", "y", "y", "z"};
        static constexpr std::string_view unluler[] = {"a", "a", "a", "e", "e", "e", "i", "i",
                                                       "ı", "ı", "o", "ö", "u", "u", "ü"};
        for (const auto s : yaygin) kelimeler_.emplace_back(s);
        Rastgele r(0x59616E69746F72ull);
        while (kelimeler_.size() < 4000) {
            std::string kelime;
            const std::size_t hece = 1 + r.sayi(3);
            for (std::size_t h = 0; h < hece; ++h) {
                // 'ğ' never starts a word.
                std::string_view u = unsuzler[r.sayi(std::size(unsuzler))];
                if (h == 0 && u == "ğ") u = "g";
                if (h > 0 || r.sayi(4) != 0) kelime += u;
                kelime += unluler[r.sayi(std::size(unluler))];
                if (r.sayi(3) == 0) kelime += unsuzler[r.sayi(std::size(unsuzler))];
            }
            kelimeler_.push_back(std::move(kelime));
        }
    }
    // Common words come up more often than the rest, as in real text.
    const std::string& kelime(Rastgele& r) const {
        return r.sayi(3) == 0 ? kelimeler_[r.sayi(yaygin_sayisi)]
                              : kelimeler_[r.sayi(kelimeler_.size())];
    }

  private:
    static constexpr std::size_t yaygin_sayisi = 80;
    std::vector<std::string> kelimeler_;
};

inline const Sozluk& sozluk() {
    static const Sozluk s;
    return s;
}

// Words until the text is about `hedef` characters long.
inline std::string cumle(Rastgele& r, std::size_t hedef, char son) {
    std::string metin;
    std::size_t uzunluk = 0;
    while (uzunluk < hedef) {
        if (!metin.empty()) {
            metin += ' ';
            ++uzunluk;
        }
        const std::string& k = sozluk().kelime(r);
        metin += k;
        for (const char c : k) uzunluk += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    // The first letter in upper case, as people type it (ASCII letters only).
    if (metin[0] >= 'a' && metin[0] <= 'z' && r.sayi(2) == 0)
        metin[0] = static_cast<char>(metin[0] - 32);
    metin += son;
    return metin;
}

inline constexpr std::uint64_t soru_tohumu = 0x736F7275ull, cevap_tohumu = 0x63657661ull,
                               uzun_tohumu = 0x757A756Eull;

// The question of entry i: about 20 to 80 characters.
inline std::string soru(std::size_t i) {
    Rastgele r(soru_tohumu ^ (static_cast<std::uint64_t>(i) * 0x100000001B3ull));
    return cumle(r, 15 + r.sayi(48), '?');
}

// The answer of entry i: about 20 to 80 characters.
inline std::string cevap(std::size_t i) {
    Rastgele r(cevap_tohumu ^ (static_cast<std::uint64_t>(i) * 0x100000001B3ull));
    return cumle(r, 12 + r.sayi(26), '.');
}

// A long question of about `uzunluk` characters (several sentences run
// together), for entry i of a set of its own.
inline std::string uzun_soru(std::size_t i, std::size_t uzunluk) {
    Rastgele r(uzun_tohumu ^ (static_cast<std::uint64_t>(i) * 0x100000001B3ull));
    return cumle(r, uzunluk > 1 ? uzunluk - 1 : 1, '?');
}

// The words of `metin`, split at single spaces.
inline std::vector<std::string_view> kelimelere_bol(std::string_view metin) {
    std::vector<std::string_view> kelimeler;
    std::size_t bas = 0;
    while (bas <= metin.size()) {
        const std::size_t son = std::min(metin.find(' ', bas), metin.size());
        kelimeler.push_back(metin.substr(bas, son - bas));
        bas = son + 1;
    }
    return kelimeler;
}

// A question a user might type instead of `metin`: one word of it replaced by
// another, dropped, or a word put in. `tohum` picks which.
inline std::string tek_kelime_degistir(std::string_view metin, std::uint64_t tohum) {
    Rastgele r(tohum);
    std::vector<std::string> kelimeler;
    for (const std::string_view kelime : kelimelere_bol(metin)) kelimeler.emplace_back(kelime);
    const std::size_t k = r.sayi(kelimeler.size());
    switch (kelimeler.size() > 2 ? r.sayi(3) : 0) {
        case 0:
            kelimeler[k] = sozluk().kelime(r);
            break;
        case 1:
            kelimeler.erase(kelimeler.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        default:
            kelimeler.insert(kelimeler.begin() + static_cast<std::ptrdiff_t>(k),
                             sozluk().kelime(r));
            break;
    }
    std::string sonuc;
    for (const auto& kelime : kelimeler) {
        if (!sonuc.empty()) sonuc += ' ';
        sonuc += kelime;
    }
    return sonuc;
}

// A question asked like `metin` only at its start: its last third of words
// replaced by others. Often close enough to find `metin`'s answer, often not.
inline std::string sonunu_degistir(std::string_view metin, std::uint64_t tohum) {
    Rastgele r(tohum);
    const std::vector<std::string_view> kelimeler = kelimelere_bol(metin);
    const std::size_t kalan = kelimeler.size() - kelimeler.size() / 3;
    std::string sonuc;
    for (std::size_t k = 0; k < kelimeler.size(); ++k) {
        if (!sonuc.empty()) sonuc += ' ';
        sonuc += k < kalan ? std::string(kelimeler[k]) : sozluk().kelime(r);
    }
    return sonuc + '?';
}

}  // namespace yanitor::ornek
