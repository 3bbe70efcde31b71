#include "database/import_store.h"

#include "base/first_of_equal.h"
#include "base/game_key.h"
#include "base/text.h"
#include "cheats/block_lines.h"
#include "cheats/cheat_composer.h"
#include "cheats/listed_name.h"
#include "database/cheat_edits.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

namespace kiv {

namespace {

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The one listed name a stored line is the description line of, for replacing: after a quotation mark
// or "&" the rest of the line, after "§N " or "§R " the rest after those three characters.
std::optional<std::string_view> replacedNameOf(std::string_view line) {
    if (line.empty()) {
        return std::nullopt;
    }
    if (line[0] == kPlainMarker || line[0] == kGroupMarker) {
        return line.substr(1);
    }
    if (hasJokerDirection(line)) {
        return line.substr(3);
    }
    return std::nullopt;
}

// For every listed name at once, the part of the block that replacing the entry of that name cuts out
// (as entrySpan finds it for one name): from the last line of the first run of description lines of
// that name up to the next line that begins another entry, or to the end of the block. Nothing for a
// block that holds another header line or ends without CR LF (only a copy written directly can): an
// entry added behind such a line is not found again, so there the cheats are stored one by one.
std::optional<std::unordered_map<std::string_view, Range>> replacedRanges(std::string_view block) {
    if (!endsWithCrLf(block)) {
        return std::nullopt;
    }
    std::unordered_map<std::string_view, Range> ranges;
    Range* open = nullptr;
    std::string_view openName;
    const std::size_t otherGame = forEachBlockLine(block, [&](std::size_t start, std::string_view line) {
        if (!isDescriptionLine(line)) {
            return true;
        }
        const std::optional<std::string_view> name = replacedNameOf(line);
        if (open && name == openName) {
            open->start = start;
            return true;
        }
        if (open) {
            open->end = start;
            open = nullptr;
        }
        if (name) {
            const auto [it, first] = ranges.try_emplace(*name, Range{start, block.size()});
            if (first) {
                open = &it->second;
                openName = *name;
            }
        }
        return true;
    });
    if (otherGame != npos) {
        return std::nullopt;
    }
    return ranges;
}

struct Slot {
    std::size_t cheat;          // the last cheat stored here
    std::optional<Range> range; // the entry it replaces; none: it goes at the end
};

AddCheatResult storeOne(Document& document, const ImportTarget& target, const Cheat& cheat, std::size_t listRows,
                        const Progress& progress) {
    return addCheat(document, {target.key(), cheat.description, target.name, target.id, cheat}, listRows, progress);
}

// The cheats after the first: into the checked-out block in one pass, or one by one when its entries
// cannot all be found again.
void storeRest(Document& document, const ImportTarget& target, const std::vector<Cheat>& cheats,
               std::span<const std::size_t> rest, std::size_t listRows, const Progress& progress) {
    if (const std::optional<std::string> stored = storedIntoBlock(document.gameCopy(), cheats, rest, progress)) {
        document.replaceInCopy(0, document.gameCopy().size(), *stored);
        document.markChanged();
        return;
    }
    for (const std::size_t i : rest) {
        storeOne(document, target, cheats[i], listRows, progress);
    }
}

} // namespace

std::optional<std::string> storedIntoBlock(std::string_view block, const std::vector<Cheat>& cheats,
                                           std::span<const std::size_t> order, const Progress& progress) {
    const std::optional<std::unordered_map<std::string_view, Range>> ranges = replacedRanges(block);
    if (!ranges) {
        return std::nullopt;
    }
    std::vector<Slot> slots;
    slots.reserve(order.size());
    FirstOfEqual slotOfName(order.size()); // the slot of each description
    for (const std::size_t i : order) {
        const std::string_view name = cheats[i].description;
        if (progress) {
            progress("Adding cheat " + cheats[i].description);
        }
        const std::size_t slot = slotOfName.firstOf(hashOfText(name), slots.size(), [&](std::size_t other) {
            return cheats[slots[other].cheat].description == name;
        });
        if (slot < slots.size()) {
            slots[slot].cheat = i;
            continue;
        }
        const auto range = ranges->find(name);
        slots.push_back({i, range == ranges->end() ? std::nullopt : std::optional<Range>(range->second)});
    }
    std::vector<const Slot*> inPlace;
    for (const Slot& slot : slots) {
        if (slot.range) {
            inPlace.push_back(&slot);
        }
    }
    std::sort(inPlace.begin(), inPlace.end(),
              [](const Slot* a, const Slot* b) { return a->range->start < b->range->start; });
    std::string stored;
    stored.reserve(block.size());
    std::size_t copied = 0;
    for (const Slot* slot : inPlace) {
        stored.append(block, copied, slot->range->start - copied);
        appendComposedCheat(stored, cheats[slot->cheat]);
        copied = slot->range->end;
    }
    stored.append(block, copied);
    for (const Slot& slot : slots) {
        if (!slot.range) {
            appendComposedCheat(stored, cheats[slot.cheat]);
        }
    }
    return stored;
}

ImportStoreResult storeImportedCheats(Document& document, const ImportTarget& target, const std::vector<Cheat>& cheats,
                                      std::size_t listRows, const Progress& progress) {
    ImportStoreResult result;
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        if (!cheats[i].description.empty()) {
            result.stored.push_back(i);
        }
    }
    if (result.stored.empty()) {
        return result;
    }
    const std::string key = target.key();
    EditStep step(document, {"Import from HTML", target.name}, {key, {}});
    // The first store checks the game out or creates it, as storing any cheat does; the rest go into
    // the block in one pass.
    const AddCheatResult added = storeOne(document, target, cheats[result.stored.front()], listRows, progress);
    result.newGame = added.newGame;
    result.newGameRow = added.newGameRow;
    const std::span<const std::size_t> rest = std::span(result.stored).subspan(1);
    if (!rest.empty()) {
        storeRest(document, target, cheats, rest, listRows, progress);
    }
    step.placeAfter({key, {}}); // the game, not the cheat stored last
    return result;
}

} // namespace kiv
