/*
 * Works out which emulator's format a cheat file is in and hands the file to that format's reader.
 * Detection walks the decoded text, gathers a few signs in ContentSigns, then asks the rows of
 * kFormats in turn, and the first row whose test accepts the signs wins. Lookups by format or by
 * name search the same table, and a null writer is what keeps a format out of the export's lists.
 * A file's name is consulted only after its content has been read.
 */
#include "interchange/formats/cheat_file.h"

#include "interchange/formats/cheat_writers.h"
#include "interchange/formats/chtdb_reader.h"
#include "interchange/formats/duckstation_reader.h"
#include "interchange/formats/epsxe_reader.h"
#include "interchange/formats/foreign_codes.h"
#include "interchange/formats/foreign_text.h"
#include "interchange/formats/game_identity.h"
#include "interchange/formats/libretro_reader.h"
#include "interchange/formats/pcsx_reader.h"

namespace kiv {

namespace {

// Accepts "cheats = 5" and "cheat0_desc = ..."; refuses "cheats on" and "cheat_desc".
bool isLibretroLine(std::string_view line) {
    if (line.starts_with("cheats")) {
        const std::string_view rest = trimSet(line.substr(6), " \t");
        return rest.starts_with('=');
    }
    if (!line.starts_with("cheat")) {
        return false;
    }
    // For "cheat12_desc" the search from index 5 stops at 7, on the underscore. A result of 5
    // means no digit follows "cheat"; npos means the line ends with the digits.
    const std::size_t digits = line.find_first_not_of("0123456789", 5);
    return digits > 5 && digits != std::string_view::npos && line[digits] == '_';
}

bool bracketHeader(std::string_view line) {
    return !line.empty() && line[0] == '[' && line.back() == ']';
}

// The order is part of the detection. DuckStation and PCSX files can both begin with a "[name]"
// header, and only keyLines tells them apart; duckStationKeys settles the matter whatever the
// first line is, so that row comes first.
constexpr CheatFormatRow kFormats[] = {
    {CheatFormat::DuckStation, "duckstation", "DuckStation", "a DuckStation cheat file",
     [](const ContentSigns& signs) { return signs.duckStationKeys || (bracketHeader(signs.first) && signs.keyLines); },
     readDuckStationFile, idFromDuckStationName, &kDuckStationWriter},
    {CheatFormat::Chtdb, "chtdb", "DuckStation cheat database (chtdb.txt)", "a DuckStation cheat list (chtdb.txt)",
     [](const ContentSigns& signs) { return signs.first.starts_with(':'); }, readChtdbFile, nullptr, nullptr},
    {CheatFormat::Libretro, "libretro", "libretro (RetroArch)", "a libretro (RetroArch) cheat file",
     [](const ContentSigns& signs) { return isLibretroLine(signs.first); }, readLibretroFile, nameFromLibretroName,
     &kLibretroWriter},
    {CheatFormat::Pcsx, "pcsx", "PCSX", "a PCSX cheat file",
     [](const ContentSigns& signs) { return bracketHeader(signs.first) && !signs.keyLines; }, readPcsxFile,
     idFromSerialName, &kPcsxWriter},
    {CheatFormat::Epsxe, "epsxe", "ePSXe", "an ePSXe cheat file",
     [](const ContentSigns& signs) {
         // A leading hex digit alone proves little, since "cheats = 5" starts with one too: a "#"
         // line must come before it, and the libretro row is asked earlier.
         return signs.hashBeforeFirst && !signs.first.empty() && isHexDigitAnyCase(signs.first[0]);
     },
     readEpsxeFile, idFromSerialName, nullptr},
};

} // namespace

std::span<const CheatFormatRow> cheatFormats() {
    return kFormats;
}

const CheatFormatRow& cheatFormatRow(CheatFormat format) {
    for (const CheatFormatRow& row : kFormats) {
        if (row.format == format) {
            return row;
        }
    }
    // Reached only for a value without a row, so that the reference returned is valid in every
    // case.
    return kFormats[0];
}

// The format must have a writer, as those from writtenFormats and writtenFormatNamed do: the
// pointer is dereferenced unchecked, and it is null for Chtdb and Epsxe.
const CheatFileWriter& cheatFileWriter(CheatFormat format) {
    return *cheatFormatRow(format).writer;
}

std::string_view cheatFormatName(CheatFormat format) {
    return cheatFormatRow(format).name;
}

std::optional<CheatFormat> cheatFormatNamed(std::string_view name) {
    for (const CheatFormatRow& row : kFormats) {
        if (row.name == name) {
            return row.format;
        }
    }
    return std::nullopt;
}

std::vector<CheatFormat> writtenFormats() {
    std::vector<CheatFormat> formats;
    for (const CheatFormatRow& row : kFormats) {
        if (row.writer) {
            formats.push_back(row.format);
        }
    }
    return formats;
}

std::string formatNamesInWords(const std::vector<CheatFormat>& formats) {
    std::string words;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // The first name gets no separator, the last " or ", those between ", "; two names give
        // "duckstation or pcsx", a single one stands alone.
        words.append(i == 0 ? "" : i + 1 == formats.size() ? " or " : ", ").append(cheatFormatName(formats[i]));
    }
    return words;
}

std::optional<CheatFormat> writtenFormatNamed(std::string_view name) {
    const std::optional<CheatFormat> format = cheatFormatNamed(name);
    return format && cheatFormatRow(*format).writer ? format : std::nullopt;
}

std::optional<CheatFormat> detectCheatFormat(std::string_view bytes) {
    const DecodedText text = decodeForeignText(bytes);
    // signs.first becomes a view of a line, not a copy, so the decoded text has to outlive the
    // questions to the rows below.
    ContentSigns signs;
    forEachLineFeedLine(text.utf8(), [&](std::string_view raw) {
        const std::string_view line = trimWhiteSpace(raw);
        if (line.empty() || line[0] == ';') {
            return true;
        }
        // Tested before the general "#" case, which would take these keys for plain "#" lines.
        if (line.starts_with("#group=") || line.starts_with("#type=") || line.starts_with("#activation=")) {
            signs.duckStationKeys = true;
            return false;
        }
        if (line[0] == '#') {
            // Counts only while no first line is found; a "#" line further down leaves the flag as
            // it was.
            signs.hashBeforeFirst = signs.hashBeforeFirst || signs.first.empty();
            return true;
        }
        if (signs.first.empty()) {
            signs.first = line;
        }
        // A header such as "[Speed = 2x]" is no key line; counting it would turn a PCSX file into
        // a DuckStation one.
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos && line[0] != '[') {
            signs.keyLines = true;
            const std::string_view key = trimWhiteSpace(line.substr(0, equals));
            if (key == "Type" || key == "Activation") {
                signs.duckStationKeys = true;
                return false;
            }
        }
        return true;
    });
    // The DuckStation flag can be set with no first line, as when the file opens with "#group=".
    // With neither there is nothing to judge: the file is empty or holds only comments and "#"
    // lines.
    if (!signs.duckStationKeys && signs.first.empty()) {
        return std::nullopt;
    }
    for (const CheatFormatRow& row : kFormats) {
        if (row.shows(signs)) {
            return row.format;
        }
    }
    return std::nullopt;
}

CheatFileContent readCheatFile(CheatFormat format, std::string_view fileName, std::string_view bytes) {
    const CheatFormatRow& row = cheatFormatRow(format);
    CheatFileContent content = row.read(bytes);
    // One file name can speak for one game only, so with several games, or none, it is not used.
    if (row.nameFromFile && content.games.size() == 1) {
        row.nameFromFile(fileName, content);
    }
    return content;
}

} // namespace kiv
