#include "interchange/formats/chtdb_reader.h"
#include "support/cheat_file_fixture.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::entriesOf;
using test::lfLines;
using test::notesOf;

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
    EXPECT_EQ(entriesOf(content.games[2]), "\"Infinite Air\n800AE1AC 03E7\n");
    EXPECT_EQ(content.games[3].name, "No Serial");
    EXPECT_EQ(content.games[3].id, "");
    EXPECT_EQ(notesOf(content),
              "(game): serial-dropped\n(game): remark-lost\nInvincibility (All Missions): code-unsupported\n");
    EXPECT_EQ(content.events[0].game, 0u);
    EXPECT_EQ(content.events[0].detail, "SLUS-01300CE: another serial of the game, SLUS-01300, begins it");
}

} // namespace
} // namespace kiv
