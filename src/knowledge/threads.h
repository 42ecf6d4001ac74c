// Work split among threads, for the few jobs large enough to pay for them
// (reading a large file, searching a long list with no cutoff): how many
// threads to run, and running the parts of a job on them.
#pragma once

#include <cstddef>
#include <functional>

namespace yanitor {

// `istenen` threads, or for 0 as many as the machine runs at once, up to
// four: four read or search a million entries about as fast as eight, and
// each thread leaves a heap of its own behind.
unsigned is_sayisi(unsigned istenen);

// Runs is(0) to is(n - 1) at once, is(0) on this thread and each other on a
// thread of its own, and returns when all are done. A part whose thread
// cannot be started runs on this thread after is(0). What a part throws is
// thrown here once all are done (the first part's that threw).
void hepsini_calistir(std::size_t n, const std::function<void(std::size_t)>& is);

}  // namespace yanitor
