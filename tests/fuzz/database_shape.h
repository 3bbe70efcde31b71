#pragma once
// The shape of a database text, worked out here on its own so that the fuzz targets can check the
// document against it: leading lines, game blocks and the closing line.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv::fuzz {

struct Shape {
    std::string leading;             // the lines before the first header line
    std::vector<std::string> blocks; // each from a header line to the next one, ending with CR LF
    std::vector<std::size_t> starts; // where each block begins in the text
    std::string closing;             // the closing line as it stands; empty when the text is not closed
};

// The shape as sort and merge see an open text: a last line without CR LF gets one.
Shape openShape(std::string_view text);
// The shape as merge takes a merged file: a last header line without CR LF is not a game; a last block
// without CR LF gets one.
Shape mergedShape(std::string_view text);

std::string joined(const Shape& shape);

// How many times each block occurs.
using BlockCounts = std::unordered_map<std::string, std::size_t>;
BlockCounts countBlocks(const std::vector<std::string>& blocks);

// The header line of a block, with its CR LF.
std::string_view headerLine(std::string_view block);

} // namespace kiv::fuzz
