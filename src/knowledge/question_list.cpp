/*
 * Keeps the candidate list in step with the document: it is built from the document's questions,
 * then extended by each taught pair's stored question.
 */
#include "knowledge/question_list.h"

namespace yanitor {

AdayListesi aday_listesi(const Belge& veritabani) {
    AdayListesi liste;
    if (const Deger* sorular = sorular_dizisi(veritabani)) liste.reserve(sorular->Size());
    sorulari_gez(veritabani, [&](std::string_view soru) { liste.ekle(soru); });
    return liste;
}

void ogretilen_cifti_ekle(Belge& veritabani, AdayListesi& adaylar, std::string_view soru,
                          std::string_view cevap) {
    yanitor::ogretilen_cifti_ekle(veritabani, soru, cevap);
    const Deger& sorular = veritabani["sorular"];
    // The view is taken from the text just stored as the last entry, not from `soru`, so it lasts
    // as long as the document does.
    const Deger& eklenen = sorular[sorular.Size() - 1]["soru"];
    adaylar.ekle({eklenen.GetString(), eklenen.GetStringLength()});
}

}  // namespace yanitor
