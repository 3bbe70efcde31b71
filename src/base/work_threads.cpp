/*
 * Cuts work into numbered parts and runs them on threads that live only for the one call. Text
 * size and usable cores set the number of parts; each part's exception is held back until all
 * parts have ended.
 */
#include "base/work_threads.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kiv {

std::size_t workThreads() {
    constexpr std::size_t kMost = 8;
#if defined(__linux__)
    // A process confined to some cores (taskset, a container) should not start more threads than those.
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return std::clamp<std::size_t>(static_cast<std::size_t>(CPU_COUNT(&allowed)), 1, kMost);
    }
#endif
    // The library may report 0 cores when it cannot tell; the lower bound turns that into 1.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMost);
}

std::size_t workParts(std::size_t textSize) {
    // The division drops the remainder: 20 MiB gives 2 parts if two threads are allowed.
    constexpr std::size_t kBytesPerPart = std::size_t{8} << 20;
    return std::clamp<std::size_t>(textSize / kBytesPerPart, 1, workThreads());
}

void runInParallel(std::size_t parts, const std::function<void(std::size_t)>& work) {
    // One slot per part lets threads store failures without a lock.
    std::vector<std::exception_ptr> failures(parts);
    auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    {
        // Leaving this block joins the threads, so the failures are read only afterwards.
        std::vector<std::jthread> threads;
        std::size_t part = 1;
        try {
            threads.reserve(parts > 0 ? parts - 1 : 0);
            for (; part < parts; ++part) {
                threads.emplace_back(run, part);
            }
        } catch (const std::system_error&) {
            // Out of threads: the parts not started run here.
        }
        for (std::size_t rest = part; rest < parts; ++rest) {
            run(rest);
        }
        if (parts > 0) {
            run(0);
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace kiv
