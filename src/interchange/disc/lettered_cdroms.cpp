/*
 * Asks the given predicate about each letter and builds paths without looking whether a disc or
 * the file is there.
 */
#include "interchange/disc/lettered_cdroms.h"

#include <string>

namespace kiv {

std::vector<std::filesystem::path> LetteredCdroms::systemCnfFiles() {
    std::vector<std::filesystem::path> files;
    for (char letter = 'Z'; letter >= 'C'; --letter) {
        if (isCdrom_(letter)) {
            files.emplace_back(std::string(1, letter) + ":\\system.cnf");
        }
    }
    return files;
}

} // namespace kiv
