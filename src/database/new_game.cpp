#include "database/new_game.h"

#include "base/text.h"
#include "base/text_case.h"
#include "database/layout.h"

#include <string>

namespace kiv {

NewGamePlace placeNewGame(std::string_view text, std::string_view key) {
    const std::string lowered = toLower(key);
    NewGamePlace place;
    for (std::size_t pos = findLineStartingWith(text, '#'); pos != npos; pos = findLineStartingWith(text, '#', pos + 1)) {
        const std::string piece = toLower(text.substr(pos + 1, lowered.size()));
        if (std::string_view(lowered) < std::string_view(piece)) {
            place.atEnd = false;
            place.position = pos;
            return place;
        }
        ++place.headersBefore;
    }
    return place;
}

void insertNewGame(std::string& text, std::string_view key, const NewGamePlace& place) {
    std::string header = "#";
    header.append(key).append(kCrLf);
    if (!place.atEnd) {
        text.insert(place.position, header);
        return;
    }
    const std::size_t closing = closingLineStart(text);
    if (closing != npos) {
        text.insert(closing, header);
        return;
    }
    endLastLine(text);
    text.append(header);
}

} // namespace kiv
