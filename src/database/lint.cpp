#include "database/lint.h"

#include "base/text.h"
#include "database/layout.h"
#include "database/lint_private.h"

#include <algorithm>
#include <array>
#include <cctype>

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
        games += i == 0 || findings[i].gameRow != findings[i - 1].gameRow;
    }
    return games;
}

namespace {

// The header lines in text order, with their line numbers.
std::vector<lint::Game> gamesOf(std::string_view text) {
    std::vector<lint::Game> games;
    std::size_t line = 1;
    std::size_t counted = 0; // the line start for which `line` holds
    forEachHeaderLine(text, [&](std::size_t start, std::string_view header) {
        line += countCrLf(text.substr(counted, start - counted));
        counted = start;
        games.push_back({header, start, line, gameKey(header)});
    });
    return games;
}

} // namespace

LintTotals lintDatabase(std::string_view text, const LintOptions& options, const LintFound& found,
                        const Progress& progress) {
    const std::vector<lint::Game> games = gamesOf(text);
    const std::vector<LintFinding> aboutGames = lint::gameFindings(games);
    LintTotals totals;
    totals.games = games.size();
    lint::BlockLinter blocks(options.target);
    auto gameFinding = aboutGames.begin();
    for (std::size_t row = 0; row < games.size(); ++row) {
        if (progress) {
            progress("Checking game " + std::to_string(row + 1));
        }
        const std::size_t before = totals.findings;
        for (; gameFinding != aboutGames.end() && gameFinding->gameRow == row; ++gameFinding) {
            found(*gameFinding);
            ++totals.findings;
        }
        const std::size_t start = games[row].start;
        const std::size_t end = row + 1 < games.size() ? games[row + 1].start : blockEnd(text, start);
        totals.findings += blocks.lint(text.substr(start, end - start), games[row], row, found);
        if (options.discNames) {
            totals.findings += lint::identityFindings(games[row], row, options.discNames, found);
        }
        totals.gamesWithFindings += totals.findings > before;
    }
    return totals;
}

LintReport lintDatabase(std::string_view text, const LintOptions& options, const Progress& progress) {
    LintReport report;
    report.games = lintDatabase(
                       text, options, [&](const LintFinding& finding) { report.findings.push_back(finding); }, progress)
                       .games;
    return report;
}

} // namespace kiv
