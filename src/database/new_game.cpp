/*
 * Finds the first header line that sorts after a new key, then builds the bytes to insert there.
 * The text itself stays unchanged, so a place holds only for the text it was found in.
 */
#include "database/new_game.h"

#include "base/text.h"
#include "base/text_case.h"
#include "database/game_placement.h"
#include "database/layout.h"

#include <string>

namespace kiv {

NewGamePlace placeNewGame(std::string_view text, std::string_view key) {
    const std::string lowered = toLower(key);
    NewGamePlace place;
    for (std::size_t pos = findLineStartingWith(text, '#'); pos != npos;
         pos = findLineStartingWith(text, '#', pos + 1)) {
        // A header equal to the key over the compared length does not stop the scan, so the new
        // game lands behind it.
        if (keyGoesBefore(lowered, text.substr(pos + 1))) {
            place.atEnd = false;
            place.position = pos;
            return place;
        }
        ++place.headersBefore;
    }
    return place;
}

NewGameHeader newGameHeader(std::string_view text, std::string_view key, const NewGamePlace& place) {
    NewGameHeader header;
    if (!place.atEnd) {
        header.position = place.position;
    } else if (const std::size_t closing = closingLineStart(text); closing != npos) {
        header.position = closing;
    } else {
        header.position = text.size();
        // An unterminated "abc" gives position 3 and bytes that start with CR LF; an empty text
        // needs none.
        if (!text.empty() && !endsWithCrLf(text)) {
            header.bytes.append(kCrLf);
        }
    }
    header.bytes.append(headerLineOfKey(key)).append(kCrLf);
    return header;
}

} // namespace kiv
