#include "knowledge/allocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace yanitor {
namespace {

// What a pool gave keeps its bytes once another pool took its blocks over
// and the first is gone (the sanitizers' build sees any block freed early),
// whatever the sizes: small ones that share a block, and ones with a block
// of their own.
TEST(BelgeAyirici, TakenOverBlocksLiveAsLongAsTheirNewPool) {
    BelgeAyirici alan;
    std::vector<std::pair<char*, std::string>> verilenler;
    for (const std::size_t boyut : {1u, 7u, 100u, 70000u, 300000u, 3u << 20, 5u}) {
        auto veren = std::make_unique<BelgeAyirici>();
        for (int k = 0; k < 3; ++k) {
            auto* yer = static_cast<char*>(veren->Malloc(boyut));
            const std::string icerik(boyut, static_cast<char>('a' + k));
            std::memcpy(yer, icerik.data(), boyut);
            verilenler.emplace_back(yer, icerik);
        }
        alan.devral(*veren);
    }
    for (const auto& [yer, icerik] : verilenler) EXPECT_EQ(std::string(yer, icerik.size()), icerik);
}

TEST(BelgeAyirici, ReallocGrowsTheLastAllocationInPlaceAndCopiesAnyOther) {
    BelgeAyirici ayirici;
    EXPECT_EQ(ayirici.Malloc(0), nullptr);
    auto* ilk = static_cast<char*>(ayirici.Malloc(16));
    std::memcpy(ilk, "0123456789abcdef", 16);
    EXPECT_EQ(ayirici.Realloc(ilk, 16, 64), ilk);
    auto* ikinci = static_cast<char*>(ayirici.Malloc(8));
    auto* tasinan = static_cast<char*>(ayirici.Realloc(ilk, 64, 128));
    EXPECT_NE(tasinan, ilk);
    EXPECT_NE(tasinan, ikinci);
    EXPECT_EQ(std::string(tasinan, 16), "0123456789abcdef");
}

// An allocation with a block of its own goes back at once; anything else
// is left alone, and what lies beside it keeps its bytes.
TEST(BelgeAyirici, GivesBackOnlyAllocationsWithABlockOfTheirOwn) {
    BelgeAyirici ayirici;
    auto* kucuk = static_cast<char*>(ayirici.Malloc(32));
    std::memset(kucuk, 'k', 32);
    ayirici.birak(kucuk);
    auto* buyuk = static_cast<char*>(ayirici.Malloc(8u << 20));
    std::memset(buyuk, 'b', 8u << 20);
    ayirici.bosu_birak(buyuk, 1u << 20);
    EXPECT_EQ(buyuk[(1u << 20) - 1], 'b');
    ayirici.bosu_birak();
    EXPECT_EQ(std::string(kucuk, 32), std::string(32, 'k'));
    ayirici.birak(buyuk);
}

}  // namespace
}  // namespace yanitor
