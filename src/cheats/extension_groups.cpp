/*
 * Answers whether a block defines a named extension group, from a set of names built at the first
 * question and reused afterwards.
 */
#include "cheats/extension_groups.h"

#include "cheats/block_lines.h"
#include "cheats/listed_name.h"

namespace kiv {

bool ExtensionGroups::contains(std::string_view name) const {
    if (!indexed_) {
        for (const std::string_view line : trimmedBlockLines(block_)) {
            if (!line.empty() && line[0] == kGroupMarker) {
                names_.insert(line.substr(1));
            }
        }
        indexed_ = true;
    }
    return names_.count(name) > 0;
}

} // namespace kiv
