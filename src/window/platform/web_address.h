#pragma once
// Web addresses of the editor: the fixed addresses of the build, and the Game Info search address.

#include <string>
#include <string_view>

namespace kiv {

// Every byte except the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string percentEncode(std::string_view utf8);

// The search address followed by the game name (Windows-1252 bytes), encoded as UTF-8 and
// percent-encoded, so the name can never change what address is opened.
std::string gameInfoAddress(std::string_view searchAddress, std::string_view gameName);

} // namespace kiv
