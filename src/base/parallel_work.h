#pragma once
// Work on many independent items spread over a few threads: each item is taken by the next free
// worker, the calling thread works too, and the first exception a worker throws is thrown again.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kiv {

// The workers for many small items: the processor's threads, at most `most`.
inline unsigned workersFor(unsigned most) {
    return std::max(1U, std::min(most, std::thread::hardware_concurrency()));
}

// Calls `work(i)` for each i below `count` on up to `workers` threads at once (at least one item each).
template <typename Work> void forEachInParallel(std::size_t count, unsigned workers, Work&& work) {
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    std::exception_ptr failure;
    const auto run = [&] {
        try {
            for (std::size_t i = next++; i < count && !failed; i = next++) {
                work(i);
            }
        } catch (...) {
            if (!failed.exchange(true)) {
                failure = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        const std::size_t extra = std::min<std::size_t>(std::max(workers, 1U) - 1, count / 2);
        for (std::size_t t = 0; t < extra; ++t) {
            threads.emplace_back(run);
        }
        run();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace kiv
