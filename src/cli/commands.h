/*
 * Gives every kivdb command the same signature, so that the dispatch table can hold them all
 * behind one function pointer type. The streams come in as a parameter, so a command prints to
 * whatever its caller passes. The returned int is handed on as the program's exit status, so its
 * values are those of ExitCode: 0 done, 1 problems found, 2 failed.
 */
#pragma once
// One function per kivdb command; each takes the words after the command's name.

#include "cli/cli_support.h"

#include <string>
#include <vector>

namespace kiv::cli {

using Words = std::vector<std::string>;

int gamesCommand(const Streams& io, const Words& words);
int cheatsCommand(const Streams& io, const Words& words);
int showCommand(const Streams& io, const Words& words);
int checkCommand(const Streams& io, const Words& words);
int addCommand(const Streams& io, const Words& words);
int removeCommand(const Streams& io, const Words& words);
int deleteCommand(const Streams& io, const Words& words);
int sortCommand(const Streams& io, const Words& words);
int mergeCommand(const Streams& io, const Words& words);
int exportCommand(const Streams& io, const Words& words);
int importCommand(const Streams& io, const Words& words);
int titleCommand(const Streams& io, const Words& words);
int discidCommand(const Streams& io, const Words& words);
int importCheatsCommand(const Streams& io, const Words& words);
int exportCheatsCommand(const Streams& io, const Words& words);
int lintCommand(const Streams& io, const Words& words);
int searchCommand(const Streams& io, const Words& words);

} // namespace kiv::cli
