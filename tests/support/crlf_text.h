#pragma once
// Database bytes for the tests, written the readable way: every line ends with CR LF as the database holds it.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kiv::test {

// The text with each "\n" made CR LF.
inline std::string crlf(std::string_view lines) {
    std::string text;
    text.reserve(lines.size() + lines.size() / 8);
    for (const char c : lines) {
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    return text;
}

// The lines, each ended by CR LF.
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

} // namespace kiv::test
