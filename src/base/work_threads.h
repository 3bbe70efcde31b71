#pragma once
// Threads for work on large texts that splits into independent parts.

#include <cstddef>
#include <functional>

namespace kiv {

// How many threads such work uses at most: the cores this process may run on, up to eight.
std::size_t workThreads();

// How many parts work over a text of this size is worth cutting into: one for every few megabytes, up to
// workThreads(). Below that a thread costs more than it saves.
std::size_t workParts(std::size_t textSize);

// Runs work(0) to work(parts - 1) side by side, part 0 on the calling thread, and returns when all are
// done. The first exception a part throws is thrown here. When no thread can be started, the parts run
// one after the other.
void runInParallel(std::size_t parts, const std::function<void(std::size_t part)>& work);

} // namespace kiv
