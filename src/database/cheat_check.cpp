#include "database/cheat_check.h"

#include "cheats/cheat_fields.h"
#include "cheats/cheat_validation.h"
#include "database/cheat_listing.h"
#include "database/layout.h"

#include <optional>
#include <unordered_map>

namespace kiv {

namespace {

void checkBlock(std::string_view block, CheatCheck& check) {
    const std::vector<std::string> names = listCheatNames(block);
    check.cheats += names.size();
    if (names.empty()) {
        return;
    }
    const std::string key = gameKey(block.substr(0, findCrLf(block, 0)));
    const EntryReader reader(block);
    const ExtensionGroups groups(block);
    // Entries listed under the same name are read, and so judged, alike: judge each name once.
    std::unordered_map<std::string_view, std::string> verdicts;
    for (const std::string& name : names) {
        auto [verdict, fresh] = verdicts.try_emplace(name);
        if (fresh) {
            const std::optional<CheatFields> fields = showCheat(reader, block, name);
            verdict->second = fields ? ValidateCheat(*fields, groups).message : std::string(kUnreadableCheat);
        }
        if (!verdict->second.empty()) {
            check.invalid.push_back({key, name, verdict->second});
        }
    }
}

} // namespace

CheatCheck checkAllCheats(std::string_view text) {
    CheatCheck check;
    // Each block ends where the next header line begins; only the last one needs the end of the text.
    std::size_t blockStart = npos;
    forEachHeaderLine(text, [&](std::size_t start, std::string_view) {
        if (blockStart != npos) {
            checkBlock(text.substr(blockStart, start - blockStart), check);
        }
        ++check.games;
        blockStart = start;
    });
    if (blockStart != npos) {
        checkBlock(text.substr(blockStart, blockEnd(text, blockStart) - blockStart), check);
    }
    return check;
}

} // namespace kiv
