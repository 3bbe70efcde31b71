#pragma once
// Work on items that is done side by side but taken up in order: the parts of a file scanned on several
// threads while what they found is printed in the order of the file.

#include "base/work_threads.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace kiv {

enum class TakenBy {
    AnyThread,     // whichever thread is free: the one that made the result, most often
    CallingThread, // the thread that called, as a window's progress needs
};

// Calls `make(i, worker)` for each item i below `count` on up to `workers` threads, no more than
// workThreads() (`worker` tells them apart, from 0 for the calling thread, so that each can keep buffers
// of its own), and `take(result)`
// with each result in the order of the items, one at a time. At most `ahead` items are begun beyond the
// next one to be taken, so that memory stays bounded however far the work runs ahead. `take` returns
// false to stop: the items not begun are not made. The first exception either throws is thrown here
// once every thread has ended. When no thread can be started, the calling thread does all the work.
template <typename Result, typename Make, typename Take>
void makeInOrder(std::size_t count, std::size_t workers, std::size_t ahead, Make&& make, Take&& take,
                 TakenBy takenBy = TakenBy::AnyThread) {
    ahead = std::max<std::size_t>(ahead, 1);
    workers = std::min(workers, workThreads());
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Result>> waiting(ahead); // the result of item i at i % ahead
    std::size_t begun = 0, taken = 0;
    bool stop = false, taking = false;
    std::exception_ptr failure;
    // Called with the mutex held.
    const auto fail = [&] {
        if (!failure) {
            failure = std::current_exception();
        }
        stop = true;
        changed.notify_all();
    };
    const auto run = [&](std::size_t worker) {
        const bool mayTake = takenBy == TakenBy::AnyThread || worker == 0;
        std::unique_lock lock(mutex);
        for (;;) {
            const auto canTake = [&] { return mayTake && !taking && taken < count && waiting[taken % ahead]; };
            const auto canBegin = [&] { return begun < count && begun < taken + ahead; };
            // A thread that may take stays until everything is taken; the others until everything is begun.
            const auto done = [&] {
                return begun == count && (!mayTake || taken == count || takenBy == TakenBy::AnyThread);
            };
            changed.wait(lock, [&] { return stop || canTake() || canBegin() || done(); });
            if (stop) {
                return;
            }
            if (canTake()) {
                taking = true;
                while (!stop && taken < count && waiting[taken % ahead]) {
                    Result next = std::move(*waiting[taken % ahead]);
                    waiting[taken % ahead].reset();
                    lock.unlock();
                    bool goOn = false;
                    try {
                        goOn = take(next);
                    } catch (...) {
                        lock.lock();
                        taking = false;
                        fail();
                        return;
                    }
                    lock.lock();
                    ++taken;
                    stop = stop || !goOn;
                    changed.notify_all();
                }
                taking = false;
                continue;
            }
            if (!canBegin()) {
                return; // done
            }
            const std::size_t item = begun++;
            lock.unlock();
            try {
                Result result = make(item, worker);
                lock.lock();
                waiting[item % ahead] = std::move(result);
                changed.notify_all();
            } catch (...) {
                lock.lock();
                fail();
                return;
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        for (std::size_t worker = 1; worker < std::min(workers, count); ++worker) {
            try {
                threads.emplace_back(run, worker);
            } catch (const std::system_error&) {
                break; // out of threads: those started and this one do the work
            }
        }
        run(0);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace kiv
