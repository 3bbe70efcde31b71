#include "base/cp1252.h"
#include "corpus_files.h"
#include "database/cheat_check.h"
#include "database/layout.h"
#include "files/folder_listing.h"
#include "interchange/formats/cheat_export.h"
#include "interchange/formats/cheat_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace kiv {
namespace {

std::vector<CheatFileSource> sourcesIn(const std::filesystem::path& folder) {
    std::string error;
    std::vector<CheatFileSource> sources;
    const std::vector<std::filesystem::path> files = filesInFolder(folder, error).value();
    for (const std::filesystem::path& file : files) {
        sources.push_back({file, true});
    }
    return sources;
}

// The real DuckStation files of the public collection: every one is read as a DuckStation file, every
// cheat imported passes the editor's check or is reported, and the games exported again import back
// into the same database.
TEST(RealDuckStationFiles, ImportsEveryFileAndExportsItBack) {
    const std::filesystem::path corpus = test::corpusPath("duckstation-sample");
    const std::vector<FileImport> imports = importCheatFiles(realFileSystem(), sourcesIn(corpus), {}, 4);
    ASSERT_EQ(imports.size(), 156u);
    std::vector<GameImport> games;
    std::set<std::string> reported; // key + "\t" + cheat name (UTF-8); key alone for an ID the check refuses
    for (const FileImport& imported : imports) {
        ASSERT_TRUE(imported.error.empty()) << imported.error;
        EXPECT_EQ(imported.format, CheatFormat::DuckStation);
        games.insert(games.end(), imported.games.begin(), imported.games.end());
        for (const ReportLine& note : imported.notes) {
            reported.insert(note.event.kind == LossKind::SerialDropped ? note.key : note.key + "\t" + note.event.cheat);
            if (note.event.kind == LossKind::Renamed && !note.event.cheat.empty()) {
                const std::size_t from = note.event.detail.find('"') + 1;
                reported.insert(note.key + "\t" +
                                note.event.detail.substr(from, note.event.detail.find('"', from) - from));
            }
        }
    }
    Document document;
    document.loadText(".end\r\n");
    const GamesStoreResult stored = storeImportedGames(document, games);
    EXPECT_GT(stored.cheats, 5000u);
    // A cheat the editor's check refuses was reported under its game and (source) name.
    const CheatCheck check = checkAllCheats(document.text());
    for (const InvalidCheat& invalid : check.invalid) {
        EXPECT_TRUE(reported.contains(invalid.key) ||
                    reported.contains(invalid.key + "\t" + toUtf8(invalid.listedName)))
            << invalid.key << " " << invalid.listedName << ": " << invalid.message;
    }

    // Exported and imported again, the games give the same files again.
    const auto exportAll = [](const Document& from) {
        std::map<std::string, std::string> files;
        const std::string_view text = from.text();
        forEachHeaderLine(text, [&](std::size_t position, std::string_view) {
            const GameExport exported =
                exportGame(text.substr(position, blockEnd(text, position) - position), CheatFormat::DuckStation);
            if (exported.file) {
                files.try_emplace(exported.file->name, exported.file->bytes);
            }
        });
        return files;
    };
    const std::map<std::string, std::string> first = exportAll(document);
    EXPECT_GT(first.size(), 100u);
    std::vector<GameImport> again;
    for (const auto& [name, bytes] : first) {
        FileImport imported = importCheatFile(name, name, bytes, {});
        again.insert(again.end(), imported.games.begin(), imported.games.end());
    }
    Document back;
    back.loadText(".end\r\n");
    storeImportedGames(back, again);
    EXPECT_EQ(exportAll(back), first);
}

} // namespace
} // namespace kiv
