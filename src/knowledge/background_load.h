// The knowledge base read on a kept thread while the program does something
// else first: a file of a million entries takes as long to read as Tcl and
// Tk take to start and a window to be built, so the two can overlap.
#pragma once

#include <optional>

#include "knowledge/document.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/threads.h"

namespace yanitor {

class ArkadanYukleme {
  public:
    // Starts veritabanini_yukle on a kept thread; with none to be had, al()
    // reads the file itself.
    ArkadanYukleme();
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
