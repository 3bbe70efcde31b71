/*
 * Collects the cheats a reader finds and turns them into database cheats with a report of every
 * kind of change. A reader calls begin() for a place number, passes it to note() and keep(), and
 * calls finish() once at the end; readCodeLines() and keepCodes() do this for cheats made of code
 * lines. finish() settles all names first, then converts the kept cheats, and last moves the notes
 * to the events. Two limits, per cheat and per game, bound the notes of one kind.
 */
#include "interchange/formats/cheat_collector.h"

#include "base/cp1252.h"
#include "base/first_of_equal.h"
#include "base/text.h"
#include "cheats/cheat_validation.h"
#include "cheats/code_support.h"
#include "interchange/formats/foreign_codes.h"
#include "interchange/formats/foreign_text.h"

#include <algorithm>
#include <unordered_set>

namespace kiv {

namespace {

std::string quotedUtf8(std::string_view bytes) {
    return quoted(toUtf8(bytes));
}

std::string joinedReasons(const std::vector<std::string>& why) {
    std::string text;
    for (const std::string& reason : why) {
        text.append(text.empty() ? "" : "; ").append(reason);
    }
    return text;
}

// A text of the database that is not a name: Windows-1252, control characters as spaces.
std::string storedText(std::string_view utf8, bool& changed) {
    DatabaseText text = databaseTextOf(utf8);
    // blankControls() stands first because || would skip it after a replaced character, leaving
    // the control characters in the text.
    changed = blankControls(text.bytes) || text.replaced;
    return std::move(text.bytes);
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append(kCrLf);
    }
    return text;
}

bool inEditorList(std::string_view opcode) {
    return std::any_of(std::begin(kOpcodes), std::end(kOpcodes), [&](const Opcode& o) { return o.code == opcode; });
}

std::string messageLine(std::string_view message) {
    std::string line(message);
    // The search goes on from the replaced place, which is enough because " / " holds no line
    // break itself.
    for (std::size_t at = line.find(kCrLf); at != npos; at = line.find(kCrLf, at)) {
        line.replace(at, 2, " / ");
    }
    return toUtf8(line);
}

} // namespace

std::string storedCheatName(std::string_view sourceName, std::vector<std::string>& why) {
    DatabaseText text = databaseTextOf(sourceName);
    if (text.replaced) {
        why.emplace_back("a character Windows-1252 cannot hold");
    }
    std::string& name = text.bytes;
    if (name.find('/') != npos) {
        std::replace(name.begin(), name.end(), '/', '-');
        why.emplace_back("\"/\" is \"-\"");
    }
    // The name is in Windows-1252 by now, where the acute accent is the single byte B4; in UTF-8
    // it would be two.
    if (name.find('\xB4') != npos || name.find('`') != npos) {
        std::replace(name.begin(), name.end(), '\xB4', '\'');
        std::replace(name.begin(), name.end(), '`', '\'');
        why.emplace_back("accents are \"'\"");
    }
    if (blankControls(name)) {
        why.emplace_back("tabs and control characters are spaces");
    }
    // Trimmed after the blanking, so that a tab or line break at either end goes as well.
    const std::string_view trimmed = trimSpaces(name);
    if (trimmed.empty()) {
        why.emplace_back("no name");
        // The reasons gathered so far stay in why and are reported along with this one.
        return "(Untitled)";
    }
    if (trimmed.size() != name.size()) {
        why.emplace_back("spaces at its ends trimmed");
        return std::string(trimmed);
    }
    return name;
}

// The index returned is what note() and keep() take. Slots are only ever appended, so it stays
// valid.
std::size_t CheatCollector::begin(std::string sourceName) {
    slots_.push_back({std::move(sourceName), {}, {}, false, {}});
    return slots_.size() - 1;
}

void CheatCollector::note(std::size_t cheat, LossKind kind, std::string detail) {
    Slot& slot = slots_[cheat];
    auto count = std::find_if(slot.counts.begin(), slot.counts.end(), [&](const auto& c) { return c.first == kind; });
    if (count == slot.counts.end()) {
        count = slot.counts.insert(count, {kind, 0});
    }
    // The count goes up even for a note that is dropped, as finish() needs it for the "more of
    // this kind" line. listed() is asked only for the first three, since asking uses up a place in
    // the game's limit.
    if (++count->second <= kNotesOfAKind && listed(kind)) {
        slot.notes.push_back({game_, slot.sourceName, kind, std::move(detail)});
    }
}

// Not a mere query: each call counts one more note of the kind, so call it once for each note that
// would be added.
bool CheatCollector::listed(LossKind kind) {
    auto count = std::find_if(gameCounts_.begin(), gameCounts_.end(), [&](const auto& c) { return c.first == kind; });
    if (count == gameCounts_.end()) {
        count = gameCounts_.insert(count, {kind, 0});
    }
    return ++count->second <= kNotesOfAKindInAGame;
}

// A cheat for which this is never called keeps its notes but is left out of the result of
// finish().
void CheatCollector::keep(std::size_t cheat, CheatDraft draft) {
    slots_[cheat].kept = true;
    slots_[cheat].draft = std::move(draft);
}

// Not counted against either limit.
void CheatCollector::gameNote(LossKind kind, std::string detail) {
    gameNotes_.push_back({game_, {}, kind, std::move(detail)});
}

Cheat CheatCollector::convert(Slot& slot, std::string name) {
    // note() wants an index, so slot must be an element of slots_, not a copy.
    const std::size_t cheat = static_cast<std::size_t>(&slot - slots_.data());
    Cheat imported;
    imported.description = std::move(name);
    imported.joker = slot.draft.joker;
    imported.codes = joinedLines(slot.draft.codeLines);
    bool changed = false;
    imported.comments = trimSpaces(storedText(slot.draft.comment, changed));
    if (changed) {
        note(cheat, LossKind::TextChanged, "comment stored as " + quotedUtf8(imported.comments));
    }
    for (const std::string& line : slot.draft.extensionLines) {
        // The reader takes lines trimmed: a text that ended in control characters ends in none, and a
        // value left without its text gets one.
        std::string stored(trimSpaces(storedText(line, changed)));
        // A "$" line needs a space between its digits and its text: "$12" becomes "$12 (empty)".
        if (stored.starts_with('$') && stored.find(' ') == npos) {
            stored += " (empty)";
        }
        if (changed) {
            note(cheat, LossKind::TextChanged, "value stored as " + quotedUtf8(stored));
        }
        imported.extensions.append(stored).append(kCrLf);
    }
    // A cheat of code lines alone, read into their stored form, with a cleaned name: only its opcodes can
    // fail the editor's check, which is too slow to run on every cheat of thousands of files.
    const bool plain = !imported.joker && imported.extensions.empty() && imported.codes.find('?') == npos;
    // This check runs for every cheat; it decides below whether the full validation can be left
    // out.
    const bool listed = std::all_of(slot.draft.codeLines.begin(), slot.draft.codeLines.end(),
                                    [](const std::string& line) { return inEditorList(opcodeOf(line)); });
    if (plain && listed && !imported.codes.empty()) {
        return imported;
    }
    // An imported cheat has no groups of its game to refer to: a "%" line names none.
    const CheatValidation validation = validateCheatContent(imported, ExtensionGroups({}));
    if (validation.ok()) {
        return imported;
    }
    // One note for each opcode, however many lines of the cheat use it.
    std::unordered_set<std::string> reported;
    for (const std::string& line : slot.draft.codeLines) {
        const std::string opcode = opcodeOf(line);
        if (!inEditorList(opcode) && reported.insert(opcode).second) {
            note(cheat, LossKind::CodeUnsupported,
                 "opcode " + opcode +
                     " is not in the editor's list: the editor refuses to store an edit of this cheat");
        }
    }
    // The validation's message is reported only when no unlisted opcode already explains the
    // refusal. The cheat is imported in either case.
    if (reported.empty()) {
        note(cheat, LossKind::CheatInvalid, messageLine(validation.message));
    }
    return imported;
}

// Names are settled in two passes. The first records the cleaned name of every kept cheat, so that
// the second, which numbers the repeats, never gives out a name that a later cheat has of its own.
std::vector<Cheat> CheatCollector::finish() {
    std::vector<std::string> names(slots_.size());
    std::vector<std::vector<std::string>> why(slots_.size());
    // The names in use, and the first cheat of each name as the source gave it with the last number given
    // to it; both tables know the names by the cheats' places in `names`. A name is recorded at the first
    // cheat that has it, which is never renamed, or once renamed, and none is moved out before the end.
    FirstOfEqual used(slots_.size()), seen(slots_.size());
    const auto named = [&](std::string_view name) {
        return [&names, name](std::size_t i) { return names[i] == name; };
    };
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kept) {
            names[i] = storedCheatName(slots_[i].sourceName, why[i]);
            used.firstOf(hashOfText(names[i]), i, named(names[i]));
        }
    }
    std::vector<std::size_t> lastNumber(slots_.size(), 1);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].kept) {
            continue;
        }
        // Compares names as cleaned: two source names that differ only in "/" and "-" are repeats
        // here. Only the first cheat of a name is entered, and that one keeps its name.
        const std::size_t first = seen.firstOf(hashOfText(names[i]), i, named(names[i]));
        if (first != i) {
            std::size_t number = lastNumber[first] + 1;
            // For "A", "A", "A (2)" the second cheat tries "A (2)", finds it used by the third and
            // becomes "A (3)". The body is empty because the loop's header does the work.
            for (std::string renamed = names[i] + " (" + std::to_string(number) + ")";
                 used.find(hashOfText(renamed), named(renamed)) != FirstOfEqual::kNone;
                 renamed = names[i] + " (" + std::to_string(++number) + ")") {
            }
            // The next repeat goes on from here: after "A (3)" it tries "A (4)" at once, so many
            // equal names do not each search again from 2.
            lastNumber[first] = number;
            names[i] += " (" + std::to_string(number) + ")";
            // Recorded under its new name, so that later numbering avoids it too.
            used.firstOf(hashOfText(names[i]), i, named(names[i]));
            why[i].emplace_back("an earlier cheat has the name");
        }
        if (!why[i].empty()) {
            note(i, LossKind::Renamed, "stored as " + quotedUtf8(names[i]) + ": " + joinedReasons(why[i]));
        }
    }
    std::vector<Cheat> cheats;
    cheats.reserve(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kept) {
            // Needs a loop of its own: the name is moved away here, while the lookups above still
            // compare with names of earlier cheats. convert() may add notes, so it also has to run
            // before the notes are copied below.
            cheats.push_back(convert(slots_[i], std::move(names[i])));
        }
    }
    events_.insert(events_.end(), gameNotes_.begin(), gameNotes_.end());
    for (Slot& slot : slots_) {
        events_.insert(events_.end(), slot.notes.begin(), slot.notes.end());
        for (const auto& [kind, count] : slot.counts) {
            // This closing line takes a place in the game's limit like any other note. With 5
            // notes of a kind, 3 are shown and it says "and 2 more of this kind".
            if (count > kNotesOfAKind && listed(kind)) {
                events_.push_back({game_, slot.sourceName, kind,
                                   "and " + std::to_string(count - kNotesOfAKind) + " more of this kind"});
            }
        }
    }
    // Last, because the loop above still raises these counts. They leave out notes already dropped
    // by the limit per cheat.
    for (const auto& [kind, count] : gameCounts_) {
        if (count > kNotesOfAKindInAGame) {
            events_.push_back({game_,
                               {},
                               kind,
                               "and " + std::to_string(count - kNotesOfAKindInAGame) +
                                   " more notes of this kind about the game's cheats"});
        }
    }
    return cheats;
}

std::optional<std::vector<std::string>> readCodeLines(std::span<const std::string_view> lines,
                                                      CheatCollector& collector, std::size_t cheat) {
    std::vector<std::string> codes;
    for (const std::string_view line : lines) {
        // A line that starts with no hex digit is taken for stray text and costs only itself; one
        // that starts with a digit and cannot be read costs the whole cheat below.
        if (line.empty() || !isHexDigitAnyCase(line[0])) {
            collector.note(cheat, LossKind::LineSkipped, quoted(line) + " is not a code line");
            continue;
        }
        ForeignCodeRead read = readForeignCode(line);
        if (!read.code) {
            collector.note(cheat, LossKind::CheatNotImported, "line \"" + std::string(line) + "\": " + read.failure);
            // Notes on earlier lines of the cheat stay in the report. The caller must not call
            // keep() after this.
            return std::nullopt;
        }
        for (const std::string& repair : read.code->repairs) {
            collector.note(cheat, LossKind::CodeRepaired, "line \"" + std::string(line) + "\": " + repair);
        }
        // Stored as readForeignCode() gives it back, not as the source wrote it.
        codes.push_back(std::move(read.code->line));
    }
    return codes;
}

void keepCodes(CheatCollector& collector, std::size_t cheat, std::vector<std::string> codeLines, std::string comment) {
    // Also reached when readCodeLines() passed over every line and returned an empty list.
    if (codeLines.empty()) {
        collector.note(cheat, LossKind::CheatNotImported, "no code lines");
        return;
    }
    CheatDraft draft;
    draft.comment = std::move(comment);
    draft.joker =
        std::any_of(codeLines.begin(), codeLines.end(), [](const std::string& line) { return line.find('?') != npos; });
    // Read from the draft before the lines are moved into it; one "?" in any line makes the whole
    // cheat a joker.
    if (draft.joker) {
        collector.note(cheat, LossKind::JokerAssumedNormal, "wildcards without values: a Normal joker");
    }
    draft.codeLines = std::move(codeLines);
    collector.keep(cheat, std::move(draft));
}

} // namespace kiv
