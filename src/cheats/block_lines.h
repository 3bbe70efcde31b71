#pragma once

#include <string_view>
#include <vector>

namespace kiv {

// The lines of a game block after its header line, each trimmed, as the reader takes them: every line
// ended by CR LF, up to the next line that begins with "#" (where the block ends).
std::vector<std::string_view> trimmedBlockLines(std::string_view block);

} // namespace kiv
