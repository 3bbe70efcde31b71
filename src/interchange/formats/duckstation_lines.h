#pragma once
// The body lines of a DuckStation cheat as DuckStation runs them, and as the database takes them. When
// DuckStation loads a cheat to run it, it reads each body line raw (comments included) that begins with
// a hex digit as an instruction: a first hex number, then whatever is neither a hex digit nor "?", then a
// second hex number (or a value with "?"). Free text that begins with a hex letter ("Enable this in the
// menu") is read so too, mostly into an instruction that does nothing.

#include "interchange/formats/cheat_collector.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct DuckStationInstruction {
    enum class Verdict {
        Skipped, // not an instruction: the line does not begin with a hex digit
        Runs,    // an instruction of the two numbers
        Fails,   // DuckStation fails the whole cheat on this line
    };
    Verdict verdict = Verdict::Skipped;
    std::uint32_t first = 0;
    std::uint32_t second = 0; // "?" read as 0
    std::string failure;      // with Fails: why

    // "XXXXXXXX YYYY" (or eight digits of a wider second number).
    std::string text() const;
    // An instruction of opcode 00, which DuckStation runs as doing nothing.
    bool doesNothing() const { return verdict == Verdict::Runs && first < 0x01000000; }
};

// How DuckStation reads a body line of a cheat when it runs it.
DuckStationInstruction duckStationInstruction(std::string_view rawLine);

struct DuckStationBodyLine {
    std::string_view text; // trimmed, with a comment at its end cut off, as the cheat list reads it
    std::string_view raw;  // trimmed, as DuckStation runs it
};

// The code lines of a DuckStation cheat, each line read as the database's code where it is one. A line
// that is none is passed over when DuckStation passes over it or runs it as an instruction that does
// nothing; any other such line leaves the cheat out (reported, never imported in part). A line that the
// database takes but on which DuckStation fails the cheat is noted.
std::optional<std::vector<std::string>> readDuckStationCodes(std::span<const DuckStationBodyLine> lines,
                                                             CheatCollector& collector, std::size_t cheat);

} // namespace kiv
