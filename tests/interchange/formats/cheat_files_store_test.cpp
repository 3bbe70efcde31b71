// Cheat files imported straight into a database text, each file's games stored as the file is read,
// against reading every file first and storing all their games after.

#include "interchange/formats/cheat_files_store.h"

#include "support/cheat_file_fixture.h"
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kiv {
namespace {

using test::lfLines;

// What an import leaves: the text, the totals and every note, in order.
std::string outcome(const std::string& text, const CheatFilesImported& imported) {
    std::string lines = text + "|" + imported.error + "|" + imported.summary() + "\n";
    for (const std::string& key : imported.stored.games) {
        lines += "game " + key + "\n";
    }
    for (const std::string& key : imported.stored.newGames) {
        lines += "new " + key + "\n";
    }
    for (const ReportLine& note : imported.report) {
        lines += note.text() + "\n";
    }
    return lines;
}

std::string readThenStored(test::MemoryFileSystem& files, const std::string& database,
                           const std::vector<CheatFileSource>& sources) {
    Document document(files);
    document.loadText(database);
    const CheatFilesImported imported = importCheatFileBatch(document, importCheatFiles(files, sources, {}, 3));
    return outcome(document.text(), imported);
}

std::string storedAsRead(test::MemoryFileSystem& files, const std::string& database,
                         const std::vector<CheatFileSource>& sources) {
    Document document(files);
    document.loadText(database);
    const CheatFilesStored stored = importCheatFilesInto(document, sources, {});
    return outcome(stored.text ? stored.text->joined() : document.text(), stored.imported);
}

// A DuckStation file of a few cheats, with names that repeat and wildcards with and without values.
std::string duckStationFile(std::mt19937& random, const std::string& gameName) {
    std::string text = gameName.empty() ? "" : "; " + gameName + "\n";
    for (int n = static_cast<int>(random() % 4); n >= 0; --n) {
        text += "[Cheat " + std::to_string(random() % 4) + "]\nType = Gameshark\n";
        switch (random() % 4) {
        case 0:
            text += "8001000" + std::to_string(random() % 10) + " 00" + std::to_string(random() % 90 + 10) + "\n";
            break;
        case 1:
            text += "300CD875 00??\nOption = One:1\nOption = Two:2\n";
            break;
        case 2:
            text += "D0010000 0001\n80010002 FFFF\n";
            break;
        default:
            text += "not a code\n";
        }
    }
    return text;
}

TEST(CheatFilesStore, EndsAsReadingEveryFileThenStoringTheirGames) {
    // Databases that hold some of the games, one without its closing line and one whose last line has
    // no CR LF (which the one pass leaves to the stores one by one).
    const std::vector<std::string> databases = {
        ".end\r\n",
        "#Game A#SLUS-00001\r\n\"Cheat 1\r\n80000000 0001\r\n.end\r\n",
        "; leading\r\n#Zeta#SLUS-00003\r\n\"Keep\r\n80000000 0002\r\n#Game A#SLUS-00001\r\n",
        "#Game B#SLUS-00002\r\n\"Cheat 2\r\n80000000 0003",
    };
    // Revision-specific files are more of the same game; a file without a serial carries no ID.
    const std::vector<std::string> names = {"SLUS-00001.cht",      "SLUS-00001_1A2B.cht", "SLUS-00002.cht",
                                            "SLUS-00003_FFFF.cht", "SLUS-00004.cht",      "nothing.cht"};
    const std::vector<std::string> gameNames = {"Game A", "Game B", "", "Zeta", "game a"};
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        test::MemoryFileSystem files;
        std::vector<CheatFileSource> sources;
        for (int n = static_cast<int>(random() % 7); n > 0; --n) {
            const std::string path = "/cheats/" + std::to_string(n) + "/" + names[random() % names.size()];
            files.addFile(path, random() % 9 == 0 ? std::string("not a cheat file\n")
                                                  : duckStationFile(random, gameNames[random() % gameNames.size()]));
            sources.push_back({path, random() % 2 == 0});
        }
        const std::string database = databases[random() % databases.size()];
        ASSERT_EQ(storedAsRead(files, database, sources), readThenStored(files, database, sources))
            << "round " << round;
    }
}

TEST(CheatFilesStore, ManyFilesGoToTheThreadsInBatchesInTheirOrder) {
    test::MemoryFileSystem files;
    std::vector<CheatFileSource> sources;
    std::mt19937 random(29);
    for (int n = 0; n < 700; ++n) {
        // Every fifth file is more of a game that an earlier file holds.
        const int serial = n % 5 == 4 ? n / 3 : n;
        const std::string path = "/cheats/" + std::to_string(n) + "/SLUS-" + std::to_string(10000 + serial) + ".cht";
        files.addFile(path, duckStationFile(random, "Game " + std::to_string(serial % 37)));
        sources.push_back({path, true});
    }
    const std::string database = "#Game 3#SLUS-10003\r\n\"Cheat 1\r\n80000000 0001\r\n.end\r\n";
    EXPECT_EQ(storedAsRead(files, database, sources), readThenStored(files, database, sources));
}

TEST(CheatFilesStore, AFileThatCannotBeReadStoresNothing) {
    test::MemoryFileSystem files;
    files.addFile("/cheats/SLUS-00001.cht", lfLines({"[Lives]", "80000000 0001"}));
    Document document(files);
    document.loadText(".end\r\n");
    const CheatFilesStored stored =
        importCheatFilesInto(document, {{"/cheats/SLUS-00001.cht", false}, {"/cheats/missing.cht", false}}, {});
    EXPECT_EQ(stored.imported.error, "cannot read /cheats/missing.cht: No such file or directory");
    EXPECT_EQ(document.text(), ".end\r\n");
}

} // namespace
} // namespace kiv
