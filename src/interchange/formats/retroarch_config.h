#pragma once
// The "key = value" lines of a RetroArch configuration file, which its cheat files are, read as
// RetroArch's own reader reads them: a key is every printable character up to a space ("=" included), so
// "cheats=1" is no key "cheats"; then "="; a value in quotation marks ends at the next one, any other at
// a space; "#" starts a comment outside a quoted value. What a more lenient reader (DuckStation's import)
// would take from the same lines is kept beside it, so that an import can use it and say so.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv {

struct RetroArchConfig {
    // The keys as RetroArch reads them; the first line of a key wins.
    std::unordered_map<std::string, std::string> keys;
    std::vector<std::string> order; // the keys in the order of their first lines

    // A line from which RetroArch reads no key, though it holds one with "=" written against it.
    struct Missed {
        std::string line;  // the line, trimmed
        std::string key;   // the text before its first "=", trimmed
        std::string value; // the value after it, read as RetroArch reads values
    };
    std::vector<Missed> missed;

    // Quoted values with more quotation marks inside ("\"\"Hub\" Menu\""), by key: RetroArch's value ends
    // at the second mark; this is the text between the outer ones, as DuckStation reads it.
    std::unordered_map<std::string, std::string> innerQuoted;
};

// Reads the text (UTF-8, lines split at LF).
RetroArchConfig readRetroArchConfig(std::string_view text);

} // namespace kiv
