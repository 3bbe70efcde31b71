#pragma once
// Reading a cheat entry out of a game block: the lines that make up the entry listed under a name, in
// the order the reader meets them, and the cheat record they give. The reader checks nothing.

#include "cheats/cheat.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv {

struct EntryLine {
    enum class Kind { Description, Comment, Extension, Code };
    Kind kind = Kind::Code;
    // Description: the description; Comment: the comments; otherwise the trimmed line. Views into the
    // block that was read.
    std::string_view text;
    // The kind a description line gives the entry.
    bool joker = false;
    bool reversed = false;
    bool group = false;
};

// Indexes the lines of a block once, so that reading every entry of a game costs what its lines cost.
// The block must outlive the reader and what it reads.
class EntryReader {
public:
    explicit EntryReader(std::string_view block);

    // The entry listed as `name`, read from its first matching description line up to the first line
    // that ends it; a matching description line met on the way continues the same entry. Nothing when
    // no line matches. When the matched description is empty, only that line is taken.
    std::optional<std::vector<EntryLine>> read(std::string_view name) const;

private:
    std::vector<std::string_view> lines_;                         // trimmed, after the header line
    std::unordered_map<std::string_view, std::size_t> firstLine_; // listed name -> first matching line
};

// The cheat record of the lines read: a later description line sets the kind and description again
// (the group flag stays once set), a later comment line replaces the comments.
Cheat recordOf(const std::vector<EntryLine>& lines);

// Every entry of a block in block order, each read as the reader reads it from its first description
// line: a description line of the same listed name right after it continues it. The remark lines (";")
// of each entry are kept beside its lines, for writers of other formats that carry them.
struct BlockEntry {
    std::string_view name; // the listed name
    std::vector<EntryLine> lines;
    std::vector<std::string_view> remarks;
};
std::vector<BlockEntry> readBlockEntries(std::string_view block);

// Reads the entry listed as `name` from the block; nothing when it is not found.
std::optional<Cheat> readCheat(std::string_view block, std::string_view name);

} // namespace kiv
