/*
 * Turns one game block into the cheats a target format can hold, with notes on what is lost or
 * changed. Entries are first drafted into zero or more cheats each, with wildcards kept as options
 * or filled in; the drafts' texts are then fitted to the target, and repeated names are numbered
 * last, because fitting can make two names equal. Texts stay in Windows-1252 until the fitting
 * step and are UTF-8 after it. Notes are filed by entry index and joined at the end, so they
 * follow block order whichever step wrote them.
 */
#include "interchange/formats/export_mapping.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "cheats/cheat_reader.h"
#include "interchange/formats/foreign_text.h"
#include "interchange/formats/wildcard_values.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kiv {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Empty text fails, so a value or range with no digits is rejected by the parsers below.
bool allHex(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isHexDigit);
}

bool isStoredCode(std::string_view line) {
    if (line.size() != 13 || line[8] != ' ') {
        return false;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i != 8 && !isHexDigit(line[i]) && line[i] != '?') {
            return false;
        }
    }
    return true;
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = findCrLf(text, start);
        if (end == npos) {
            end = text.size();
        }
        lines.emplace_back(text.substr(start, end - start));
        // Steps over the CR LF. After a last line without one, start passes the end and the loop
        // stops; a final CR LF adds no empty line.
        start = end + 2;
    }
    return lines;
}

struct Value {
    std::string digits;
    std::string text; // Windows-1252
};

struct Range {
    std::string first;
    std::string last;
};

// The first space ends the digits, and the text may hold more spaces: "$0063 Full ammo" gives
// "0063" and "Full ammo". The caller has already checked the "$".
std::optional<Value> valueOf(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == npos || !allHex(line.substr(1, space - 1))) {
        return std::nullopt;
    }
    return Value{std::string(line.substr(1, space - 1)), std::string(line.substr(space + 1))};
}

// "?00-63" gives "00" and "63". The first character is skipped without being looked at.
std::optional<Range> rangeOf(std::string_view line) {
    const std::size_t dash = line.find('-');
    if (dash == npos || !allHex(line.substr(1, dash - 1)) || !allHex(line.substr(dash + 1))) {
        return std::nullopt;
    }
    return Range{std::string(line.substr(1, dash - 1)), std::string(line.substr(dash + 1))};
}

// Expects digits that passed allHex, since lower case would give wrong numbers. "1F" gives 1 * 16
// + 15 = 31.
std::uint64_t numberOf(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return value;
}

// The "$" lines of each extension group of the block, by the name a "%" line gives: the text after the
// "&" of its description line, exactly.
using Groups = std::unordered_map<std::string_view, std::vector<std::string_view>>;

// Keys and values are views, so the entries and the block text must outlive the map.
Groups groupsOf(const std::vector<BlockEntry>& entries) {
    Groups groups;
    for (const BlockEntry& entry : entries) {
        if (entry.lines.empty() || !entry.lines.front().group) {
            continue;
        }
        std::vector<std::string_view> values;
        for (const EntryLine& line : entry.lines) {
            if (line.kind == EntryLine::Kind::Extension && line.text.starts_with('$')) {
                values.push_back(line.text);
            }
        }
        // When two groups have the same name, the first one stays and the later one is ignored.
        groups.try_emplace(entry.name, std::move(values));
    }
    return groups;
}

LossKind lossKindOf(CodeWarning::Kind kind) {
    switch (kind) {
    case CodeWarning::Kind::Unsupported:
        return LossKind::CodeUnsupported;
    case CodeWarning::Kind::Differs:
        return LossKind::CodeDiffers;
    case CodeWarning::Kind::Cut:
        return LossKind::CodeCut;
    }
    // The switch has no default, so a compiler can point out a kind added later; this return only
    // serves a value outside the enumerators.
    return LossKind::CodeDiffers;
}

// A cheat of the target before its texts are brought into the target's form; texts in Windows-1252.
struct Drafted {
    std::string name;
    std::string comment;
    std::vector<std::string> remarks;
    std::vector<std::string> codeLines;
    std::vector<Value> options;
    std::optional<Range> range;
    std::string sourceName; // UTF-8, for the notes
    std::size_t entry = 0;  // the entry of the block it comes from
};

// The notes of each entry of the block, so that the report keeps them together in block order.
using EntryNotes = std::vector<std::vector<LossEvent>>;

// Drafts the cheats of one entry per call of map, which sets source_ and index_ before anything
// can call note, as note files under them. The writer, groups and notes are held by reference, and
// notes needs a slot for each entry beforehand because it is indexed without a check.
class EntryMapper {
public:
    EntryMapper(const CheatFileWriter& writer, const Groups& groups, EntryNotes& notes)
        : writer_(writer), groups_(groups), notes_(notes) {}

    void map(std::size_t index, const BlockEntry& entry, std::vector<Drafted>& out) {
        const Cheat record = recordOf(entry.lines);
        source_ = toUtf8(entry.name);
        index_ = index;
        if (record.only && !record.joker) {
            return; // groups are written into the cheats that use them
        }
        if (record.joker) {
            note(LossKind::JokerNotExported, "no target has a joker prompt");
            return;
        }
        const std::vector<std::string> codes = linesOf(record.codes);
        if (codes.empty()) {
            note(LossKind::CheatNotExported, "no code lines");
            return;
        }
        // One malformed line drops the whole cheat, not just that line, and this happens before
        // anything is drafted.
        for (const std::string& line : codes) {
            if (!isStoredCode(line)) {
                note(LossKind::CheatNotExported, quoted(toUtf8(line)) + " is not a code of the form XXXXXXXX YYYY");
                return;
            }
        }
        Drafted base;
        base.name = record.description;
        base.comment = record.comments;
        base.sourceName = source_;
        base.entry = index;
        for (const std::string_view remark : entry.remarks) {
            base.remarks.emplace_back(remark);
        }
        std::vector<Value> values;
        std::optional<Range> range;
        // Only a missing group ends the cheat here; unreadable value or range lines are noted and
        // skipped.
        if (!extensionsOf(record.extensions, values, range)) {
            return;
        }
        const WildcardGroups wildcards(codes);
        // The list already holds the drafts of earlier entries, so its old size shows whether this
        // entry added one and where its first draft is.
        const std::size_t before = out.size();
        if (wildcards.count() == 0) {
            if (!values.empty() || range) {
                note(LossKind::OptionDropped, "values without wildcards in the codes");
            }
            base.codeLines = codes;
            out.push_back(std::move(base));
        } else {
            // A value needs one digit per wildcard: with four wildcards "$0063 Full" stays, while
            // "$63 Full" is dropped with a note.
            std::erase_if(values, [&](const Value& value) {
                if (value.digits.size() == wildcards.count()) {
                    return false;
                }
                note(LossKind::OptionDropped, "$" + value.digits + ": not as many digits as the codes have wildcards");
                return true;
            });
            if (range && (range->first.size() != wildcards.count() || range->last.size() != wildcards.count())) {
                note(LossKind::RangeDropped,
                     "?" + range->first + "-" + range->last + ": not as many digits as the codes have wildcards");
                range.reset();
            }
            // Options are tried only where the format keeps texts. The draft is passed by copy,
            // because on false expand still needs it whole. A true result does not promise a
            // draft, only that expanding is not wanted.
            if (!(writer_.keepsTexts && asOptions(base, codes, wildcards, values, range, out))) {
                expand(base, codes, values, range, out);
            }
        }
        if (out.size() > before) {
            // The drafts of one entry differ in their codes only by the filled-in digits, so
            // checking the first keeps the same warnings from being repeated for each value.
            warnCodes(out[before].codeLines);
        } else if (!(values.empty() && !range)) {
            // Values or a range passed the digit check but led to no draft, as with a range that
            // runs backwards.
            note(LossKind::CheatNotExported, "no value left for the wildcards");
        } else {
            note(LossKind::CheatNotExported, "wildcards without values");
        }
    }

private:
    void note(LossKind kind, std::string detail) {
        notes_[index_].push_back({kNoGame, source_, kind, std::move(detail)});
    }

    // The values and range of the extension lines, a group's values in place of its "%" line. False
    // when a group is missing: the cheat is then not exported.
    bool extensionsOf(std::string_view extensions, std::vector<Value>& values, std::optional<Range>& range) {
        for (const std::string& line : linesOf(extensions)) {
            if (line.starts_with('%')) {
                // Names are compared byte for byte in Windows-1252, so letter case and spaces
                // count.
                const auto group = groups_.find(std::string_view(line).substr(1));
                if (group == groups_.end()) {
                    note(LossKind::GroupUnresolved, "no group \"&" + toUtf8(line.substr(1)) + "\" in the game");
                    return false;
                }
                // A group is shared by the cheats of a game: one of tens of thousands of values would make each
                // cheat that refers to it that many cheats or options, and a small database a huge file.
                if (group->second.size() > kMostGroupValues) {
                    note(LossKind::OptionDropped, "\"&" + toUtf8(group->first) + "\" holds " +
                                                      std::to_string(group->second.size()) + " values, more than " +
                                                      std::to_string(kMostGroupValues) + " are not written");
                    // Only this group is left out; the cheat's other values and its range still
                    // count.
                    continue;
                }
                for (const std::string_view value : group->second) {
                    addValue(value, values);
                }
            } else if (line.starts_with('$')) {
                addValue(line, values);
            } else if (std::optional<Range> read = rangeOf(line); read && !range) {
                range = std::move(read);
            } else {
                note(LossKind::RangeDropped, quoted(toUtf8(line)) + ": " + (read ? "a second range" : "not a range"));
            }
        }
        return true;
    }

    void addValue(std::string_view line, std::vector<Value>& values) {
        if (std::optional<Value> value = valueOf(line)) {
            values.push_back(std::move(*value));
        } else {
            note(LossKind::OptionDropped, quoted(toUtf8(line)) + " is not a named value");
        }
    }

    // DuckStation's options or range, when the wildcards stand where DuckStation fills them and one
    // number gives every value. False when the cheat must be written as one cheat per value instead.
    bool asOptions(Drafted base, const std::vector<std::string>& codes, const WildcardGroups& wildcards,
                   const std::vector<Value>& values, const std::optional<Range>& range, std::vector<Drafted>& out) {
        // A range is a single number for the cheat, so it is not used when the wildcards are
        // spread over several code lines.
        if (!wildcards.inValueWords() || (wildcards.lines() > 1 && range)) {
            return false;
        }
        for (const Value& value : values) {
            // One value that cannot be given as a single number sends the entire cheat to expand,
            // including values already turned into options.
            const std::optional<std::string> shared = wildcards.sharedValue(value.digits);
            if (!shared) {
                return false;
            }
            base.options.push_back({*shared, value.text});
        }
        base.codeLines = codes;
        if (!base.options.empty()) {
            if (range) {
                note(LossKind::RangeDropped,
                     "?" + range->first + "-" + range->last + ": DuckStation shows the options");
            }
            out.push_back(std::move(base));
            return true;
        }
        if (!range) {
            return true; // nothing to write: reported by the caller
        }
        // With four wildcards, "?0063-0001" is dropped because 99 > 1, "?0005-0005" is filled into
        // the codes as 0005, and "?0001-0063" stays a range from 1 to 99.
        const std::uint64_t first = numberOf(range->first);
        const std::uint64_t last = numberOf(range->last);
        if (first > last) {
            note(LossKind::RangeDropped, "?" + range->first + "-" + range->last + ": the range runs backwards");
        } else if (first == last) {
            note(LossKind::RangeDropped,
                 "?" + range->first + "-" + range->last + ": one value, written into the codes");
            base.codeLines = withDigits(codes, range->first);
            out.push_back(std::move(base));
        } else {
            base.range = range;
            out.push_back(std::move(base));
        }
        return true;
    }

    // One cheat per value, its digits in place of the wildcards, named after the cheat and the value.
    void expand(const Drafted& base, const std::vector<std::string>& codes, const std::vector<Value>& values,
                const std::optional<Range>& range, std::vector<Drafted>& out) {
        const std::size_t before = out.size();
        const auto add = [&](const std::string& digits, const std::string& text) {
            Drafted cheat = base;
            // Cheat "Ammo" with value text "Full" becomes "Ammo\Full".
            cheat.name = base.name + "\\" + text;
            cheat.codeLines = withDigits(codes, digits);
            // Only the first cheat written for the entry keeps the remarks, so they are not
            // repeated above each value.
            if (out.size() > before) {
                cheat.remarks.clear();
            }
            out.push_back(std::move(cheat));
        };
        for (const Value& value : values) {
            add(value.digits, value.text);
        }
        if (range) {
            const std::uint64_t first = numberOf(range->first);
            const std::uint64_t last = numberOf(range->last);
            // The order is tested first because the unsigned difference would wrap for a backwards
            // range. "?00-63" counts 99 - 0 + 1 = 100 values.
            if (first > last || last - first + 1 > kMostExpandedValues) {
                note(LossKind::RangeDropped,
                     "?" + range->first + "-" + range->last +
                         (first > last ? ": the range runs backwards" : ": too many values to write one cheat each"));
            } else {
                for (std::uint64_t value = first; value <= last; ++value) {
                    // The width of the range's first end equals the number of wildcards by now, so
                    // it sets how many digits each number should have. The digits also serve as
                    // the value's name.
                    const std::string digits = hexDigits(value, range->first.size());
                    add(digits, digits);
                }
            }
        }
        if (out.size() > before) {
            note(LossKind::WildcardsExpanded, "written as " + std::to_string(out.size() - before) + " cheats");
        }
    }

    void warnCodes(const std::vector<std::string>& codes) {
        const std::vector<std::string_view> lines(codes.begin(), codes.end());
        for (const CodeWarning& warning : codeWarnings(lines, writer_.target)) {
            note(lossKindOf(warning.kind), warning.detail);
        }
    }

    const CheatFileWriter& writer_;
    const Groups& groups_;
    EntryNotes& notes_;
    std::string source_;
    std::size_t index_ = 0;
};

// The texts of a cheat in the target's form: no control characters anywhere; where the format keeps
// texts (DuckStation) no "#" or ";" in key lines (its reader cuts them off there); the format's own rules
// for names.
ExportCheat inTargetForm(Drafted drafted, const CheatFileWriter& writer, EntryNotes& notes) {
    const auto note = [&](LossKind kind, std::string detail) {
        notes[drafted.entry].push_back({kNoGame, drafted.sourceName, kind, std::move(detail)});
    };
    const auto replaceAll = [](std::string& text, std::string_view from, char to) {
        bool replaced = false;
        for (char& c : text) {
            if (from.find(c) != std::string_view::npos) {
                c = to;
                replaced = true;
            }
        }
        return replaced;
    };
    // Options and range are filled only for formats that keep texts, so the early return below has
    // none of them to report.
    ExportCheat cheat;
    bool changed = blankControls(drafted.name);
    if (changed) {
        drafted.name =
            std::string(trimSpaces(drafted.name)); // every reader trims names: a blanked tab at an end would go
    }
    cheat.name = toUtf8(drafted.name);
    if (writer.fitName) {
        std::vector<std::pair<LossKind, std::string>> fitted;
        // fitName stands on the left so that it runs even when blanking has already changed the
        // name.
        changed = writer.fitName(cheat.name, fitted) || changed;
        for (auto& [kind, detail] : fitted) {
            note(kind, std::move(detail));
        }
    }
    if (changed) {
        note(LossKind::TextChanged, "name written as \"" + cheat.name + "\"");
    }
    if (!writer.keepsTexts) {
        if (!drafted.comment.empty()) {
            note(LossKind::CommentLost, toUtf8(drafted.comment));
        }
        if (!drafted.remarks.empty()) {
            note(LossKind::RemarkLost, std::to_string(drafted.remarks.size()) + " remark lines");
        }
        cheat.codeLines = std::move(drafted.codeLines);
        return cheat;
    }
    // DuckStation cuts a key line at its last "#" or ";" and trims the texts of its keys.
    const auto keyText = [&](std::string text, std::string_view what) {
        const bool blanked = blankControls(text);
        const bool replaced = replaceAll(text, "#;", ' ');
        std::string written(trimSpaces(text));
        if (blanked || replaced || written.size() != text.size()) {
            note(LossKind::TextChanged, std::string(what) + " written as \"" + toUtf8(written) + "\"");
        }
        return toUtf8(written);
    };
    cheat.comment = keyText(std::move(drafted.comment), "comment");
    for (std::string& remark : drafted.remarks) {
        // Remarks are not key lines, so "#" and ";" stay in them. Blanked control characters get
        // no note here.
        blankControls(remark);
        cheat.remarks.push_back(toUtf8(remark));
    }
    for (Value& option : drafted.options) {
        // The order turns round: a drafted value holds digits before text, an exported option text
        // before digits.
        cheat.options.push_back({keyText(std::move(option.text), "value"), std::move(option.digits)});
    }
    if (drafted.range) {
        cheat.range = std::pair{drafted.range->first, drafted.range->last};
    }
    cheat.codeLines = std::move(drafted.codeLines);
    return cheat;
}

// The second and later cheats of a name get " (2)", " (3)", ...: DuckStation keeps only the last of equal
// names, and the database would read them as one. A name that must stay within `longest` bytes is cut
// to make room for its number.
void numberRepeatedNames(std::vector<ExportCheat>& cheats, const std::vector<const Drafted*>& from, std::size_t longest,
                         EntryNotes& notes) {
    // All names are collected up front so that a number never takes a name belonging to a later
    // cheat. For "A", "A", "A (2)" the second becomes "A (3)" and the third keeps its name.
    std::unordered_set<std::string> used;
    for (const ExportCheat& cheat : cheats) {
        used.insert(cheat.name);
    }
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        std::string& name = cheats[i].name;
        const auto [it, first] = seen.try_emplace(name, 1);
        if (first) {
            continue;
        }
        // The suffix counts towards the limit: with 20 bytes allowed, " (2)" leaves 16 for the
        // name. Taking the minimum keeps the subtraction from wrapping when the limit is shorter
        // than the suffix.
        const auto numbered = [&](std::size_t number) {
            const std::string suffix = " (" + std::to_string(number) + ")";
            return cutUtf8(name, longest - std::min(longest, suffix.size())) + suffix;
        };
        std::size_t number = it->second + 1;
        while (used.contains(numbered(number))) {
            ++number;
        }
        // Remembers the number under the original name, so the next repeat starts searching after
        // it.
        it->second = number;
        name = numbered(number);
        used.insert(name);
        notes[from[i]->entry].push_back({kNoGame, from[i]->sourceName, LossKind::Renamed,
                                         "written as \"" + name + "\": an earlier cheat has the name"});
    }
}

} // namespace

ExportedCheats exportedCheats(std::string_view block, const CheatFileWriter& writer) {
    ExportedCheats exported;
    const std::vector<BlockEntry> entries = readBlockEntries(block);
    const Groups groups = groupsOf(entries);
    std::vector<Drafted> drafted;
    // One slot per entry, made before mapping starts, because the later steps index into it.
    EntryNotes notes(entries.size());
    EntryMapper mapper(writer, groups, notes);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        mapper.map(i, entries[i], drafted);
    }
    // Runs parallel to the exported cheats and points into the drafts, so it is filled only once
    // that list has stopped growing.
    std::vector<const Drafted*> from;
    for (const Drafted& cheat : drafted) {
        // The draft is copied, not moved, because the numbering step still reads its source name
        // and entry index.
        exported.cheats.push_back(inTargetForm(cheat, writer, notes));
        from.push_back(&cheat);
    }
    // Has to wait until each name has its final form, since fitting may have made different names
    // equal.
    numberRepeatedNames(exported.cheats, from, writer.longestName, notes);
    for (std::vector<LossEvent>& entryNotes : notes) {
        exported.events.insert(exported.events.end(), entryNotes.begin(), entryNotes.end());
    }
    return exported;
}

} // namespace kiv
