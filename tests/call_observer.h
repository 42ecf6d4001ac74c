// The file layer's seam (cagri_gozlemcisi_ayarla) as tests use it: an
// observer set for a scope or for one call, and the message of the failure
// an injected error makes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "knowledge/document.h"
#include "knowledge/file.h"

namespace yanitor::test {

// Sets the observer for its lifetime and takes it away however the scope is
// left, a failed assertion's return and an exception included: a stale
// observer would fail calls of every later test.
class Gozlenen {
  public:
    explicit Gozlenen(CagriGozlemcisi gozlemci) { cagri_gozlemcisi_ayarla(std::move(gozlemci)); }
    ~Gozlenen() { cagri_gozlemcisi_ayarla({}); }
    Gozlenen(const Gozlenen&) = delete;
    Gozlenen& operator=(const Gozlenen&) = delete;
};

// Runs `yap` with `gozlemci` watching every file-system call.
template <typename Yap>
void gozlenerek(CagriGozlemcisi gozlemci, Yap yap) {
    const Gozlenen gozlenen(std::move(gozlemci));
    yap();
}

// The message of the VeritabaniHatasi that `yap` throws.
template <typename Yap>
std::string hata_mesaji(Yap yap) {
    try {
        yap();
    } catch (const VeritabaniHatasi& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

}  // namespace yanitor::test
