// Work split among threads, for the few jobs large enough to pay for them
// (reading a large file, searching a long list with no cutoff): how many
// threads to run, and threads made once and kept for the run to run the
// parts of a job on. A job makes no thread of its own, and no thread ends
// before the program does: ending threads one after another, thousands of
// times, once crashed the clean-up of the Windows build's thread library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace yanitor {

// `istenen` threads, or for 0 as many as the machine runs at once, up to
// four: four read or search a million entries about as fast as eight, and
// each thread keeps a heap of its own.
unsigned is_sayisi(unsigned istenen);

// How a job is split among threads: parts of at least `en_az` of its units
// (bytes of a file, candidates of a list), at most `en_cok` of them (0: as
// many as is_sayisi gives).
struct Bolme {
    std::uint64_t en_az;
    unsigned en_cok = 0;
    // The parts a job of `toplam` units makes: one at least.
    std::uint64_t parca_sayisi(std::uint64_t toplam) const;
};

// Parts of a job run at once on the kept threads, waited for together.
class IsGrubu {
  public:
    IsGrubu();
    // Waits for the parts started.
    ~IsGrubu();
    IsGrubu(const IsGrubu&) = delete;
    IsGrubu& operator=(const IsGrubu&) = delete;

    // Starts is(0) to is(n - 1), each on a thread of its own at once (made
    // when fewer are free). False, with none started, when that many
    // threads cannot be had. Once per group.
    bool baslat(std::size_t n, std::function<void(std::size_t)> is);
    // Returns once every part started is done; what a part threw is thrown
    // here (the first part's that threw).
    void bekle();

    struct Durum;  // what the kept threads know of the group

  private:
    std::unique_ptr<Durum> durum_;
};

// Runs is(0) to is(n - 1) at once, is(0) on this thread and the others on
// the kept threads, and returns when all are done; with no threads to be
// had, one after another here. What a part throws is thrown here.
void hepsini_calistir(std::size_t n, const std::function<void(std::size_t)>& is);

}  // namespace yanitor
