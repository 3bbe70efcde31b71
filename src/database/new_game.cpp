#include "database/new_game.h"

#include "base/text.h"
#include "base/text_case.h"
#include "database/layout.h"

#include <string>

namespace kiv {

namespace {

// True when the lower-case key comes before the text at `from` cut to the key's length. It stops at the
// first difference, so a long key costs no more than the header line it meets.
bool keyGoesBefore(std::string_view loweredKey, std::string_view text, std::size_t from) {
    const std::string_view piece = text.substr(from, loweredKey.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const auto k = static_cast<unsigned char>(loweredKey[i]);
        const auto p = static_cast<unsigned char>(toLowerByte(piece[i]));
        if (k != p) {
            return k < p;
        }
    }
    return false; // equal, or the piece is the beginning of the key
}

} // namespace

NewGamePlace placeNewGame(std::string_view text, std::string_view key) {
    const std::string lowered = toLower(key);
    NewGamePlace place;
    for (std::size_t pos = findLineStartingWith(text, '#'); pos != npos;
         pos = findLineStartingWith(text, '#', pos + 1)) {
        if (keyGoesBefore(lowered, text, pos + 1)) {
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
        if (!text.empty() && !endsWithCrLf(text)) {
            header.bytes.append(kCrLf);
        }
    }
    header.bytes.append(headerLineOfKey(key)).append(kCrLf);
    return header;
}

} // namespace kiv
