#include "knowledge/common_block.h"

#include <algorithm>
#include <tuple>

namespace yanitor {

std::uint32_t OrtakBlokArayici::yuva(std::uint32_t durum, Harf c) const {
    const std::uint64_t anahtar = (std::uint64_t{durum} << 32) | c;
    return static_cast<std::uint32_t>((anahtar * 0x9E3779B97F4A7C15ull) >> 32) & maske_;
}

std::uint32_t OrtakBlokArayici::kenar_bul(std::uint32_t durum, Harf c) const {
    for (std::uint32_t y = yuva(durum, c);; y = (y + 1) & maske_) {
        const std::uint32_t k = tablo_[y];
        if (k == yok || (kenarlar_[k].durum == durum && kenarlar_[k].harf == c)) return k;
    }
}

void OrtakBlokArayici::kenar_ekle(std::uint32_t durum, Harf c, std::uint32_t hedef) {
    const auto k = static_cast<std::uint32_t>(kenarlar_.size());
    kenarlar_.push_back({durum, c, hedef, durumlar_[durum].ilk_kenar});
    durumlar_[durum].ilk_kenar = k;
    std::uint32_t y = yuva(durum, c);
    while (tablo_[y] != yok) y = (y + 1) & maske_;
    tablo_[y] = k;
}

std::uint32_t OrtakBlokArayici::yeni_durum(std::uint32_t uzunluk, std::uint32_t baglanti,
                                           std::uint32_t ilk_son) {
    durumlar_.push_back({uzunluk, baglanti, ilk_son, yok});
    return static_cast<std::uint32_t>(durumlar_.size() - 1);
}

// The textbook construction, one character at a time; a clone keeps the
// first occurrence of the state it is split from, which is where the texts
// it takes over first end too.
void OrtakBlokArayici::uzat(Harf c, std::uint32_t konum) {
    const std::uint32_t yeni = yeni_durum(durumlar_[son_].uzunluk + 1, 0, konum);
    std::uint32_t p = son_;
    son_ = yeni;
    std::uint32_t k = yok;
    for (; p != yok; p = durumlar_[p].baglanti) {
        k = kenar_bul(p, c);
        if (k != yok) break;
        kenar_ekle(p, c, yeni);
    }
    if (p == yok) return;
    const std::uint32_t q = kenarlar_[k].hedef;
    if (durumlar_[p].uzunluk + 1 == durumlar_[q].uzunluk) {
        durumlar_[yeni].baglanti = q;
        return;
    }
    const std::uint32_t kopya =
        yeni_durum(durumlar_[p].uzunluk + 1, durumlar_[q].baglanti, durumlar_[q].ilk_son);
    for (std::uint32_t e = durumlar_[q].ilk_kenar; e != yok; e = kenarlar_[e].sonraki)
        kenar_ekle(kopya, kenarlar_[e].harf, kenarlar_[e].hedef);
    for (; p != yok; p = durumlar_[p].baglanti) {
        k = kenar_bul(p, c);
        if (k == yok || kenarlar_[k].hedef != q) break;
        kenarlar_[k].hedef = kopya;
    }
    durumlar_[q].baglanti = kopya;
    durumlar_[yeni].baglanti = kopya;
}

void OrtakBlokArayici::kur(std::span<const Harf> x) {
    // At most 2|x| states and 3|x| transitions; the table at most a third
    // full keeps the probes short.
    std::size_t boyut = 16;
    while (boyut < 9 * x.size() + 16) boyut *= 2;
    maske_ = static_cast<std::uint32_t>(boyut - 1);
    tablo_.assign(boyut, yok);
    durumlar_.clear();
    kenarlar_.clear();
    durumlar_.reserve(2 * x.size() + 1);
    kenarlar_.reserve(3 * x.size() + 1);
    son_ = yeni_durum(0, yok, 0);
    for (std::uint32_t konum = 0; konum < x.size(); ++konum) uzat(x[konum], konum);
}

bool OrtakBlokArayici::icerir(std::span<const Harf> p) const {
    std::uint32_t durum = 0;
    for (const Harf c : p) {
        const std::uint32_t k = kenar_bul(durum, c);
        if (k == yok) return false;
        durum = kenarlar_[k].hedef;
    }
    return true;
}

OrtakBlokArayici::Blok OrtakBlokArayici::en_uzun(std::span<const Harf> a, std::span<const Harf> b,
                                                 std::uint32_t en_cok) {
    if (a.empty() || b.empty()) return {0, 0, 0};
    // The automaton of the shorter text x, the other one y walked along it:
    // at each position of y, the longest block of y ending there that occurs
    // in x, and where in x it first ends. Every common block of the greatest
    // length ends at some such position, and the first occurrence in x is
    // its earliest start there, so the least pair of starts in a and b among
    // those positions is the one the tie rule picks. Walking a, the first
    // block as long as `en_cok` is that one.
    const bool a_kurulu = a.size() <= b.size();
    const std::span<const Harf> x = a_kurulu ? a : b, y = a_kurulu ? b : a;
    kur(x);
    Blok en_iyi{0, 0, 0};
    std::uint32_t durum = 0, uzunluk = 0;
    for (std::uint32_t konum = 0; konum < y.size(); ++konum) {
        const Harf c = y[konum];
        std::uint32_t k = kenar_bul(durum, c);
        while (k == yok && durum != 0) {
            durum = durumlar_[durum].baglanti;
            uzunluk = durumlar_[durum].uzunluk;
            k = kenar_bul(durum, c);
        }
        if (k == yok) continue;  // at the root: c is not in x
        durum = kenarlar_[k].hedef;
        ++uzunluk;
        if (uzunluk < en_iyi.k) continue;
        const std::uint32_t x_bas = durumlar_[durum].ilk_son + 1 - uzunluk;
        const std::uint32_t y_bas = konum + 1 - uzunluk;
        const Blok aday = a_kurulu ? Blok{x_bas, y_bas, uzunluk} : Blok{y_bas, x_bas, uzunluk};
        if (uzunluk > en_iyi.k || std::tie(aday.i, aday.j) < std::tie(en_iyi.i, en_iyi.j))
            en_iyi = aday;
        if (!a_kurulu && uzunluk == en_cok) break;
    }
    return en_iyi;
}

}  // namespace yanitor
