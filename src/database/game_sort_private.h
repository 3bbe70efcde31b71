#pragma once
// Sort Games with its work cut into a given number of parts, so that tests can try any cut.

#include "database/game_sort.h"

#include <cstddef>

namespace kiv {

// sortGames with the work done in `parts` parts side by side; sortGames picks the parts by the size of
// the text. The result does not depend on the parts.
PiecedText sortGamesInParts(std::string_view text, std::size_t parts, const SortStep& step = {});

} // namespace kiv
