#pragma once
// Small helpers on byte texts: the CR LF line end, trimming (spaces only) and searching.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::size_t npos = std::string_view::npos;

// Removes spaces (code 32) at both ends and nothing else.
std::string_view trimSpaces(std::string_view text);

// Position of the first CR LF at or after `from`; npos when none.
std::size_t findCrLf(std::string_view text, std::size_t from);

// The number of CR LF in the text: the lines it ends.
std::size_t countCrLf(std::string_view text);

// True when position `pos` starts a line: the start of the text or just after a CR LF.
inline bool atLineStart(std::string_view text, std::size_t pos) {
    return pos == 0 || (pos >= 2 && text[pos - 2] == '\r' && text[pos - 1] == '\n');
}

inline bool endsWithCrLf(std::string_view text) {
    return text.size() >= 2 && text.substr(text.size() - 2) == kCrLf;
}

// Where the parts begin that whole lines (a text that is empty or ends with CR LF) are cut into for work
// on several threads: part k runs from starts[k] to starts[k + 1], begins at a line start, holds at least
// one line and about `partSize` bytes. The last entry is the text's size; an empty text is one empty part.
std::vector<std::size_t> linePartStarts(std::string_view lines, std::size_t partSize);

// The text after the last CR LF (all of it when there is none): the part that is not a line.
std::string_view unterminatedTail(std::string_view text);

// "1 cheat", "2 cheats": a count and its noun, which takes an "s" unless the count is one.
std::string counted(std::size_t count, std::string_view noun);

} // namespace kiv
