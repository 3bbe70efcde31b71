#pragma once
// The insertion at the heart of Sort Games.

#include "database/lowered_headers.h"

#include <cstdint>
#include <span>

namespace kiv {

// Places the games `members` one by one, in the order they are given, each before the first placed one
// whose text after the "#", cut to the length of the game's key and compared in lower case, is greater
// than the key; leaves them in `members` in the order placed.
void placeOneByOne(const LoweredHeaders& headers, std::span<std::uint32_t> members);

} // namespace kiv
