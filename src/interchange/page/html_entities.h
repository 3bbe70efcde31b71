#pragma once
// Turns the HTML character entities and the few inline tags of cheat pages into plain characters.

#include <string>

namespace kiv {

// Applies the decoding table row by row, in its fixed order: the entities with their exact letter case,
// then the tags <br> (a space), <b>, </b>, <i>, </i>, <td> and </td> (removed) in any letter case.
void decodeEntities(std::string& text);

} // namespace kiv
