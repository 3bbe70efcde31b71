/*
 * Lays out help text from command records. synopsisLines serves both kinds of help: programHelp
 * runs it over the whole command table and adds a fixed closing text, while commandHelp uses it
 * for one command and follows it with the summary and tables of arguments and options. Choices are
 * filled into a form before it is split into lines, so the placeholders never reach the output.
 * The functions return strings and keep no state, leaving the printing to the caller.
 */
#include "cli/help_text.h"

#include "cli/suggestions.h"

#include <algorithm>

namespace kiv::cli {

namespace {

// "kivdb NAME" is padded to this width before the arguments, so that the forms line up.
constexpr std::size_t kNameWidth = 14;
// The help's lines are broken to fit this many columns.
constexpr std::size_t kHelpWidth = 100;

// The form with each "<--opt>" written out as the option and its choices.
std::string expandedForm(const CommandRecord& command, std::string form) {
    for (std::size_t open = form.find("<--"); open != std::string::npos; open = form.find("<--", open)) {
        const std::size_t close = form.find('>', open);
        // The slice leaves out the angle brackets but keeps the dashes, since the option is looked
        // up by its full name. For example, "<--sort>" with the choices a and b becomes "--sort
        // a|b"; a name the command lacks becomes "?".
        const OptionRecord* option = command.option(form.substr(open + 1, close - open - 1));
        std::string written = option ? option->name + " " : "?";
        if (option) {
            for (std::size_t i = 0; i < option->choices.size(); ++i) {
                written.append(i == 0 ? "" : "|").append(option->choices[i]);
            }
        }
        form.replace(open, close - open + 1, written);
        // Goes on after the inserted text, so that text is not searched again and the loop moves
        // forward.
        open += written.size();
    }
    return form;
}

// A short name "-o", a name "--output" and a value "OUT" give "-o, --output OUT"; an empty short
// name or value is left out along with its separator.
std::string optionLabel(const OptionRecord& option) {
    std::string label = option.shortName.empty() ? option.name : option.shortName + ", " + option.name;
    return option.value.empty() ? label : label + " " + option.value;
}

std::string optionHelp(const OptionRecord& option) {
    const std::string help = option.required ? option.help + " (required)" : option.help;
    return option.kind == ValueKind::Choice ? help + ": " + namesInWords(option.choices) : help;
}

// Rows of a label and its help, the helps lined up; a long help goes on in lines under its start.
std::string table(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& [label, help] : rows) {
        width = std::max(width, label.size());
    }
    // Two spaces before the label and at least two after it: with a longest label of 10 the helps
    // start at column 14, and a label of 4 is followed by 8 spaces.
    const std::size_t indent = width + 4;
    std::string text;
    for (const auto& [label, help] : rows) {
        text.append("  ").append(label).append(width + 2 - label.size(), ' ');
        std::size_t column = indent;
        for (std::size_t from = 0; from < help.size();) {
            // For the last word find() gives npos, which min() cuts to the end of the help; `from`
            // then lands past the end and the loop stops.
            const std::size_t end = std::min(help.find(' ', from), help.size());
            const std::size_t length = end - from;
            // The 1 is for the space before the word. At column 95 a word of 4 ends exactly at 100
            // and stays, while one of 5 goes to the next line. The first word of a line is never
            // moved, so a word too long for the width does not leave an empty line before it.
            if (column > indent && column + 1 + length > kHelpWidth) {
                text.append("\n").append(indent, ' ');
                column = indent;
            } else if (column > indent) {
                text.append(" ");
                ++column;
            }
            text.append(help, from, length);
            column += length;
            from = end + 1;
        }
        text.append("\n");
    }
    return text;
}

// Changes only a first letter from a to z and adds the full stop itself, so the text must come
// without one.
std::string sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text + ".";
}

} // namespace

std::vector<std::string> synopsisLines(const CommandRecord& command, bool aligned) {
    std::vector<std::string> lines;
    std::string start = "kivdb " + command.name;
    // "kivdb diff" has 10 characters and gets 4 spaces. From kNameWidth on a single space follows,
    // so a command name of 8 letters or more pushes its arguments out of line.
    start.append(aligned && start.size() < kNameWidth ? kNameWidth - start.size() : 1, ' ');
    for (const std::string& form : command.forms) {
        const std::string expanded = expandedForm(command, form);
        std::size_t from = 0;
        // The loop has no condition of its own, because the part after the last line break, or a
        // form without any, must be added before the break below.
        for (std::size_t end = expanded.find('\n');; end = expanded.find('\n', from)) {
            const std::string part = expanded.substr(from, end == std::string::npos ? std::string::npos : end - from);
            // Each form begins with the command's name again; only the later lines of a broken
            // form are indented, by 17 columns when aligned and otherwise to where the arguments
            // start.
            lines.push_back((from == 0 ? start : std::string(aligned ? kNameWidth + 3 : start.size(), ' ')) + part);
            if (end == std::string::npos) {
                break;
            }
            from = end + 1;
        }
    }
    return lines;
}

std::string programHelp() {
    std::string text = "usage:\n";
    for (const CommandRecord& command : commandTable()) {
        for (const std::string& line : synopsisLines(command)) {
            text.append("  ").append(line).append("\n");
        }
    }
    // This text is fixed and not made from the command records, so a change to the options or exit
    // statuses it describes has to be made here too.
    text.append("  kivdb CMD --help | kivdb --help | --version\n"
                "\n"
                "DB is a cheat database (Windows-1252, CR LF lines); KEY is a game key, name + \"#\" + ID, or the\n"
                "ID alone when one game has it. Commands that change the database write it back to DB, or to OUT\n"
                "with -o OUT (--output OUT); they wait for another program that is changing it, at most SECONDS\n"
                "with --wait SECONDS. A command that only reads DB reads it from standard input when DB is -;\n"
                "-o - writes to standard output. --opt=value is the same as --opt value.\n"
                "Exit status: 0 done, 1 problems found, 2 usage error, unreadable file, not found or write failure.\n"
                "kivdb help CMD prints a command's arguments and options.\n");
    return text;
}

std::string commandHelp(const CommandRecord& command) {
    std::string text;
    const std::vector<std::string> lines = synopsisLines(command, false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The seven spaces are as wide as "usage: ", which keeps further forms under the first.
        text.append(i == 0 ? "usage: " : "       ").append(lines[i]).append("\n");
    }
    text.append("\n").append(sentence(command.summary)).append("\n");
    std::vector<std::pair<std::string, std::string>> rows;
    for (const PositionalRecord& positional : command.positionals) {
        rows.emplace_back(positional.name, positional.help);
    }
    if (!rows.empty()) {
        text.append("\narguments:\n").append(table(rows));
    }
    rows.clear();
    for (const OptionRecord& option : command.options) {
        rows.emplace_back(optionLabel(option), optionHelp(option));
    }
    // Added by hand for every command, so the options table always has a row, whereas the
    // arguments section is left out when it would be empty.
    rows.emplace_back("-h, --help", "print this help");
    text.append("\noptions:\n").append(table(rows));
    return text;
}

} // namespace kiv::cli
