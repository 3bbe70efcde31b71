/*
 * Exercises readChtdbFile on text built in memory: a title in a comment opens a game, ":" lines
 * give its serials, and "#" lines name cheats whose codes follow. Each test passes the whole text
 * in one call and looks at the two lists that come back, the games and the loss events. An event
 * refers to its game by index, so the two lists belong together.
 */
#include "interchange/formats/chtdb_reader.h"
#include "support/cheat_file_fixture.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::entriesOf;
using test::lfLines;
using test::notesOf;

// Four titles give four games: the title without cheats gives none, 007 Racing gives one because
// SLUS-01300 begins SLUS-01300CE, Metal Gear Solid gives two since neither of its serials begins
// the other, and the title without a serial gives one with an empty id.
TEST(ChtdbReader, GivesOneGamePerSerialThatNoOtherSerialBegins) {
    const CheatFileContent content = readChtdbFile(lfLines({
        "; The preamble documents the conventions.",
        "; [ Title Without Cheats (USA) {SLUS-99999} ]",
        "; [ 007 Racing (USA) (2000) (Electronic Arts) {SLUS-01300, SLUS-01300CE} <007rcng> ]",
        ":SLUS-01300",
        ":SLUS-01300CE",
        "#Infinite Health",
        "8005DF0A 0000",
        "#Invincibility (All Missions):With this cheat: die once first",
        " ;80118AD4 0055",
        "A70C1C7A ACC2",
        "; [ Metal Gear Solid (USA) {SLUS-00594 / SLUS-00776} ]",
        ":SLUS-00594",
        ":SLUS-00776",
        "#Infinite Air",
        "800AE1AC 03E7",
        "; [ No Serial ]",
        "#Codes",
        "80000000 0001",
    }));
    ASSERT_EQ(content.games.size(), 4u);
    EXPECT_EQ(content.games[0].name, "007 Racing (USA) (2000) (Electronic Arts)");
    EXPECT_EQ(content.games[0].id, "SLUS-01300");
    EXPECT_EQ(entriesOf(content.games[0]), "\"Infinite Health\n8005DF0A 0000\n\"Invincibility (All Missions)\n"
                                           ".With this cheat: die once first\nA70C1C7A ACC2\n");
    EXPECT_EQ(content.games[1].id, "SLUS-00594");
    EXPECT_EQ(content.games[2].id, "SLUS-00776");
    // The cheat stands once in the file, below both serial lines, so the second game must have
    // been given it too.
    EXPECT_EQ(entriesOf(content.games[2]), "\"Infinite Air\n800AE1AC 03E7\n");
    EXPECT_EQ(content.games[3].name, "No Serial");
    EXPECT_EQ(content.games[3].id, "");
    EXPECT_EQ(notesOf(content),
              "(game): serial-dropped\n(game): remark-lost\nInvincibility (All Missions): code-unsupported\n");
    EXPECT_EQ(content.events[0].game, 0u);
    EXPECT_EQ(content.events[0].detail, "SLUS-01300CE: another serial of the game, SLUS-01300, begins it");
}

// Each serial is kept once and dropped when another of the game begins it, the first such in the file
// being named, whatever the order of the lines; thousands of serials take no longer than their lines.
TEST(ChtdbReader, KeepsTheSerialsThatNoOtherBegins) {
    struct Case {
        std::vector<std::string> serials;
        std::string ids;   // of the games, in order
        std::string notes; // the details of the serial notes, in order
    };
    // A dropped serial can still be named as the one that begins another: SLUS-123 is reported
    // against SLUS-12, which stands first, although SLUS-12 itself goes because of SLUS-1. A
    // repeat, even in other letter case, goes without a note.
    const Case cases[] = {
        {{"SLUS-1", "SLUS-1", "slus-1"}, "SLUS-1", ""},
        {{"SLUS-12", "SLUS-1", "SLUS-123"},
         "SLUS-1",
         "SLUS-12: another serial of the game, SLUS-1, begins it|"
         "SLUS-123: another serial of the game, SLUS-12, begins it|"},
        {{"A-1", "A-10", "A-2", "A-11", "A-20", "B"},
         "A-1 A-2 B",
         "A-10: another serial of the game, A-1, begins it|A-11: another serial of the game, A-1, begins it|"
         "A-20: another serial of the game, A-2, begins it|"},
        {{"A-1", "bad serial", "A-1X"},
         "A-1",
         "\"bad serial\" is not a serial|A-1X: another serial of the game, A-1, begins it|"},
    };
    for (const Case& c : cases) {
        std::string file = "; [ Game ]\n";
        for (const std::string& serial : c.serials) {
            file += ":" + serial + "\n";
        }
        file += "#Cheat\n80000000 0001\n";
        const CheatFileContent content = readChtdbFile(file);
        std::string ids;
        for (const ImportedGame& game : content.games) {
            ids += (ids.empty() ? "" : " ") + game.id;
        }
        std::string notes;
        for (const LossEvent& event : content.events) {
            notes += event.detail + "|";
        }
        EXPECT_EQ(ids, c.ids) << c.serials.front();
        EXPECT_EQ(notes, c.notes) << c.serials.front();
    }
    std::string many = "; [ Game ]\n";
    // The numbers run from 100000 to 299999, all six digits long, so none begins another, while
    // the last line, SLUS, begins them all. Comparing each pair would take some 20 billion
    // comparisons.
    for (int i = 0; i < 200000; ++i) {
        many += ":SLUS-" + std::to_string(100000 + i) + "\n";
    }
    many += ":SLUS\n#Cheat\n80000000 0001\n";
    const CheatFileContent content = readChtdbFile(many);
    ASSERT_EQ(content.games.size(), 1u);
    EXPECT_EQ(content.games[0].id, "SLUS");
    EXPECT_EQ(content.events.size(), 200000u);
}

} // namespace
} // namespace kiv
