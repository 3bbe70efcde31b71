#pragma once
// Threads for work that splits into independent parts or items: one policy for every such work of the
// program. No more threads than the cores this process may run on, at most eight; the calling thread
// works too; when no thread can be started, the work runs on the calling thread; the first exception a
// part or item throws is thrown again once every thread has stopped.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace kiv {

// How many threads such work uses at most: the cores this process may run on, up to eight.
std::size_t workThreads();

// How many parts work over a text of this size is worth cutting into: one for every few megabytes, up to
// workThreads(). Below that a thread costs more than it saves.
std::size_t workParts(std::size_t textSize);

namespace detail {

// Calls work(i) for each i below `count` on `threads` threads (the calling one among them), each item taken
// by the next free thread.
template <typename Work> void runOnThreads(std::size_t count, std::size_t threads, Work& work) {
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
        std::vector<std::jthread> started;
        try {
            for (std::size_t t = 1; t < threads; ++t) {
                started.emplace_back(run);
            }
        } catch (const std::system_error&) {
            // Out of threads: those started and this one share the items.
        }
        run();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace detail

// Runs work(0) to work(parts - 1) side by side, each part of a size worth a thread of its own, and
// returns when all are done.
void runInParallel(std::size_t parts, const std::function<void(std::size_t part)>& work);

// Calls work(i) for each i below `count`, items too small for a thread each, on up to `workers` threads;
// a thread is started only for every second item.
template <typename Work> void forEachInParallel(std::size_t count, std::size_t workers, Work&& work) {
    detail::runOnThreads(count, std::min({std::max<std::size_t>(workers, 1), workThreads(), count / 2 + 1}), work);
}

template <typename Work> void forEachInParallel(std::size_t count, Work&& work) {
    forEachInParallel(count, workThreads(), std::forward<Work>(work));
}

} // namespace kiv
