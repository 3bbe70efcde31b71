#pragma once
// Files whose cheats are each a header line (a name, maybe with a comment or an enabled mark) followed by
// code lines: PCSX, ePSXe and the games of DuckStation's older database share how those are imported.

#include "interchange/formats/cheat_collector.h"
#include "interchange/formats/foreign_text.h"
#include "interchange/formats/imported_game.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct HeadedCheat {
    std::string_view name;
    std::string_view comment;
    bool enabled = false;
    std::vector<std::string_view> lines; // trimmed, not empty
};

struct HeadedCheats {
    std::vector<HeadedCheat> cheats;
    std::size_t comments = 0; // comment lines, which are not imported
    std::size_t before = 0;   // other lines before the first cheat, which belong to none

    // A line of the current cheat, or one before the first.
    void addLine(std::string_view line);
};

// Imports the cheats in order: the lines that belong to no cheat and the comment lines are counted in
// game notes; an enabled cheat is reported, as the database keeps no enable state.
void importHeadedCheats(const HeadedCheats& file, CheatCollector& collector);

// How a one-game file of headed cheats is read: lines split at LF, trimmed of `blanks`, the empty ones
// passed over; a byte order mark noted with `byteOrderMarkNote` when the emulator does not read one.
struct HeadedFileRules {
    std::string_view blanks;
    std::string_view byteOrderMarkNote; // empty: the emulator reads one
};

// Reads such a file (its ID comes from its name, in the identity step): `sortLine(line, file, collector)` puts each
// line into the cheats, and they are imported as importHeadedCheats does.
template <typename SortLine>
CheatFileContent readHeadedFile(std::string_view bytes, const HeadedFileRules& rules, SortLine&& sortLine) {
    CheatFileContent content;
    content.games.emplace_back();
    ImportedGame& game = content.games.back();
    CheatCollector collector(0, content.events);
    const DecodedText text = decodeForeignText(bytes);
    if (text.byteOrderMark && !rules.byteOrderMarkNote.empty()) {
        collector.gameNote(LossKind::Encoding, std::string(rules.byteOrderMarkNote));
    }
    HeadedCheats file;
    for (const std::string_view raw : splitAtLineFeeds(text.utf8())) {
        if (const std::string_view line = trimSet(raw, rules.blanks); !line.empty()) {
            sortLine(line, file, collector);
        }
    }
    importHeadedCheats(file, collector);
    game.cheats = collector.finish();
    return content;
}

} // namespace kiv
