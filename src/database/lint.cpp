#include "database/lint.h"

#include "base/ordered_work.h"
#include "base/text.h"
#include "base/work_threads.h"
#include "database/header_lines.h"
#include "database/layout.h"
#include "database/lint_private.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kiv {

namespace {

constexpr LintRuleRow kRules[] = {
    {LintRule::DuplicateGame, "duplicate-game", "a game listed again under an earlier game's key", true, false},
    {LintRule::CaseTwins, "case-twins", "a key that differs from an earlier one only in letter case", true, false},
    {LintRule::IdNames, "id-names", "an ID that an earlier game has under another name", true, false},
    {LintRule::IdPrefix, "id-prefix", "an ID that is an earlier game's ID with a suffix, or its beginning", true,
     false},
    {LintRule::EmptyGame, "empty-game", "a game without cheats", true, false},
    {LintRule::DuplicateCheat, "duplicate-cheat", "a cheat listed under an earlier cheat's name", false, false},
    {LintRule::SameCodes, "same-codes", "a cheat with the code lines of an earlier cheat", false, false},
    {LintRule::ConflictingCodes, "conflict", "a cheat that writes another value where an earlier one writes", false,
     false},
    {LintRule::UnsupportedCode, "unsupported-code", "a code type an emulator of the target does not run", false, true},
    {LintRule::IdUnknown, "id-unknown", "an ID that no disc of the DAT has", true, false, true},
    {LintRule::NameDiffers, "name-differs", "a name that is none of the DAT's names for the game's ID", true, false,
     true},
};

constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < std::size(kRules); ++i) {
        if (static_cast<std::size_t>(kRules[i].rule) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inEnumOrder() && std::size(kRules) == static_cast<std::size_t>(LintRule::NameDiffers) + 1,
              "one row per rule, in the order of LintRule");

} // namespace

std::span<const LintRuleRow> lintRules() {
    return kRules;
}

std::string_view lintRuleName(LintRule rule) {
    return kRules[static_cast<std::size_t>(rule)].name;
}

std::optional<LintRule> lintRuleNamed(std::string_view name) {
    for (const LintRuleRow& row : kRules) {
        if (row.name == name) {
            return row.rule;
        }
    }
    return std::nullopt;
}

std::string detailWithoutLines(std::string_view detail, const std::vector<std::size_t>& lines) {
    // A line number follows the name of what it is the line of, so each is looked for from the end, the
    // last first: a name that holds "line 5" stays as it is.
    std::string without(detail);
    std::size_t end = without.size(); // the mentions still to find end before here
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const std::string mention = "line " + std::to_string(*line);
        std::size_t at = end < mention.size() ? npos : without.rfind(mention, end - mention.size());
        while (at != npos && at + mention.size() < without.size() &&
               std::isdigit(static_cast<unsigned char>(without[at + mention.size()]))) {
            at = at == 0 ? npos : without.rfind(mention, at - 1);
        }
        if (at != npos) {
            without.erase(at + 4, mention.size() - 4);
            end = at;
        }
    }
    return without;
}

std::size_t LintReport::gamesWithFindings() const {
    std::size_t games = 0;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        // Counts the changes of row, so a game's findings must stand together: rows 2, 2, 5 give
        // 2.
        games += i == 0 || findings[i].gameRow != findings[i - 1].gameRow;
    }
    return games;
}

namespace {

// The header lines in text order, with their line numbers and their keys as the rules about games
// compare them. The text is searched in parts side by side, each part counting the line ends between
// its header lines while it has them at hand.
std::vector<lint::Game> gamesOf(std::string_view text, std::size_t parts) {
    constexpr std::size_t kFirstOfPart = npos; // its line ends since the game before are counted after
    std::vector<std::size_t> lastStart(parts, npos);
    std::vector<std::string> buffers(parts);
    HeaderRecords<lint::Game> found =
        describeHeaderLines<lint::Game>(text, parts, [&](std::size_t part, const HeaderLine& line) {
            lint::Game game =
                lint::gameOfHeader(text.substr(line.start, line.lineEnd - line.start), line.start, buffers[part]);
            const std::size_t last = std::exchange(lastStart[part], line.start);
            game.line = last == npos ? kFirstOfPart : countCrLf(text.substr(last, line.start - last));
            return game;
        });
    std::vector<lint::Game> games(std::make_move_iterator(found.records.get()),
                                  std::make_move_iterator(found.records.get() + found.count));
    std::size_t line = 1;
    for (std::size_t g = 0; g < games.size(); ++g) {
        if (games[g].line == kFirstOfPart) {
            const std::size_t from = g == 0 ? 0 : games[g - 1].start;
            games[g].line = countCrLf(text.substr(from, games[g].start - from));
        }
        line += games[g].line;
        games[g].line = line;
    }
    return games;
}

// The findings of the rules about blocks for a range of games, by game.
struct RangeFindings {
    std::vector<LintFinding> findings;
    std::vector<std::size_t> ends; // where each game's findings end in `findings`
};

// Where each range of games begins that the blocks are linted in: ranges of about equal text, since one
// game may hold far more cheats than the rest. The last entry is the number of games.
std::vector<std::size_t> rangeStarts(const std::vector<lint::Game>& games, std::size_t rangeText) {
    std::vector<std::size_t> starts{0};
    for (std::size_t row = 1; row < games.size(); ++row) {
        if (games[row].start - games[starts.back()].start >= rangeText) {
            starts.push_back(row);
        }
    }
    starts.push_back(games.size());
    return starts;
}

} // namespace

LintTotals lint::lintInParts(std::string_view text, const LintOptions& options, const LintFound& found,
                             const Progress& progress, const Split& split) {
    const std::vector<lint::Game> games = gamesOf(text, split.parts);
    const std::vector<LintFinding> aboutGames = lint::gameFindings(games);
    LintTotals totals;
    totals.games = games.size();
    // The blocks are linted on their own, ranges of them side by side; the findings are handed on in the
    // order of the games, each game's findings about games first, on the calling thread.
    const std::vector<std::size_t> starts = rangeStarts(games, split.rangeText);
    const std::size_t workers = split.workers;
    std::vector<lint::BlockLinter> linters(workers, lint::BlockLinter(options.target));
    auto gameFinding = aboutGames.begin();
    std::size_t nextRow = 0;
    // Ranges may be linted ahead of the one being handed on, so that a thread held up by a busy core does
    // not keep the others waiting soon; the findings waiting stay those of a few megabytes of text.
    makeInOrder<RangeFindings>(
        starts.size() - 1, workers, 8 * workers,
        [&](std::size_t range, std::size_t worker) {
            RangeFindings blockFindings;
            for (std::size_t row = starts[range]; row < starts[range + 1]; ++row) {
                const std::size_t start = games[row].start;
                const std::size_t end = row + 1 < games.size() ? games[row + 1].start : blockEnd(text, start);
                linters[worker].lint(text.substr(start, end - start), games[row], row,
                                     [&](const LintFinding& finding) { blockFindings.findings.push_back(finding); });
                blockFindings.ends.push_back(blockFindings.findings.size());
            }
            return blockFindings;
        },
        [&](const RangeFindings& blockFindings) {
            std::size_t blockFinding = 0;
            for (const std::size_t end : blockFindings.ends) {
                const std::size_t row = nextRow++;
                if (progress) {
                    progress("Checking game " + std::to_string(row + 1));
                }
                const std::size_t before = totals.findings;
                for (; gameFinding != aboutGames.end() && gameFinding->gameRow == row; ++gameFinding) {
                    found(*gameFinding);
                    ++totals.findings;
                }
                for (; blockFinding < end; ++blockFinding) {
                    found(blockFindings.findings[blockFinding]);
                    ++totals.findings;
                }
                // The names of a DAT are looked up here, on the calling thread, as whoever gave them expects.
                if (options.discNames) {
                    totals.findings += lint::identityFindings(games[row], row, options.discNames, found);
                }
                totals.gamesWithFindings += totals.findings > before;
            }
            return true;
        },
        TakenBy::CallingThread);
    return totals;
}

LintTotals lintDatabase(std::string_view text, const LintOptions& options, const LintFound& found,
                        const Progress& progress) {
    // Ranges large enough that handing one to a thread costs nothing beside it, small enough that the
    // threads stay busy to the end and the findings of a range are few.
    constexpr std::size_t kRangeText = std::size_t{256} << 10;
    return lint::lintInParts(text, options, found, progress, {workParts(text.size()), kRangeText, workThreads()});
}

LintReport lintDatabase(std::string_view text, const LintOptions& options, const Progress& progress) {
    LintReport report;
    report.games = lintDatabase(
                       text, options, [&](const LintFinding& finding) { report.findings.push_back(finding); }, progress)
                       .games;
    return report;
}

} // namespace kiv
