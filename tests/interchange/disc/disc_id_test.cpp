/*
 * Checks how a game ID is built from the boot line of system.cnf and which drives are searched for
 * that file. The text steps run on plain strings, the drive listers on a callback or on a mount
 * table in a temp folder. A lister names candidate paths in a fixed order and may name one that
 * doesn't exist; getId goes through them in that order until a file settles the answer.
 */
#include "interchange/disc/disc_id.h"
#include "interchange/disc/lettered_cdroms.h"
#include "interchange/disc/mounted_cdroms.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

namespace fs = std::filesystem;

// The ID is cut by position, not parsed. From the first S the code takes four characters, adds a
// dash, skips one, takes three, skips one and takes two: "SLUS_012.34" gives "SLUS" + "-" + "012"
// + "34". A folder in front shifts the window, and a short name gives as much as it has.
TEST(BootLine, BuildsTheIdFromTheFirstSAfterCdrom) {
    const std::pair<std::string, std::string> cases[] = {
        {"BOOT = cdrom:\\SLUS_012.34;1", "SLUS-01234"},
        {"BOOT=CDROM:\\slps_001.23;1", "SLPS-00123"},
        {"BOOT = cdrom:\\PSX\\SLUS_012.34;1", "SX\\S-US_12"}, // the first "S" is in the folder name
        {"BOOT = cdrom:\\S", "S-"},
        {"BOOT = cdrom:\\SLUS_01", "SLUS-01"},
        {"BOOT = cdrom:\\", ""},
        {"BOOT = \\SLUS_012.34;1", ""},
        {"", ""},
    };
    for (const auto& [line, id] : cases) {
        EXPECT_EQ(gameIdFromBootLine(line), id) << line;
    }
    // A carriage return ends the first line, a bare line feed doesn't, so "one\ntwo" comes back as
    // one line.
    EXPECT_EQ(firstLine("BOOT = cdrom:\\SLUS_012.34;1\r\nTCB = 4"), "BOOT = cdrom:\\SLUS_012.34;1");
    EXPECT_EQ(firstLine("one\ntwo\rthree"), "one\ntwo");
}

class FakeDrives final : public DiscDrives {
public:
    explicit FakeDrives(std::vector<fs::path> files) : files_(std::move(files)) {}
    // Hands the paths back unfiltered, so getId itself has to cope with missing and empty files.
    std::vector<fs::path> systemCnfFiles() override { return files_; }

private:
    std::vector<fs::path> files_;
};

using DiscFolders = TempFolder;

TEST_F(DiscFolders, FirstDriveWithANonEmptySystemCnfWins) {
    const fs::path data = folder("data");   // a data disc: no system.cnf
    const fs::path empty = folder("empty"); // an empty system.cnf
    write(empty / "system.cnf", "");
    const fs::path blank = folder("blank"); // a first line that is not the boot line
    // The text starts with a carriage return, so its first line is empty although the file isn't.
    write(blank / "system.cnf", "\r\nBOOT = cdrom:\\SLUS_000.01;1\r\n");
    const fs::path game = folder("game");
    write(game / "system.cnf", "BOOT = cdrom:\\SLES_543.21;1\r\nTCB = 4\r\n");

    FakeDrives dataThenGame({data / "system.cnf", empty / "system.cnf", game / "system.cnf"});
    EXPECT_EQ(getId(dataThenGame), "SLES-54321");
    // A non-empty file ends the search even when its first line holds no ID: the result is "", and
    // the game drive behind it isn't used.
    FakeDrives blankFirst({blank / "system.cnf", game / "system.cnf"});
    EXPECT_EQ(getId(blankFirst), "");
    FakeDrives none({});
    EXPECT_EQ(getId(none), "");
}

TEST_F(DiscFolders, ReadsOnlyTheStartOfAHugeFirstLine) {
    const fs::path disc = folder("disc");
    // The 1 MiB tail sits on the boot line itself, after the characters that make up the ID, and
    // must not change the result.
    write(disc / "system.cnf", "BOOT = cdrom:\\SCUS_944.55;1" + std::string(1 << 20, 'x'));
    EXPECT_EQ(gameIdFromSystemCnf(disc / "system.cnf", realFileSystem()), "SCUS-94455");
    // Here a valid boot line follows 1 MiB of NUL bytes and a carriage return. It is the second
    // line, so it must not be found.
    write(disc / "system.cnf", std::string(1 << 20, '\0') + "\rBOOT = cdrom:\\SCUS_944.55;1");
    EXPECT_EQ(gameIdFromSystemCnf(disc / "system.cnf", realFileSystem()), "");
    EXPECT_EQ(gameIdFromSystemCnf(disc / "missing.cnf", realFileSystem()), "");
}

TEST(MountTable, CdromVolumesInDeviceOrder) {
    // The table lists sr1 before loop3 and sr0, and sr0 twice. The result is sorted by device,
    // names each mount point once and turns the octal escape \040 back into a space. The line
    // without fields is skipped, and the last line counts without a line feed.
    const std::string table = "sysfs /sys sysfs rw 0 0\n"
                              "/dev/sr1 /media/second\\040disc iso9660 ro 0 0\n"
                              "/dev/nvme0n1p2 / ext4 rw 0 0\n"
                              "/dev/loop3 /mnt/image udf ro 0 0\n"
                              "/dev/sr0 /media/first auto ro 0 0\n"
                              "/dev/sda1 /mnt/usb vfat rw 0 0\n"
                              "broken line\n"
                              "/dev/sr0 /media/first auto ro 0 0";
    EXPECT_EQ(cdromMountPoints(table), (std::vector<fs::path>{"/mnt/image", "/media/first", "/media/second disc"}));
    EXPECT_TRUE(cdromMountPoints("").empty());
}

TEST(LetteredDrives, CdromDrivesFromZDownToC) {
    std::string asked;
    // The callback stands in for the system's drive check and records each letter, so the test
    // fixes the order of the questions as well as the result. A and B aren't asked about.
    LetteredCdroms drives([&](char letter) {
        asked.push_back(letter);
        return letter == 'E' || letter == 'Z';
    });
    EXPECT_EQ(drives.systemCnfFiles(), (std::vector<fs::path>{"Z:\\system.cnf", "E:\\system.cnf"}));
    EXPECT_EQ(asked, "ZYXWVUTSRQPONMLKJIHGFEDC");
}

TEST_F(DiscFolders, MountedVolumesFindSystemCnfInAnyLetterCase) {
    const fs::path upper = folder("upper");
    write(upper / "SYSTEM.CNF", "BOOT = cdrom:\\SLPS_011.11;1\r\n");
    const fs::path table = path("mounts");
    write(table, "/dev/sr0 " + folder("nodisc").string() + " iso9660 ro 0 0\n/dev/sr1 " + upper.string() +
                     " iso9660 ro 0 0\n");
    MountedCdroms drives(table);
#if defined(_WIN32)
    // The system itself finds a name in any letter case.
    const fs::path upperName = upper / "system.cnf";
#else
    const fs::path upperName = upper / "SYSTEM.CNF";
#endif
    // The volume without the file stays in the list under the lower-case name. getId then passes
    // over it and takes the ID from the second volume.
    EXPECT_EQ(drives.systemCnfFiles(), (std::vector<fs::path>{path("nodisc") / "system.cnf", upperName}));
    EXPECT_EQ(getId(drives), "SLPS-01111");
    MountedCdroms noTable(path("no-such-table"));
    EXPECT_TRUE(noTable.systemCnfFiles().empty());
}

} // namespace
} // namespace kiv
