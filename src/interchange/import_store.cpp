/*
 * Merges imported cheats into the text block of one game in the document. The block is a
 * "#title#id" line followed by entries, and an import replaces an entry of the same listed name or
 * goes at the end. storeImportedCheats first brings the right block into gamecontent, then maps
 * names to byte ranges, gives each distinct name one slot, and builds the new block in a single
 * forward pass. The maps hold views into the old block and the cheats, so neither may change until
 * the new text is complete.
 */
#include "interchange/import_store.h"

#include "base/text.h"
#include "cheats/listed_name.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace kiv {

namespace {

// Byte offsets into the block; end is one past the last byte.
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The listed name a stored description line is replaced under: after a quotation mark or "&" the rest of
// the line, after "§N " or "§R " the rest after those three characters.
std::optional<std::string_view> replacedNameOf(std::string_view line) {
    if (line.empty()) {
        return std::nullopt;
    }
    if (line[0] == kPlainMarker || line[0] == kGroupMarker) {
        return line.substr(1);
    }
    if (line.size() >= 3 && line[0] == kJokerMarker && (line[1] == 'N' || line[1] == 'R') && line[2] == ' ') {
        return line.substr(3);
    }
    return std::nullopt;
}

// Where replacing an entry under each listed name cuts the block: from the last of the first run of
// entries with that name, up to the next line that begins another entry or a game, or to the end.
std::unordered_map<std::string_view, Range> replacedRanges(std::string_view block) {
    std::unordered_map<std::string_view, Range> ranges;
    // Points into the map while further names are added, which is sound because unordered_map
    // keeps its elements in place when it rehashes.
    Range* open = nullptr;
    std::string_view openName;
    const std::size_t headerEnd = findCrLf(block, 0);
    for (std::size_t start = headerEnd == npos ? block.size() : headerEnd + 2; start < block.size();) {
        const std::size_t end = findCrLf(block, start);
        const std::string_view line = block.substr(start, end == npos ? npos : end - start);
        // substr copes with an empty line, where line[0] would not.
        if (isDescriptionLine(line) || line.substr(0, 1) == "#") {
            const std::optional<std::string_view> name = replacedNameOf(line);
            // With entries A at 10, A at 30 and B at 50, the start moves from 10 to 30 and B sets
            // the end, so the range of A is 30 to 50.
            if (open && name == openName) {
                open->start = start;
            } else {
                // Any other entry closes the open range, even one without a listed name.
                if (open) {
                    open->end = start;
                    open = nullptr;
                }
                if (name) {
                    // The end is preset to the block's end for an entry nothing follows. A name
                    // met again after a different entry keeps its first range.
                    const auto [it, first] = ranges.try_emplace(*name, Range{start, block.size()});
                    if (first) {
                        open = &it->second;
                        openName = *name;
                    }
                }
            }
        }
        start = end == npos ? block.size() : end + 2;
    }
    return ranges;
}

// Nothing is added after the codes, so they must bring their own final line break for the next
// entry to start on a new line.
std::string plainEntry(const ImportedCheat& cheat) {
    std::string entry(1, kPlainMarker);
    entry.append(cheat.description).append(kCrLf).append(cheat.codes);
    return entry;
}

struct Slot {
    std::size_t cheat;          // the last cheat stored here
    std::optional<Range> range; // the entry it replaces; none: it goes at the end
};

} // namespace

ImportStoreResult storeImportedCheats(Document& document, const ImportSettings& settings,
                                      const std::vector<ImportedCheat>& cheats, std::size_t listRows,
                                      const Progress& progress) {
    ImportStoreResult result;
    const std::string key = settings.GameTitle + "#" + settings.GameID;
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        // A cheat without a description is left out. The result holds indices into cheats,
        // including those a later cheat of the same name overrides.
        if (!cheats[i].description.empty()) {
            result.stored.push_back(i);
        }
    }
    if (result.stored.empty()) {
        return result;
    }
    const std::string header = "#" + key + std::string(kCrLf);
    if (!document.gamecontent.starts_with(header)) {
        document.FillCheats(key, listRows, progress);
    }
    // Checked again after FillCheats: if the header is still not there, the game counts as new and
    // starts with a block of only its header line.
    result.newGame = !document.gamecontent.starts_with(header);
    if (result.newGame) {
        document.gamecontent = header;
        result.gameindex = document.gameindex;
    }
    const std::string_view block = document.gamecontent;
    const std::unordered_map<std::string_view, Range> ranges = replacedRanges(block);
    std::vector<Slot> slots;
    std::unordered_map<std::string_view, std::size_t> slotOfName;
    for (const std::size_t i : result.stored) {
        const std::string_view name = cheats[i].description;
        if (progress) {
            progress("Adding cheat " + cheats[i].description);
        }
        const auto [it, first] = slotOfName.try_emplace(name, slots.size());
        if (!first) {
            // A repeated name keeps the slot of its first cheat but takes the content of the last.
            slots[it->second].cheat = i;
            continue;
        }
        const auto range = ranges.find(name);
        slots.push_back({i, range == ranges.end() ? std::nullopt : std::optional<Range>(range->second)});
    }
    std::vector<const Slot*> inPlace;
    for (const Slot& slot : slots) {
        if (slot.range) {
            inPlace.push_back(&slot);
        }
    }
    // The copy below only moves forward, so the ranges must be in order of position; they do not
    // overlap. The pointers hold because slots no longer grows.
    std::sort(inPlace.begin(), inPlace.end(),
              [](const Slot* a, const Slot* b) { return a->range->start < b->range->start; });
    std::string stored;
    stored.reserve(block.size());
    std::size_t copied = 0;
    for (const Slot* slot : inPlace) {
        // In a block of 100 bytes with ranges 20–40 and 60–80, this copies 0–20 and 40–60, each
        // followed by its new entry; the rest from 80 is added after the loop.
        stored.append(block.substr(copied, slot->range->start - copied)).append(plainEntry(cheats[slot->cheat]));
        copied = slot->range->end;
    }
    stored.append(block.substr(copied));
    for (const Slot& slot : slots) {
        if (!slot.range) {
            stored.append(plainEntry(cheats[slot.cheat]));
        }
    }
    // Ends the validity of block and of the names in ranges, so neither may be used from here on.
    document.gamecontent = std::move(stored);
    document.DataChanged = true;
    return result;
}

} // namespace kiv
