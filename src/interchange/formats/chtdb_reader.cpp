/*
 * Reads the text in two passes. The first sorts the trimmed lines into one record per game, whose
 * title, serial lines and headers are views into the decoded text, so that text has to stay alive
 * until the second pass is over. The second settles the serials of each record that has cheats,
 * runs its cheats through a collector and stores the result once per kept serial. What concerns
 * the whole file is reported under kNoGame, what concerns a game through its collector.
 */
#include "interchange/formats/chtdb_reader.h"

#include "base/cp1252.h"
#include "base/shorter_prefixes.h"
#include "interchange/formats/foreign_text.h"
#include "interchange/formats/headed_cheats.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace kiv {

namespace {

constexpr std::string_view kGameHeader = "; [ ";

struct ChtdbGame {
    std::string_view title;
    std::vector<std::string_view> serials;
    HeadedCheats cheats;
};

std::string_view titleOf(std::string_view header) {
    std::string_view title = header.substr(kGameHeader.size());
    // "; [ Foo {X} ]" gives "Foo" at the brace, "; [ Foo ]" gives "Foo" at the bracket; with
    // neither, end stays npos and substr takes the rest of the line.
    std::size_t end = title.find(" {");
    if (end == std::string_view::npos) {
        end = title.rfind(" ]");
    }
    return trimWhiteSpace(title.substr(0, end));
}

// The serials that stay: valid ones, each once, without those that another serial of the game begins.
std::vector<std::string> keptSerials(const ChtdbGame& game, CheatCollector& collector) {
    std::vector<std::string> serials;
    std::unordered_set<std::string> seen;
    for (const std::string_view line : game.serials) {
        std::optional<std::string> serial = serialOf(line);
        if (!serial) {
            collector.gameNote(LossKind::SerialDropped, quoted(line) + " is not a serial");
        } else if (seen.insert(*serial).second) {
            serials.push_back(std::move(*serial));
        }
    }
    // Each entry is empty or the index in `serials` of a shorter serial that begins this one,
    // which is why the note below can name it.
    const std::vector<std::optional<std::size_t>> beginners = firstShorterPrefixes(serials);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < serials.size(); ++i) {
        if (beginners[i]) {
            collector.gameNote(LossKind::SerialDropped,
                               serials[i] + ": another serial of the game, " + serials[*beginners[i]] + ", begins it");
        } else {
            kept.push_back(serials[i]);
        }
    }
    return kept;
}

} // namespace

CheatFileContent readChtdbFile(std::string_view bytes) {
    CheatFileContent content;
    const DecodedText text = decodeForeignText(bytes);
    if (text.source == DecodedText::Source::Windows1252) {
        content.events.push_back({kNoGame, {}, LossKind::Encoding, "not UTF-8: taken as Windows-1252"});
    }
    std::vector<ChtdbGame> games;
    std::size_t before = 0;
    for (const std::string_view raw : splitAtLineFeeds(text.utf8())) {
        const std::string_view line = trimWhiteSpace(raw);
        if (line.empty()) {
            continue;
        }
        if (line.starts_with(kGameHeader)) {
            games.push_back({titleOf(line), {}, {}});
        } else if (games.empty()) {
            // Comments ahead of the first game are passed over without being counted as lost
            // lines.
            before += line[0] == ';' ? 0 : 1;
        } else if (line[0] == ':') {
            games.back().serials.push_back(trimWhiteSpace(line.substr(1)));
        } else if (line[0] == ';') {
            ++games.back().cheats.comments;
        } else if (line[0] == '#') {
            const std::string_view header = line.substr(1);
            // The first colon splits, so "#A:b:c" has the name "A" and the comment "b:c"; without
            // a colon substr(0, npos) takes the whole header as the name.
            const std::size_t colon = header.find(':');
            HeadedCheat cheat;
            cheat.name = trimWhiteSpace(header.substr(0, colon));
            if (colon != std::string_view::npos) {
                cheat.comment = trimWhiteSpace(header.substr(colon + 1));
            }
            games.back().cheats.cheats.push_back(cheat);
        } else {
            games.back().cheats.addLine(line);
        }
    }
    if (before > 0) {
        content.events.push_back(
            {kNoGame, {}, LossKind::LineSkipped, std::to_string(before) + " lines before the first game"});
    }
    for (const ChtdbGame& game : games) {
        if (game.cheats.cheats.empty()) {
            continue; // a title listed without cheats
        }
        // The events of the game carry the index of its first copy, so this has to be read before
        // the copies are pushed.
        const std::size_t first = content.games.size();
        CheatCollector collector(first, content.events);
        ImportedGame imported;
        bool renamed = false;
        imported.name = storedGameName(game.title, renamed);
        if (renamed) {
            collector.gameNote(LossKind::Renamed, "game name stored as \"" + toUtf8(imported.name) + "\"");
        }
        const std::vector<std::string> serials = keptSerials(game, collector);
        importHeadedCheats(game.cheats, collector);
        imported.cheats = collector.finish();
        // At least one round: a game without a usable serial is still stored, once and with an
        // empty ID. Two serials give two games with the same name and cheats.
        for (std::size_t i = 0; i < std::max<std::size_t>(serials.size(), 1); ++i) {
            imported.id = serials.empty() ? std::string() : serials[i];
            content.games.push_back(imported);
        }
    }
    return content;
}

} // namespace kiv
