#include "interchange/formats/cheat_export.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "database/layout.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/export_mapping.h"
#include "interchange/formats/foreign_text.h"

#include <algorithm>

namespace kiv {

namespace {

// The file's name for the format, with the notes of what the file does not keep of the game; nothing when
// the game has no ID to name a file after.
std::optional<std::string> fileNameOf(const GameKey& game, const CheatFormatRow& format,
                                      std::vector<LossEvent>& notes) {
    const CheatFileWriter& writer = *format.writer;
    const auto note = [&](LossKind kind, std::string detail) {
        notes.push_back({kNoGame, {}, kind, std::move(detail)});
    };
    if (writer.naming == FileNaming::ByGameName) {
        note(LossKind::IdNotCarried, std::string(format.name) + " files keep no game ID");
        return safeFileName(toUtf8(game.name)) + ".cht";
    }
    if (game.id.empty()) {
        note(LossKind::IdNotCarried, "the game has no ID to name the file after");
        return std::nullopt;
    }
    if (!writer.keepsGameName) {
        note(LossKind::NameNotCarried, std::string(format.title) + " files keep no game name");
    }
    return safeFileName(toUtf8(game.id)) + ".cht";
}

} // namespace

GameExport exportGame(std::string_view block, CheatFormat format) {
    const CheatFormatRow& row = cheatFormatRow(format);
    const CheatFileWriter& writer = *row.writer;
    GameExport result;
    const std::string_view header = block.substr(0, std::min(findCrLf(block, 0), block.size()));
    result.key = gameKey(header);
    const GameKey game = splitHeader(header);
    ExportedCheats exported = exportedCheats(block, writer);
    const std::optional<std::string> fileName = fileNameOf(game, row, result.events);
    if (fileName && exported.cheats.empty()) {
        result.events.push_back({kNoGame, {}, LossKind::FileSkipped, "no cheat to export"});
    }
    if (fileName && !exported.cheats.empty()) {
        std::string gameName(game.name);
        blankControls(gameName);
        result.file = ExportedFile{*fileName, writer.file(toUtf8(gameName), exported.cheats), exported.cheats.size()};
    }
    result.events.insert(result.events.end(), exported.events.begin(), exported.events.end());
    return result;
}

std::string safeFileName(std::string_view utf8) {
    std::string name(utf8);
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(c) != npos) {
            c = '_';
        }
    }
    return name.empty() ? "_" : name;
}

} // namespace kiv
