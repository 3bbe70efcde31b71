/*
 * Tests makeInOrder, which makes items on several workers and hands the results to a take function
 * in item order. The tests cover the order and the bound on items begun but not taken, stopping
 * when take returns false, and exceptions thrown on either side. Counters that the make functions
 * change are atomic, while what take changes is plain, so the tests also rely on takes never
 * overlapping.
 */
#include "base/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace kiv {
namespace {

// Items that take longer the earlier they come, so that later ones are done first.
std::size_t slowly(std::size_t item, std::size_t count) {
    // The delay falls from 120 to 0 microseconds in cycles of seven: of 97 items, item 0 sleeps 20
    // * (97 % 7) = 120 and item 6 sleeps 20 * (91 % 7) = 0, so item 6 tends to be done before item
    // 0.
    std::this_thread::sleep_for(std::chrono::microseconds(20 * ((count - item) % 7)));
    return item * item;
}

TEST(OrderedWork, TakesEveryResultInOrderWithBoundedWaiting) {
    const std::thread::id caller = std::this_thread::get_id();
    // Covers no items at all, fewer items than workers, and many more items than workers.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{97}}) {
        for (const std::size_t workers : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
            for (const auto& [ahead, takenBy] :
                 {std::pair{std::size_t{1}, TakenBy::AnyThread}, std::pair{std::size_t{4}, TakenBy::AnyThread},
                  std::pair{std::size_t{1}, TakenBy::CallingThread},
                  std::pair{std::size_t{4}, TakenBy::CallingThread}}) {
                std::vector<std::size_t> taken;
                std::atomic<std::size_t> made = 0;
                std::size_t mostWaiting = 0;
                std::vector<bool> workerSeen(workers, false);
                makeInOrder<std::size_t>(
                    count, workers, ahead,
                    [&](std::size_t item, std::size_t worker) {
                        // The worker number must stay below the count of workers, so that it can
                        // index data kept per worker.
                        EXPECT_LT(worker, workers);
                        // Counted on entry, before the sleep, so that items still being made are
                        // part of the number begun.
                        ++made;
                        return slowly(item, count);
                    },
                    [&](std::size_t result) {
                        // Begun and not yet taken: the one in hand, those waiting and those being made.
                        mostWaiting = std::max(mostWaiting, made.load() - taken.size());
                        // Pushed only after the measurement above, so the result in hand counts as
                        // not yet taken: with ahead at 1, made may be 1 while taken is still
                        // empty.
                        taken.push_back(result);
                        // The thread matters only for CallingThread; with AnyThread the first half
                        // is true and nothing is checked.
                        EXPECT_TRUE(takenBy == TakenBy::AnyThread || std::this_thread::get_id() == caller);
                        return true;
                    },
                    takenBy);
                ASSERT_EQ(taken.size(), count);
                for (std::size_t i = 0; i < count; ++i) {
                    ASSERT_EQ(taken[i], i * i) << count << " items on " << workers << " workers";
                }
                EXPECT_LE(mostWaiting, ahead);
            }
        }
    }
}

TEST(OrderedWork, StopsWhenTakingSaysSo) {
    std::vector<std::size_t> taken;
    std::atomic<std::size_t> made = 0;
    makeInOrder<std::size_t>(
        1000, 4, 8,
        [&](std::size_t item, std::size_t) {
            ++made;
            return item;
        },
        [&](std::size_t item) {
            taken.push_back(item);
            // Item 10 is the first to answer false, and it has been pushed by then, so eleven
            // results are expected and not ten.
            return item < 10;
        });
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_LE(made.load(), 11U + 8U); // nothing begun beyond what may wait
}

TEST(OrderedWork, HandsOnTheFirstFailure) {
    for (const bool inTake : {false, true}) {
        std::size_t taken = 0;
        // The exception starts in one of the two functions and has to come out of the makeInOrder
        // call itself with its type kept.
        EXPECT_THROW(makeInOrder<std::size_t>(
                         200, 4, 4,
                         [&](std::size_t item, std::size_t) {
                             if (!inTake && item == 50) {
                                 throw std::runtime_error("make failed");
                             }
                             return item;
                         },
                         [&](std::size_t item) {
                             if (inTake && item == 50) {
                                 throw std::runtime_error("take failed");
                             }
                             ++taken;
                             return true;
                         }),
                     std::runtime_error);
        // A failed take ends the work right there; a failed item before the results ahead of it are taken.
        if (inTake) {
            // Items 0 to 49 were counted, and item 50 throws before it reaches ++taken.
            EXPECT_EQ(taken, 50U);
        } else {
            EXPECT_LE(taken, 50U);
        }
    }
}

} // namespace
} // namespace kiv
