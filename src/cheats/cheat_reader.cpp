/*
 * Reads cheat entries out of a game block, working on its trimmed lines. EntryReader indexes the
 * description lines once, so that many names can be looked up in the same block, while
 * readBlockEntries walks the block a single time and gathers every entry. Both sort lines by kind
 * and take content only after a description line whose text is not empty. The lines they give are
 * views, so the block must outlive them; recordOf copies them into a Cheat that stands on its own.
 */
#include "cheats/cheat_reader.h"

#include "base/text.h"
#include "cheats/block_lines.h"
#include "cheats/line_kind.h"
#include "cheats/listed_name.h"

#include <optional>

namespace kiv {

namespace {

// The description line of a matched entry as the reader takes it.
EntryLine descriptionOf(std::string_view line, std::string_view name) {
    EntryLine read;
    read.kind = EntryLine::Kind::Description;
    if (line[0] != kJokerMarker) {
        read.group = line[0] == kGroupMarker;
        read.text = trimSpaces(line.substr(1));
    } else if (hasJokerDirection(line) && line.substr(3) == name) {
        read.joker = true;
        read.reversed = line[1] == 'R';
        read.text = trimSpaces(line.substr(3));
    } else {
        read.joker = true;
        read.reversed = line.size() > 1 && (line[1] == 'R' || line[1] == 'r');
        read.text = trimSpaces(line.substr(1));
    }
    return read;
}

// A comment, extension or code line of an entry as the reader takes it; nothing for another kind.
std::optional<EntryLine> contentLineOf(LineKind kind, std::string_view line) {
    switch (kind) {
    case LineKind::Comment:
        return EntryLine{EntryLine::Kind::Comment, trimSpaces(line.substr(1))};
    case LineKind::Extension:
        return EntryLine{EntryLine::Kind::Extension, line};
    case LineKind::Code:
        return EntryLine{EntryLine::Kind::Code, line};
    default:
        return std::nullopt;
    }
}

} // namespace

EntryReader::EntryReader(std::string_view block) : lines_(trimmedBlockLines(block)) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        if (!isDescriptionLine(line)) {
            continue;
        }
        // try_emplace keeps the line already indexed, so of several entries with the same name the
        // first one is where reading starts. A joker line with a direction is entered under both
        // of its names.
        firstLine_.try_emplace(line.substr(1), i);
        if (hasJokerDirection(line)) {
            firstLine_.try_emplace(line.substr(3), i);
        }
    }
}

std::optional<std::vector<EntryLine>> EntryReader::read(std::string_view name) const {
    const auto first = firstLine_.find(name);
    if (first == firstLine_.end()) {
        return std::nullopt;
    }
    std::vector<EntryLine> read;
    bool described = false;
    // The walk does not end at a repeated description of the same name: the lines after it are
    // added to the same result, and recordOf or fieldsOf settles which values win.
    for (std::size_t i = first->second; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        if (matchesListedName(line, name, true)) {
            read.push_back(descriptionOf(line, name));
            described = !read.back().text.empty();
            continue;
        }
        // After a description without text nothing is taken, not even the start of another entry
        // ends the walk; it goes on to the next line that matches the name.
        if (!described) {
            continue;
        }
        const LineKind kind = lineKind(line);
        if (kind == LineKind::EntryStart) {
            break;
        }
        if (std::optional<EntryLine> content = contentLineOf(kind, line)) {
            read.push_back(*content);
        }
    }
    return read;
}

std::vector<BlockEntry> readBlockEntries(std::string_view block) {
    std::vector<BlockEntry> entries;
    bool described = false;
    for (const std::string_view line : trimmedBlockLines(block)) {
        const LineKind kind = lineKind(line);
        if (kind == LineKind::EntryStart && !isDescriptionLine(line)) {
            described = false; // a "#" line ends the entry, as it ends the reader's
        } else if (kind == LineKind::EntryStart) {
            // A description line matching the entry being gathered joins it instead of opening a
            // new one. Two "Foo" entries in a row become one with two description lines, but with
            // a "Bar" between them they stay apart.
            if (entries.empty() || !matchesListedName(line, entries.back().name, true)) {
                entries.push_back({listedName(line), {}, {}});
            }
            entries.back().lines.push_back(descriptionOf(line, entries.back().name));
            described = !entries.back().lines.back().text.empty();
        } else if (described && kind == LineKind::Remark) {
            // Remarks are kept apart from the lines, so recordOf does not see them.
            entries.back().remarks.push_back(line);
        } else if (std::optional<EntryLine> content = described ? contentLineOf(kind, line) : std::nullopt) {
            entries.back().lines.push_back(*content);
        }
    }
    return entries;
}

Cheat recordOf(const std::vector<EntryLine>& lines) {
    Cheat record;
    for (const EntryLine& line : lines) {
        switch (line.kind) {
        case EntryLine::Kind::Description:
            record.joker = line.joker;
            // The direction of the last joker line is kept; composing looks at it only when joker
            // is set.
            if (line.joker) {
                record.reversed = line.reversed;
            }
            // Once a group line is seen the flag stays set. Codes read before it remain in the
            // record, whereas fieldsOf clears them.
            record.only = record.only || line.group;
            record.description = line.text;
            break;
        case EntryLine::Kind::Comment:
            // The last comment line replaces earlier ones, while codes and extensions add up in
            // block order.
            record.comments = line.text;
            break;
        case EntryLine::Kind::Extension:
            record.extensions.append(line.text).append(kCrLf);
            break;
        case EntryLine::Kind::Code:
            record.codes.append(line.text).append(kCrLf);
            break;
        }
    }
    return record;
}

std::optional<Cheat> readCheat(std::string_view block, std::string_view name) {
    // The reader lasts only for this statement, which is enough because the lines refer to
    // `block`.
    const std::optional<std::vector<EntryLine>> lines = EntryReader(block).read(name);
    if (!lines) {
        return std::nullopt;
    }
    return recordOf(*lines);
}

} // namespace kiv
