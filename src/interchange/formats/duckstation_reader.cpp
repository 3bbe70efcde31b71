/*
 * Imports a cheat file with named sections as exactly one game. The lines are first split into
 * sections, which hold ranges into shared lists of body and key lines; then each section gets a
 * slot in the collector, and its settings, codes and option values are turned into a draft or into
 * a note of why it is left out. Splitting has to be complete before any import, because a later
 * section can replace an earlier one and an Ignore can act on a section after its own. The names,
 * keys and lines are views, so the decoded text and the split must outlive the import.
 */
#include "interchange/formats/duckstation_reader.h"

#include "base/cp1252.h"
#include "base/first_of_equal.h"
#include "base/text_case.h"
#include "interchange/formats/cheat_collector.h"
#include "interchange/formats/duckstation_lines.h"
#include "interchange/formats/foreign_text.h"
#include "interchange/formats/wildcard_values.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <span>
#include <utility>

namespace kiv {

namespace {

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// A stretch of the lines of one kind that the file's sections share.
struct Lines {
    // `end` is one past the last line, and equal bounds mean that the section has none.
    std::size_t begin = 0, end = 0;
    bool empty() const { return begin == end; }
};

// One "[name]" section of the file as DuckStation splits it. Its texts are views into the file's text,
// or for a name with a group in front into the split's own names.
struct Section {
    std::string_view name; // UTF-8, with the legacy group in front
    std::string refused;   // why the header is refused; its lines belong to the section before it
    std::string_view type; // the legacy default, or empty
    std::string_view activation;
    Lines body;               // the lines that are neither keys nor comments, in SplitFile::body
    Lines keys;               // in SplitFile::keys
    std::size_t replaced = 0; // earlier sections of the same name that this one replaces
    // When DuckStation runs the file, an Ignore of a cheat without code lines is still pending when the
    // next cheat comes, and hides that one instead.
    bool ignoredWhenRun = false;
};

// What DuckStation does with "Ignore" while it loads the file to run it: the last Ignore key read stays
// pending until a cheat with code lines takes it.
class PendingIgnore {
public:
    // The last key read wins, and a value that is neither yes nor no clears what was pending.
    void read(std::string_view value) { pending_ = duckStationBool(value).value_or(false); }
    // The section ends: true when DuckStation does not run it.
    bool take(const Lines& body) {
        // A section without body lines leaves the flag pending for the section after it.
        if (body.empty()) {
            return false;
        }
        // Reading and clearing in one step lets one Ignore hide one cheat, not all that follow.
        return std::exchange(pending_, false);
    }

private:
    bool pending_ = false;
};

// The result of the split. Sections point into `body` and `keys` by index, so the lists may grow
// while the split goes on; the spans below are meant for the finished split, as growth would
// invalidate them.
struct SplitFile {
    std::vector<Section> sections;
    // The lines of every section, each section's lines side by side: only the section read last takes lines.
    std::vector<DuckStationBodyLine> body;
    std::vector<KeyLine> keys;
    std::deque<std::string> groupedNames; // a deque keeps each where it is, for the views of the sections
    std::size_t commentLines = 0;
    std::size_t linesBeforeFirst = 0;

    std::span<const DuckStationBodyLine> bodyOf(const Section& section) const {
        return std::span(body).subspan(section.body.begin, section.body.end - section.body.begin);
    }
    std::span<const KeyLine> keysOf(const Section& section) const {
        return std::span(keys).subspan(section.keys.begin, section.keys.end - section.keys.begin);
    }
};

// The name a first comment line gives the game: the title of a "; CHTDB: ; [ Title {SERIAL} ]" line, or
// the rest of a "; " line.
std::string_view nameOfFirstLine(std::string_view line) {
    // Tested before the plain form, because such a line begins with "; " too and would otherwise
    // give its whole rest as the name.
    constexpr std::string_view kChtdb = "; CHTDB: ; [ ";
    if (line.starts_with(kChtdb)) {
        std::string_view title = line.substr(kChtdb.size());
        // "; CHTDB: ; [ Foo {X} ]" gives "Foo"; without a serial group the closing bracket ends
        // the title, and without either the rest of the line is taken.
        std::size_t end = title.find(" {");
        if (end == std::string_view::npos) {
            end = title.rfind(" ]");
        }
        return trimWhiteSpace(title.substr(0, end));
    }
    if (line.starts_with("; ")) {
        return trimWhiteSpace(line.substr(2));
    }
    return {};
}

// The last "#" or ";" of a line, where a comment begins (a plain walk: find_last_of would search the
// two characters with a call for each character of the line).
std::size_t lastCommentMark(std::string_view line) {
    for (std::size_t at = line.size(); at > 0; --at) {
        if (line[at - 1] == '#' || line[at - 1] == ';') {
            return at - 1;
        }
    }
    return std::string_view::npos;
}

// The first serial of a "; CHTDB: ; [ Title {SERIAL, SERIAL} ]" line, which names the game's discs for a
// file named after its title.
std::optional<std::string> serialOfFirstLine(std::string_view line) {
    if (!line.starts_with("; CHTDB: ; [ ")) {
        return std::nullopt;
    }
    const std::size_t open = line.find(" {");
    // The brace is searched from the opening on, and not at all when there is no opening, so both
    // failures end in the one test below.
    const std::size_t close = open == std::string_view::npos ? open : line.find('}', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // `open` is the position of the space before the brace, hence the two characters skipped. From
    // "{A, B}" this takes "A, B", and the next line cuts it to "A".
    const std::string_view serials = line.substr(open + 2, close - open - 2);
    return serialOf(trimWhiteSpace(serials.substr(0, serials.find_first_of(",/ "))));
}

// Walks the lines once and sorts each into a section, a key, a body line or a count. The legacy
// group, type and activation are running defaults: each section copies those in force at its
// header, so a change affects later sections only.
SplitFile splitSections(const std::vector<std::string_view>& lines, bool firstLineIsName) {
    SplitFile split;
    std::string_view group;
    std::string_view type;
    std::string_view activation;
    FirstOfEqual byName; // the section of each name
    // A line adds at most one entry to either list, so the number of lines is enough room for
    // both.
    split.body.reserve(lines.size());
    split.keys.reserve(lines.size());
    // An index and not a pointer, since adding a section can move the others in memory.
    std::optional<std::size_t> current; // the section that takes the lines
    PendingIgnore ignore;
    // Settles the pending Ignore for the section that ends. It has to run while `current` still
    // names that section and before any key of the next one is read.
    const auto endSection = [&] {
        if (current) {
            Section& section = split.sections[*current];
            section.ignoredWhenRun = ignore.take(section.body);
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = trimWhiteSpace(lines[i]);
        if (line.empty()) {
            continue;
        }
        // The three legacy settings begin with "#" and so have to be tested before the comments.
        // An empty value ends the default: after "#group=" names stand without a prefix again.
        if (line.starts_with("#group=")) {
            group = trimWhiteSpace(line.substr(7));
            continue;
        }
        if (line.starts_with("#type=")) {
            type = trimWhiteSpace(line.substr(6));
            continue;
        }
        if (line.starts_with("#activation=")) {
            activation = trimWhiteSpace(line.substr(12));
            continue;
        }
        if (line[0] == '#' || line[0] == ';') {
            // The first line isn't counted as a lost remark when it has given the game its name.
            split.commentLines += i == 0 && firstLineIsName ? 0 : 1;
            continue;
        }
        if (line[0] == '[') {
            Section section;
            section.type = type;
            section.activation = activation;
            // "[a]" is the shortest header with a name; "[]" is too short, and "[ ]" is empty once
            // trimmed.
            const std::string_view name = line.size() < 3 || line.back() != ']'
                                              ? std::string_view()
                                              : trimWhiteSpace(line.substr(1, line.size() - 2));
            if (name.empty()) {
                // DuckStation passes over the header: the lines after it stay with the cheat before it.
                section.name = line;
                // The section is stored only to be reported in its place. `current` stays as it
                // is, so the lines that follow go to the section before it, if there is one.
                section.refused = line.size() < 3 || line.back() != ']' ? "a cheat header without its \"]\""
                                                                        : "a cheat without a name";
                section.refused += current ? ": DuckStation reads the lines after it into the cheat before it"
                                           : ": DuckStation reads no cheat from the lines after it";
                split.sections.push_back(std::move(section));
                continue;
            }
            // Comes before the replacement below, which may overwrite the very section that ends
            // here.
            endSection();
            // Group "Codes" and name "Lives" give "Codes\Lives". The joined name needs storage of
            // its own, as it stands nowhere in the file's text.
            section.name =
                group.empty()
                    ? name
                    : std::string_view(split.groupedNames.emplace_back(std::string(group).append("\\").append(name)));
            // Both ranges start empty at the present end of the lists; as only the current section
            // adds lines, moving `end` on is enough to keep each range unbroken.
            section.body = {split.body.size(), split.body.size()};
            section.keys = {split.keys.size(), split.keys.size()};
            // A later section of the same name replaces the earlier one in the earlier one's place.
            const std::size_t named =
                byName.firstOf(hashOfText(section.name), split.sections.size(),
                               [&](std::size_t other) { return split.sections[other].name == section.name; });
            // The index the new section would get comes back when the name hasn't occurred yet;
            // any other index is the earlier section of that name.
            if (named == split.sections.size()) {
                split.sections.push_back(std::move(section));
                current = split.sections.size() - 1;
            } else {
                // The count is carried over: the third section of one name stands at 2. The lines
                // of the replaced section remain in the lists, but no section refers to them.
                section.replaced = split.sections[named].replaced + 1;
                split.sections[named] = std::move(section);
                current = named;
            }
            continue;
        }
        const std::string_view raw = line;
        // The cut is at the last mark, so "a ; b # c" keeps "a ; b". The uncut line is kept in
        // `raw` because DuckStation runs that one.
        if (const std::size_t comment = lastCommentMark(line); comment != std::string_view::npos) {
            line = trimWhiteSpace(line.substr(0, comment));
            if (line.empty()) {
                continue;
            }
        }
        // Counts what is neither blank, comment, legacy setting nor header, and still has text
        // after the cut.
        if (!current) {
            ++split.linesBeforeFirst;
            continue;
        }
        Section& section = split.sections[*current];
        // The first "=" splits, so "Option = a=b:1" has the key "Option" and the value "a=b:1".
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
            const KeyLine key{trimWhiteSpace(line.substr(0, equals)), trimWhiteSpace(line.substr(equals + 1))};
            // The emulator's pending flag follows the order of the file, so it is fed during the
            // split, even for a section that is replaced later.
            if (key.key == "Ignore") {
                ignore.read(key.value);
            }
            split.keys.push_back(key);
            section.keys.end = split.keys.size();
        } else {
            split.body.push_back({line, raw});
            section.body.end = split.body.size();
        }
    }
    // No header follows the last section, so it is ended here.
    endSection();
    return split;
}

std::string keyText(const KeyLine& key) {
    return std::string(key.key) + " = " + std::string(key.value);
}

// The settings of a section that decide how it is imported.
struct Settings {
    // These defaults hold when neither a key nor a legacy line says otherwise.
    std::string_view type = "Gameshark";
    std::string_view activation = "EndFrame";
    std::string_view comment;
    std::vector<std::string_view> options;
    std::optional<std::string_view> range;
    bool ignored = false;
};

// Settings that DuckStation knows but the import has no place for; listing them keeps them from
// being reported as unknown.
constexpr std::string_view kPatchKeys[] = {"DisallowForAchievements", "DisableWidescreenRendering", "Enable8MBRAM",
                                           "OverrideCPUOverclock", "OverrideAspectRatio"};

// Applies the keys in file order over the legacy defaults, so the last of a repeated key wins;
// only options add up. Each key that has no counterpart in the import is noted under the cheat's
// slot.
Settings readSettings(const SplitFile& split, const Section& section, CheatCollector& collector, std::size_t slot) {
    Settings settings;
    if (!section.type.empty()) {
        settings.type = section.type;
    }
    if (!section.activation.empty()) {
        settings.activation = section.activation;
    }
    for (const KeyLine& key : split.keysOf(section)) {
        // Another value of Type or Activation doesn't match here, falls through to the last branch
        // and leaves the setting as it was.
        if (key.key == "Type" && (key.value == "Gameshark" || key.value == "Assembly")) {
            settings.type = key.value;
        } else if (key.key == "Activation" && (key.value == "EndFrame" || key.value == "Manual")) {
            settings.activation = key.value;
        } else if (key.key == "Description") {
            settings.comment = key.value;
        } else if (key.key == "Author") {
            // An empty author loses nothing, so there is nothing to note.
            if (!key.value.empty()) {
                collector.note(slot, LossKind::AuthorLost, keyText(key));
            }
        } else if (key.key == "Option") {
            settings.options.push_back(key.value);
        } else if (key.key == "OptionRange") {
            settings.range = key.value;
        } else if (key.key == "Ignore") {
            const std::optional<bool> ignored = duckStationBool(key.value);
            if (!ignored) {
                collector.note(slot, LossKind::KeyDropped,
                               keyText(key) + ": not a yes or no, DuckStation takes it as no");
            }
            settings.ignored = ignored.value_or(false);
        } else if (std::find(std::begin(kPatchKeys), std::end(kPatchKeys), key.key) != std::end(kPatchKeys)) {
            collector.note(slot, LossKind::KeyDropped, keyText(key));
        } else {
            collector.note(slot, LossKind::KeyDropped, keyText(key) + ": not a setting DuckStation reads");
        }
    }
    return settings;
}

// "name:value" split at the last ":".
std::optional<std::pair<std::string_view, std::string_view>> splitAtLastColon(std::string_view text) {
    // The last colon splits, so that a name may hold colons itself: "Speed: fast:0x10" gives
    // "Speed: fast" and "0x10".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{trimWhiteSpace(text.substr(0, colon)), trimWhiteSpace(text.substr(colon + 1))};
}

// "$" + digits + " " + text: a named value.
std::string valueLine(std::string_view digits, std::string_view text) {
    std::string line = "$";
    line.append(digits).append(" ").append(text);
    return line;
}

// The extension lines of the options and the range, for codes with wildcards.
std::vector<std::string> valueLines(const Settings& settings, const WildcardGroups& groups, CheatCollector& collector,
                                    std::size_t slot) {
    // The options come first, in file order, then the range, either as one range line or written
    // out as named values. An option or range that can't be used is noted and passed over, so the
    // result may be empty.
    std::vector<std::string> lines;
    for (const std::string_view option : settings.options) {
        const auto parts = splitAtLastColon(option);
        // Without a colon there is no value either, so past the test below `parts` is known to be
        // set.
        const std::optional<std::uint32_t> value = parts ? duckStationNumber(parts->second) : std::nullopt;
        if (!value) {
            collector.note(slot, LossKind::OptionDropped,
                           "Option = " + std::string(option) + ": DuckStation does not read the value");
            continue;
        }
        // Too wide a value is noted but still written, as the digits that the wildcards give it.
        if (!groups.holds(*value)) {
            collector.note(slot, LossKind::OptionMasked,
                           "Option = " + std::string(option) + ": the value is wider than the wildcards");
        }
        // An option such as ":5" has no name, and "(empty)" stands in for it.
        lines.push_back(valueLine(groups.digitsOf(*value), parts->first.empty() ? "(empty)" : parts->first));
    }
    if (!settings.range) {
        return lines;
    }
    const std::string rangeText = "OptionRange = " + std::string(*settings.range);
    const auto parts = splitAtLastColon(*settings.range);
    const std::optional<std::uint32_t> start = parts ? duckStationNumber(parts->first) : std::nullopt;
    const std::optional<std::uint32_t> end = parts ? duckStationNumber(parts->second) : std::nullopt;
    // The end has to lie above the start, so a range that passes holds at least two values and the
    // subtractions below can't wrap.
    if (!start || !end || *start > 65535 || *end > 65535 || *end <= *start) {
        collector.note(slot, LossKind::RangeDropped, rangeText + ": DuckStation refuses the range");
        return lines;
    }
    // With wildcards in one code line the range can stay a range.
    if (groups.lines() == 1) {
        const std::uint64_t largest = groups.largest();
        if (*start > largest) {
            collector.note(slot, LossKind::RangeDropped, rangeText + ": beyond what the wildcards hold");
            return lines;
        }
        // If the wildcards hold at most 255, a range from 0 to 300 is written up to 255 and the
        // cut is noted.
        if (*end > largest) {
            collector.note(slot, LossKind::RangeClipped,
                           rangeText + ": cut to " + groups.digitsOf(static_cast<std::uint32_t>(largest)));
        }
        std::string range = "?";
        range.append(groups.digitsOf(*start)).append("-");
        range.append(groups.digitsOf(static_cast<std::uint32_t>(std::min<std::uint64_t>(*end, largest))));
        lines.push_back(std::move(range));
        return lines;
    }
    // The count includes both ends: 3 to 5 are three values.
    if (*end - *start + 1 > kMostExpandedValues) {
        collector.note(slot, LossKind::RangeDropped, rangeText + ": a range over several code lines");
        return lines;
    }
    // Noted although the values survive, because the user gets a list in place of a range.
    collector.note(slot, LossKind::RangeDropped,
                   rangeText + ": over several code lines, written as " + std::to_string(*end - *start + 1) +
                       " named values");
    // A range from 1 to 3 becomes the values named "1", "2" and "3". The end is at most 65535, so
    // the counter can't overflow.
    for (std::uint32_t value = *start; value <= *end; ++value) {
        lines.push_back(valueLine(groups.digitsOf(value), std::to_string(value)));
    }
    return lines;
}

// Checks a section step by step and returns at the first reason to leave it out. The order decides
// which reason is reported: a refused header before its settings, Ignore before Type, and both
// before the codes are read.
void importSection(const SplitFile& split, const Section& section, CheatCollector& collector) {
    // The slot is opened before any check, so that a cheat left out still has a place for its
    // notes.
    const std::size_t slot = collector.begin(std::string(section.name));
    if (!section.refused.empty()) {
        collector.note(slot, LossKind::CheatNotImported, section.refused);
        return;
    }
    // This note is about the earlier sections; the one at hand is the last of its name and goes on
    // to be imported.
    if (section.replaced > 0) {
        collector.note(slot, LossKind::CheatNotImported,
                       "an earlier cheat of this name is replaced by a later one, as DuckStation does");
    }
    const Settings settings = readSettings(split, section, collector, slot);
    if (settings.ignored) {
        collector.note(slot, LossKind::KeyDropped, "Ignore: DuckStation hides the cheat, so it is not imported");
        return;
    }
    if (settings.type == "Assembly") {
        collector.note(slot, LossKind::CheatNotImported, "Type = Assembly");
        return;
    }
    // Only the manual start is lost: the cheat itself is still imported.
    if (settings.activation == "Manual") {
        collector.note(slot, LossKind::KeyDropped, "Activation = Manual: manual activation lost");
    }
    // Without a value the reason has been noted by the reader of the codes, so nothing is added
    // here.
    std::optional<std::vector<std::string>> codes = readDuckStationCodes(split.bodyOf(section), collector, slot);
    if (!codes) {
        return;
    }
    if (codes->empty()) {
        collector.note(slot, LossKind::CheatNotImported, "no code lines");
        return;
    }
    // Concerns an Ignore left over from an earlier section. If the cheat's own last Ignore were a
    // yes, it would have returned above, and a no would have cleared the flag. The cheat is
    // imported all the same.
    if (section.ignoredWhenRun) {
        collector.note(slot, LossKind::CodeDiffers,
                       "DuckStation does not run it: the Ignore of an earlier cheat without code lines hides it");
    }
    CheatDraft draft;
    draft.comment = std::string(settings.comment);
    // Built from the codes before they are moved into the draft below.
    const WildcardGroups groups(*codes);
    // Options and ranges only fill wildcards, so without any they are dropped and the plain codes
    // are kept.
    if (groups.lines() == 0) {
        if (!settings.options.empty()) {
            collector.note(slot, LossKind::OptionDropped, "the codes hold no wildcards for the options");
        }
        if (settings.range) {
            collector.note(slot, LossKind::RangeDropped, "the codes hold no wildcards for the range");
        }
    } else {
        draft.extensionLines = valueLines(settings, groups, collector, slot);
        // Also reached when there were options or a range but each of them was dropped.
        if (draft.extensionLines.empty()) {
            draft.joker = true;
            collector.note(slot, LossKind::JokerAssumedNormal, "wildcards without values: a Normal joker");
        }
    }
    draft.codeLines = std::move(*codes);
    collector.keep(slot, std::move(draft));
}

// The true words are tried first, which decides "o", the beginning of both "on" and "off": it
// counts as true.
constexpr std::string_view kTrueWords[] = {"true", "yes", "on", "1", "enabled"};
constexpr std::string_view kFalseWords[] = {"false", "no", "off", "0", "disabled"};

bool beginsAny(std::span<const std::string_view> words, std::string_view lowered) {
    // The value may be a beginning of the word, not the other way round: "y" and "ye" match "yes",
    // "yes!" doesn't. An empty value begins every word.
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return word.starts_with(lowered); });
}

} // namespace

std::optional<std::uint32_t> duckStationNumber(std::string_view text) {
    // The prefix picks the base: "0x1F" is 31, "0b101" is 5, "010" is 8. A lone "0" stays decimal,
    // as taking it for the octal prefix would leave no digits.
    int base = 10;
    if (text.starts_with("0x")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with("0b")) {
        base = 2;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Fails without a digit of the base at the start, as in "09" or "0X1", and on more than 32
    // bits. What follows the digits is ignored: "12 lives" is 12.
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> duckStationBool(std::string_view value) {
    const std::string lowered = toLower(value);
    if (beginsAny(kTrueWords, lowered)) {
        return true;
    }
    if (beginsAny(kFalseWords, lowered)) {
        return false;
    }
    return std::nullopt;
}

CheatFileContent readDuckStationFile(std::string_view bytes) {
    CheatFileContent content;
    content.games.emplace_back();
    // The reference stays valid because no further game is added, and the collector's game index 0
    // means this one.
    ImportedGame& game = content.games.back();
    CheatCollector collector(0, content.events);

    // Has to stay in scope to the end, since the lines and the sections made from them are views
    // into it.
    const DecodedText text = decodeForeignText(bytes);
    if (text.source == DecodedText::Source::Windows1252) {
        collector.gameNote(LossKind::Encoding, "not UTF-8, which DuckStation reads: taken as Windows-1252");
    }
    const std::vector<std::string_view> lines = splitAtLineFeeds(text.utf8());
    const std::string_view firstLine = lines.empty() ? std::string_view() : trimWhiteSpace(lines[0]);
    const std::string_view firstName = nameOfFirstLine(firstLine);
    // The file's own word on its discs; its name may say otherwise (game_identity).
    game.id = serialOfFirstLine(firstLine).value_or("");
    bool renamed = false;
    game.name = storedGameName(firstName, renamed);
    if (renamed) {
        collector.gameNote(LossKind::Renamed, "game name stored as \"" + toUtf8(game.name) + "\"");
    }

    // A first line that gives no name is counted like any other comment.
    const SplitFile split = splitSections(lines, !firstName.empty());
    if (split.linesBeforeFirst > 0) {
        collector.gameNote(LossKind::LineSkipped,
                           std::to_string(split.linesBeforeFirst) + " lines before the first cheat");
    }
    if (split.commentLines > 0) {
        collector.gameNote(LossKind::RemarkLost, std::to_string(split.commentLines) + " comment lines");
    }
    collector.reserve(split.sections.size());
    // Sections are imported in the order of the split, where a replacing section stands in the
    // place of the first one of its name.
    for (const Section& section : split.sections) {
        importSection(split, section, collector);
    }
    // Collected last, once every section has kept its draft or noted why it has none.
    game.cheats = collector.finish();
    return content;
}

} // namespace kiv
