#pragma once
// Merge Database: the games of a second database text brought into the open one. A game of the merged
// text whose header line equals one of the open text (letter case counting) replaces that game's block
// unless the two blocks differ only in letter case; the k-th repeat of a header line pairs with the
// k-th repeat in the open text. The other games go, in their order, behind the open text's last game.
//
// A merge is worked out first as a plan, which says what it will do before anything changes, and then
// applied, with every change of the plan or with those the user chose.

#include "database/pieced_text.h"
#include "database/progress.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// One game the merge adds, or one it replaces.
struct MergeChange {
    // The merged text's block, from its header line on, as it stands there: the last block of a text
    // may lack the CR LF of its last line, which the merge gives it.
    std::string_view block;
    // The open text's block it replaces, as it stands there; empty when the game is added.
    std::string_view replaced;
    // The number of the replaced block among the open text's games, in text order.
    std::size_t replacedGame = 0;

    bool adds() const { return replaced.empty(); }
    // The game's key: name + "#" + ID.
    std::string key() const;
    // The game's header line without its CR LF, from the block or, where that is empty, from the block it
    // replaces; empty for lines outside the games.
    std::string_view headerLine() const;
};

// What merging a text into the open one does, worked out before anything changes. It holds views into
// both texts, which must outlive it.
class MergePlan {
public:
    // In the merged text's order.
    const std::vector<MergeChange>& changes() const { return changes_; }
    std::size_t additions() const { return additions_; }
    std::size_t replacements() const { return changes_.size() - additions_; }
    // Games of the merged text that the open text holds already, letter case aside.
    std::size_t unchanged() const { return unchanged_; }

private:
    friend MergePlan planMergeInParts(std::string_view, std::string_view, std::size_t, const Progress&);
    friend std::optional<PiecedText> applyMerge(const MergePlan&, const std::vector<bool>&);

    std::string_view body_;             // the open text without its closing line
    std::string_view closing_;          // its closing line as it stands, or nothing
    std::size_t firstGame_ = 0;         // where the first game of the open text begins
    std::vector<std::size_t> gameEnds_; // where each game of the open text ends
    std::vector<MergeChange> changes_;
    std::size_t additions_ = 0;
    std::size_t unchanged_ = 0;
};

MergePlan planMerge(std::string_view open, std::string_view merged, const Progress& progress = {});

// Calls `visit(headerLine, block)` for each game of a text as the merge takes the games of a merged text,
// in text order: a block runs from its header line (given without its CR LF) to the next one, the last
// stopping before the closing line; a last line without CR LF belongs to the last block, unless it begins
// with "#" (then it is no game and belongs to none).
void forEachMergedGame(std::string_view text,
                       const std::function<void(std::string_view headerLine, std::string_view block)>& visit);

// The open text with the changes of the plan whose entry in `chosen` is true (an entry missing counts
// as false), as pieces of the two texts; nothing when they change nothing. The open text's closing line
// stays last as it was; a last line without CR LF gets one.
std::optional<PiecedText> applyMerge(const MergePlan& plan, const std::vector<bool>& chosen);
// With every change of the plan.
std::optional<PiecedText> applyMerge(const MergePlan& plan);

} // namespace kiv
