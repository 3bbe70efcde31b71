#pragma once
// The command line of one kivdb command, read by its record: positional words and options, each option
// a flag or taking one value ("--opt value" or "--opt=value"); repeatable options keep every value in
// order; a choice is taken in any letter case and handed on as the record names it.

#include "cli/command_record.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kiv::cli {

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

struct ParseOutcome {
    std::optional<ParsedArguments> arguments; // nothing on a usage error or a request for help
    bool helpAsked = false;                   // --help or -h came before any "--"
    std::string error;                        // the usage error, UTF-8
};

// Reads the words after the command's name. "--" ends the options.
ParseOutcome parseCommandLine(const std::vector<std::string>& words, const CommandRecord& command);

// Reads `words` by the options alone, with no count of positional words; on a usage error, gives nothing
// and sets `error`. For the programs beside kivdb.
std::optional<ParsedArguments> parseArguments(const std::vector<std::string>& words,
                                              const std::vector<OptionRecord>& options, std::string& error);

} // namespace kiv::cli
