/*
 * Scans a list of names for a text, letter case aside, and remembers that text between searches. A
 * new search, one from a given position and one after the selection all end in the same forward
 * scan.
 */
#include "database/find_cheat.h"

#include "base/text_case.h"

namespace kiv {

std::optional<std::size_t> findCheatEntry(const std::vector<std::string>& entries, std::string_view text,
                                          std::size_t start) {
    for (std::size_t i = start; i < entries.size(); ++i) {
        if (containsNoCase(entries[i], text)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> CheatFinder::findCheat(const std::vector<std::string>& entries, const Ask& ask) {
    findcheat = ask();
    if (findcheat.empty()) {
        return std::nullopt;
    }
    return findCheatEntry(entries, findcheat, 0);
}

std::optional<std::size_t> CheatFinder::findCheatFrom(const std::vector<std::string>& entries, std::size_t start,
                                                      const Ask& ask) {
    if (findcheat.empty()) {
        // The start is dropped here: a text just asked for is searched from entry 0.
        return findCheat(entries, ask);
    }
    return findCheatEntry(entries, findcheat, start);
}

std::optional<std::size_t> CheatFinder::findNext(const std::vector<std::string>& entries,
                                                 std::optional<std::size_t> selected, const Ask& ask) {
    // With the last entry selected the start equals the size, so nothing is found.
    return findCheatFrom(entries, selected ? *selected + 1 : 0, ask);
}

} // namespace kiv
