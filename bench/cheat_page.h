#pragma once
// Saved Game Shark code pages of realistic shape for the import benchmarks: a title after the site's
// logo, a table whose section rows carry the section name in bold, and code rows of a row number, a
// name cell and a codes cell of one to four codes written in the three forms the sites use.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kiv::bench {

struct PageShape {
    std::size_t codeRows = 20000;
    std::uint64_t seed = 1;
};

inline constexpr const char* kPageTitle = "Monster Codes Collection";

std::string generateCheatPage(const PageShape& shape);

} // namespace kiv::bench
