// The written form of a document: pure ASCII, two spaces of indentation a
// level, members in document order, the platform's line ends and no final line
// break; and the one-line form in which a non-text answer is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/document.h"
#include "knowledge/file.h"

namespace yanitor {

// Nothing here recurses, so a document of any depth is written.
std::string yazili_bicim(const Deger& deger, std::string_view satir_sonu = yanitor::satir_sonu);

// The same, handed to `bosalt` in pieces of about a megabyte, so that a large
// knowledge base is never held twice in memory. When `dizi` is a non-empty
// array within `deger`, returns where its written form ends its last
// element: where ogeleri_yaz's output goes to add elements; and puts in
// `oge_yerleri`, when given, where its elements 0, oge_yeri_araligi,
// 2 * oge_yeri_araligi ... start.
inline constexpr std::size_t oge_yeri_araligi = 1024;
std::optional<std::size_t> yazili_bicimde_yaz(const Deger& deger, std::string_view satir_sonu,
                                              const Bosaltici& bosalt, const Deger* dizi = nullptr,
                                              std::vector<std::uint64_t>* oge_yerleri = nullptr);

// The written form of `oge`, an element standing `duzey` levels deep, as it
// stands in the written form of the whole: without the comma, line break and
// indentation before it.
std::string ogenin_yazili_bicimi(const Deger& oge, std::size_t duzey,
                                 std::string_view satir_sonu = yanitor::satir_sonu);

// What the written form of the array `dizi`, standing `duzey` levels deep,
// has after its first `bas` elements and before its closing: each further
// element after a comma, a line break and its indentation. Returns the bytes
// handed to `bosalt`.
std::size_t ogeleri_yaz(const Deger& dizi, rapidjson::SizeType bas, std::size_t duzey,
                        std::string_view satir_sonu, const Bosaltici& bosalt);

// One line of JSON with the characters from U+0080 on kept as they are.
std::string tek_satirda(const Deger& deger);

}  // namespace yanitor
