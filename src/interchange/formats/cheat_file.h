#pragma once
// Other emulators' cheat files: the formats, telling them apart by their content, and reading one.

#include "interchange/formats/imported_game.h"

#include <optional>
#include <string_view>

namespace kiv {

enum class CheatFormat { DuckStation, Chtdb, Libretro, Pcsx, Epsxe };

inline constexpr CheatFormat kCheatFormats[] = {CheatFormat::DuckStation, CheatFormat::Chtdb, CheatFormat::Libretro,
                                                CheatFormat::Pcsx, CheatFormat::Epsxe};

// "duckstation", "chtdb", "libretro", "pcsx", "epsxe": the names the command line takes.
std::string_view cheatFormatName(CheatFormat format);
std::optional<CheatFormat> cheatFormatNamed(std::string_view name);

// The format of a file's content, or nothing when it is none of them (also a game block of the database
// itself, as Export to ePSXe writes one). "Type =" or "Activation =" lines make a DuckStation file; a
// file of "[name]" headers without any "key = value" line is a PCSX file.
std::optional<CheatFormat> detectCheatFormat(std::string_view bytes);

// Reads a file in the format; `fileName` is the file's name (UTF-8, without its folder), from which some
// formats take the game's ID or name.
CheatFileContent readCheatFile(CheatFormat format, std::string_view fileName, std::string_view bytes);

} // namespace kiv
