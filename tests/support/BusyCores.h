#pragma once
// Threads that keep every core busy while it lives, so that a test sees what a loaded machine
// does to work on other threads.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace Quarn::Testing {

class BusyCores {
public:
    BusyCores() {
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i) {
            threads_.emplace_back([this] {
                std::uint64_t x = 1;
                while (!stop_.load(std::memory_order_relaxed)) x = x * 6364136223846793005u + 1;
                sink_.fetch_add(x, std::memory_order_relaxed);
            });
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;
    ~BusyCores() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sink_{0};
    std::vector<std::thread> threads_;
};

}  // namespace Quarn::Testing
