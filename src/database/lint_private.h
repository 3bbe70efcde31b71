#pragma once
// The two halves of the lint: the rules about games, which look across the whole list of header lines,
// and the rules about one game block.

#include "database/lint.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::lint {

struct Game {
    std::string_view header; // the header line without its CR LF
    std::size_t start = 0;   // offset of the header line in the text
    std::size_t line = 0;    // its line number, from 1
    // name + "#" + ID: the header line after its "#", or for a header line without its second "#" that
    // and "#", kept in `ownKey`.
    std::string_view key() const { return ownKey.empty() ? header.substr(1) : std::string_view(ownKey); }
    std::string ownKey;
    std::string lowerId; // the ID in lower case, as id-names and id-prefix compare it
    // Hashes of the key, of the key in lower case and of lowerId, for the tables of the rules.
    std::uint64_t keyHash = 0, lowerKeyHash = 0, idHash = 0;
};

// The game of a header line at `start`, its line number still to be set; `buffer` is room for the
// thread's work.
Game gameOfHeader(std::string_view header, std::size_t start, std::string& buffer);

// "Name#ID (line 12)": how a detail names another game or cheat.
std::string named(std::string_view name, std::size_t line);

// The findings of the rules about games, duplicate-game to id-prefix: at most one per rule and game, by
// game and then by rule. Each game is compared with the earlier ones only; hashing and one sort of the
// IDs keep it linear in the length of the header lines, however many games share a key or an ID. The
// rules' tables are made side by side.
std::vector<LintFinding> gameFindings(const std::vector<Game>& games);

// The rules about a game's identity, id-unknown and name-differs: the game's ID and name against the
// names a DAT gives for the ID. Hands them on and gives their number.
std::size_t identityFindings(const Game& game, std::size_t row, const decltype(LintOptions::discNames)& discNames,
                             const LintFound& found);

// The rules about one game block, empty-game to unsupported-code. Keeps its buffers from block to block, so
// that a game costs what its lines cost.
class BlockLinter {
public:
    explicit BlockLinter(std::optional<CheatTarget> target) : target_(target) {}

    // Hands on the block's findings, by rule and then by cheat, and gives their number. `row` is the
    // game's row; the block is the text from `game.start` on, and the findings' offsets are offsets in
    // the text.
    std::size_t lint(std::string_view block, const Game& game, std::size_t row, const LintFound& found);

private:
    struct Entry {
        std::size_t start = 0; // offset of the description line in the text
        std::size_t line = 0;
        std::string_view name;
        std::optional<std::string_view> folder; // the menu folder, before the last "\\" of the name
        bool joker = false;
        std::size_t firstCode = 0, endCode = 0; // its code lines in codes_
        // What the entry's codes do, as one text in normalized_: its code lines, and for codes with
        // wildcards its extension lines too; empty without code lines.
        std::size_t codesBegin = 0, codesEnd = 0;
    };
    struct CodeLine {
        std::string_view stored; // trimmed, as a finding quotes it
        std::size_t lineNumber = 0;
        std::size_t at = 0; // in normalized_: in capitals with the spaces left out, as the check reads it
        std::size_t size = 0;
    };
    // A byte that a cheat writes unconditionally, with the code line that writes it.
    struct ByteWrite {
        std::uint64_t slot = 0; // the address twice, and 1 for the second byte of a 16-bit write
        std::size_t entry = 0;
        std::size_t order = 0; // among the block's writes
        std::uint8_t value = 0;
        std::string_view line;
    };
    struct Conflict {
        std::size_t other; // the earlier entry, npos when none
        std::string_view line, otherLine;
    };

    void readEntries(std::string_view block, const Game& game);
    void endEntry();
    std::string_view code(const CodeLine& line) const {
        return std::string_view(normalized_).substr(line.at, line.size);
    }
    std::string_view codesOf(const Entry& entry) const;
    void firstOfEqual(const std::function<std::string_view(std::size_t)>& key);
    void collectWrites();
    void findConflicts();

    std::optional<CheatTarget> target_;
    std::vector<Entry> entries_;
    std::vector<CodeLine> codes_;
    std::string normalized_;
    std::string extensions_;                 // of the entry being read
    bool wildcards_ = false;                 // in the codes of the entry being read
    std::vector<std::size_t> order_, first_; // of firstOfEqual
    std::vector<ByteWrite> writes_;
    std::vector<Conflict> conflicts_;
};

// How the lint cuts its work: the parts the header lines are searched in, the text of a range of games
// whose blocks one thread lints, and the threads.
struct Split {
    std::size_t parts = 1;
    std::size_t rangeText = 1;
    std::size_t workers = 1;
};

// lintDatabase cut so.
LintTotals lintInParts(std::string_view text, const LintOptions& options, const LintFound& found,
                       const Progress& progress, const Split& split);

} // namespace kiv::lint
