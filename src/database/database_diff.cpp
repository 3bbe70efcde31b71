/*
 * Compares two database texts on two levels: games by their header lines and, inside a paired game
 * whose bytes differ, cheat entries by listed name. Both levels cut the text into named pieces,
 * pair them with pairByName, walk the second text for what was added or changed, then the first
 * for what found no partner. The pieces are views into the two texts given, and names are copied
 * only into the result.
 */
#include "database/database_diff.h"

#include "base/text.h"
#include "cheats/listed_name.h"
#include "database/layout.h"
#include "database/merge.h"

#include <unordered_map>

namespace kiv {

namespace {

// Pieces of a text, each under a name: games under their header lines, entries under listed names.
struct Named {
    std::string_view name;
    std::string_view bytes;
};

// For each piece of `after`, the index of its partner in `before` (npos for none): the k-th piece of a
// name pairs with the k-th piece of the same name. `paired` says which pieces of `before` have one.
std::vector<std::size_t> pairByName(const std::vector<Named>& before, const std::vector<Named>& after,
                                    std::vector<bool>& paired) {
    // With names A, B, A before and A, A, A after, the partners are 0, 2 and npos, and `paired`
    // becomes true, false, true.
    std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Indexes are added in rising order, so the k-th one in a list is the k-th occurrence of
        // that name.
        byName[before[i].name].push_back(i);
    }
    // How many pieces of each name in `before` already have a partner.
    std::unordered_map<std::string_view, std::size_t> taken;
    std::vector<std::size_t> partners(after.size(), npos);
    paired.assign(before.size(), false);
    for (std::size_t j = 0; j < after.size(); ++j) {
        const auto same = byName.find(after[j].name);
        std::size_t& next = taken[after[j].name];
        if (same != byName.end() && next < same->second.size()) {
            partners[j] = same->second[next++];
            paired[partners[j]] = true;
        }
    }
    return partners;
}

std::vector<Named> gamesOf(std::string_view text) {
    std::vector<Named> games;
    forEachMergedGame(text, [&](std::string_view line, std::string_view block) { games.push_back({line, block}); });
    return games;
}

// The entries of a block: each description line with the lines up to the next one.
std::vector<Named> entriesOf(std::string_view block) {
    std::vector<Named> entries;
    // Entries begin after the header line; a block without any CR LF is a header line alone and
    // has none.
    const std::size_t firstLineEnd = findCrLf(block, 0);
    for (std::size_t start = firstLineEnd == npos ? block.size() : firstLineEnd + 2; start < block.size();) {
        const std::size_t end = findCrLf(block, start);
        const std::size_t next = end == npos ? block.size() : end + 2;
        const std::string_view line = block.substr(start, (end == npos ? block.size() : end) - start);
        if (isDescriptionLine(line)) {
            entries.push_back({listedName(line), block.substr(start, next - start)});
        } else if (!entries.empty()) {
            // The entry's bytes end exactly where this line starts, so the view grows in place: a
            // 20-byte description line and a 19-byte code line, line ends included, make 39 bytes.
            // Lines before the first description line belong to no entry.
            const std::string_view& last = entries.back().bytes;
            entries.back().bytes = std::string_view(last.data(), last.size() + (next - start));
        }
        start = next;
    }
    return entries;
}

// Can be empty for a game that changed: when only lines before its first entry differ, or when
// entries of different names merely swapped places.
std::vector<CheatDifference> cheatDifferences(std::string_view before, std::string_view after) {
    const std::vector<Named> old = entriesOf(before);
    const std::vector<Named> now = entriesOf(after);
    std::vector<bool> paired;
    const std::vector<std::size_t> partners = pairByName(old, now, paired);
    std::vector<CheatDifference> cheats;
    for (std::size_t j = 0; j < now.size(); ++j) {
        if (partners[j] == npos) {
            cheats.push_back({Change::Added, std::string(now[j].name)});
        } else if (old[partners[j]].bytes != now[j].bytes) {
            cheats.push_back({Change::Changed, std::string(now[j].name)});
        }
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!paired[i]) {
            cheats.push_back({Change::Removed, std::string(old[i].name)});
        }
    }
    return cheats;
}

} // namespace

// With games X and Y before, and a changed Y and a new Z after, the list reads Y changed, Z added,
// X removed.
DatabaseDifferences diffDatabases(std::string_view before, std::string_view after) {
    const std::vector<Named> old = gamesOf(before);
    const std::vector<Named> now = gamesOf(after);
    std::vector<bool> paired;
    const std::vector<std::size_t> partners = pairByName(old, now, paired);
    DatabaseDifferences differences;
    for (std::size_t j = 0; j < now.size(); ++j) {
        if (partners[j] == npos) {
            differences.games.push_back({Change::Added, gameKey(now[j].name), {}});
            ++differences.added;
        } else if (old[partners[j]].bytes != now[j].bytes) {
            differences.games.push_back(
                {Change::Changed, gameKey(now[j].name), cheatDifferences(old[partners[j]].bytes, now[j].bytes)});
            ++differences.changed;
        } else {
            // Unchanged games are counted but not listed; a game that only moved within the text
            // counts here too.
            ++differences.unchanged;
        }
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!paired[i]) {
            differences.games.push_back({Change::Removed, gameKey(old[i].name), {}});
            ++differences.removed;
        }
    }
    return differences;
}

} // namespace kiv
