#include "base/text_case.h"

#include <array>
#include <cstring>

namespace kiv {

namespace {

struct CaseTables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    CaseTables() {
        for (int i = 0; i < 256; ++i) {
            lower[i] = upper[i] = static_cast<unsigned char>(i);
        }
        auto pair = [this](int capital, int small) {
            lower[capital] = static_cast<unsigned char>(small);
            upper[small] = static_cast<unsigned char>(capital);
        };
        for (int c = 'A'; c <= 'Z'; ++c) {
            pair(c, c + 0x20);
        }
        for (int c = 0xC0; c <= 0xDE; ++c) {
            if (c != 0xD7) {
                pair(c, c + 0x20);
            }
        }
        pair(0x8A, 0x9A);
        pair(0x8C, 0x9C);
        pair(0x8E, 0x9E);
        pair(0x9F, 0xFF);
    }
};

const CaseTables& tables() {
    static const CaseTables instance;
    return instance;
}

inline unsigned char lowerOf(char c) {
    return tables().lower[static_cast<unsigned char>(c)];
}

} // namespace

char toLowerByte(char c) {
    return static_cast<char>(lowerOf(c));
}
char toUpperByte(char c) {
    return static_cast<char>(tables().upper[static_cast<unsigned char>(c)]);
}

std::string toLower(std::string_view text) {
    std::string out(text);
    toLowerInto(text, out.data());
    return out;
}

void toLowerInto(std::string_view text, char* out) {
    const auto& lower = tables().lower;
    for (const char c : text) {
        *out++ = static_cast<char>(lower[static_cast<unsigned char>(c)]);
    }
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = toUpperByte(c);
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Texts compared this way are mostly equal byte for byte (the blocks of a merge), which one memcmp
    // settles far faster than the case map.
    if (a == b) {
        return true;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerOf(a[i]) != lowerOf(b[i])) {
            return false;
        }
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (from > haystack.size()) {
        return std::string_view::npos;
    }
    if (needle.empty()) {
        return from;
    }
    if (needle.size() > haystack.size() - from) {
        return std::string_view::npos;
    }
    // Jump between occurrences of either case form of the first byte (memchr speed), remembering the next
    // hit of each form so the text is scanned once; then compare the rest. Only these two bytes lower to
    // the same byte, so no candidate is missed.
    const char firstLower = toLowerByte(needle[0]);
    const char firstUpper = toUpperByte(firstLower);
    const std::size_t last = haystack.size() - needle.size();
    const char* base = haystack.data();
    auto nextOf = [&](char c, std::size_t at) -> std::size_t {
        const void* hit = std::memchr(base + at, c, last - at + 1);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - base) : std::string_view::npos;
    };
    std::size_t nextLower = nextOf(firstLower, from);
    std::size_t nextUpper = firstUpper == firstLower ? std::string_view::npos : nextOf(firstUpper, from);
    while (nextLower != std::string_view::npos || nextUpper != std::string_view::npos) {
        const bool lowerFirst = nextLower <= nextUpper;
        const std::size_t pos = lowerFirst ? nextLower : nextUpper;
        // Byte by byte: most candidates fail at the second or third, which a call to compare would cost more
        // than.
        std::size_t same = 1;
        while (same < needle.size() && lowerOf(base[pos + same]) == lowerOf(needle[same])) {
            ++same;
        }
        if (same == needle.size()) {
            return pos;
        }
        std::size_t& advanced = lowerFirst ? nextLower : nextUpper;
        advanced = pos < last ? nextOf(lowerFirst ? firstLower : firstUpper, pos + 1) : std::string_view::npos;
    }
    return std::string_view::npos;
}

} // namespace kiv
