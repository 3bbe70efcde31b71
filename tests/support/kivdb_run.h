#pragma once
// Runs kivdb in-process on words, with its streams caught.

#include "cli/kivdb.h"

#include <sstream>
#include <string>
#include <vector>

namespace kiv::test {

struct KivdbOutcome {
    int status;
    std::string out, err;
};

inline KivdbOutcome runKivdb(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int status = cli::runKivdb(words, out, err);
    return {status, out.str(), err.str()};
}

} // namespace kiv::test
