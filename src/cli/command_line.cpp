/*
 * Reads the words after a command's name against that command's record, in two passes.
 * parseArguments sorts them into positional words and option values and stops at the first word it
 * cannot accept; parseCommandLine looks for a help request before that, and checks counts and
 * required options after it. A dash word that matches no option passes the first pass with its
 * position noted, and the second decides whether it was a mistyped option. An error comes back as
 * text without arguments.
 */
#include "cli/command_line.h"

#include "cli/suggestions.h"

#include <algorithm>
#include <cctype>

namespace kiv::cli {

// For a repeatable option the last value given counts; all() gives every one. A flag that was
// given yields an empty string, not nothing.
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

namespace {

bool isHelpWord(const std::string& word) {
    return word == "--help" || word == "-h";
}

// The sizes are compared first because std::equal reads b for as long as a lasts. The casts are
// needed because tolower is undefined for a negative char, which a UTF-8 byte can be.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> optionNames(const std::vector<OptionRecord>& options) {
    std::vector<std::string> names;
    for (const OptionRecord& option : options) {
        names.push_back(option.name);
    }
    // The table's records do not list --help, so it is added here to be suggested for a near miss.
    names.emplace_back("--help");
    return names;
}

std::string unknownOption(const std::string& word, const std::vector<OptionRecord>& options) {
    // The part from "=" on is left out of the comparison: --regoin=PAL is compared as --regoin.
    const std::optional<std::string> meant = closestName(word.substr(0, word.find('=')), optionNames(options));
    return "unknown option " + word + (meant ? ": did you mean " + *meant + "?" : "");
}

// The choice as the record names it; nothing after setting `error`.
std::optional<std::string> chosen(const OptionRecord& option, const std::string& value, std::string& error) {
    for (const std::string& choice : option.choices) {
        if (sameLetters(choice, value)) {
            return choice;
        }
    }
    const std::optional<std::string> meant = closestName(value, option.choices);
    error = "unknown " + option.noun + " " + value + (meant ? ": did you mean " + *meant + "?" : "") + " (" +
            namesInWords(option.choices) + ")";
    return std::nullopt;
}

const OptionRecord* optionOf(const std::string& word, const std::vector<OptionRecord>& options) {
    for (const OptionRecord& option : options) {
        if (word == option.name || (!option.shortName.empty() && word == option.shortName)) {
            return &option;
        }
    }
    return nullptr;
}

// "missing KEY and NAME": the last of the required words, as many as are missing.
std::string missingWords(const CommandRecord& command, std::size_t given) {
    std::vector<std::string> required;
    for (const PositionalRecord& positional : command.positionals) {
        if (positional.count == PositionalRecord::Count::One ||
            positional.count == PositionalRecord::Count::OneOrMore) {
            required.push_back(positional.name);
        }
    }
    // The caller has checked that fewer words were given than are required, so the start lies
    // within the list. For show without any words the result is "missing DB, KEY and NAME".
    const std::vector<std::string> missing(required.begin() + static_cast<std::ptrdiff_t>(given), required.end());
    std::string words;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        words.append(i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ").append(missing[i]);
    }
    return "missing " + words;
}

} // namespace

std::optional<ParsedArguments> parseArguments(const std::vector<std::string>& words,
                                              const std::vector<OptionRecord>& options, std::string& error) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" is too short to be an option and stays a positional word, so it can stand for
        // a standard stream.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.positionals.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRecord* matched = optionOf(word, options);
        std::optional<std::string> inlineValue;
        if (!matched && word.starts_with("--")) {
            if (const std::size_t equals = word.find('='); equals != std::string::npos) {
                // Only the first "=" splits: --title=a=b gives "a=b", and --title= gives a value
                // that is present but empty.
                matched = optionOf(word.substr(0, equals), options);
                inlineValue = word.substr(equals + 1);
            }
        }
        // Asked of a command, the version would otherwise be taken for a file or name and fail as one.
        if (!matched && (isHelpWord(word) || word == "--version")) {
            error = "unknown option " + word;
            return std::nullopt;
        }
        if (!matched) {
            // The size before the push is the index the word is about to get, so this line must
            // come first.
            parsed.dashWords.push_back(parsed.positionals.size());
            parsed.positionals.push_back(word);
            continue;
        }
        // Values are stored by long name, so -o A followed by --output B counts as given twice.
        if (parsed.has(matched->name) && !matched->repeatable) {
            error = matched->name + " given twice";
            return std::nullopt;
        }
        std::string value;
        if (!matched->takesValue()) {
            if (inlineValue) {
                error = matched->name + " takes no value";
                return std::nullopt;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < words.size()) {
            // The next word is taken whatever it looks like, so "-o -" works; the increment keeps
            // it from being read again as a word of its own.
            value = words[++i];
        } else {
            error = matched->name + " needs a value";
            return std::nullopt;
        }
        if (matched->kind == ValueKind::Choice) {
            std::optional<std::string> canonical = chosen(*matched, value, error);
            if (!canonical) {
                return std::nullopt;
            }
            value = std::move(*canonical);
        }
        parsed.values[matched->name].push_back(std::move(value));
    }
    return parsed;
}

ParseOutcome parseCommandLine(const std::vector<std::string>& words, const CommandRecord& command) {
    ParseOutcome outcome;
    const auto optionsEnd = std::find(words.begin(), words.end(), "--");
    // Help is looked for before any parsing, so it wins over errors elsewhere on the line, even
    // when it stands where an option's value would.
    if (std::any_of(words.begin(), optionsEnd, isHelpWord)) {
        outcome.helpAsked = true;
        return outcome;
    }
    std::optional<ParsedArguments> parsed = parseArguments(words, command.options, outcome.error);
    if (!parsed) {
        return outcome;
    }
    // A word that looks like a long option and is a letter or two away from one was meant as one.
    for (const std::size_t at : parsed->dashWords) {
        const std::string& word = parsed->positionals[at];
        // This applies even when the count fits: in show DB KEY --jsn the last word would
        // otherwise pass as NAME. Words after "--" are not in dashWords, so such a name can be
        // given there.
        if (word.starts_with("--") && closestName(word.substr(0, word.find('=')), optionNames(command.options))) {
            outcome.error = unknownOption(word, command.options);
            return outcome;
        }
    }
    const std::size_t given = parsed->positionals.size();
    if (given < command.leastPositionals()) {
        outcome.error = missingWords(command, given);
        return outcome;
    }
    if (given > command.mostPositionals()) {
        // A word beginning with "-" among the extra ones was most likely meant as an option.
        const std::vector<std::size_t>& dashWords = parsed->dashWords;
        // The first dash word beyond the limit is blamed, or else the first of all: in remove -x
        // DB KEY NAME, -x takes the place of DB and pushes NAME out.
        const auto extra = std::find_if(dashWords.begin(), dashWords.end(),
                                        [&](std::size_t at) { return at >= command.mostPositionals(); });
        outcome.error = dashWords.empty()
                            ? "unexpected argument " + parsed->positionals[command.mostPositionals()]
                            : unknownOption(parsed->positionals[extra != dashWords.end() ? *extra : dashWords.front()],
                                            command.options);
        return outcome;
    }
    for (const OptionRecord& option : command.options) {
        if (option.required && !parsed->has(option.name)) {
            outcome.error = "missing " + option.name;
            return outcome;
        }
    }
    outcome.arguments = std::move(parsed);
    return outcome;
}

} // namespace kiv::cli
