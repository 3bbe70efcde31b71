#pragma once
// Lets another thread follow a run over many files and stop it.

#include <atomic>
#include <cstddef>

namespace kiv {

struct FilesRun {
    std::atomic<std::size_t> done = 0; // files (or games) finished
    std::atomic<bool> stopped = false; // set to stop: those not begun by then are left alone
};

} // namespace kiv
