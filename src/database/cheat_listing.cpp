/*
 * Collects the listed name of each description line in block order, repeated names included.
 */
#include "database/cheat_listing.h"

#include "cheats/block_lines.h"
#include "cheats/listed_name.h"

namespace kiv {

std::vector<std::string> listCheatNames(std::string_view block, const Progress& progress) {
    std::vector<std::string> names;
    forEachBlockLine(block, [&](std::size_t, std::string_view line) {
        if (isDescriptionLine(line)) {
            names.emplace_back(listedName(line));
            // Counted after the name is added, so the first report says "Reading cheat 1".
            if (progress) {
                progress("Reading cheat " + std::to_string(names.size()));
            }
        }
        return true;
    });
    return names;
}

} // namespace kiv
