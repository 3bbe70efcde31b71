#pragma once
// Memory for the large texts of a database: the loaded file and the texts that sort and merge build.

#include <cstddef>
#include <string>

namespace kiv {

// Reserves room for `size` bytes in `text` and, beyond them, room for the text to grow, which the system
// makes only once the text grows into it: the loaded database and the texts that replace it are edited
// in place for a whole session, and outgrowing the room would move the whole text into fresh memory. A
// text of several megabytes has its pages made up front where the system offers that: taking tens of
// megabytes of fresh memory page by page costs more than reading or building the text itself.
void reserveLargeText(std::string& text, std::size_t size);
// The same without the room to grow, for a text that keeps its size.
void reserveFixedLargeText(std::string& text, std::size_t size);

} // namespace kiv
