#pragma once
// A fast first look for a text: positions where one of two bytes stands and, a fixed distance further
// on, one of two other bytes. With the two letter cases of two rare bytes of a search text it leaves
// few places for the exact comparison, and it runs many bytes at a time.

#include <cstddef>
#include <string_view>

namespace kiv {

struct BytePair {
    char first[2];  // the byte at the position: either of these
    char second[2]; // the byte `distance` further on: either of these
    std::size_t distance = 0;
    // Spaces may stand before the second byte: a space `distance` further on, followed by the second
    // byte or by another space, counts too.
    bool spacesBefore = false;
};

// The pair of two bytes in both letter cases (the Windows-1252 case map).
BytePair bytePairOf(char first, char second, std::size_t distance);
// The same with spaces allowed before the second byte.
BytePair bytePairWithSpaces(char first, char second, std::size_t distance);

// The first position at or after `from` where the pair stands, the second byte inside the text too;
// npos when there is none.
std::size_t findBytePair(std::string_view text, std::size_t from, const BytePair& pair);

} // namespace kiv
