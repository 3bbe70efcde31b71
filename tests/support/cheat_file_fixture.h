#pragma once
// Small helpers for the tests of other emulators' cheat files: files written as lines, and what a reader
// gives in a form that reads well in an expectation.

#include "cheats/cheat_composer.h"
#include "interchange/formats/imported_game.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace kiv::test {

// The lines, each ended by LF.
inline std::string lfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text.append(line).append("\n");
    }
    return text;
}

// The game's cheats as the database stores them, each line ended by "\n" instead of CR LF.
inline std::string entriesOf(const ImportedGame& game) {
    std::string text;
    for (const Cheat& cheat : game.cheats) {
        for (const char c : composeCheat(cheat)) {
            if (c != '\r') {
                text.push_back(c);
            }
        }
    }
    return text;
}

// The notes, one "cheat: kind" per line; "(game)" for a note about the game.
inline std::string notesOf(const CheatFileContent& content) {
    std::string text;
    for (const LossEvent& event : content.events) {
        text.append(event.cheat.empty() ? "(game)" : event.cheat).append(": ").append(lossKindName(event.kind));
        text.push_back('\n');
    }
    return text;
}

// The detail of the first note of the kind; empty when there is none.
inline std::string detailOf(const CheatFileContent& content, LossKind kind) {
    for (const LossEvent& event : content.events) {
        if (event.kind == kind) {
            return event.detail;
        }
    }
    return {};
}

// One row of a reader's case table: a file, the cheats it gives and the notes.
struct ReadCase {
    const char* what;
    std::string file;
    std::string entries; // the cheats as stored, "\n" for CR LF
    std::string notes;   // "cheat: kind" lines
};

inline void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

// The expectations of a row on what a reader gave: one game, with the row's cheats and notes.
inline void expectRead(const CheatFileContent& content, const ReadCase& c) {
    ASSERT_EQ(content.games.size(), 1u);
    EXPECT_EQ(entriesOf(content.games[0]), c.entries);
    EXPECT_EQ(notesOf(content), c.notes);
}

} // namespace kiv::test
