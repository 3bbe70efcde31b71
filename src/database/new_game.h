#pragma once
// Where the header line of a game that the text does not hold yet goes: before the first header line
// whose text after the "#", cut to the key's length and compared in lower case, is greater than the key
// in lower case; behind every game when there is none.

#include <cstddef>
#include <string>
#include <string_view>

namespace kiv {

struct NewGamePlace {
    bool atEnd = true;
    std::size_t position = 0;      // the "#" to insert before, when not at the end
    std::size_t headersBefore = 0; // header lines in front of that place
};

NewGamePlace placeNewGame(std::string_view text, std::string_view key);

struct NewGameHeader {
    std::size_t position = 0; // where `bytes` go into the text
    std::string bytes;
};

// "#" + key + CR LF at the place; at the end it goes before the closing line of a closed text, after a
// CR LF for an unterminated last line otherwise.
NewGameHeader newGameHeader(std::string_view text, std::string_view key, const NewGamePlace& place);

} // namespace kiv
