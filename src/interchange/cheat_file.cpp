/*
 * Recognises which of five cheat formats a file is in and reads it with the reader for that
 * format. Detection and reading are separate steps: detectCheatFormat() judges by the text alone
 * and may give no answer, while readCheatFile() takes the format it is given without checking it.
 * The format names convert both ways through one switch, so a name and its lookup cannot drift
 * apart.
 */
#include "interchange/cheat_file.h"

#include "interchange/chtdb_reader.h"
#include "interchange/duckstation_reader.h"
#include "interchange/epsxe_reader.h"
#include "interchange/foreign_codes.h"
#include "interchange/foreign_text.h"
#include "interchange/game_identity.h"
#include "interchange/libretro_reader.h"
#include "interchange/pcsx_reader.h"

namespace kiv {

namespace {

// Accepts `cheats = 3` and `cheat12_desc`, where the digits end at index 7 with an underscore.
// `cheat_desc` has no digits and `cheat12` nothing after them, so both are refused.
bool isLibretroLine(std::string_view line) {
    if (line.starts_with("cheats")) {
        const std::string_view rest = trimSet(line.substr(6), " \t");
        return rest.starts_with('=');
    }
    if (!line.starts_with("cheat")) {
        return false;
    }
    const std::size_t digits = line.find_first_not_of("0123456789", 5);
    return digits > 5 && digits != std::string_view::npos && line[digits] == '_';
}

} // namespace

std::string_view cheatFormatName(CheatFormat format) {
    switch (format) {
    case CheatFormat::DuckStation:
        return "duckstation";
    case CheatFormat::Chtdb:
        return "chtdb";
    case CheatFormat::Libretro:
        return "libretro";
    case CheatFormat::Pcsx:
        return "pcsx";
    case CheatFormat::Epsxe:
        return "epsxe";
    }
    return {};
}

// The match is exact, including case, and finds only formats listed in `kCheatFormats`.
std::optional<CheatFormat> cheatFormatNamed(std::string_view name) {
    for (const CheatFormat format : kCheatFormats) {
        if (cheatFormatName(format) == name) {
            return format;
        }
    }
    return std::nullopt;
}

// Some lines prove DuckStation wherever they stand and end the search. Otherwise the first content
// line decides, with help from what was seen around it.
std::optional<CheatFormat> detectCheatFormat(std::string_view bytes) {
    // `first` is a view into this text, which must therefore live until the function returns.
    const DecodedText text = decodeForeignText(bytes);
    std::string_view first; // the first line that is no comment and no "#" line
    bool hashBeforeFirst = false;
    bool keyLines = false;
    std::optional<CheatFormat> certain; // decided before the end of the file
    forEachLineFeedLine(text.utf8(), [&](std::string_view raw) {
        const std::string_view line = trimWhiteSpace(raw);
        if (line.empty() || line[0] == ';') {
            return true;
        }
        // Must come before the general `#` test, which would skip these lines as comments.
        if (line.starts_with("#group=") || line.starts_with("#type=") || line.starts_with("#activation=")) {
            certain = CheatFormat::DuckStation;
            return false;
        }
        if (line[0] == '#') {
            hashBeforeFirst = hashBeforeFirst || first.empty();
            return true;
        }
        if (first.empty()) {
            first = line;
        }
        // A heading such as `[A = B]` is not a key line, though it contains an equals sign.
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos && line[0] != '[') {
            keyLines = true;
            const std::string_view key = trimWhiteSpace(line.substr(0, equals));
            if (key == "Type" || key == "Activation") {
                certain = CheatFormat::DuckStation;
                return false;
            }
        }
        return true;
    });
    if (certain) {
        return certain;
    }
    if (first.empty()) {
        return std::nullopt;
    }
    if (isLibretroLine(first)) {
        return CheatFormat::Libretro;
    }
    if (first[0] == ':') {
        return CheatFormat::Chtdb;
    }
    // A heading opens both formats; a key line anywhere in the file tells DuckStation from PCSX.
    if (first[0] == '[' && first.back() == ']') {
        return keyLines ? CheatFormat::DuckStation : CheatFormat::Pcsx;
    }
    // A hex digit alone is too weak a sign, so a `#` line must have come before it.
    if (hashBeforeFirst && isHexDigitAnyCase(first[0])) {
        return CheatFormat::Epsxe;
    }
    return std::nullopt;
}

namespace {

CheatFileContent readContent(CheatFormat format, std::string_view bytes) {
    switch (format) {
    case CheatFormat::DuckStation:
        return readDuckStationFile(bytes);
    case CheatFormat::Chtdb:
        return readChtdbFile(bytes);
    case CheatFormat::Libretro:
        return readLibretroFile(bytes);
    case CheatFormat::Pcsx:
        return readPcsxFile(bytes);
    case CheatFormat::Epsxe:
        return readEpsxeFile(bytes);
    }
    return {};
}

} // namespace

CheatFileContent readCheatFile(CheatFormat format, std::string_view fileName, std::string_view bytes) {
    // The content is read first because applyFileName() works on the result.
    CheatFileContent content = readContent(format, bytes);
    applyFileName(format, fileName, content);
    return content;
}

} // namespace kiv
