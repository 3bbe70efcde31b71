#pragma once
// What every reader of another emulator's file must give, whatever the file holds: game names and IDs
// that fit a header line, cheats whose entries read back from a game block as they were stored, and for
// every cheat that the editor's check refuses a note that says so.

#include "cheats/cheat_composer.h"
#include "cheats/cheat_reader.h"
#include "interchange/formats/cheat_collector.h"
#include "interchange/formats/imported_game.h"

#include <map>
#include <string>

namespace kiv::test {

// The first rule the content breaks; empty when it keeps them all.
inline std::string brokenImportRule(const CheatFileContent& content) {
    std::map<std::string, std::size_t> refusals; // by game name: the copies of a game share its notes
    for (const LossEvent& event : content.events) {
        if (event.game < content.games.size() &&
            (event.kind == LossKind::CodeUnsupported || event.kind == LossKind::CheatInvalid)) {
            ++refusals[content.games[event.game].name];
        }
    }
    std::map<std::string, std::size_t> refused;
    for (const ImportedGame& game : content.games) {
        if (game.name.find_first_of("#\t\r\n") != std::string::npos) {
            return "a game name that does not fit a header line";
        }
        if (game.id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") != std::string::npos) {
            return "a game ID that is not a serial";
        }
        for (const Cheat& cheat : game.cheats) {
            if (cheat.description.empty() || cheat.description.find_first_of("\r\n") != std::string::npos ||
                cheat.comments.find_first_of("\r\n") != std::string::npos) {
                return "a name or comment that does not fit its line";
            }
            const Cheat& record = cheat;
            const std::optional<Cheat> read =
                readCheat("#Game#SLUS-00000\r\n" + composeCheat(record), cheat.description);
            if (!read || read->description != record.description || read->comments != record.comments ||
                read->codes != record.codes || read->extensions != record.extensions || read->joker != record.joker ||
                (record.joker && read->reversed != record.reversed)) {
                return "a cheat that does not read back as it was stored";
            }
            for (std::size_t at = 0; at < cheat.codes.size(); at += 15) {
                const std::string_view line = std::string_view(cheat.codes).substr(at, 15);
                if (line.size() != 15 || line[8] != ' ' || !line.ends_with("\r\n") ||
                    line.substr(0, 13).find_first_not_of("0123456789ABCDEF? ") != std::string_view::npos) {
                    return "a code line that is not XXXXXXXX YYYY";
                }
            }
            if (!validateCheatContent(cheat, ExtensionGroups({})).ok()) {
                ++refused[game.name];
            }
        }
    }
    for (const auto& [name, count] : refused) {
        // A game whose cheats are copied for several serials counts them once for each.
        std::size_t copies = 0;
        for (const ImportedGame& game : content.games) {
            copies += game.name == name ? 1 : 0;
        }
        if (count > refusals[name] * copies) {
            return "a cheat the editor's check refuses without a note";
        }
    }
    return {};
}

} // namespace kiv::test
