#pragma once
// Shell completions of kivdb, made from the command records: the commands, each command's options and
// the values they take (choices, files, folders), and what each positional word is.

#include <string>

namespace kiv::cli {

std::string bashCompletion();
std::string zshCompletion();
std::string fishCompletion();

} // namespace kiv::cli
