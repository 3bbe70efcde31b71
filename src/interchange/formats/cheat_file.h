#pragma once
// Other emulators' cheat files: the table of formats, one row each, from which the command line's names,
// the window's titles, detection, reading and writing all come. A new format is a reader (and perhaps a
// writer) of its own plus a row.

#include "interchange/formats/cheat_file_writer.h"
#include "interchange/formats/imported_game.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

enum class CheatFormat { DuckStation, Chtdb, Libretro, Pcsx, Epsxe };

// What a file's content shows, gathered once for every format's test.
struct ContentSigns {
    std::string_view first;       // the first line that is no comment and no "#" line, trimmed
    bool hashBeforeFirst = false; // a "#" line comes before it
    bool keyLines = false;        // a "key = value" line outside a "[" header
    bool duckStationKeys = false; // a "Type =" or "Activation =" line, or a legacy "#group=" key
};

struct CheatFormatRow {
    CheatFormat format;
    std::string_view name;  // as the command line takes it: "duckstation"
    std::string_view title; // as the window shows it: "DuckStation"
    std::string_view kind;  // what a message calls a file of the format: "a DuckStation cheat file"
    // True when the content is in this format; rows are asked in the table's order.
    bool (*shows)(const ContentSigns& signs);
    CheatFileContent (*read)(std::string_view bytes);
    // What the file's name (UTF-8, without its folder) says of its one game; nothing for a format that
    // names its games itself.
    void (*nameFromFile)(std::string_view fileName, CheatFileContent& content);
    const CheatFileWriter* writer; // nothing for a format the export does not write
};

// Every format, in the order detection asks them.
std::span<const CheatFormatRow> cheatFormats();
const CheatFormatRow& cheatFormatRow(CheatFormat format);
// The writer of a format the export writes.
const CheatFileWriter& cheatFileWriter(CheatFormat format);

std::string_view cheatFormatName(CheatFormat format);
std::optional<CheatFormat> cheatFormatNamed(std::string_view name);
// The formats the export writes, in the table's order.
std::vector<CheatFormat> writtenFormats();
// The formats' names as a sentence lists them: "duckstation, libretro or pcsx".
std::string formatNamesInWords(const std::vector<CheatFormat>& formats);
// A format the export writes, by its name.
std::optional<CheatFormat> writtenFormatNamed(std::string_view name);

// The format of a file's content, or nothing when it is none of them (also a game block of the database
// itself, as Export to ePSXe writes one). "Type =" or "Activation =" lines make a DuckStation file; a
// file of "[name]" headers without any "key = value" line is a PCSX file.
std::optional<CheatFormat> detectCheatFormat(std::string_view bytes);

CheatFileContent readCheatFile(CheatFormat format, std::string_view fileName, std::string_view bytes);

} // namespace kiv
