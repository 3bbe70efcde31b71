#pragma once
// The command line of one kivdb command: positional words and options, each option either a flag or
// taking one value; repeatable options keep every value in order.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kiv::cli {

struct OptionSpec {
    std::string name;      // "--region"
    std::string shortName; // "-o" or empty
    bool takesValue = false;
    bool repeatable = false;
};

struct ParsedArguments {
    std::vector<std::string> positionals;
    // Positions in `positionals` of words that begin with "-" but are no option of the command: a cheat
    // or game name may begin with "-", so they count as positional words unless there are too many.
    std::vector<std::size_t> dashWords;
    std::map<std::string, std::vector<std::string>> values; // by long name; flags hold one empty value
    bool has(const std::string& name) const { return values.count(name) > 0; }
    bool isDashWord(std::size_t position) const;
    std::optional<std::string> value(const std::string& name) const;
    std::vector<std::string> all(const std::string& name) const;
};

// Parses `words`; on a usage error, gives nothing and sets `error`. "--" ends the options; before it,
// kivdb's own --help, -h and --version are no positional words.
std::optional<ParsedArguments> parseArguments(const std::vector<std::string>& words,
                                              const std::vector<OptionSpec>& options, std::string& error);

} // namespace kiv::cli
