// kivdb discid on disc images, with and without a DAT.

#include "support/disc_images.h"
#include "support/kivdb_run.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace kiv {
namespace {

using test::runKivdb;

// Prepares two discs and a DAT that knows each by a different key: the first by the serial in its
// boot line, the second by the size and CRC-32 of its track.
class DiscidCommand : public TempFolder {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called here, ahead of the writes
        // that use the temp folder.
        TempFolder::SetUp();
        write(path("game.bin"),
              test::rawImage(test::isoImage({{"SYSTEM.CNF;1", test::systemCnfText("SLUS_005.94")}}), 2));
        // An early disc: no SYSTEM.CNF, it boots PSX.EXE.
        old_ = test::rawImage(test::isoImage({{"PSX.EXE;1", "PS-X EXE"}}), 2);
        write(path("Old Game (Japan).bin"), old_);
        write(path("old.cue"), "FILE \"Old Game (Japan).bin\" BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:00\n");
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(old_.data()), static_cast<uInt>(old_.size()));
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
        // The first entry has a track of size 1 and a zero CRC, so game.bin can match it by serial
        // alone. The second has the real size and checksum of the old disc.
        write(path("psx.dat"),
              "game (\n name \"Metal Gear Solid (USA) (Disc 1)\"\n serial \"SLUS-00594\"\n"
              " rom ( name \"a.bin\" size 1 crc 00000000 )\n)\n"
              "game (\n name \"Old Game (Japan)\"\n serial \"SLPS-00001\"\n rom ( name \"Old Game (Japan).bin\""
              " size " +
                  std::to_string(old_.size()) + " crc " + hex + " )\n)\n");
    }
    std::string arg(const std::string& name) const { return path(name).string(); }
    std::string old_;
};

TEST_F(DiscidCommand, PrintsTheIdAndTheDatsName) {
    auto run = runKivdb({"discid", arg("game.bin")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "SLUS-00594\n");
    // With a DAT the line becomes the ID, a tab and the game's name; the status stays 0 when the
    // name is found.
    run = runKivdb({"discid", arg("game.bin"), "--dat", arg("psx.dat")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "SLUS-00594\tMetal Gear Solid (USA) (Disc 1)\n");

    // Without a serial in the boot line, the DAT finds the disc by its track's checksum.
    run = runKivdb({"discid", arg("old.cue"), "--dat", arg("psx.dat")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "SLPS-00001\tOld Game (Japan)\n");
    // Without a DAT there is no way left to name this disc, so the status is 2 and the message
    // points to the option that would help.
    run = runKivdb({"discid", arg("old.cue")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kivdb: old.cue: Old Game (Japan).bin: no SYSTEM.CNF in the root directory (with --dat DAT the "
                       "disc is found by the"
                       " checksum of Old Game (Japan).bin)\n");
}

TEST_F(DiscidCommand, UnknownDiscsAndBadDatsAreReported) {
    write(path("other.dat"), "game ( name \"X (USA)\" serial \"SLUS-99999\" )\n");
    auto run = runKivdb({"discid", arg("game.bin"), "--dat", arg("other.dat")});
    EXPECT_EQ(run.status, 1); // the ID, but the DAT does not know it
    // The ID is still printed when the DAT doesn't list it. The tab stays with an empty name
    // behind it, so the line keeps its two columns.
    EXPECT_EQ(run.out, "SLUS-00594\t\n");
    run = runKivdb({"discid", arg("old.cue"), "--dat", arg("other.dat")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the DAT lists no track of the size and checksum of Old Game (Japan).bin"),
              std::string::npos)
        << run.err;

    write(path("broken.dat"), "game (\n name \"A\n)\n");
    run = runKivdb({"discid", arg("game.bin"), "--dat", arg("broken.dat")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "kivdb: cannot read the DAT " + arg("broken.dat") + ": line 2: a quote that is not closed on its line\n");
    EXPECT_TRUE(run.out.empty());

    // A DAT of 1 GB (sparse, so it costs no disk) is refused before it is read.
    {
        // The block closes the stream before the command runs. One byte written at offset 2^30 - 1
        // gives the file its full length.
        std::ofstream huge(path("huge.dat"), std::ios::binary);
        huge.seekp((std::streamoff{1} << 30) - 1);
        huge.put('\n');
    }
    run = runKivdb({"discid", arg("game.bin"), "--dat", arg("huge.dat")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("more than a DAT of 256 MiB"), std::string::npos) << run.err;
}

TEST_F(DiscidCommand, APlaylistPrintsEachDisc) {
    // Both entries are found, one by serial and one by checksum, so the status is 0 and the lines
    // follow the playlist's order.
    write(path("two.m3u"), "game.bin\nold.cue\n");
    const auto run = runKivdb({"discid", arg("two.m3u"), "--dat", arg("psx.dat")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "SLUS-00594\tMetal Gear Solid (USA) (Disc 1)\nSLPS-00001\tOld Game (Japan)\n");
    write(path("half.m3u"), "game.bin\nmissing.cue\n");
    const auto half = runKivdb({"discid", arg("half.m3u")});
    // Status 1 stands for a partial result: the disc that was found goes to standard output, the
    // missing one to standard error. A run that finds no disc ends with 2.
    EXPECT_EQ(half.status, 1);
    EXPECT_EQ(half.out, "SLUS-00594\n");
    EXPECT_EQ(half.err, "kivdb: missing.cue: No such file\n");
}

} // namespace
} // namespace kiv
