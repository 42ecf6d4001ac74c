// One chat window's run, as the knowledge-base tests play it: its document,
// what it knows of the file, and teaching a pair through the rewrite; and a
// knowledge base made of given pairs.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "knowledge/entries.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/parse.h"

namespace yanitor::test {

struct Pencere {
    DosyaDurumu durum;
    Belge belge = veritabanini_yukle(durum);

    Yazim ogret(const std::string& soru, const std::string& cevap) {
        ogretilen_cifti_ekle(belge, soru, cevap);
        return veritabanina_yaz(belge, durum);
    }
};

using Ciftler = std::vector<std::pair<std::string, std::string>>;

// A knowledge base in memory that holds `ciftler`, taught in their order.
inline Belge bilgi_tabani(const Ciftler& ciftler) {
    Belge belge = belgeyi_ayristir(ilk_icerik());
    for (const auto& [soru, cevap] : ciftler) ogretilen_cifti_ekle(belge, soru, cevap);
    return belge;
}

// The questions of `sorular` in the file on disk, in order.
inline std::vector<std::string> diskteki_sorular() {
    const Belge diskteki = veritabanini_yukle();
    std::vector<std::string> sorular;
    for (const std::string_view soru : soru_listesi(diskteki)) sorular.emplace_back(soru);
    return sorular;
}

}  // namespace yanitor::test
