/*
 * Splits and joins texts of the form name#id; either part may be empty.
 */
#include "base/game_key.h"

namespace kiv {

std::optional<GameKey> GameKey::parse(std::string_view key) {
    const std::size_t hash = key.find('#');
    if (hash == std::string_view::npos) {
        return std::nullopt;
    }
    // "A#1#2" gives the name "A" and the ID "1#2"; "#" gives two empty parts.
    return GameKey{key.substr(0, hash), key.substr(hash + 1)};
}

std::string GameKey::format() const {
    std::string key;
    key.reserve(name.size() + 1 + id.size());
    key.append(name).append("#").append(id);
    return key;
}

std::string headerLineOfKey(std::string_view key) {
    std::string line;
    line.reserve(1 + key.size());
    line.append("#").append(key);
    return line;
}

} // namespace kiv
