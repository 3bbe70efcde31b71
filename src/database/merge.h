#pragma once
// Merge Database: the games of a second database text brought into the open one. A game of the merged
// text whose header line equals one of the open text (letter case counting) replaces that game's block
// unless the two blocks differ only in letter case; the k-th repeat of a header line pairs with the
// k-th repeat in the open text. The other games go, in their order, behind the open text's last game.

#include "database/pieced_text.h"
#include "database/progress.h"

#include <optional>
#include <string_view>

namespace kiv {

// The merged text as pieces of the two texts, or nothing when merging changes nothing. The open text's
// closing line stays last as it was; a last line without CR LF gets one.
std::optional<PiecedText> mergeDatabases(std::string_view open, std::string_view merged, const Progress& progress = {});

} // namespace kiv
