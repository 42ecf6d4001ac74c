// The knowledge base read on a kept thread while the program does something
// else first: a file of a million entries takes as long to read as Tcl and
// Tk take to start and a window to be built, so the two can overlap.
#pragma once

#include <cstdint>
#include <optional>

#include "knowledge/document.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/threads.h"

namespace yanitor {

class ArkadanYukleme {
  public:
    // A smaller file is read in place. Once a process has a second thread,
    // the C library's allocator takes its locks, which made the start of Tcl
    // and Tk here about 20 ms slower: about what reading 32 MB takes.
    static constexpr std::uint64_t buyuk_dosya = std::uint64_t{32} << 20;

    // Starts veritabanini_yukle on a kept thread when veritabani.json has at
    // least `en_az` bytes (0: whatever there is, or none); otherwise, or
    // with no thread to be had, al() reads the file itself.
    explicit ArkadanYukleme(std::uint64_t en_az = buyuk_dosya);
    // Waits for the read, taken or not.
    ~ArkadanYukleme() = default;
    ArkadanYukleme(const ArkadanYukleme&) = delete;
    ArkadanYukleme& operator=(const ArkadanYukleme&) = delete;

    // Once the read is done, its document, with what it noted of the file in
    // `durum`; throws what veritabanini_yukle threw. Once only.
    Belge al(DosyaDurumu& durum);

  private:
    std::optional<Belge> belge_;
    DosyaDurumu durum_;
    bool basladi_ = false;
    // Last, so that it is gone, the read waited for, before what the read
    // writes to.
    IsGrubu grup_;
};

}  // namespace yanitor
