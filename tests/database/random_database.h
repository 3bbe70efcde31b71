#pragma once
// Small random database texts full of the hard cases: repeated keys, a key that is the beginning of
// another, empty IDs, headers without the second "#", names that differ only in letter case, leading
// lines, a ".end" comment inside a block, lone CR and LF, NUL bytes, no closing line or one in capitals,
// and a last line without CR LF.

#include <cstdint>
#include <string>

namespace kiv::test {

std::string randomDatabase(std::uint32_t seed, int maxGames = 14);

} // namespace kiv::test
