#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kiv::cli {

// Runs kivdb with the words after the program name; gives the exit status.
int runKivdb(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

} // namespace kiv::cli
