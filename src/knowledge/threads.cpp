#include "knowledge/threads.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace yanitor {

unsigned is_sayisi(unsigned istenen) {
    constexpr unsigned en_cok = 4;
    return istenen ? istenen : std::clamp(std::thread::hardware_concurrency(), 1u, en_cok);
}

void hepsini_calistir(std::size_t n, const std::function<void(std::size_t)>& is) {
    // Nothing may leave a thread's function but by returning.
    std::vector<std::exception_ptr> hatalar(n);
    const auto calistir = [&](std::size_t k) {
        try {
            is(k);
        } catch (...) {
            hatalar[k] = std::current_exception();
        }
    };
    std::vector<std::thread> isler;
    std::vector<std::size_t> burada;
    isler.reserve(n);
    burada.reserve(n);
    for (std::size_t k = 1; k < n; ++k) {
        try {
            isler.emplace_back(calistir, k);
        } catch (const std::system_error&) {
            burada.push_back(k);
        }
    }
    if (n > 0) calistir(0);
    for (const std::size_t k : burada) calistir(k);
    for (std::thread& t : isler) t.join();
    for (const std::exception_ptr& hata : hatalar)
        if (hata) std::rethrow_exception(hata);
}

}  // namespace yanitor
