/*
 * Turns the words after the program's name into one command run and an exit status. The first word
 * is tried as a global option and then looked up as a command; the remaining words are parsed
 * against that command's record, whose run function gets the streams and the parsed arguments.
 */
#include "cli/kivdb.h"

#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/suggestions.h"

#include <new>
#include <sstream>
#include <stdexcept>

namespace kiv::cli {

namespace {

int unknownCommand(const Streams& io, const std::string& name) {
    const std::optional<std::string> meant = closestName(name, commandNames());
    return fail(io,
                "unknown command " + name + (meant ? ": did you mean " + *meant + "?" : "") + " (see kivdb --help)");
}

} // namespace

int helpCommand(const Streams& io, const ParsedArguments& args) {
    if (args.positionals.empty()) {
        io.out << programHelp();
        return kDone;
    }
    const CommandRecord* command = findCommand(args.positionals.front());
    if (!command) {
        return unknownCommand(io, args.positionals.front());
    }
    io.out << commandHelp(*command);
    return kDone;
}

int runKivdb(const std::vector<std::string>& words, std::ostream& out, std::ostream& err, std::istream& in) {
    Streams io{out, err, in, {}};
    // No words at all is a failure, so the help goes to `err`; when asked for with --help it goes
    // to `out` with kDone.
    if (words.empty()) {
        err << programHelp();
        return kFailed;
    }
    const std::string& name = words.front();
    if (name == "--help" || name == "-h") {
        out << programHelp();
        return kDone;
    }
    if (name == "--version") {
        out << "kivdb " << KIV_VERSION << "\n";
        return kDone;
    }
    const CommandRecord* command = findCommand(name);
    if (!command) {
        return unknownCommand(io, name);
    }
    // Set before parsing, so the streams already carry the command's name when usageError or the
    // command uses them.
    io.command = name;
    const ParseOutcome parsed = parseCommandLine(std::vector<std::string>(words.begin() + 1, words.end()), *command);
    // Tested before the arguments, so a request for help is answered even when parsing gave none.
    if (parsed.helpAsked) {
        out << commandHelp(*command);
        return kDone;
    }
    if (!parsed.arguments) {
        return usageError(io, parsed.error);
    }
    try {
        return command->run(io, *parsed.arguments);
    } catch (const std::bad_alloc&) {
        return fail(io, "not enough memory to finish " + name);
    } catch (const std::length_error&) {
        return fail(io, "not enough memory to finish " + name);
    }
}

int runKivdb(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    // An empty stream, so a command that reads standard input meets its end at once.
    std::istringstream nothing;
    return runKivdb(words, out, err, nothing);
}

} // namespace kiv::cli
