#pragma once
// The lint of a whole database: what the check of single cheats cannot see. Games that cannot be
// opened or are listed twice, IDs shared or extended by other games, games without cheats, cheats that
// cannot be opened, repeat each other or cannot be on together, and code types an emulator does not run.

#include "cheats/code_support.h"
#include "database/progress.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// In the order in which a game's findings are reported; each has its row in lintRules().
enum class LintRule {
    DuplicateGame,    // a header line with the key of an earlier game: its block cannot be opened by its key
    CaseTwins,        // a key that differs from an earlier one only in letter case
    IdNames,          // an ID (letter case ignored) that an earlier game has under another name
    IdPrefix,         // an ID that is an earlier game's ID with a suffix, or the beginning of one
    EmptyGame,        // a game without cheats
    DuplicateCheat,   // a cheat with the listed name of an earlier cheat of its game: only the first opens
    SameCodes,        // a cheat with the code lines of an earlier cheat of its game, in the same order
    ConflictingCodes, // a cheat that writes another constant value where an earlier one of its game writes
    UnsupportedCode,  // a code line of a type that an emulator of the target does not run
    IdUnknown,        // an ID that no disc of the DAT has
    NameDiffers,      // a name that is none of the DAT's names for the game's ID, letter case aside
};

struct LintRuleRow {
    LintRule rule;
    std::string_view name;    // as the command line prints it: "duplicate-game"
    std::string_view meaning; // one line for the help
    bool aboutGames;          // the rule is about games, not about cheats
    bool needsTarget;         // reported only when a target is given
    bool needsDat = false;    // reported only when a DAT's disc names are given
};

// Every rule, in the order of the enum.
std::span<const LintRuleRow> lintRules();
// "duplicate-game", "case-twins", ...
std::string_view lintRuleName(LintRule rule);
std::optional<LintRule> lintRuleNamed(std::string_view name);

struct LintFinding {
    LintRule rule = LintRule::DuplicateGame;
    std::string key;                // name + "#" + ID of the game's header line
    std::string listedName;         // the cheat's listed name; empty for a rule about a game
    std::string detail;             // for a finding about two games or cheats, names the earlier one
    std::vector<std::size_t> lines; // the line numbers that the detail names ("line 12"), in order
    // Where the game and the cheat stand, so that a window can select them: the game's row in the
    // unfiltered game list (its place among the header lines), the offset of its header line in the text,
    // the cheat's row in the game's cheat list and the offset of its description line (npos for a rule
    // about a game).
    std::size_t gameRow = 0;
    std::size_t gameStart = 0;
    std::size_t cheatRow = std::string_view::npos;
    std::size_t cheatStart = std::string_view::npos;
};

// The detail with the numbers of its "line N" left out ("line"), so that a finding reads the same when
// lines before it were added or removed. `lines` are the numbers the detail names, in order.
std::string detailWithoutLines(std::string_view detail, const std::vector<std::size_t>& lines);

struct LintReport {
    std::size_t games = 0;             // games read
    std::vector<LintFinding> findings; // by game in text order; within a game by rule, then by cheat
    // The number of games with at least one finding.
    std::size_t gamesWithFindings() const;
};

struct LintOptions {
    // The emulators whose cheat files the database is for: their code types are checked too.
    std::optional<CheatTarget> target;
    // The standard names of the discs of an ID (Windows-1252), as a DAT lists them; nothing for an ID the
    // DAT does not list. With it, id-unknown and name-differs are checked.
    std::function<std::optional<std::vector<std::string>>(std::string_view id)> discNames;
};

// One pass over the database text. `progress` hears "Checking game N" as the games are read.
LintReport lintDatabase(std::string_view text, const LintOptions& options = {}, const Progress& progress = {});

struct LintTotals {
    std::size_t games = 0;
    std::size_t findings = 0;
    std::size_t gamesWithFindings = 0;
};

// Receives the findings in the order of LintReport, each as soon as its game is done.
using LintFound = std::function<void(const LintFinding&)>;

// The same pass, handing the findings on instead of keeping them: a report of every cheat of a large
// database is never held at once.
LintTotals lintDatabase(std::string_view text, const LintOptions& options, const LintFound& found,
                        const Progress& progress = {});

} // namespace kiv
