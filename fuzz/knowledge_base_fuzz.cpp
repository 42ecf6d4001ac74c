// The loader and the written form: any input is either refused with a
// message naming the file, or it is written as pure ASCII that parses back to
// the same document and is written again byte for byte the same. The fast
// reader and rapidjson's agree on every input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "knowledge/entries.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"
#include "knowledge/written_form.h"

namespace {

using yanitor::Belge;

[[noreturn]] void dur(const char* neden, std::string_view ayrinti = {}) {
    std::fprintf(stderr, "%s\n%.*s\n", neden,
                 static_cast<int>(std::min<std::size_t>(ayrinti.size(), 2000)), ayrinti.data());
    std::abort();
}

// The document, or nothing with the message in `mesaj`.
std::optional<Belge> ayristir(std::string_view metin,
                              yanitor::Okuyucu okuyucu = yanitor::Okuyucu::hizli,
                              std::string* mesaj = nullptr,
                              yanitor::Bolme bolme = yanitor::dosya_bolmesi) {
    try {
        return yanitor::belgeyi_ayristir(metin, "veritabani.json", okuyucu, bolme);
    } catch (const yanitor::VeritabaniHatasi& e) {
        if (std::string_view(e.what()).rfind("veritabani.json ", 0) != 0)
            dur("the message does not name the file", e.what());
        if (mesaj) *mesaj = e.what();
        return std::nullopt;
    }
}

// The same document: same types and values, members in the same order, and
// each number the same text, byte for byte. (rapidjson's own == looks members
// up by name, so it mixes up repeated names.)
bool ayni(const yanitor::Deger& x, const yanitor::Deger& y) {
    std::vector<std::pair<const yanitor::Deger*, const yanitor::Deger*>> yigin{{&x, &y}};
    while (!yigin.empty()) {
        const auto [a, b] = yigin.back();
        yigin.pop_back();
        if (a->GetType() != b->GetType()) return false;
        if (a->IsNumber()) dur("a number was read as a number value, not kept as its text");
        if (a->IsString()) {
            if (!(*a == *b)) return false;  // a number is a marked text
        } else if (a->IsArray()) {
            if (a->Size() != b->Size()) return false;
            for (rapidjson::SizeType i = 0; i < a->Size(); ++i)
                yigin.push_back({&(*a)[i], &(*b)[i]});
        } else if (a->IsObject()) {
            if (a->MemberCount() != b->MemberCount()) return false;
            for (auto p = a->MemberBegin(), q = b->MemberBegin(); p != a->MemberEnd(); ++p, ++q) {
                if (!(p->name == q->name)) return false;
                yigin.push_back({&p->value, &q->value});
            }
        }
    }
    return true;
}

// What was written parses back to `belge` and, with the file's line ends, is
// written again the same.
void geri_okunur(const Belge& belge, const std::string& yazilan, bool ascii) {
    if (ascii)
        for (const char c : yazilan)
            if (static_cast<unsigned char>(c) >= 0x80)
                dur("the written form is not ASCII", yazilan);
    const auto tekrar = ayristir(yazilan);
    if (!tekrar) dur("the written form does not parse", yazilan);
    if (!ayni(*tekrar, belge)) dur("the written form parses to another document", yazilan);
    if (ascii && yanitor::yazili_bicim(*tekrar, "\n") != yanitor::yazili_bicim(belge, "\n"))
        dur("writing again gives another text", yazilan);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
    const std::string_view icerik(reinterpret_cast<const char*>(veri), boyut);
    // The fast reader gives rapidjson's document, or its refusal and message.
    std::string mesaj, rapidjson_mesaji;
    auto belge = ayristir(icerik, yanitor::Okuyucu::hizli, &mesaj);
    const auto rapidjson_belgesi = ayristir(icerik, yanitor::Okuyucu::rapidjson, &rapidjson_mesaji);
    if (belge.has_value() != rapidjson_belgesi.has_value() || mesaj != rapidjson_mesaji ||
        (belge && !ayni(*belge, *rapidjson_belgesi)))
        dur("the fast reader and rapidjson's disagree", icerik);
    // So does a read in parts of a few bytes, on threads of their own.
    std::string parcali_mesaj;
    const yanitor::Bolme bolme{1 + boyut % 61, 2 + static_cast<unsigned>(boyut % 3)};
    const auto parcali = ayristir(icerik, yanitor::Okuyucu::hizli, &parcali_mesaj, bolme);
    if (parcali.has_value() != belge.has_value() || parcali_mesaj != mesaj ||
        (parcali && !ayni(*parcali, *belge)))
        dur("a read in parts and one in order disagree", icerik);
    if (!belge) return 0;
    geri_okunur(*belge, yanitor::yazili_bicim(*belge, "\n"), true);
    geri_okunur(*belge, yanitor::yazili_bicim(*belge, "\r\n"), true);
    // One line, as an answer that is not a text is shown in the window.
    if (!yanitor::metin_mi(*belge)) geri_okunur(*belge, yanitor::cevap_metni(*belge), false);
    // A taught pair on top of a knowledge base is written as well.
    try {
        yanitor::soru_listesi(*belge);
        yanitor::ogretilen_cifti_ekle(*belge, std::string_view("\xc4\xb1\0?", 4),
                                      "\xf0\x9f\x98\x80\"\\");
    } catch (const yanitor::BicimHatasi&) {
        return 0;
    }
    geri_okunur(*belge, yanitor::yazili_bicim(*belge, "\n"), true);
    return 0;
}
