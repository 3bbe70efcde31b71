/*
 * Builds each shell's script as one string by walking commandTable(), so a changed record changes
 * all three scripts. The helpers turn a single option or positional into the shell's own syntax
 * and quoting, and the three public functions join those pieces with fixed shell code. Bash gets
 * word lists per command and common code that interprets them, zsh gets one _arguments call per
 * command, and fish gets a flat list of complete lines. Nothing is printed here and no state is
 * kept between calls.
 */
#include "cli/completions.h"

#include "cli/command_record.h"

namespace kiv::cli {

namespace {

// Goes into the heading comment of all three scripts, so it has to stay on one line: only the
// first would have the "#" before it.
const char* const kMadeBy = "made from kivdb's command records by kivdb-completions";

// The names joined by `separator`.
std::string joined(const std::vector<std::string>& names, const std::string& separator) {
    std::string text;
    for (const std::string& name : names) {
        // The separator goes before every name but the first: "a" and "b" with " " give "a b", and
        // an empty list gives an empty string.
        text.append(text.empty() ? "" : separator).append(name);
    }
    return text;
}

bool repeats(const PositionalRecord& positional) {
    return positional.count == PositionalRecord::Count::OneOrMore || positional.count == PositionalRecord::Count::Any;
}

// "file", "folder", "command" or "text"; the last one followed by "+" when it repeats.
std::string bashKind(const PositionalRecord& positional) {
    // Any other kind becomes "text", which no branch of the script's last case matches, so such a
    // word gets no suggestions.
    const std::string kind = positional.kind == ValueKind::File      ? "file"
                             : positional.kind == ValueKind::Folder  ? "folder"
                             : positional.kind == ValueKind::Command ? "command"
                                                                     : "text";
    // The script looks for this "+" to reuse the last kind for further words, and strips it with
    // ${this%+} before choosing what to offer.
    return repeats(positional) ? kind + "+" : kind;
}

// What completes a value of the kind, in bash: the COMPREPLY of the word being typed.
std::string bashValues(const OptionRecord& option) {
    // An empty result means there is nothing to suggest; bashCompletion then writes no branch for
    // the option. The code returned for a Command refers to $commands, which the script must have
    // set by then.
    switch (option.kind) {
    case ValueKind::File:
        return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\"))";
    case ValueKind::Folder:
        return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\"))";
    case ValueKind::Choice:
        return "COMPREPLY=($(compgen -W \"" + joined(option.choices, " ") + "\" -- \"$cur\"))";
    case ValueKind::Command:
        return "COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))";
    case ValueKind::None:
    case ValueKind::Text:
        break;
    }
    return {};
}

// Inside '...' of zsh and fish.
std::string singleQuoted(const std::string& text, const std::string& quote) {
    // The surrounding quotes are left to the caller. With the replacement '\'' the string is
    // closed, an escaped quote added and the string opened again, so don't becomes don'\''t.
    std::string quoted;
    for (const char c : text) {
        quoted += c == '\'' ? quote : std::string(1, c);
    }
    return quoted;
}

// A description in an _arguments spec, brackets escaped.
std::string zshDescription(const std::string& help) {
    std::string escaped;
    for (const char c : help) {
        // Square brackets delimit the description in the spec, so a bare "]" in the help would end
        // it early.
        escaped += c == '[' || c == ']' ? std::string("\\") + c : std::string(1, c);
    }
    return singleQuoted(escaped, "'\\''");
}

std::string zshAction(ValueKind kind, const std::vector<std::string>& choices) {
    switch (kind) {
    case ValueKind::File:
        return "_files";
    case ValueKind::Folder:
        return "_files -/";
    case ValueKind::Choice:
        return std::string("(").append(joined(choices, " ")).append(")");
    case ValueKind::Command:
        return std::string("(").append(joined(commandNames(), " ")).append(")");
    case ValueKind::None:
    case ValueKind::Text:
        break;
    }
    // A single space tells _arguments that a value is expected but that no matches can be
    // generated for it.
    return " ";
}

// Without a short name the record of --dat gives '--dat[help]:DAT:_files'. With one, the spec
// starts '(-x --xx)'{-x,--xx}'[help]: the braces stand outside the quotes so that zsh expands them
// into two specs, and the list in parentheses stops offering one form once the other was typed.
std::string zshOption(const OptionRecord& option) {
    std::string spec = option.shortName.empty()
                           ? std::string("'").append(option.repeatable ? "*" : "").append(option.name)
                           : std::string("'(")
                                 .append(option.shortName)
                                 .append(" ")
                                 .append(option.name)
                                 .append(")'{")
                                 .append(option.shortName)
                                 .append(",")
                                 .append(option.name)
                                 .append("}'");
    // Both forms above leave a single quote open here; the return closes it.
    spec.append("[").append(zshDescription(option.help)).append("]");
    if (option.takesValue()) {
        spec.append(":").append(option.value).append(":").append(zshAction(option.kind, option.choices));
    }
    return spec + "'";
}

std::string zshPositional(const PositionalRecord& positional, std::size_t number) {
    // For the second positional, a required one gives '2:name:action' and an optional one
    // '2::name:action', the doubled colon marking it optional. A repeating one gives
    // '*:name:action', which covers all remaining words.
    const std::string place = repeats(positional)                                     ? "*"
                              : positional.count == PositionalRecord::Count::Optional ? std::to_string(number) + ":"
                                                                                      : std::to_string(number);
    return "'" + place + ":" + positional.name + ":" + zshAction(positional.kind, {}) + "'";
}

std::string fishQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Fish treats the backslash as an escape even inside single quotes, so it is escaped as
        // well as the quote. Unlike singleQuoted, the result includes the outer quotes.
        quoted += c == '\'' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

std::string bashCompletion() {
    std::string script = "# bash completion of kivdb, " + std::string(kMadeBy) + "\n";
    script += R"(_kivdb() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands=")" +
              joined(commandNames(), " ") +
              R"("
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    # The command's options, those of them that take a value, and what each positional word is.
    local options valued kinds
    case ${COMP_WORDS[1]} in
)";
    // Filled in the same loop as the first case but added later, because its branches belong to
    // the second case, which opens after the first is closed.
    std::string values;
    for (const CommandRecord& command : commandTable()) {
        std::vector<std::string> options, valued, kinds;
        for (const OptionRecord& option : command.options) {
            options.push_back(option.name);
            if (!option.shortName.empty()) {
                options.push_back(option.shortName);
            }
            if (!option.takesValue()) {
                continue;
            }
            valued.push_back(option.name);
            // The pattern includes the command because the same option may take different values
            // in different commands; the script compares it with the command and the previous
            // word, as in "discid --dat".
            std::string prevs = "\"" + command.name + " " + option.name + "\"";
            if (!option.shortName.empty()) {
                valued.push_back(option.shortName);
                prevs += " | \"" + command.name + " " + option.shortName + "\"";
            }
            if (const std::string completing = bashValues(option); !completing.empty()) {
                values += "    " + prevs + ")\n        " + completing + "\n        return\n        ;;\n";
            }
        }
        for (const PositionalRecord& positional : command.positionals) {
            kinds.push_back(bashKind(positional));
        }
        // The script picks from kinds by position, so they must keep the order of the positionals.
        script += "    " + command.name + ")\n        options=\"" + joined(options, " ") + "\" valued=\"" +
                  joined(valued, " ") + "\" kinds=\"" + joined(kinds, " ") + "\"\n        ;;\n";
    }
    // The value of an option is handled before the test for "-", so option names are not offered
    // in its place. The loop then counts the positionals before the cursor, skipping option
    // values: after "kivdb discid --dat a.dat" n is 0, so the next word is the first positional.
    // Past the end of the kinds, a last one with "+" is used again.
    script += R"(    *)
        return
        ;;
    esac
    case "${COMP_WORDS[1]} $prev" in
)" + values + R"(    esac
    if [[ " $valued " == *" $prev "* ]]; then
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    local n=0 i
    for ((i = 2; i < COMP_CWORD; i++)); do
        if [[ " $valued " == *" ${COMP_WORDS[i]} "* ]]; then
            ((i++))
        elif [[ ${COMP_WORDS[i]} != -* ]]; then
            ((n++))
        fi
    done
    local -a kind=($kinds)
    local this=${kind[n]}
    if [[ -z $this && ${#kind[@]} -gt 0 && ${kind[-1]} == *+ ]]; then
        this=${kind[-1]}
    fi
    case ${this%+} in
    file)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        ;;
    folder)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$cur"))
        ;;
    command)
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        ;;
    esac
}
complete -F _kivdb kivdb
)";
    return script;
}

std::string zshCompletion() {
    // The #compdef line has to come first, since zsh's compinit looks there to learn which command
    // the file completes.
    std::string script = "#compdef kivdb\n# zsh completion of kivdb, " + std::string(kMadeBy) + "\n\n_kivdb() {\n";
    script += "    local -a commands\n    commands=(\n";
    for (const CommandRecord& command : commandTable()) {
        std::string described = command.summary;
        std::string escaped;
        for (const char c : described) {
            // A colon separates name and description in these entries, so those within the summary
            // are escaped.
            escaped += c == ':' ? std::string("\\:") : std::string(1, c);
        }
        script += "        '" + command.name + ":" + singleQuoted(escaped, "'\\''") + "'\n";
    }
    // The command is read before the shift. Dropping the first word and lowering CURRENT makes the
    // command word 1, so in "kivdb games FILE" _arguments counts FILE as positional 1.
    script += R"(    )
    if ((CURRENT == 2)); then
        _describe -t commands 'kivdb command' commands
        _arguments '(- *)'{-h,--help}'[print the help]' '(- *)--version[print the version]'
        return
    fi
    local command=$words[2]
    shift words
    ((CURRENT--))
    case $command in
)";
    for (const CommandRecord& command : commandTable()) {
        script += "    " + command.name + ")\n        _arguments";
        for (const OptionRecord& option : command.options) {
            // Each spec brings the line continuation before it, so the last one ends without a
            // stray backslash.
            script += " \\\n            " + zshOption(option);
        }
        script += " \\\n            '(- *)'{-h,--help}'[print this help]'";
        for (std::size_t i = 0; i < command.positionals.size(); ++i) {
            script += " \\\n            " + zshPositional(command.positionals[i], i + 1);
        }
        script += "\n        ;;\n";
    }
    // The autoloaded file runs as the function's body on first use, so after defining _kivdb it
    // must also call it.
    script += "    esac\n}\n\n_kivdb \"$@\"\n";
    return script;
}

std::string fishCompletion() {
    std::string script = "# fish completion of kivdb, " + std::string(kMadeBy) + "\n";
    // Turns file names off for the whole command; the lines below that end in -F turn them on
    // again where a file is expected.
    script += "complete -c kivdb -f\n";
    for (const CommandRecord& command : commandTable()) {
        script += "complete -c kivdb -n __fish_use_subcommand -a " + command.name + " -d " +
                  fishQuoted(command.summary) + "\n";
    }
    script += "complete -c kivdb -n __fish_use_subcommand -s h -l help -d 'print the help'\n";
    script += "complete -c kivdb -n __fish_use_subcommand -l version -d 'print the version'\n";
    for (const CommandRecord& command : commandTable()) {
        // The condition limits what follows to command lines that already contain this command.
        const std::string start = "complete -c kivdb -n '__fish_seen_subcommand_from " + command.name + "'";
        for (const OptionRecord& option : command.options) {
            // Fish wants the names without dashes, so "--dat" becomes "-l dat". This relies on
            // short names starting with "-" and long ones with "--".
            script += start + (option.shortName.empty() ? "" : " -s " + option.shortName.substr(1)) + " -l " +
                      option.name.substr(2);
            // -r demands a value, and -x demands one while also keeping file names out.
            switch (option.kind) {
            case ValueKind::File:
                script += " -r -F";
                break;
            case ValueKind::Folder:
                script += " -x -a '(__fish_complete_directories)'";
                break;
            case ValueKind::Choice:
                script += " -x -a " + fishQuoted(joined(option.choices, " "));
                break;
            case ValueKind::Text:
            case ValueKind::Command:
                script += " -x";
                break;
            case ValueKind::None:
                break;
            }
            script += " -d " + fishQuoted(option.help) + "\n";
        }
        script += start + " -s h -l help -d 'print this help'\n";
        // These lines carry no position, so the first positional that takes a file or a command
        // decides for the whole command and ends the loop.
        for (const PositionalRecord& positional : command.positionals) {
            if (positional.kind == ValueKind::File) {
                script += start + " -F\n";
                break;
            }
            if (positional.kind == ValueKind::Command) {
                script += start + " -x -a " + fishQuoted(joined(commandNames(), " ")) + "\n";
                break;
            }
        }
    }
    return script;
}

} // namespace kiv::cli
