#include "cli/arguments.h"

namespace kiv::cli {

std::optional<std::string> ParsedArguments::value(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second.back();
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
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.positionals.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& option : options) {
            if (word == option.name || (!option.shortName.empty() && word == option.shortName)) {
                spec = &option;
            }
        }
        if (!spec) {
            parsed.dashWords.push_back(parsed.positionals.size());
            parsed.positionals.push_back(word);
            continue;
        }
        if (parsed.has(spec->name) && !spec->repeatable) {
            error = spec->name + " given twice";
            return std::nullopt;
        }
        std::string value;
        if (spec->takesValue) {
            if (i + 1 >= words.size()) {
                error = spec->name + " needs a value";
                return std::nullopt;
            }
            value = words[++i];
        }
        parsed.values[spec->name].push_back(value);
    }
    return parsed;
}

} // namespace kiv::cli
