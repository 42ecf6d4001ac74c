// The memory a document's values and texts live in: blocks that are given
// back only all at once, with the document. Unlike rapidjson's own pool, one
// pool can take over another's blocks, so that parts of a file parsed on
// other threads, each into a pool of its own, become one document's.
#pragma once

#include <cstddef>

namespace yanitor {

class BelgeAyirici {
  public:
    // rapidjson frees nothing it took from this allocator.
    static const bool kNeedFree = false;

    BelgeAyirici() = default;
    ~BelgeAyirici();
    BelgeAyirici(const BelgeAyirici&) = delete;
    BelgeAyirici& operator=(const BelgeAyirici&) = delete;

    // Null for 0 bytes, as rapidjson's own pool; throws std::bad_alloc when
    // the system has no memory left.
    void* Malloc(std::size_t boyut);
    // Grows the last allocation in place where its block has room.
    void* Realloc(void* eski, std::size_t eski_boyut, std::size_t yeni_boyut);
    static void Free(void*) {}

    // From now on takes blocks of large pages' size at once, not growing
    // to them from 64 KB: for a document known to be large.
    void buyuk_bloklarla();

    // Gives back at once an allocation large enough for a block of its
    // own (an array that was moved elsewhere); anything else stays.
    void birak(void* yer);

    // Gives the memory pages of the current block that nothing was put in
    // yet back to the system, and those of the block of its own at `yer`
    // past its first `dolu` bytes: a large page is taken whole at its
    // first write, and a document read in parts leaves one such end in
    // each of its pools. What is put there later takes pages anew.
    void bosu_birak();
    void bosu_birak(void* yer, std::size_t dolu);

    // `diger`'s blocks become this pool's: what lives in them lives as long
    // as this pool does. `diger` is left empty.
    void devral(BelgeAyirici& diger);

  private:
    struct Blok;
    Blok* yeni_blok(std::size_t en_az);
    // The link to the block of its own whose bytes start at `yer`, or null.
    Blok** tek_blogun_yeri(void* yer);

    std::size_t blok_boyu_ = std::size_t{64} << 10;  // of the next block, its header in it
    Blok* guncel_ = nullptr;                         // where small allocations go
    Blok* digerleri_ = nullptr;  // the rest: full blocks, large allocations, taken-over pools
};

}  // namespace yanitor
