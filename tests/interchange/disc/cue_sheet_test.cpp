/*
 * Checks how a cue sheet leads to a disc's ID: each test writes a sheet, mostly beside small disc
 * images, into a temporary folder, hands its name to the disc reader and compares the ID or the
 * error text that comes back. Good sheets vary the track layout, the sector size and the spelling;
 * bad ones break the syntax, lack a track or name a file they may not use. The parser is also
 * called directly, to reach the track limit that the size limit would hide.
 */
#include "interchange/disc/cue_sheet.h"
#include "interchange/disc/disc_image.h"
#include "support/disc_images.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::rawImage;

// A raw track whose file system holds SYSTEM.CNF alone. The ID is taken from the boot line in it,
// so SLUS_004.11 must come out as SLUS-00411. The 2 goes with the MODE2/2352 of the sheets.
std::string discRaw(std::string_view executable) {
    return rawImage(test::isoImage({{"SYSTEM.CNF;1", test::systemCnfText(executable)}}), 2);
}

class CueSheets : public TempFolder {
protected:
    DiscIdentity identify(const std::string& cue) {
        FolderImageFiles files(root_);
        const std::vector<DiscIdentity> discs = identifyDiscImage(files, cue);
        // EXPECT and not ASSERT, since gtest allows ASSERT only in functions that return void.
        EXPECT_EQ(discs.size(), 1u);
        return discs.front();
    }
};

TEST_F(CueSheets, TheFirstDataTrackIsReadWhereverItStarts) {
    write(path("Game (Track 1).bin"), discRaw("SLUS_004.11"));
    write(path("Game (Track 2).bin"), test::audioTrack(300));
    write(path("Game (Track 3).bin"), test::audioTrack(300));
    // The redump layout: one file per track, quoted names with spaces, pregaps as INDEX 00.
    write(path("game.cue"), "FILE \"Game (Track 1).bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n"
                            "FILE \"Game (Track 2).bin\" BINARY\r\n  TRACK 02 AUDIO\r\n    INDEX 00 00:00:00\r\n"
                            "    INDEX 01 00:02:00\r\nFILE \"Game (Track 3).bin\" BINARY\r\n  TRACK 03 AUDIO\r\n"
                            "    INDEX 00 00:00:00\r\n    INDEX 01 00:02:00\r\n");
    DiscIdentity disc = identify("game.cue");
    EXPECT_EQ(disc.id, "SLUS-00411") << disc.error;
    EXPECT_EQ(disc.trackFile, "Game (Track 1).bin");

    // One file of everything, an audio track first, the data track behind its pregap; unquoted name.
    write(path("all.bin"), test::audioTrack(100) + discRaw("SLES_012.34"));
    // Cue times count 75 frames to the second, one sector each: INDEX 01 at 00:01:25 is sector 1 *
    // 75 + 25 = 100, just behind the 100 audio sectors. INDEX 00 is sector 75, still inside the
    // audio, so a reader starting there would find no file system. A PREGAP is not held in the
    // file and must not move the offset.
    write(path("all.cue"), "REM a comment\nFILE all.bin BINARY\nTRACK 1 AUDIO\nINDEX 01 00:00:00\n"
                           "TRACK 2 MODE2/2352\nPREGAP 00:02:00\nINDEX 00 00:01:00\nINDEX 01 00:01:25\n");
    disc = identify("all.cue");
    EXPECT_EQ(disc.id, "SLES-01234") << disc.error;

    // Sectors of 2048 bytes, the sheet's keywords in small letters.
    write(path("cooked.iso"), test::isoImage({{"SYSTEM.CNF", test::systemCnfText("SCUS_941.63")}}));
    write(path("cooked.cue"), "file \"cooked.iso\" binary\ntrack 01 mode1/2048\nindex 01 00:00:00\n");
    EXPECT_EQ(identify("cooked.cue").id, "SCUS-94163");
}

TEST_F(CueSheets, BadSheetsAndForbiddenFilesAreRefused) {
    // The sheet lies one folder down and a good disc.bin lies in both folders, so "../disc.bin" is
    // refused for where it points and not for being missing.
    folder("inner");
    write(path("inner/disc.bin"), discRaw("SLUS_000.01"));
    write(path("disc.bin"), discRaw("SLUS_000.01"));
    const std::string track = "TRACK 01 MODE2/2352\nINDEX 01 00:00:00\n";
    std::string many = "FILE disc.bin BINARY\n";
    for (int i = 1; i <= 100; ++i) {
        many += "TRACK " + std::to_string(i) + " AUDIO\nINDEX 01 00:00:00\n";
    }
    const std::pair<std::string, std::string> cases[] = {
        {"FILE \"../disc.bin\" BINARY\n" + track, "\"../disc.bin\" lies outside the folder of inner/sheet.cue"},
        {"FILE \"/etc/passwd\" BINARY\n" + track, "lies outside the folder"},
        {"FILE \"SHEET.CUE\" BINARY\n" + track, "or is that file itself"},
        {"FILE \"gone.bin\" BINARY\n" + track, "inner/gone.bin: No such file"},
        {track, "line 1: a TRACK before any FILE"},
        {"FILE \"disc.bin BINARY\n" + track, "line 1: a FILE line without a file name"},
        {"FILE disc.bin BINARY\nTRACK 01 MODE3/2352\n", "line 2: track mode \"MODE3/2352\" is not one of a CD's"},
        {"FILE disc.bin BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:61:00\n", "line 3: an INDEX without"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", "no data track"},
        {"FILE disc.bin BINARY\nTRACK 01 MODE2/2352\n", "track 1 has no INDEX 01"},
        {"", "no TRACK line"},
        {many, "line 200: more than 99 tracks"},
    };
    for (const auto& [sheet, error] : cases) {
        write(path("inner/sheet.cue"), sheet);
        const DiscIdentity disc = identify("inner/sheet.cue");
        EXPECT_NE(disc.error.find(error), std::string::npos) << sheet << "\n -> " << disc.error;
    }
    write(path("inner/sheet.cue"), "FILE disc.bin BINARY\n" + track);
    EXPECT_EQ(identify("inner/sheet.cue").id, "SLUS-00001");
}

TEST_F(CueSheets, AMillionTracksIsRefusedUnread) {
    // 10^6 track lines make a sheet of 30 MB: refused for its size before it is read.
    std::string huge = "FILE disc.bin BINARY\n";
    huge.reserve(30'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        huge += "TRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    }
    write(path("huge.cue"), huge);
    EXPECT_NE(identify("huge.cue").error.find("too large for a cue sheet"), std::string::npos);
    // Within the size, the parser's bound holds as well.
    EXPECT_EQ(parseCueSheet(huge.substr(0, kCueSheetSizeLimit)).error, "line 200: more than 99 tracks");
}

} // namespace
} // namespace kiv
