#pragma once
// A fast first look for a text: positions where one of two bytes stands and, a fixed distance further
// on, one of two other bytes. With the two letter cases of two rare bytes of a search text it leaves
// few places for the exact comparison, and it runs many bytes at a time.

#include <cstddef>
#include <string_view>

namespace kiv {

struct BytePair {
    char first[2];  // the byte at the position: any of these
    char second[3]; // the byte `distance` further on: any of these
    std::size_t distance = 0;
};

// The pair of two bytes in both letter cases (the Windows-1252 case map); `orSecond` may stand in the
// place of the second byte too.
BytePair bytePairOf(char first, char second, std::size_t distance);
BytePair bytePairOf(char first, char second, std::size_t distance, char orSecond);

// The first position at or after `from` where the pair stands, the second byte inside the text too;
// npos when there is none.
std::size_t findBytePair(std::string_view text, std::size_t from, const BytePair& pair);

} // namespace kiv
