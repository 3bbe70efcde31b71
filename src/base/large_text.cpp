#include "base/large_text.h"

#include "base/work_threads.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kiv {

namespace {

constexpr std::size_t kLarge = std::size_t{8} << 20;

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
// The system makes the pages of fresh memory on first touch, one fault and one cleared page at a time;
// that costs more than reading the file into them. Asked for them up front, it makes them in one call
// per range, and several threads make their ranges side by side. Huge pages are not asked for: on
// these virtual machines they are fast only while the memory is still backed by the host, and several
// times slower than small pages once the host has taken freed memory back.
void makePages(char* data, std::size_t size) {
    constexpr std::uintptr_t kPage = 4096;
    constexpr std::size_t kBytesPerThread = std::size_t{4} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kPage - 1);
    if (end <= begin) {
        return;
    }
    const std::size_t pages = (end - begin) / kPage;
    const std::size_t parts = std::clamp<std::size_t>((end - begin) / kBytesPerThread, 1, workThreads());
    // A failure (an older system without the call) only leaves the pages to be made on first touch.
    runInParallel(parts, [&](std::size_t part) {
        const std::uintptr_t from = begin + pages * part / parts * kPage;
        const std::uintptr_t to = begin + pages * (part + 1) / parts * kPage;
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    });
}
#else
void makePages(char*, std::size_t) {}
#endif

// Room for `size` bytes, made up front when they are many, and for `spare` bytes more made on first touch.
void reserveWithRoom(std::string& text, std::size_t size, std::size_t spare) {
    text.reserve(size + spare);
    if (size >= kLarge) {
        makePages(text.data(), size);
    }
}

} // namespace

void reserveLargeText(std::string& text, std::size_t size) {
    // An eighth is far more than a session of edits adds, and costs no memory until it is used; a
    // smaller text grows as strings do, which copies little.
    reserveWithRoom(text, size, size >= kLarge ? size / 8 : 0);
}

void reserveFixedLargeText(std::string& text, std::size_t size) {
    reserveWithRoom(text, size, 0);
}

} // namespace kiv
