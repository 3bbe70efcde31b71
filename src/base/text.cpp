/*
 * Byte-wise work on texts whose lines end in CR LF: trimming, finding and counting line ends, and
 * cutting whole lines into parts at line starts. Nothing is stored between calls, and the views
 * handed back point into the caller's text, which must outlive them.
 */
#include "base/text.h"

#include <cstring>

namespace kiv {

std::string_view trimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::size_t findCrLf(std::string_view text, std::size_t from) {
    const char* base = text.data();
    const std::size_t size = text.size();
    while (from + 1 < size) {
        // The search leaves out the last byte, so reading base[from + 1] below stays inside the
        // text.
        const void* hit = std::memchr(base + from, '\r', size - from - 1);
        if (!hit) {
            return npos;
        }
        from = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        if (base[from + 1] == '\n') {
            return from;
        }
        ++from;
    }
    return npos;
}

std::size_t countCrLf(std::string_view text) {
    // A plain loop without branches: the compiler turns it into vector code.
    std::size_t count = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        count += static_cast<std::size_t>(text[i] == '\n') & static_cast<std::size_t>(text[i - 1] == '\r');
    }
    return count;
}

std::vector<std::size_t> linePartStarts(std::string_view lines, std::size_t partSize) {
    std::vector<std::size_t> starts{0};
    // With a size of 0, `at` would stay 0 and the loop would never end.
    partSize = partSize == 0 ? 1 : partSize;
    for (std::size_t at = partSize; at < lines.size();) {
        // Starting at at - 1 finds a CR LF that `at` would split. "ab\r\ncd\r\n" with size 3 finds
        // 2 and gives 0, 4, 8.
        const std::size_t crLf = atLineStart(lines, at) ? at - 2 : findCrLf(lines, at - 1);
        if (crLf == npos || crLf + 2 == lines.size()) {
            break;
        }
        starts.push_back(crLf + 2);
        at = crLf + 2 + partSize;
    }
    starts.push_back(lines.size());
    return starts;
}

std::string_view unterminatedTail(std::string_view text) {
    const std::size_t last = text.rfind(kCrLf);
    return last == npos ? text : text.substr(last + 2);
}

std::string counted(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

} // namespace kiv
