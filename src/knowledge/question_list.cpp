#include "knowledge/question_list.h"

namespace yanitor {

AdayListesi aday_listesi(const Belge& veritabani) { return AdayListesi(soru_listesi(veritabani)); }

void ogretilen_cifti_ekle(Belge& veritabani, AdayListesi& adaylar, std::string_view soru,
                          std::string_view cevap) {
    yanitor::ogretilen_cifti_ekle(veritabani, soru, cevap);
    const Deger& sorular = veritabani["sorular"];
    const Deger& eklenen = sorular[sorular.Size() - 1]["soru"];
    adaylar.ekle({eklenen.GetString(), eklenen.GetStringLength()});
}

}  // namespace yanitor
