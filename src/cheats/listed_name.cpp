#include "cheats/listed_name.h"

#include "base/text.h"

namespace kiv {

std::string_view listedName(std::string_view descriptionLine) {
    if (descriptionLine.empty()) {
        return {};
    }
    if (descriptionLine[0] != kJokerMarker) {
        return descriptionLine.substr(1);
    }
    const std::string_view fromThird = trimSpaces(descriptionLine.substr(std::min<std::size_t>(2, descriptionLine.size())));
    if (!fromThird.empty()) {
        return fromThird;
    }
    return trimSpaces(descriptionLine.substr(1));
}

} // namespace kiv
