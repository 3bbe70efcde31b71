#pragma once
// DuckStation's per-game cheat files (SERIAL.cht, or SERIAL_HASH.cht for one revision of a disc): "[name]"
// headers, "Key = value" lines and Game Shark code lines, read as DuckStation reads them, into cheats of
// the database. The game name comes from a first comment line; the ID from the file name (game_identity.h).

#include "interchange/formats/imported_game.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kiv {

CheatFileContent readDuckStationFile(std::string_view bytes);

// A number as DuckStation reads option values: "0x" hexadecimal, "0b" binary, a leading "0" octal,
// otherwise decimal; what follows the digits is ignored; nothing when no digit is read or the value
// does not fit 32 bits.
std::optional<std::uint32_t> duckStationNumber(std::string_view text);

// A yes or no as DuckStation reads it: the value, in any letter case, is the beginning of "true", "yes",
// "on", "1" or "enabled" (so also an empty value), or of "false", "no", "off", "0" or "disabled".
std::optional<bool> duckStationBool(std::string_view value);

} // namespace kiv
