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
    std::vector<LossEvent> fileNotes; // what the file keeps not of the game, when there is a file
    const std::optional<std::string> fileName = fileNameOf(game, row, fileNotes);
    if (!fileName) {
        result.events.push_back({kNoGame, {}, LossKind::GameNotExported, "the game has no ID to name its file after"});
        return result;
    }
    if (exported.cheats.empty()) {
        // The notes of its cheats say why none of them could be written.
        result.events.push_back({kNoGame, {}, LossKind::GameNotExported, "no cheat of the game can be exported"});
    } else {
        std::string gameName(game.name);
        blankControls(gameName);
        result.file = ExportedFile{*fileName, writer.file(toUtf8(gameName), exported.cheats), exported.cheats.size()};
        result.events = std::move(fileNotes);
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
