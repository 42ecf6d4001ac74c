/*
 * Reads the knowledge base on a kept thread, or leaves the read to al() on the caller's thread.
 */
#include "knowledge/background_load.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace yanitor {

ArkadanYukleme::ArkadanYukleme(std::uint64_t en_az) {
    if (en_az > 0) {
        std::error_code hata;
        const std::uintmax_t boyut = std::filesystem::file_size(veritabani_yolu, hata);
        // When the file is missing or too small, basladi_ stays false and al() reads it itself.
        if (hata || boyut < en_az) return;
    }
    try {
        basladi_ = grup_.baslat(1, [this](std::size_t) { belge_ = veritabanini_yukle(durum_); });
    } catch (...) {
        basladi_ = false;  // no memory for the thread's work: al() reads
    }
}

Belge ArkadanYukleme::al(DosyaDurumu& durum) {
    if (!basladi_) return veritabanini_yukle(durum);
    grup_.bekle();
    // Only after bekle() are the thread's document and file state complete, so both are moved out
    // then.
    durum = std::move(durum_);
    return std::move(*belge_);
}

}  // namespace yanitor
