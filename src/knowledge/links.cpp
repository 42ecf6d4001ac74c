#include "knowledge/links.h"

#include <algorithm>
#include <array>

namespace yanitor {
namespace {

char kucuk(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool basliyor(std::string_view metin, std::size_t i, std::string_view onek) {
    if (metin.size() - i < onek.size()) return false;
    for (std::size_t k = 0; k < onek.size(); ++k)
        if (kucuk(metin[i + k]) != onek[k]) return false;
    return true;
}

bool ascii_harf_rakam(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// The quotation marks and the no-break space, which end an address and
// may stand right before one: « » “ ” ‘ ’ and U+00A0 (UTF-8).
constexpr std::array<std::string_view, 7> ayiricilar = {"\u00AB", "\u00BB", "\u201C", "\u201D",
                                                        "\u2018", "\u2019", "\u00A0"};

// Whether one of them ends right before `i` or starts at `i`.
bool ayirici_biter(std::string_view metin, std::size_t i) {
    for (std::string_view a : ayiricilar)
        if (i >= a.size() && metin.substr(i - a.size(), a.size()) == a) return true;
    return false;
}
bool ayirici_baslar(std::string_view metin, std::size_t i) {
    for (std::string_view a : ayiricilar)
        if (metin.substr(i, a.size()) == a) return true;
    return false;
}

// Whether the character before `i` (after it: at `i`) is part of a word.
// Any character beyond ASCII but the separators above counts as a letter:
// "çwww.a.com" is one word, not an address.
bool oncesi_kelime(std::string_view metin, std::size_t i) {
    if (i == 0) return false;
    const char c = metin[i - 1];
    if (static_cast<unsigned char>(c) < 0x80) return ascii_harf_rakam(c);
    return !ayirici_biter(metin, i);
}
bool sonrasi_kelime(std::string_view metin, std::size_t i) {
    if (i >= metin.size()) return false;
    const char c = metin[i];
    if (static_cast<unsigned char>(c) < 0x80) return ascii_harf_rakam(c);
    return !ayirici_baslar(metin, i);
}

// Where an address that starts at `i` stops: at white space, a control
// character, < > " or a quotation mark.
std::size_t adres_sonu(std::string_view metin, std::size_t i) {
    for (; i < metin.size(); ++i) {
        const auto c = static_cast<unsigned char>(metin[i]);
        if (c <= ' ' || c == 0x7F || c == '<' || c == '>' || c == '"') return i;
        if (c >= 0x80 && ayirici_baslar(metin, i)) return i;
    }
    return i;
}

// Drops the punctuation that ends the sentence rather than the address.
std::size_t noktalamasiz(std::string_view metin, std::size_t bas, std::size_t son) {
    while (son > bas) {
        const char c = metin[son - 1];
        if (c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == '\'') {
            --son;
            continue;
        }
        if (c == ')' || c == ']' || c == '}') {
            const char acan = c == ')' ? '(' : c == ']' ? '[' : '{';
            const std::string_view adres = metin.substr(bas, son - bas);
            if (std::count(adres.begin(), adres.end(), c) >
                std::count(adres.begin(), adres.end(), acan)) {
                --son;
                continue;
            }
        }
        break;
    }
    return son;
}

bool eposta_yerel(char c) {
    return ascii_harf_rakam(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool alan_bayti(char c) { return ascii_harf_rakam(c) || c == '.' || c == '-'; }

// An e-mail address around the '@' at `at`, or none.
std::optional<Baglanti> eposta(std::string_view metin, std::size_t at) {
    std::size_t bas = at;
    while (bas > 0 && eposta_yerel(metin[bas - 1])) --bas;
    while (bas < at && metin[bas] == '.') ++bas;
    if (bas == at || oncesi_kelime(metin, bas)) return std::nullopt;
    std::size_t son = at + 1;
    while (son < metin.size() && alan_bayti(metin[son])) ++son;
    // The domain: labels of letters, digits and hyphens, and a last one of
    // two letters or more, trailing dots and hyphens being punctuation.
    while (son > at + 1 && (metin[son - 1] == '.' || metin[son - 1] == '-')) --son;
    const std::string_view alan = metin.substr(at + 1, son - at - 1);
    const std::size_t nokta = alan.rfind('.');
    if (alan.empty() || nokta == std::string_view::npos || alan.front() == '.' ||
        alan.find("..") != std::string_view::npos)
        return std::nullopt;
    const std::string_view son_etiket = alan.substr(nokta + 1);
    if (son_etiket.size() < 2 || !std::all_of(son_etiket.begin(), son_etiket.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        }))
        return std::nullopt;
    if (sonrasi_kelime(metin, son)) return std::nullopt;
    std::string adres = "mailto:";
    adres.append(metin.substr(bas, son - bas));
    return Baglanti{bas, son, std::move(adres)};
}

}  // namespace

std::vector<Baglanti> baglantilari_bul(std::string_view metin) {
    std::vector<Baglanti> sonuc;
    std::size_t i = 0;
    while (i < metin.size()) {
        const bool sinirda = !oncesi_kelime(metin, i);
        std::size_t onek = 0;
        if (sinirda) {
            if (basliyor(metin, i, "https://"))
                onek = 8;
            else if (basliyor(metin, i, "http://"))
                onek = 7;
            else if (basliyor(metin, i, "www."))
                onek = 4;
        }
        if (onek > 0) {
            const std::size_t son = noktalamasiz(metin, i, adres_sonu(metin, i));
            if (son > i + onek) {
                std::string adres;
                if (onek == 4) adres = "https://";
                adres.append(metin.substr(i, son - i));
                sonuc.push_back({i, son, std::move(adres)});
                i = son;
                continue;
            }
        }
        if (metin[i] == '@') {
            if (std::optional<Baglanti> b = eposta(metin, i);
                b && (sonuc.empty() || sonuc.back().son <= b->bas)) {
                i = b->son;
                sonuc.push_back(std::move(*b));
                continue;
            }
        }
        ++i;
    }
    return sonuc;
}

std::optional<std::string> acilabilir_adres(std::string_view adres) {
    for (char c : adres)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return std::nullopt;
    for (std::string_view sema : {"http://", "https://", "mailto:"})
        if (basliyor(adres, 0, sema) && adres.size() > sema.size()) return std::string(adres);
    return std::nullopt;
}

}  // namespace yanitor
