#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kiv {

struct EntrySpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Where the entry listed as `name` stands in a game block, as the removal cuts it: from the last line,
// as stored, of the first run of lines that match the name (without the reader's bare "§" form) up to
// the next line that begins with a quotation mark, "&", "§" or "#", or to the end of the block. Nothing
// when no line before the block's end matches.
std::optional<EntrySpan> entrySpan(std::string_view block, std::string_view name);

} // namespace kiv
