// Exporting the knowledge base, for Yanitor Bilgi Tabanı's "Dışa Aktar…" and
// `yanitor-bilgi disa-aktar`: no display here.
//
// CSV is what Excel with Turkish regional settings opens in two columns when
// the file is double-clicked: UTF-8 with a byte-order mark (without it Excel
// takes the bytes for Windows-1254), semicolons (the list separator where the
// comma is the decimal sign), CRLF line ends and a header row `soru;cevap`.
// A field is quoted, RFC 4180's way, when it holds the delimiter, a quote or a
// line break. TSV is the same with tabs and without the byte-order mark;
// JSON is a knowledge base in the written form.
#pragma once

#include <cstddef>
#include <filesystem>

#include "knowledge/document.h"
#include "knowledge/file.h"
#include "knowledge/import.h"

namespace yanitor {

// The format a file name asks for: ".tsv" and ".json" (any case), anything
// else CSV.
AktarmaBicimi bicim_uzantidan(const std::filesystem::path& yol);

// Hands the exported form of `veritabani` to `bosalt` in pieces of about a
// megabyte: every entry of `sorular` in order, its `soru` and `cevap` (a value
// that is no text in its one-line JSON form, a missing one empty). JSON: the
// whole document in the written form. `ilerleme` counts entries. Returns the
// entries written. Throws BicimHatasi when there is no `sorular` array,
// AktarmaDurduruldu when stopped. A CSV or TSV is made a part of entries at
// a time on several threads, and goes to `bosalt` from another thread while
// the next parts are made (the parts in order, one at a time); what
// `bosalt` throws is thrown here.
std::size_t disa_aktarilmis_bicim(const Belge& veritabani, AktarmaBicimi bicim,
                                  const Bosaltici& bosalt, const Ilerleme& ilerleme = {});

// Writes that to `hedef` atomically (atomik_yaz): a failed or stopped export
// leaves whatever was at `hedef` as it was, never half a file. Returns the
// entries written. Throws VeritabaniHatasi with a Turkish message naming the
// file, BicimHatasi, AktarmaDurduruldu.
std::size_t disa_aktar(const Belge& veritabani, const std::filesystem::path& hedef,
                       AktarmaBicimi bicim, const Ilerleme& ilerleme = {});
// The format by the name.
std::size_t disa_aktar(const Belge& veritabani, const std::filesystem::path& hedef,
                       const Ilerleme& ilerleme = {});

}  // namespace yanitor
