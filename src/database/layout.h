#pragma once
// The file level of a database text: header lines, game keys, where a game's block begins and ends,
// and the closing line. A text is bytes whose lines end with CR LF.

#include "base/game_key.h"
#include "base/text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

inline constexpr std::string_view kClosingLine = ".end\r\n";

// Splits a header line ("#" + name + "#" + ID, without its CR LF) into name and ID; a line without its
// second "#" is all name.
GameKey splitHeader(std::string_view headerLine);

// The key of a header line: name + "#" + ID.
std::string gameKey(std::string_view headerLine);

// Position of the first line at or after `from` whose first character is `c`; npos when none. A line
// starts at the beginning of the text or after a CR LF; the text after the last CR LF counts too.
std::size_t findLineStartingWith(std::string_view text, char c, std::size_t from = 0);

// Calls `visit(position, line)` for every header line of the text in order; `line` is without its CR LF.
// A line without CR LF at the end of the text is not a header line.
template <typename Visit> void forEachHeaderLine(std::string_view text, Visit&& visit) {
    for (std::size_t pos = findLineStartingWith(text, '#'); pos != npos;) {
        const std::size_t end = findCrLf(text, pos);
        if (end == npos) {
            return;
        }
        visit(pos, text.substr(pos, end - pos));
        pos = findLineStartingWith(text, '#', end + 2);
    }
}

// The key of the first game whose ID is `id`, letter case aside; nothing when no game has it.
std::optional<std::string> firstGameOfId(std::string_view text, std::string_view id);

// Position of the "#" that starts the block of `key`: the first line that is exactly "#" + key and
// CR LF, or, for a key with an empty ID ("name#"), a line "#" + name and CR LF. npos when none.
std::size_t findGameBlock(std::string_view text, std::string_view key);

// Where the block that starts at `start` ends: before the next header line, before the closing line,
// or just after the last CR LF of the text, whichever comes first.
std::size_t blockEnd(std::string_view text, std::size_t start);

// The closing line is ".end" + CR LF, in any letter case, as the last line of the text.
bool isClosed(std::string_view text);
std::size_t closingLineStart(std::string_view text); // npos when not closed
std::string_view withoutClosingLine(std::string_view text);

// Appends the closing line unless the text is closed, after a CR LF when the last line has none.
void closeText(std::string& text);
// The bytes that closeText appends: nothing for a closed text.
std::string closingSuffix(std::string_view text);
// Gives an unterminated last line its CR LF.
void endLastLine(std::string& text);
// A last line ".end" (any case) without CR LF is the closing line: it gets its CR LF when read.
void completeClosingLine(std::string& text);

// Position just after the last CR LF (0 when there is none).
std::size_t endOfLastLine(std::string_view text);

} // namespace kiv
