// The shape of the document that the question turn relies on: a top-level
// object whose `sorular` is an array of entries with `soru` and `cevap`. The
// loader does not check it; each accessor here does, and throws BicimHatasi.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/document.h"

namespace yanitor {

// The `sorular` array of a document that has one, or null. The only accessor
// here that does not throw.
const Deger* sorular_dizisi(const Deger& belge);
Deger* sorular_dizisi(Deger& belge);

// The first member named `ad` of the object `kayit`, or null (also when
// `kayit` is no object).
const Deger* uyesi(const Deger& kayit, std::string_view ad);

// Hands the `soru` of every entry to `al`, in order, as views into the
// document.
void sorulari_gez(const Belge& veritabani, const std::function<void(std::string_view)>& al);
// The same as a list.
std::vector<std::string_view> soru_listesi(const Belge& veritabani);

// The `cevap` of the first entry whose `soru` equals `soru` exactly, or null.
const Deger* cevabini_bul(std::string_view soru, const Belge& veritabani);

// Appends {"soru": soru, "cevap": cevap} at the end of `sorular`.
void ogretilen_cifti_ekle(Belge& veritabani, std::string_view soru, std::string_view cevap);

// A copy of `deger` in `ayirici`'s memory with every text copied too: a copy
// as rapidjson makes it keeps a text that the loader left in its document's
// own memory (every question's) as a view into that memory, and this copy
// must outlive that document.
Deger bagimsiz_kopya(const Deger& deger, Belge::AllocatorType& ayirici);

// How an answer is shown: a text as it is, anything else (possible only in a
// hand-edited file) as one line of JSON.
std::string cevap_metni(const Deger& cevap);

}  // namespace yanitor
