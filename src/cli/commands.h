/*
 * Declares the entry points of the commands, which share one signature: results and messages go to
 * the given streams and the returned int is the exit status. Bodies such as gamesCommand and
 * exportCommand index args.positionals without checking its size, so the words a command requires
 * must have been counted before it is called.
 */
#pragma once
// One function per kivdb command; each takes the command line as the command's record read it.

#include "cli/cli_support.h"
#include "cli/command_line.h"

namespace kiv::cli {

int gamesCommand(const Streams& io, const ParsedArguments& args);
int cheatsCommand(const Streams& io, const ParsedArguments& args);
int showCommand(const Streams& io, const ParsedArguments& args);
int checkCommand(const Streams& io, const ParsedArguments& args);
int addCommand(const Streams& io, const ParsedArguments& args);
int removeCommand(const Streams& io, const ParsedArguments& args);
int deleteCommand(const Streams& io, const ParsedArguments& args);
int sortCommand(const Streams& io, const ParsedArguments& args);
int mergeCommand(const Streams& io, const ParsedArguments& args);
int exportCommand(const Streams& io, const ParsedArguments& args);
int importCommand(const Streams& io, const ParsedArguments& args);
int titleCommand(const Streams& io, const ParsedArguments& args);
// With no positional, the ID comes from the CD-ROM drives; otherwise the word names a disc image
// or a SYSTEM.CNF, told apart by file name.
int discidCommand(const Streams& io, const ParsedArguments& args);
int importCheatsCommand(const Streams& io, const ParsedArguments& args);
int exportCheatsCommand(const Streams& io, const ParsedArguments& args);
int lintCommand(const Streams& io, const ParsedArguments& args);
int searchCommand(const Streams& io, const ParsedArguments& args);
int newCommand(const Streams& io, const ParsedArguments& args);
int diffCommand(const Streams& io, const ParsedArguments& args);
int dumpCommand(const Streams& io, const ParsedArguments& args);
int helpCommand(const Streams& io, const ParsedArguments& args);

} // namespace kiv::cli
