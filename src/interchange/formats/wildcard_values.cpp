/*
 * Measures the "?" of code lines and converts between values and the digits that fill them. The
 * constructor records one width per line holding "?", and the queries work from those widths in
 * line order. digitsOf spreads one value over the lines and sharedValue goes the other way, while
 * withDigits puts a digit string into the lines.
 */
#include "interchange/formats/wildcard_values.h"

#include <algorithm>

namespace kiv {

namespace {

constexpr std::size_t kValueStart = 9; // "XXXXXXXX " before the value

} // namespace

// Fills from the right: 0x1A in width 4 gives "001A", and 0x123 in width 2 gives "23".
std::string hexDigits(std::uint64_t value, std::size_t width) {
    std::string digits(width, '0');
    for (std::size_t i = width; i-- > 0 && value != 0; value >>= 4) {
        digits[i] = "0123456789ABCDEF"[value & 0xF];
    }
    return digits;
}

WildcardGroups::WildcardGroups(std::span<const std::string> codeLines) {
    for (const std::string& line : codeLines) {
        const std::size_t wild = static_cast<std::size_t>(std::count(line.begin(), line.end(), '?'));
        if (wild == 0) {
            continue;
        }
        const std::size_t first = line.find('?');
        inValues_ = inValues_ && first >= kValueStart && line.find_last_of('?') - first + 1 == wild;
        widths_.push_back(wild);
        count_ += wild;
    }
}

std::string WildcardGroups::digitsOf(std::uint32_t value) const {
    std::string digits;
    for (const std::size_t width : widths_) {
        digits += hexDigits(value, width);
    }
    return digits;
}

bool WildcardGroups::holds(std::uint32_t value) const {
    const std::size_t widest = widths_.empty() ? 0 : *std::max_element(widths_.begin(), widths_.end());
    // Eight digits hold every 32-bit value. Width 2 admits values below 256; without any "?", only
    // 0 passes.
    return widest >= 8 || value < (std::uint64_t{1} << (4 * widest));
}

std::uint64_t WildcardGroups::largest() const {
    // From 16 digits on the shift would reach the full 64 bits, which is undefined, so the result
    // is capped. Three digits give 4095.
    return count_ >= 16 ? UINT64_MAX : (std::uint64_t{1} << (4 * count_)) - 1;
}

std::optional<std::string> WildcardGroups::sharedValue(std::string_view digits) const {
    if (digits.size() != count_ || widths_.empty()) {
        return std::nullopt;
    }
    const std::size_t widest =
        static_cast<std::size_t>(std::max_element(widths_.begin(), widths_.end()) - widths_.begin());
    std::vector<std::string_view> chunks;
    for (std::size_t i = 0, at = 0; i < widths_.size(); at += widths_[i], ++i) {
        chunks.push_back(digits.substr(at, widths_[i]));
    }
    const std::string_view value = chunks[widest];
    for (const std::string_view chunk : chunks) {
        // No chunk is longer than the widest, so the subtraction cannot wrap. With widths 4 and 2,
        // "12ABAB" gives "12AB", while "12ABCD" gives nothing. Letter case counts.
        if (chunk != value.substr(value.size() - chunk.size())) {
            return std::nullopt;
        }
    }
    return std::string(value);
}

std::vector<std::string> withDigits(std::span<const std::string> codeLines, std::string_view digits) {
    std::vector<std::string> lines(codeLines.begin(), codeLines.end());
    std::size_t next = 0;
    for (std::string& line : lines) {
        for (char& c : line) {
            // The position runs on across lines. If digits run out, the remaining "?" stay;
            // surplus digits are ignored.
            if (c == '?' && next < digits.size()) {
                c = digits[next++];
            }
        }
    }
    return lines;
}

} // namespace kiv
