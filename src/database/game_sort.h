#pragma once
// Sort Games: the game blocks in the order that inserting them one by one, in text order, gives when
// each block goes in before the first already placed header whose text after the "#", cut to the
// length of the inserted key and compared in lower case, is greater than the key in lower case.

#include "database/pieced_text.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace kiv {

// Called once per game, in text order: its row in the full game list and its block.
using SortStep = std::function<void(std::size_t row, std::string_view block)>;

// The sorted text, as pieces of `text`: the leading lines, the blocks in sorted order and the closing
// line ".end" + CR LF. The input's own closing line, if any, is taken off first, and a last line
// without CR LF gets one.
PiecedText sortGames(std::string_view text, const SortStep& step = {});

} // namespace kiv
