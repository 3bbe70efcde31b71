/*
 * Sorts a command's words into positionals and option values in one pass from left to right,
 * ending at the first usage error. The lookups then read that result by an option's long name,
 * even when its short name was typed.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace kiv::cli {

// Gives the last value stored. A flag that was given yields an empty string, while an option not
// given yields nothing.
std::optional<std::string> ParsedArguments::value(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second.back();
}

bool ParsedArguments::isDashWord(std::size_t position) const {
    return std::find(dashWords.begin(), dashWords.end(), position) != dashWords.end();
}

std::vector<std::string> ParsedArguments::all(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::vector<std::string>{} : it->second;
}

std::optional<ParsedArguments> parseArguments(const std::vector<std::string>& words,
                                              const std::vector<OptionSpec>& options, std::string& error) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" is too short for an option and stays positional, as does every word after
        // "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.positionals.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* matched = nullptr;
        for (const OptionSpec& option : options) {
            if (word == option.name || (!option.shortName.empty() && word == option.shortName)) {
                matched = &option;
            }
        }
        // Asked of a command, help would otherwise be taken for a file or name and fail as one.
        if (!matched && (word == "--help" || word == "-h" || word == "--version")) {
            error = "unknown option " + word;
            return std::nullopt;
        }
        if (!matched) {
            // The size before the push is the index the word is about to get, so the two lines
            // must keep this order.
            parsed.dashWords.push_back(parsed.positionals.size());
            parsed.positionals.push_back(word);
            continue;
        }
        if (parsed.has(matched->name) && !matched->repeatable) {
            error = matched->name + " given twice";
            return std::nullopt;
        }
        std::string value;
        if (matched->takesValue) {
            if (i + 1 >= words.size()) {
                error = matched->name + " needs a value";
                return std::nullopt;
            }
            // The next word is taken whatever it looks like: "--name --id" gives --name the value
            // "--id".
            value = words[++i];
        }
        // A flag stores its empty string too, because has() looks only for the entry in the map.
        parsed.values[matched->name].push_back(value);
    }
    return parsed;
}

} // namespace kiv::cli
