/*
 * Appends a game name to a search address: the name goes from Windows-1252 to UTF-8 first and is
 * then escaped byte by byte, so "é" (E9) becomes C3 A9 and ends as "%C3%A9".
 */
#include "window/platform/web_address.h"

#include "base/cp1252.h"

namespace kiv {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string percentEncode(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // Where char is signed, a byte from 80 up is negative, and its shift would index before
        // the start of kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

std::string gameInfoAddress(std::string_view searchAddress, std::string_view gameName) {
    return std::string(searchAddress) + percentEncode(toUtf8(gameName));
}

} // namespace kiv
