#pragma once
// Merging the changes another program made to the open file into the open document, game by game. The
// text as it was loaded (or last saved) is the base, the file on disk now is theirs and the document is
// ours. A text is cut into units: its leading lines, each game's block (a header line repeated k times
// gives k games, paired in order as Merge Database pairs them) and its tail (the closing line; a last
// line without CR LF belongs to the game above it). A unit that only one side changed, added or deleted
// is taken from that side; one that both sides changed alike is taken as it is; one that they changed
// differently (or that one changed and the other deleted) is a conflict, kept as ours until the user
// chooses.
//
// The base is kept as a digest of its units (a hash of each header line and block), so that the
// document does not hold a second copy of the whole text.

#include "database/pieced_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

class TextDigest {
public:
    static TextDigest of(std::string_view text);

private:
    friend class ThreeWayMerge;
    struct Unit {
        std::uint64_t header = 0; // hash of the header line; 0 for the leading lines and the tail
        std::uint64_t bytes = 0;  // hash of the whole unit
        std::size_t length = 0;
    };
    Unit lead_;
    std::vector<Unit> games_;
    Unit tail_;
};

// A unit both sides changed differently: ours or theirs goes into the text, as the user chooses.
struct MergeConflict {
    std::string key;         // the game's key (name + "#" + ID); empty for the leading lines and the tail
    std::string_view ours;   // the unit in ours; empty when ours deleted the game
    std::string_view theirs; // the unit in theirs; empty when theirs deleted the game
};

class ThreeWayMerge {
public:
    // Views into `theirs` and `ours`, which must outlive the merge.
    ThreeWayMerge(const TextDigest& base, std::string_view theirs, std::string_view ours);

    const std::vector<MergeConflict>& conflicts() const { return conflicts_; }
    // The units taken from theirs because only they changed them (deleted ones included).
    std::size_t takenFromTheirs() const { return takenFromTheirs_; }

    // The merged text, each conflict resolved to theirs where `takeTheirs` says so (a missing entry
    // keeps ours), as pieces of ours and theirs.
    PiecedText text(const std::vector<bool>& takeTheirs = {}) const;

private:
    // One piece of the result: a unit of either side, or the conflict of that number.
    struct Slot {
        std::string_view bytes;
        std::size_t conflict = npos;
        static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    };
    std::vector<Slot> slots_;
    std::vector<MergeConflict> conflicts_;
    std::size_t takenFromTheirs_ = 0;
};

// `text` as pieces, each of its units taken from `reuse` where `reuse` holds it as it is (the same
// header line, the same repeat), so that a step of the history that replaces `reuse` by `text` keeps only
// what differs. Both must outlive the result.
PiecedText reusingUnits(std::string_view text, std::string_view reuse);

} // namespace kiv
