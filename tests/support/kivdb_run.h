#pragma once
// Runs kivdb in-process on words, with its streams caught and `input` as its standard input.

#include "cli/kivdb.h"

#include <sstream>
#include <string>
#include <vector>

namespace kiv::test {

struct KivdbOutcome {
    int status;
    std::string out, err;
};

inline KivdbOutcome runKivdb(const std::vector<std::string>& words, const std::string& input = {}) {
    std::ostringstream out, err;
    std::istringstream in(input);
    const int status = cli::runKivdb(words, out, err, in);
    return {status, out.str(), err.str()};
}

} // namespace kiv::test
