#pragma once
// Find Cheat and Find Next over the listed names of the checked-out game's cheats.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// The first entry at or after `start` that contains `text`, letter case ignored; no wrap-around.
std::optional<std::size_t> findCheatEntry(const std::vector<std::string>& entries, std::string_view text,
                                          std::size_t start);

class CheatFinder {
public:
    // Asks for the search text; a cancelled box answers an empty text.
    using Ask = std::function<std::string()>;

    // The text last entered for Find Cheat; every Find Cheat replaces it, an empty answer included.
    std::string findcheat;

    // Each returns the entry to select, or nothing (the selection stays as it is).
    std::optional<std::size_t> findCheat(const std::vector<std::string>& entries, const Ask& ask);
    // Asks first when there is no search text yet.
    std::optional<std::size_t> findCheatFrom(const std::vector<std::string>& entries, std::size_t start,
                                             const Ask& ask);
    // From the entry after the selected one; the first entry when none is selected.
    std::optional<std::size_t> findNext(const std::vector<std::string>& entries, std::optional<std::size_t> selected,
                                        const Ask& ask);
};

} // namespace kiv
