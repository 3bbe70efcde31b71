#pragma once
// Which texts of a list begin with another, shorter one of the list: serials that another serial of a
// game begins, file names that another begins.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

// For each text, the first (in the list's order) of the shorter texts of the list that begin it; nothing
// when none does. Time linear in the texts' length, after sorting them.
std::vector<std::optional<std::size_t>> firstShorterPrefixes(const std::vector<std::string>& texts);

} // namespace kiv
