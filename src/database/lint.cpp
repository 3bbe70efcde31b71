#include "database/lint.h"

#include "base/text.h"
#include "database/layout.h"
#include "database/lint_private.h"

#include <algorithm>
#include <array>

namespace kiv {

std::string_view lintRuleName(LintRule rule) {
    static constexpr std::array<std::string_view, 11> kNames = {
        "duplicate-game", "case-twins", "id-names",         "id-prefix",  "empty-game",   "duplicate-cheat",
        "same-codes",     "conflict",   "unsupported-code", "id-unknown", "name-differs",
    };
    static_assert(kNames.size() == static_cast<std::size_t>(LintRule::NameDiffers) + 1);
    return kNames[static_cast<std::size_t>(rule)];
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
