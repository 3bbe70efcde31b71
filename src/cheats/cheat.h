#pragma once
// One cheat of a game, in the database's terms and bytes: what the reader takes from an entry, what the
// composer writes, what the editor's fields hold and what an import brings from another program's file.

#include <string>

namespace kiv {

struct Cheat {
    std::string description;  // the name it is listed and replaced under, without its kind marker
    std::string codes;        // stored: the code lines "XXXXXXXX YYYY", each followed by CR LF
    std::string comments{};   // without the "."; empty: no comment line
    std::string extensions{}; // stored: the extension lines, each followed by CR LF
    bool joker = false;
    bool reversed = false; // with joker: the joker command is "Reversed"
    bool only = false;     // an extension group ("Only"): extension lines and no codes
    bool operator==(const Cheat&) const = default;
};

} // namespace kiv
