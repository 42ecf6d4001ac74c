// Web and e-mail addresses in a line of text, for the chat window to show as
// links, and the one form in which such an address may be handed to the
// system's opener. No display here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yanitor {

struct Baglanti {
    std::size_t bas, son;  // the address is metin[bas, son), in bytes
    std::string adres;     // what opening it opens: an http, https or mailto URL
};

// The addresses in `metin`, in order: those that begin with "http://",
// "https://" or "www." (in any letter case) after a character that is no
// letter or digit, and e-mail addresses (name@domain.tld). An address ends at
// white space, at < > " or a quotation mark; punctuation that ends a
// sentence (. , ; : ! ? and a closing bracket without its opening one) is
// not part of it. "www." addresses open as https, e-mail ones as mailto.
std::vector<Baglanti> baglantilari_bul(std::string_view metin);

// `adres` when it may be given to the system's opener: an http, https or
// mailto URL (the scheme in any letter case) with something after the
// scheme and no white space or control character. Anything else: none.
std::optional<std::string> acilabilir_adres(std::string_view adres);

}  // namespace yanitor
