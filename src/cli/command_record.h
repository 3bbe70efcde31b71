#pragma once
// A kivdb command as one record: its name, the forms of its synopsis, its arguments and options with
// their help, and the function that runs it. The parsing, the help texts, the usage errors and the
// shell completions are all made from these records.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::cli {

struct ParsedArguments;
struct Streams;

// What an option's value or a positional word is, for the help and for a shell's completion.
enum class ValueKind {
    None,    // a flag: the option takes no value
    Text,    // a name, key or text
    File,    // a file's path
    Folder,  // a folder's path
    Choice,  // one of `choices`, in any letter case
    Command, // the name of a kivdb command
};

struct OptionRecord {
    std::string name;      // "--region"
    std::string shortName; // "-o", or empty
    std::string value;     // the value's name in the help ("OUT"); empty for a flag
    std::string help;      // one line
    ValueKind kind = ValueKind::None;
    bool repeatable = false;
    bool required = false;
    std::vector<std::string> choices{}; // for Choice: the names, as the command gets them
    std::string noun{};                 // for Choice: what a value is, in an error ("region")

    bool takesValue() const { return kind != ValueKind::None; }
};

struct PositionalRecord {
    enum class Count { One, Optional, OneOrMore, Any };
    std::string name; // "DB"
    std::string help; // one line
    ValueKind kind = ValueKind::Text;
    Count count = Count::One;
};

using CommandRun = int (*)(const Streams& io, const ParsedArguments& arguments);

struct CommandRecord {
    std::string name;
    std::string summary; // one line: what the command does
    // The forms of the synopsis after "kivdb NAME", each as written there; "\n" breaks a long form into
    // lines, and "<--opt>" stands for the option followed by its choices ("--format auto|duckstation|...").
    std::vector<std::string> forms;
    std::vector<PositionalRecord> positionals;
    std::vector<OptionRecord> options;
    CommandRun run = nullptr;

    const OptionRecord* option(std::string_view name) const;
    std::size_t leastPositionals() const;
    std::size_t mostPositionals() const; // npos: any number
};

// Every command, in the order of the synopsis.
const std::vector<CommandRecord>& commandTable();
const CommandRecord* findCommand(std::string_view name);
std::vector<std::string> commandNames();

} // namespace kiv::cli
