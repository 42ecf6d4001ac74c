#include "knowledge/allocator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace yanitor {

// A block's header, before its bytes.
struct BelgeAyirici::Blok {
    Blok* sonraki;
    std::size_t boyut;  // bytes after the header
    std::size_t dolu;
    bool tek;  // holds one allocation only
    char* bas() {
        static_assert(sizeof(Blok) <= baslik);
        return reinterpret_cast<char*>(this) + baslik;
    }
    static constexpr std::size_t baslik = 32;  // keeps the bytes 16-byte aligned
};

namespace {

// Blocks grow from 64 KB to 2 MB, so that a small document takes little
// and a large one is made of blocks the size of a large page.
constexpr std::size_t buyuk_sayfa = std::size_t{2} << 20;
// Anything larger than a quarter of the current block size gets a block of
// its own, so that the block small values come from is not left part empty
// for it.
constexpr std::size_t kendi_blogu_payi = 4;

// `n` rounded up to a multiple of `birim`, a power of two.
constexpr std::size_t yukari_yuvarla(std::size_t n, std::size_t birim) {
    return (n + birim - 1) & ~(birim - 1);
}
// rapidjson's alignment: 8 bytes.
constexpr std::size_t hizala(std::size_t n) { return yukari_yuvarla(n, 8); }

// Memory for a block of `boyut` bytes. On Linux a block of large pages'
// size and more is mapped on large-page bounds and the kernel is asked for
// large pages there: a first write then costs one fault for 2 MB instead
// of one for each 4 KB, and where faults are dear (in a virtual machine)
// that is most of loading a large file.
void* bellek_al(std::size_t boyut) {
#if defined(__linux__)
    if (boyut >= buyuk_sayfa) {
        const std::size_t uzunluk = yukari_yuvarla(boyut, buyuk_sayfa);
        void* yer = ::mmap(nullptr, uzunluk + buyuk_sayfa, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (yer == MAP_FAILED) return nullptr;
        const auto adres = reinterpret_cast<std::uintptr_t>(yer);
        const std::uintptr_t hizali = yukari_yuvarla(adres, buyuk_sayfa);
        if (hizali > adres) ::munmap(yer, hizali - adres);
        if (const std::uintptr_t son = adres + uzunluk + buyuk_sayfa; son > hizali + uzunluk)
            ::munmap(reinterpret_cast<void*>(hizali + uzunluk), son - hizali - uzunluk);
        ::madvise(reinterpret_cast<void*>(hizali), uzunluk, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(hizali);
    }
#endif
    return std::malloc(boyut);
}
void bellek_birak(void* yer, std::size_t boyut) {
#if defined(__linux__)
    if (boyut >= buyuk_sayfa) {
        ::munmap(yer, yukari_yuvarla(boyut, buyuk_sayfa));
        return;
    }
#endif
    (void)boyut;
    std::free(yer);
}

}  // namespace

BelgeAyirici::~BelgeAyirici() {
    for (Blok* liste : {guncel_, digerleri_})
        while (liste) {
            Blok* sonraki = liste->sonraki;
            bellek_birak(liste, Blok::baslik + liste->boyut);
            liste = sonraki;
        }
}

BelgeAyirici::Blok* BelgeAyirici::yeni_blok(std::size_t en_az) {
    if (en_az > static_cast<std::size_t>(-1) - 2 * buyuk_sayfa) throw std::bad_alloc();
    void* yer = bellek_al(Blok::baslik + en_az);
    if (!yer) throw std::bad_alloc();
    return new (yer) Blok{nullptr, en_az, 0, false};
}

void* BelgeAyirici::Malloc(std::size_t boyut) {
    if (boyut == 0) return nullptr;
    boyut = hizala(boyut);
    if (boyut > blok_boyu_ / kendi_blogu_payi) {
        Blok* blok = yeni_blok(boyut);
        blok->dolu = boyut;
        blok->tek = true;
        blok->sonraki = digerleri_;
        digerleri_ = blok;
        return blok->bas();
    }
    if (!guncel_ || guncel_->boyut - guncel_->dolu < boyut) {
        // A block's header is within its size, so that a block of 2 MB
        // fills its large page exactly.
        Blok* blok = yeni_blok(blok_boyu_ - Blok::baslik);
        blok_boyu_ = std::min(2 * blok_boyu_, buyuk_sayfa);
        if (guncel_) {
            guncel_->sonraki = digerleri_;
            digerleri_ = guncel_;
        }
        guncel_ = blok;
    }
    char* yer = guncel_->bas() + guncel_->dolu;
    guncel_->dolu += boyut;
    return yer;
}

void* BelgeAyirici::Realloc(void* eski, std::size_t eski_boyut, std::size_t yeni_boyut) {
    if (!eski) return Malloc(yeni_boyut);
    if (yeni_boyut == 0) return nullptr;
    eski_boyut = hizala(eski_boyut);
    yeni_boyut = hizala(yeni_boyut);
    if (yeni_boyut <= eski_boyut) return eski;
    // The last allocation of the current block grows where it is.
    if (guncel_ && static_cast<char*>(eski) + eski_boyut == guncel_->bas() + guncel_->dolu &&
        guncel_->boyut - guncel_->dolu >= yeni_boyut - eski_boyut) {
        guncel_->dolu += yeni_boyut - eski_boyut;
        return eski;
    }
    void* yeni = Malloc(yeni_boyut);
    std::memcpy(yeni, eski, eski_boyut);
    return yeni;
}

BelgeAyirici::Blok** BelgeAyirici::tek_blogun_yeri(void* yer) {
    for (Blok** onceki = &digerleri_; *onceki; onceki = &(*onceki)->sonraki)
        if ((*onceki)->tek && (*onceki)->bas() == yer) return onceki;
    return nullptr;
}

void BelgeAyirici::birak(void* yer) {
    if (Blok** onceki = tek_blogun_yeri(yer)) {
        Blok* blok = *onceki;
        *onceki = blok->sonraki;
        bellek_birak(blok, Blok::baslik + blok->boyut);
    }
}

namespace {
void sayfalari_birak(char* bas, char* son) {
#if defined(__linux__)
    constexpr std::uintptr_t sayfa = 4096;
    const std::uintptr_t ilk = yukari_yuvarla(reinterpret_cast<std::uintptr_t>(bas), sayfa);
    const auto bitis = reinterpret_cast<std::uintptr_t>(son) & ~(sayfa - 1);
    if (bitis > ilk) ::madvise(reinterpret_cast<void*>(ilk), bitis - ilk, MADV_DONTNEED);
#else
    (void)bas, (void)son;
#endif
}
}  // namespace

void BelgeAyirici::bosu_birak() {
    if (guncel_) sayfalari_birak(guncel_->bas() + guncel_->dolu, guncel_->bas() + guncel_->boyut);
}

void BelgeAyirici::bosu_birak(void* yer, std::size_t dolu) {
    if (Blok** onceki = tek_blogun_yeri(yer); onceki && dolu < (*onceki)->boyut)
        sayfalari_birak((*onceki)->bas() + dolu, (*onceki)->bas() + (*onceki)->boyut);
}

void BelgeAyirici::buyuk_bloklarla() { blok_boyu_ = buyuk_sayfa; }

void BelgeAyirici::devral(BelgeAyirici& diger) {
    for (Blok** liste : {&diger.guncel_, &diger.digerleri_})
        while (Blok* blok = *liste) {
            *liste = blok->sonraki;
            blok->sonraki = digerleri_;
            digerleri_ = blok;
        }
}

}  // namespace yanitor
