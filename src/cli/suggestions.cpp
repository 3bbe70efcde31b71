#include "cli/suggestions.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace kiv::cli {

namespace {

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

std::string_view withoutDashes(std::string_view name) {
    return name.substr(std::min(name.find_first_not_of('-'), name.size()));
}

// Edits (a letter added, dropped, changed, or two neighbours swapped) that make `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// A short name is mistyped by a letter, a longer one by up to three.
std::size_t mostEdits(std::size_t length) {
    return length <= 4 ? 1 : length <= 8 ? 2 : 3;
}

} // namespace

std::optional<std::string> closestName(std::string_view typed, const std::vector<std::string>& candidates) {
    const std::string word = lowered(typed);
    // A mistyped word is compared as a whole, but never when it is too long to be any of the names.
    if (word.size() > 64 || withoutDashes(word).empty()) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
    const std::string* onlyStart = nullptr;
    std::size_t starts = 0;
    for (const std::string& candidate : candidates) {
        const std::string name = lowered(candidate);
        const std::size_t distance = editDistance(word, name);
        if (distance <= mostEdits(withoutDashes(name).size()) && distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
        if (withoutDashes(word).size() >= 2 && name.starts_with(word)) {
            onlyStart = &candidate;
            ++starts;
        }
    }
    if (!best && starts == 1) {
        best = *onlyStart;
    }
    return best;
}

std::string namesInWords(const std::vector<std::string>& names) {
    std::string words;
    for (std::size_t i = 0; i < names.size(); ++i) {
        words.append(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ").append(names[i]);
    }
    return words;
}

} // namespace kiv::cli
