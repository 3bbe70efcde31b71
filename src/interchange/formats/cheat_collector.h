#pragma once
// The last step of every reader of another program's cheat file: each cheat found, in the source's own
// text, becomes an imported cheat in the database's bytes, with its name cleaned and numbered as the
// database needs it, and every change reported under the cheat's name as the source gives it.

#include "cheats/cheat.h"
#include "cheats/cheat_validation.h"
#include "interchange/formats/loss_report.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// A cheat as a reader found it; texts in UTF-8.
struct CheatDraft {
    std::string comment;                     // empty: none
    std::vector<std::string> codeLines;      // "XXXXXXXX YYYY"
    std::vector<std::string> extensionLines; // "$" + digits + " " + text, or "?" + digits + "-" + digits
    bool joker = false;                      // a Normal joker: wildcards without values
};

// The name a cheat is stored under: Windows-1252 ("_" for what it cannot hold), "/" as "-", "´" and
// "`" as "'", tabs and other control characters as spaces, trimmed, "(Untitled)" when nothing is left.
// `why` receives the reasons of each change.
std::string storedCheatName(std::string_view sourceName, std::vector<std::string>& why);

class CheatCollector {
public:
    CheatCollector(std::size_t game, std::vector<LossEvent>& events) : game_(game), events_(events) {}

    // Of the notes of one kind about one cheat, only the first few are kept; one more note says how many
    // were passed over, so that a file of a million broken lines gives a report a person can read.
    static constexpr std::size_t kNotesOfAKind = 3;
    // The same for the notes of one kind about all the cheats of a game, the note at the end of the game's:
    // a file of a million empty cheats neither fills the report nor takes memory for each.
    static constexpr std::size_t kNotesOfAKindInAGame = 1000;

    // Room for this many cheats, when the reader knows how many the source holds.
    void reserve(std::size_t cheats) { slots_.reserve(cheats); }

    // The next cheat of the source, under its own name: its notes and, when kept, the cheat take this
    // place in the order of the report and of the cheats.
    std::size_t begin(std::string sourceName);
    void note(std::size_t cheat, LossKind kind, std::string detail);
    // The cheat is imported as drafted.
    void keep(std::size_t cheat, CheatDraft draft);
    // A note about the game, reported before the notes of its cheats.
    void gameNote(LossKind kind, std::string detail);

    // The kept cheats in source order, a name that an earlier cheat has numbered " (2)", " (3)", ...;
    // the notes go to the events, grouped by cheat. Each cheat that the editor's check refuses is
    // reported with the reason.
    std::vector<Cheat> finish();

private:
    struct Slot {
        std::string sourceName;
        std::vector<LossEvent> notes;
        std::vector<std::pair<LossKind, std::size_t>> counts; // notes of each kind, shown or not
        bool kept = false;
        CheatDraft draft;
    };
    Cheat convert(Slot& slot, std::string name);

    // A note of the kind about a cheat is listed: not yet as many of the kind as a game lists.
    bool listed(LossKind kind);

    std::size_t game_;
    std::vector<LossEvent>& events_;
    std::vector<LossEvent> gameNotes_;
    std::vector<Slot> slots_;
    std::vector<std::pair<LossKind, std::size_t>> gameCounts_; // notes of each kind about the cheats
};

// The code lines of a cheat: each trimmed source line that begins with a hex digit read as a code
// (repairs reported), every other line reported and passed over. Nothing when a line cannot be read:
// the cheat is then reported as not imported, never imported in part.
std::optional<std::vector<std::string>> readCodeLines(std::span<const std::string_view> lines,
                                                      CheatCollector& collector, std::size_t cheat);

// Keeps a cheat of code lines alone: plain, or a Normal joker when they hold wildcards (reported), as the
// database needs values or a joker for every wildcard. Without code lines it is reported and not kept.
void keepCodes(CheatCollector& collector, std::size_t cheat, std::vector<std::string> codeLines,
               std::string comment = {});

} // namespace kiv
