#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kiv::cli {

// Runs kivdb with the words after the program name; gives the exit status. `in` is read where a
// database is given as "-".
int runKivdb(const std::vector<std::string>& words, std::ostream& out, std::ostream& err, std::istream& in);
// The same with nothing on standard input.
int runKivdb(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

} // namespace kiv::cli
