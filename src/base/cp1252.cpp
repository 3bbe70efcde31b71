/*
 * Converts text between single bytes and UTF-8, one code point at a time apart from plain ASCII
 * runs. Both directions rest on one 32-entry table for 0x80..0x9F: toUtf8 indexes it by byte,
 * fromUtf8 searches a reversed map made from it. Each byte has a code point, so toUtf8 has no
 * failure result, while fromUtf8 drops all its output at the first sequence it cannot convert.
 */
#include "base/cp1252.h"

#include "base/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace kiv {

namespace {

// 0x80..0x9F; the rest of the bytes are their own code points.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const std::unordered_map<char32_t, unsigned char>& reverseOfHigh() {
    // Built on the first call, under the language's thread-safe initialisation of local statics,
    // and only read afterwards.
    static const auto map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (unsigned i = 0; i < kHighControls.size(); ++i) {
            m.emplace(kHighControls[i], static_cast<unsigned char>(0x80 + i));
        }
        return m;
    }();
    return map;
}

} // namespace

char32_t unicodeOfByte(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

std::optional<unsigned char> byteOfUnicode(char32_t codePoint) {
    // These ranges equal their own byte. U+20AC falls outside them and is found in the map as
    // 0x80; U+0080 is in neither, so it gives nothing.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    const auto& reverse = reverseOfHigh();
    if (auto it = reverse.find(codePoint); it != reverse.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    // Runs of ASCII, nearly all of a database, are copied whole.
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t ascii = i;
        // Eight bytes at a time while none has its high bit set.
        for (std::uint64_t word; ascii + 8 <= bytes.size(); ascii += 8) {
            std::memcpy(&word, bytes.data() + ascii, 8);
            // The mask tests all eight high bits at once, whatever the byte order. On a hit
            // `ascii` stays at the start of the word, and the loop below finds the exact byte.
            if ((word & 0x8080808080808080U) != 0) {
                break;
            }
        }
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) {
            ++ascii;
        }
        // Empty when two non-ASCII bytes are neighbours.
        out.append(bytes.substr(i, ascii - i));
        if (ascii < bytes.size()) {
            appendUtf8(out, unicodeOfByte(static_cast<unsigned char>(bytes[ascii])));
            ++ascii;
        }
        i = ascii;
    }
    return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto sequence = utf8CodePointAt(utf8, i);
        const auto byte = sequence ? byteOfUnicode(sequence->first) : std::nullopt;
        // One test covers both malformed UTF-8 and a character without a byte; past it, `sequence`
        // is known to hold a value.
        if (!byte) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(*byte));
        i += sequence->second;
    }
    return out;
}

} // namespace kiv
