#include "interchange/disc/chd_image.h"
#include "interchange/disc/chd_map.h"
#include "interchange/disc/disc_image.h"
#include "support/disc_images.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kiv {
namespace {

// CHD files are made by MAME's chdman, as users make them; without it these tests are skipped.
class ChdImages : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        if (std::string_view(KIV_CHDMAN_PROGRAM).empty()) {
            GTEST_SKIP() << "chdman (Debian's mame-tools) is not installed: no CHD file can be made";
        }
        // A data track and an audio track, as a redump cue sheet lists them.
        const std::string iso = test::isoImage(
            {{"SYSTEM.CNF;1", test::systemCnfText("SLUS_008.92")}, {"DATA.BIN;1", std::string(60000, 'd')}}, 64);
        write(path("Game (Track 1).bin"), test::rawImage(iso, 2));
        write(path("Game (Track 2).bin"), test::audioTrack(200));
        write(path("game.cue"), "FILE \"Game (Track 1).bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                                "FILE \"Game (Track 2).bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
                                "    INDEX 01 00:02:00\n");
    }

    // Makes NAME.chd with the codecs given (chdman's -c), or with chdman's own choice.
    void makeChd(const std::string& name, const std::string& codecs) {
        const std::string command = std::string(KIV_CHDMAN_PROGRAM) + " createcd -f -i '" + path("game.cue").string() +
                                    "' -o '" + path(name).string() + "'" + (codecs.empty() ? "" : " -c " + codecs) +
                                    " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    DiscIdentity identify(const std::string& name) {
        FolderImageFiles files(root_);
        return identifyDiscImage(files, name).front();
    }
};

TEST_F(ChdImages, EveryCdCodecAndStoredHunksGiveTheId) {
    for (const std::string codecs : {"", "cdlz", "cdzl", "cdfl", "none"}) {
        const std::string name = "game-" + (codecs.empty() ? std::string("default") : codecs) + ".chd";
        makeChd(name, codecs);
        const DiscIdentity disc = identify(name);
        EXPECT_EQ(disc.id, "SLUS-00892") << name << ": " << disc.error;
        EXPECT_EQ(disc.bootLine, "BOOT = cdrom:\\SLUS_008.92;1");
    }
}

TEST_F(ChdImages, DamageIsAClearError) {
    makeChd("game.chd", "cdzl");
    const std::string good = read(path("game.chd"));
    // The map's offset is in the header; a flipped bit inside the map breaks its check value.
    std::uint64_t mapOffset = 0;
    for (int i = 0; i < 8; ++i) {
        mapOffset = mapOffset << 8 | static_cast<unsigned char>(good[40 + i]);
    }
    std::string brokenMap = good;
    brokenMap[mapOffset + 20] = static_cast<char>(brokenMap[mapOffset + 20] ^ 0x10);
    write(path("map.chd"), brokenMap);
    EXPECT_NE(identify("map.chd").error.find("broken hunk map"), std::string::npos) << identify("map.chd").error;

    write(path("short.chd"), good.substr(0, 200));
    EXPECT_FALSE(identify("short.chd").ok());

    std::string version = good;
    version[15] = 4;
    write(path("v4.chd"), version);
    EXPECT_EQ(identify("v4.chd").error, "CHD version 4; only version 5 is read");

    // The hunks' data changed (they lie between the first hunk's offset, in the map's header, and the
    // map): each hunk's check value, or its codec, tells.
    std::uint64_t firstHunk = 0;
    for (int i = 0; i < 6; ++i) {
        firstHunk = firstHunk << 8 | static_cast<unsigned char>(good[mapOffset + 4 + i]);
    }
    ASSERT_LT(firstHunk, mapOffset);
    std::string hunks = good;
    for (std::uint64_t at = firstHunk; at < mapOffset; at += 7) {
        hunks[at] = static_cast<char>(hunks[at] ^ 0x01);
    }
    write(path("hunks.chd"), hunks);
    const std::string error = identify("hunks.chd").error;
    EXPECT_NE(error.find("hunk "), std::string::npos) << error;
}

TEST(ChdMap, ABrokenCompressedMapIsRefused) {
    // A header that claims more map bytes than there are, and a map whose bits run out.
    std::string header(16, '\0');
    header[3] = 100;
    EXPECT_EQ(decodeCompressedMap(header, 10, 19584, 2448).error, "broken hunk map: the file ends inside the map");
    header[3] = 1;
    header[12] = 40;
    EXPECT_EQ(decodeCompressedMap(header + "x", 10, 19584, 2448).error, "broken hunk map: field widths over 32 bits");
    header[12] = 16;
    EXPECT_FALSE(decodeCompressedMap(header + "\x11", 1'000'000, 19584, 2448).ok());
}

} // namespace
} // namespace kiv
