#pragma once
// Runs kivdb in the test's process with its streams caught.

#include "cli/kivdb.h"

#include <sstream>
#include <string>
#include <vector>

namespace kiv::test {

struct KivdbOutcome {
    int status;
    std::string out;
    std::string err;
};

inline KivdbOutcome runKivdbCommand(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int status = cli::runKivdb(words, out, err);
    return {status, out.str(), err.str()};
}

} // namespace kiv::test
