#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// A text of the given lines, each ended by CR LF, as the database holds them.
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}
