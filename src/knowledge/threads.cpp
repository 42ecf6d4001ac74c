/*
 * Runs the parts of a group on one shared pool of kept threads that is never destroyed.
 * IsGrubu::baslat queues n parts, first growing the pool so every queued part has a thread of its
 * own. Each worker takes a part, runs it with the lock released, keeps any exception in that
 * part's slot and counts the group down. bekle waits for the count to reach zero, then rethrows
 * the lowest-numbered part's exception. hepsini_calistir runs part 0 on the calling thread and the
 * rest on the pool, or runs them all in turn when threads cannot be had.
 */
#include "knowledge/threads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace yanitor {

struct IsGrubu::Durum {
    std::function<void(std::size_t)> is;
    std::size_t kalan = 0;  // parts not done
    std::vector<std::exception_ptr> hatalar;
};

namespace {

// The kept threads. There are always at least as many as parts waiting or
// running, so a part started never waits for another group's.
class Havuz {
  public:
    // Made at first use and never destroyed: its threads wait until the
    // program ends.
    static Havuz& ortak() {
        static Havuz* const havuz = new Havuz;
        return *havuz;
    }

    bool baslat(IsGrubu::Durum& grup, std::size_t n) {
        {
            const std::lock_guard<std::mutex> kilit(kilit_);
            // A failed thread start returns false before anything is queued, so the caller can run
            // the parts itself.
            while (isciler_.size() < mesgul_ + n)
                if (!isci_ekle()) return false;
            grup.hatalar.assign(n, nullptr);
            try {
                for (std::size_t k = 0; k < n; ++k) kuyruk_.push_back({&grup, k});
            } catch (...) {
                // If a push throws, none of this group's parts are left queued and kalan and
                // mesgul_ stay unchanged, so no worker touches the group and no wait hangs.
                std::erase_if(kuyruk_, [&](const Bekleyen& b) { return b.grup == &grup; });
                throw;
            }
            grup.kalan = n;
            mesgul_ += n;
        }
        is_var_.notify_all();
        return true;
    }

    void bekle(const IsGrubu::Durum& grup) {
        std::unique_lock<std::mutex> kilit(kilit_);
        bitti_.wait(kilit, [&] { return grup.kalan == 0; });
    }

  private:
    struct Bekleyen {
        IsGrubu::Durum* grup;
        std::size_t sira;
    };

    // Under the lock.
    bool isci_ekle() {
        try {
            isciler_.emplace_back([this] { isci(); });
            return true;
        } catch (...) {
            return false;
        }
    }

    void isci() {
        std::unique_lock<std::mutex> kilit(kilit_);
        for (;;) {
            is_var_.wait(kilit, [&] { return !kuyruk_.empty(); });
            const Bekleyen b = kuyruk_.front();
            kuyruk_.pop_front();
            // kalan drops only after the part ends, so once bekle returns, every exception slot
            // has been written.
            kilit.unlock();
            // Nothing may leave a thread's function but by returning.
            try {
                b.grup->is(b.sira);
            } catch (...) {
                b.grup->hatalar[b.sira] = std::current_exception();
            }
            kilit.lock();
            --mesgul_;
            if (--b.grup->kalan == 0) bitti_.notify_all();
        }
    }

    std::mutex kilit_;
    std::condition_variable is_var_, bitti_;
    std::deque<Bekleyen> kuyruk_;
    std::size_t mesgul_ = 0;  // parts waiting or running
    std::vector<std::thread> isciler_;
};

}  // namespace

IsGrubu::IsGrubu() : durum_(std::make_unique<Durum>()) {}

// Waiting here keeps Durum alive while workers still use it; a group never started has kalan 0 and
// returns at once.
IsGrubu::~IsGrubu() { Havuz::ortak().bekle(*durum_); }

bool IsGrubu::baslat(std::size_t n, std::function<void(std::size_t)> is) {
    durum_->is = std::move(is);
    return n == 0 || Havuz::ortak().baslat(*durum_, n);
}

void IsGrubu::bekle() {
    Havuz::ortak().bekle(*durum_);
    for (const std::exception_ptr& hata : durum_->hatalar)
        if (hata) std::rethrow_exception(hata);
}

unsigned is_sayisi(unsigned istenen) {
    constexpr unsigned en_cok = 4;
    // For example, 8 hardware threads give 4, and a reported 0 gives 1.
    return istenen ? istenen : std::clamp(std::thread::hardware_concurrency(), 1u, en_cok);
}

std::uint64_t Bolme::parca_sayisi(std::uint64_t toplam) const {
    // For example, with en_cok 0 on 8 cores, toplam 1000 and en_az 300 give min(4, 3) = 3 parts,
    // and a toplam below en_az gives 1.
    return std::max<std::uint64_t>(
        1, std::min<std::uint64_t>(is_sayisi(en_cok), toplam / std::max<std::uint64_t>(en_az, 1)));
}

void hepsini_calistir(std::size_t n, const std::function<void(std::size_t)>& is) {
    if (n == 0) return;
    IsGrubu grup;
    // The pool's part k runs is(k + 1), so part 0 stays on this thread.
    const bool basladi = n > 1 && grup.baslat(n - 1, [&is](std::size_t k) { is(k + 1); });
    is(0);
    if (basladi) {
        grup.bekle();
    } else {
        for (std::size_t k = 1; k < n; ++k) is(k);
    }
}

}  // namespace yanitor
