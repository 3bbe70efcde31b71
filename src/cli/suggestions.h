#pragma once
// "Did you mean ...": the known name that a mistyped one was most likely meant to be.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::cli {

// The candidate closest to `typed` (letter case aside): one a letter or two away, by the length of the
// name, with a letter swapped counting as one, or the only one that `typed` begins; nothing when none is.
std::optional<std::string> closestName(std::string_view typed, const std::vector<std::string>& candidates);

// The names as a list for a message: "a, b or c".
std::string namesInWords(const std::vector<std::string>& names);

} // namespace kiv::cli
