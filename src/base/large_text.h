#pragma once
// Memory for the large texts of a database: the loaded file and the texts that sort and merge build.

#include <cstddef>
#include <string>

namespace kiv {

// Reserves room for `size` bytes in `text`. A text of several megabytes asks the system for large
// pages where it offers them: taking tens of megabytes of fresh memory page by page costs more than
// reading or building the text itself.
void reserveLargeText(std::string& text, std::size_t size);

} // namespace kiv
