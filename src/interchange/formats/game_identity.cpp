#include "interchange/formats/game_identity.h"

#include "base/cp1252.h"

#include <algorithm>

namespace kiv {

namespace {

// The name of the game in a file name of the libretro database, "Title (Region) (GameShark).cht".
std::string_view withoutDevice(std::string_view stem) {
    for (const std::string_view device : {" (GameShark)", " (Game Buster)", " (Xploder)"}) {
        if (stem.ends_with(device)) {
            return stem.substr(0, stem.size() - device.size());
        }
    }
    return stem;
}

// A new note of the file's one game: first of all, or after the reader's notes of the game, before its
// cheats'.
void addGameNote(CheatFileContent& content, LossKind kind, std::string detail, bool first) {
    auto at = content.events.begin();
    if (!first) {
        at = std::find_if(at, content.events.end(), [](const LossEvent& e) { return e.game != 0 || !e.cheat.empty(); });
    }
    content.events.insert(at, {0, {}, kind, std::move(detail)});
}

} // namespace

void idFromDuckStationName(std::string_view fileName, CheatFileContent& content) {
    const std::string_view stem = fileStem(fileName);
    const std::size_t underscore = stem.find('_');
    std::string& id = content.games.front().id;
    const std::string named = serialOf(stem.substr(0, underscore)).value_or("");
    // A file named after its game ("Cancel.cht") keeps the serial of its first line.
    if (id.empty() || passesIdCheck(named) || (!named.empty() && !passesIdCheck(id))) {
        id = named;
    }
    if (underscore != std::string_view::npos) {
        addGameNote(content, LossKind::HashDropped,
                    "revision-specific file: " + std::string(stem.substr(underscore + 1)) + " dropped", true);
    }
}

void nameFromLibretroName(std::string_view fileName, CheatFileContent& content) {
    ImportedGame& game = content.games.front();
    bool renamed = false;
    game.name = storedGameName(withoutDevice(fileStem(fileName)), renamed);
    if (renamed) {
        addGameNote(content, LossKind::Renamed, "game name stored as \"" + toUtf8(game.name) + "\"", false);
    }
}

void idFromSerialName(std::string_view fileName, CheatFileContent& content) {
    content.games.front().id = idOfSerialName(fileStem(fileName)).value_or("");
}

} // namespace kiv
