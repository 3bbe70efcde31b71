#include "base/work_threads.h"

#include <algorithm>
#include <thread>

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
    constexpr std::size_t kBytesPerPart = std::size_t{8} << 20;
    // A small text is one part without asking the system for its cores: that is a system call, and
    // reading thousands of small files asks for every one.
    const std::size_t parts = textSize / kBytesPerPart;
    return parts <= 1 ? 1 : std::min(parts, workThreads());
}

void runInParallel(std::size_t parts, const std::function<void(std::size_t)>& work) {
    detail::runOnThreads(parts, parts <= 1 ? parts : std::min(parts, workThreads()), work);
}

} // namespace kiv
