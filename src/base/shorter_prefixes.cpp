#include "base/shorter_prefixes.h"

#include <algorithm>
#include <numeric>

namespace kiv {

std::vector<std::optional<std::size_t>> firstShorterPrefixes(const std::vector<std::string>& texts) {
    // In sorted order the texts that begin a text stand before it, and every text between such a one and
    // it begins with it too: one walk with a stack of the texts that begin the current one finds them all.
    std::vector<std::size_t> sorted(texts.size());
    std::iota(sorted.begin(), sorted.end(), std::size_t{0});
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
    struct Beginner {
        std::size_t text;
        std::size_t first; // the first in the list's order of this text and those below it on the stack
    };
    std::vector<Beginner> stack;
    std::vector<std::optional<std::size_t>> prefixes(texts.size());
    for (const std::size_t current : sorted) {
        // An equal text that came first (with the lower place) stands for it: the same texts begin both.
        if (!stack.empty() && texts[stack.back().text] == texts[current]) {
            prefixes[current] = prefixes[stack.back().text];
            continue;
        }
        while (!stack.empty() && !texts[current].starts_with(texts[stack.back().text])) {
            stack.pop_back();
        }
        if (!stack.empty()) {
            prefixes[current] = stack.back().first;
        }
        stack.push_back({current, stack.empty() ? current : std::min(current, stack.back().first)});
    }
    return prefixes;
}

} // namespace kiv
