#pragma once

#include <string_view>

namespace kiv {

// What a line of a cheat entry is to the reader, which classifies the line after trimming it.
enum class LineKind {
    Empty,
    Remark,     // ";": passed over
    EntryStart, // a quotation mark, "&", "§" or "#": the next entry, or the next game, begins
    Comment,    // "."
    Extension,  // "$", "?" or "%"
    Code,       // any other first character
};

LineKind lineKind(std::string_view trimmedLine);

} // namespace kiv
