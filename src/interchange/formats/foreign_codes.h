#pragma once
// A code line of another program's cheat file read into the database's form "XXXXXXXX YYYY": the
// address as eight hex digits, then any characters that are neither hex digits nor "?", then the value
// of one to four hex digits or "?" (padded with leading zeros to four, or with the zeros in front of a
// longer one dropped), in capitals. A number that runs into other letters is no code: its hex part alone
// would be another number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

inline bool isHexDigitAnyCase(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

struct ForeignCode {
    std::string line;                 // "XXXXXXXX YYYY"; "?" only in the value, side by side
    std::vector<std::string> repairs; // what was changed to get there, for the report
};

struct ForeignCodeRead {
    std::optional<ForeignCode> code;
    std::string failure; // why the line is no code, when it is none
};

// Reads a trimmed line that begins with a hex digit.
ForeignCodeRead readForeignCode(std::string_view line);

} // namespace kiv
