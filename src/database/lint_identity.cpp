/*
 * Checks one game's ID and name against the names a lookup gives for that ID, handing on at most
 * one finding: an unknown ID or, failing that, a differing name.
 */
#include "base/game_key.h"
#include "base/text_case.h"
#include "database/lint_private.h"

#include <algorithm>

namespace kiv::lint {

std::size_t identityFindings(const Game& game, std::size_t row, const decltype(LintOptions::discNames)& discNames,
                             const LintFound& found) {
    const std::optional<GameKey> key = GameKey::parse(game.key());
    if (!key) {
        return 0;
    }
    LintFinding finding;
    finding.key = std::string(game.key());
    finding.gameRow = row;
    finding.gameStart = game.start;
    // An empty ID is looked up too; "no ID" is reported only when that gives nothing.
    const std::optional<std::vector<std::string>> names = discNames(key->id);
    if (!names) {
        finding.rule = LintRule::IdUnknown;
        finding.detail = key->id.empty() ? "no ID" : "no disc of the DAT has the ID " + std::string(key->id);
        found(finding);
        return 1;
    }
    // One match, letter case aside, is enough; an empty list matches nothing.
    if (std::any_of(names->begin(), names->end(),
                    [&](const std::string& name) { return equalsNoCase(name, key->name); })) {
        return 0;
    }
    finding.rule = LintRule::NameDiffers;
    finding.detail = "the DAT names " + std::string(key->id);
    // Names A and B for ID X give: the DAT names X "A", "B".
    for (std::size_t i = 0; i < names->size(); ++i) {
        finding.detail += (i == 0 ? " \"" : ", \"") + (*names)[i] + "\"";
    }
    found(finding);
    return 1;
}

} // namespace kiv::lint
