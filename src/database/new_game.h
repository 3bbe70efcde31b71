#pragma once
// Where the header line of a game that the text does not hold yet goes: before the first header line
// whose text after the "#", cut to the key's length and compared in lower case, is greater than the key
// in lower case; behind every game when there is none.

#include <cstddef>
#include <string_view>

namespace kiv {

struct NewGamePlace {
    bool atEnd = true;
    std::size_t position = 0;      // the "#" to insert before, when not at the end
    std::size_t headersBefore = 0; // header lines in front of that place
};

NewGamePlace placeNewGame(std::string_view text, std::string_view key);

// Inserts "#" + key + CR LF at the place; at the end it goes before the closing line of a closed text,
// after giving an unterminated last line its CR LF otherwise.
void insertNewGame(std::string& text, std::string_view key, const NewGamePlace& place);

} // namespace kiv
