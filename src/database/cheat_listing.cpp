#include "database/cheat_listing.h"

#include "base/text.h"
#include "cheats/listed_name.h"

namespace kiv {

std::vector<std::string> listCheatNames(std::string_view block, const Progress& progress) {
    std::vector<std::string> names;
    std::size_t lineEnd = findCrLf(block, 0);
    while (lineEnd != npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = findCrLf(block, start);
        if (lineEnd == npos) {
            break;
        }
        const std::string_view line = block.substr(start, lineEnd - start);
        if (!line.empty() && line[0] == '#') {
            break;
        }
        if (isDescriptionLine(line)) {
            names.emplace_back(listedName(line));
            if (progress) {
                progress("Reading cheat " + std::to_string(names.size()));
            }
        }
    }
    return names;
}

} // namespace kiv
