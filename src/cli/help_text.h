#pragma once
// kivdb's help, made from the command records: the whole synopsis for `kivdb --help`, and a command's
// synopsis, arguments and options for `kivdb help CMD` and `kivdb CMD --help`.

#include "cli/command_record.h"

#include <string>
#include <vector>

namespace kiv::cli {

// The lines of the command's synopsis forms, each beginning "kivdb NAME", with the choices of the
// options filled in; a form broken into lines goes on indented under the first. `aligned` pads the
// command's name, so that the forms of all commands line up.
std::vector<std::string> synopsisLines(const CommandRecord& command, bool aligned = true);

std::string programHelp();
std::string commandHelp(const CommandRecord& command);

} // namespace kiv::cli
