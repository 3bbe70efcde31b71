/*
 * Reads a cheat file of one game, whose ID comes from the file's name and stays empty when the
 * name gives none. Lines starting with "#" open a cheat, those with ";" are only counted as
 * comments, and the others go to addLine(); the cheats then pass through a CheatCollector.
 */
#include "interchange/epsxe_reader.h"

#include "interchange/foreign_text.h"
#include "interchange/headed_cheats.h"

namespace kiv {

CheatFileContent readEpsxeFile(std::string_view fileName, std::string_view bytes) {
    CheatFileContent content;
    content.games.emplace_back();
    ImportedGame& game = content.games.back();
    CheatCollector collector(0, content.events);
    game.id = idOfSerialName(fileStem(fileName)).value_or("");

    // Must outlive the loop: the lines are views into it.
    const DecodedText text = decodeForeignText(bytes);
    HeadedCheats file;
    for (const std::string_view raw : splitAtLineFeeds(text.utf8)) {
        const std::string_view line = trimWhiteSpace(raw);
        if (line.empty()) {
            continue;
        }
        if (line[0] == '#') {
            file.cheats.push_back({trimWhiteSpace(line.substr(1)), {}, false, {}});
        } else if (line[0] == ';') {
            ++file.comments;
        } else {
            file.addLine(line);
        }
    }
    importHeadedCheats(file, collector);
    // After the import, as finish() hands over the cheats and notes collected until then.
    game.cheats = collector.finish();
    return content;
}

} // namespace kiv
