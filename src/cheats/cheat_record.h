#pragma once

#include <string>

namespace kiv {

// The parts of one cheat entry, as the reader produces them and the composer takes them.
struct CheatRecord {
    std::string description; // without kind marker, trimmed
    std::string comments;    // without the ".", trimmed; empty when the entry has no comment line
    std::string codes;       // the code lines, each followed by CR LF
    std::string extensions;  // the extension lines, each followed by CR LF
    bool joker = false;
    bool reversed = false; // meaningful only with joker
    bool group = false;
};

} // namespace kiv
