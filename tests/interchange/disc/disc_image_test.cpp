/*
 * Checks how disc images are identified, from the container down to the ID. Images built in memory
 * are written to a temp folder; identifyDiscImage reads them through the ImageFiles interface and
 * returns one DiscIdentity for each disc, carrying an ID or an error. Other ImageFiles
 * implementations count bytes, which shows how little of a large image is read. A disc without a
 * serial goes on to lookUpDisc, which matches its track against a DAT by size, then CRC-32, then
 * SHA-1.
 */
#include "interchange/disc/disc_image.h"
#include "interchange/disc/disc_lookup.h"
#include "interchange/disc/iso9660.h"
#include "support/disc_images.h"
#include "support/sparse_image_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace kiv {
namespace {

using test::IsoFile;
using test::isoImage;
using test::pbpImage;
using test::rawImage;
using test::systemCnfText;

// Builds a file system in which SYSTEM.CNF stands between two other files, so a reader has to
// search the directory for it. The 5000 bytes of ABC.DAT fill three sectors of 2048 bytes.
std::string discIso(std::string_view executable, std::string_view name = "SYSTEM.CNF;1") {
    return isoImage({{"ABC.DAT;1", std::string(5000, 'x')},
                     {std::string(name), systemCnfText(executable)},
                     {"SLUS_012.34;1", "PS-X EXE"}});
}

class DiscImages : public TempFolder {
protected:
    // Names are relative to the temp folder, which is the root of the ImageFiles used here.
    std::vector<DiscIdentity> identify(const std::string& name) {
        FolderImageFiles files(root_);
        return identifyDiscImage(files, name);
    }
    // The one disc of an image: its ID, or its error.
    std::string idOf(const std::string& name) {
        // A count other than one is turned into text. The comparison then fails with the count in
        // its message, and front() isn't called on an empty vector.
        const std::vector<DiscIdentity> discs = identify(name);
        if (discs.size() != 1) {
            return "(" + std::to_string(discs.size()) + " discs)";
        }
        return discs.front().ok() ? discs.front().id : "error: " + discs.front().error;
    }
};

TEST_F(DiscImages, EveryContainerGivesTheBootLinesId) {
    const std::string iso = discIso("SLUS_012.34");
    write(path("game.iso"), iso);
    // The second argument of rawImage is the sector mode. In raw CD sectors the user data starts
    // at byte 16 in mode 1 and at byte 24 in mode 2 form 1, so both layouts have to be recognised.
    write(path("mode2.bin"), rawImage(discIso("SLES_005.55"), 2));
    write(path("mode1.img"), rawImage(discIso("SCUS_944.26"), 1));
    write(path("lower.iso"), discIso("SLPS_001.23", "system.cnf")); // no ";1", small letters
    write(path("eboot.pbp"), pbpImage({rawImage(discIso("SLPM_861.00"), 2)}));
    write(path("stored.PBP"), pbpImage({rawImage(discIso("SCES_000.01"), 2)}, true));
    const std::pair<std::string, std::string> cases[] = {
        {"game.iso", "SLUS-01234"},  {"mode2.bin", "SLES-00555"}, {"mode1.img", "SCUS-94426"},
        {"lower.iso", "SLPS-00123"}, {"eboot.pbp", "SLPM-86100"}, {"stored.PBP", "SCES-00001"},
    };
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(idOf(name), id) << name;
    }
    const DiscIdentity disc = identify("game.iso").front();
    // Besides the ID, the identity keeps the boot line as read and the name of the file that holds
    // the track. The DAT lookup needs that name to read the track for its checksum.
    EXPECT_EQ(disc.bootLine, "BOOT = cdrom:\\SLUS_012.34;1");
    EXPECT_EQ(disc.trackFile, "game.iso");
}

TEST_F(DiscImages, ReadsOnlyTheSectorsItNeeds) {
    // A 700 MB image: the reads stay with the descriptors, the root directory and SYSTEM.CNF.
    class CountingFiles final : public ImageFiles {
    public:
        explicit CountingFiles(std::string image) : image_(std::move(image)) {}
        std::optional<std::uint64_t> length(const std::string&, std::string&) override {
            // The length claims 700 MiB although image_ is far smaller. Code that sizes its reads
            // by the length would show up in bytesRead.
            return std::uint64_t{700} << 20;
        }
        ImageRead read(const std::string&, std::uint64_t offset, std::size_t count) override {
            // Counts the bytes asked for, not those returned, so an oversized request is noticed
            // even where the image ends.
            bytesRead += count;
            if (offset >= image_.size()) {
                // Past the built image the rest reads as zeros rather than as an error. A reader
                // that scans too far therefore fails on the byte count below, not by chance on a
                // read.
                return {std::string(count, '\0'), {}};
            }
            return {image_.substr(static_cast<std::size_t>(offset), count), {}};
        }
        std::uint64_t bytesRead = 0;

    private:
        std::string image_;
    };
    CountingFiles files(rawImage(discIso("SLUS_012.34"), 2));
    const std::vector<DiscIdentity> discs = identifyDiscImage(files, "big.bin");
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs.front().id, "SLUS-01234");
    // The bound is eight raw sectors for the whole identification, whatever length the image
    // reports.
    EXPECT_LE(files.bytesRead, 8 * test::kRawSector);
}

TEST_F(DiscImages, DamagedImagesAreClearErrors) {
    const std::string raw = rawImage(discIso("SLUS_012.34"), 2);
    // Keeps sectors 0 to 16 whole and 100 bytes of sector 17. The volume descriptor in sector 16
    // is still readable, so the error comes one step later, at the root directory in sector 18.
    write(path("cut.bin"), raw.substr(0, 17 * test::kRawSector + 100));
    write(path("empty.iso"), "");
    write(path("nofs.iso"), std::string(40 * 2048, 'x'));
    write(path("nocnf.iso"), isoImage({{"PSX.EXE;1", "PS-X EXE"}}));
    std::string badMode = raw;
    // A raw sector starts with 12 sync bytes and 3 address bytes, so byte 15 holds the mode.
    // Sector 16 is the first one the file system needs.
    badMode[16 * test::kRawSector + 15] = 3;
    write(path("mode3.bin"), badMode);
    write(path("cutpbp.pbp"), pbpImage({raw}).substr(0, 0x100000));
    // The length 4 is given because the literal starts with a NUL; without it the string would be
    // empty and the signature missing.
    write(path("notpbp.pbp"), std::string("\0PBP", 4) + std::string(100, '\0'));
    const std::pair<std::string, std::string> cases[] = {
        {"cut.bin", "root directory: the image ends before sector 18"},
        {"empty.iso", "the image ends before sector 16"},
        {"nofs.iso", "no ISO 9660 file system"},
        {"nocnf.iso", "no SYSTEM.CNF in the root directory"},
        {"mode3.bin", "sector 16: a sector of mode 3"},
        {"cutpbp.pbp", "the file ends inside block 1"},
        {"notpbp.pbp", "no PlayStation disc in the PBP file"},
        {"missing.bin", "No such file"},
    };
    for (const auto& [name, error] : cases) {
        // Looks for a part of the text, since idOf puts "error: " in front and a message may name
        // the place as well.
        EXPECT_NE(idOf(name).find(error), std::string::npos) << name << ": " << idOf(name);
    }
}

TEST_F(DiscImages, APbpOfSeveralDiscsGivesEachDiscsId) {
    write(path("multi.pbp"), pbpImage({rawImage(discIso("SLUS_007.01"), 2), rawImage(discIso("SLUS_010.41"), 2)}));
    const std::vector<DiscIdentity> discs = identify("multi.pbp");
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_EQ(discs[0].id, "SLUS-00701");
    // Discs inside one container are numbered from 1 in their display name.
    EXPECT_EQ(discs[0].disc, "multi.pbp (disc 1)");
    EXPECT_EQ(discs[1].id, "SLUS-01041");
    EXPECT_TRUE(discs[1].trackFile.empty()); // no file of its own that a DAT could know
}

TEST_F(DiscImages, APlaylistGivesEachListedDisc) {
    folder("discs");
    write(path("discs/Game (Disc 1).iso"), discIso("SLUS_001.01"));
    write(path("discs/Game (Disc 2).bin"), rawImage(discIso("SLUS_001.02"), 2));
    // This file exists, so its entry below is refused for lying outside the playlist's folder, not
    // for being absent.
    write(path("other.iso"), discIso("SLUS_001.03"));
    write(path("discs/inner.m3u"), "x.iso\n");
    // The byte order mark, the comment and the blank line give no entry, and the spaces around the
    // second name are trimmed. Six entries remain, and each keeps its place in the result even
    // when it fails.
    write(path("discs/Game.m3u"),
          "\xEF\xBB\xBF# discs of the game\r\nGame (Disc 1).iso\r\n\r\n  Game (Disc 2).bin  \r\n"
          "../other.iso\r\ninner.m3u\r\n/etc/passwd\r\nGame.m3u\r\n");
    const std::vector<DiscIdentity> discs = identify("discs/Game.m3u");
    ASSERT_EQ(discs.size(), 6u);
    EXPECT_EQ(discs[0].id, "SLUS-00101");
    EXPECT_EQ(discs[0].disc, "discs/Game (Disc 1).iso");
    EXPECT_EQ(discs[1].id, "SLUS-00102");
    EXPECT_NE(discs[2].error.find("lies outside the folder"), std::string::npos) << discs[2].error;
    EXPECT_EQ(discs[3].error, "a playlist in a playlist is not followed");
    EXPECT_NE(discs[4].error.find("lies outside the folder"), std::string::npos);
    // The playlist names itself here. This is reported by the check of the name, so it gets
    // another message than inner.m3u, which is refused as a nested playlist.
    EXPECT_NE(discs[5].error.find("or is that file itself"), std::string::npos);

    write(path("empty.m3u"), "# nothing\n\n");
    // A playlist without entries still gives one identity, which carries the error; front() relies
    // on that.
    EXPECT_EQ(identify("empty.m3u").front().error, "the playlist lists no disc");
}

TEST(DiscLookups, ATrackIsReadForItsChecksumOnlyWhenTheDatCanKnowIt) {
    // A disc without a serial, of 8 MiB of zeros: it is read whole only for a DAT with a track of its
    // size, and read again for the SHA-1 only when several discs share that size and CRC-32.
    class CountingFiles final : public ImageFiles {
    public:
        test::SparseImageFiles files;
        std::uint64_t bytesRead = 0;
        std::optional<std::uint64_t> length(const std::string& name, std::string& error) override {
            return files.length(name, error);
        }
        ImageRead read(const std::string& name, std::uint64_t offset, std::size_t count) override {
            ImageRead read = files.read(name, offset, count);
            // Counts the bytes really delivered, so a full pass over the track adds exactly its
            // size.
            bytesRead += read.data.size();
            return read;
        }
    };
    constexpr std::uint64_t kSize = std::uint64_t{8} << 20;
    CountingFiles counting;
    // One byte placed at the last offset gives the file its length of 8 MiB without holding the
    // zeros in memory.
    counting.files.place("old.bin", kSize - 1, std::string(1, '\0'));
    const DiscIdentity disc{"old.bin", {}, {}, "old.bin", "no SYSTEM.CNF in the root directory"};
    const std::string zeros(std::size_t{1} << 20, '\0');
    uLong crc = crc32(0, nullptr, 0);
    for (int i = 0; i < 8; ++i) {
        // The CRC is carried from block to block. Eight rounds over 1 MiB of zeros give the same
        // value as one pass over the 8 MiB track.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    }
    // Eight hex digits and the closing NUL.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
    // The parenthesis is left open so that a case can add a SHA-1 before it closes the entry.
    const std::string track = " rom ( size " + std::to_string(kSize) + " crc " + hex;
    const std::string sha1 = "5fde1cce603e6566d20da811c9c8bcccb044d4ae";
    // The read column is the cost of each lookup. The first case has the right CRC but size 5, so
    // nothing is read. One entry of the right size costs one pass, 8388608 bytes. Two entries
    // sharing size and CRC-32 cost a second pass for the SHA-1, 16777216 bytes in total, and that
    // hash picks the second game.
    const struct {
        const char* what;
        std::string dat;
        std::uint64_t read;
        std::string id;
    } cases[] = {
        {"no track of its size",
         "game ( name \"A\" serial \"SLPS-00001\" rom ( size 5 crc " + std::string(hex) + " ) )", 0, ""},
        {"a track of its size", "game ( name \"A\" serial \"SLPS-00001\"" + track + " ) )", kSize, "SLPS-00001"},
        {"a shared CRC-32",
         "game ( name \"A\" serial \"SLPS-00001\"" + track + " sha1 aa ) )\ngame ( name \"B\" serial \"SLPS-00002\"" +
             track + " sha1 " + sha1 + " ) )",
         2 * kSize, "SLPS-00002"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const DatRead dat = readDat(test.dat);
        ASSERT_TRUE(dat.ok()) << dat.error;
        // The counter is shared by the cases, so it starts from zero for each one.
        counting.bytesRead = 0;
        const DiscLookup found = lookUpDisc(counting, disc, &dat.table);
        EXPECT_EQ(counting.bytesRead, test.read);
        EXPECT_EQ(found.id, test.id) << found.error;
    }
}

TEST(SiblingNames, StayInsideTheListingsFolder) {
    // The given name is joined to the folder of the listing, with backslashes turned into slashes.
    // What counts is where the path ends: "sub/../../x.bin" goes down one folder and up two, so it
    // is refused. Absolute paths, drive letters, empty names and the folder itself give no name
    // either.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"Track 1.bin", "games/Track 1.bin"},
        {"sub\\Track 1.bin", "games/sub/Track 1.bin"},
        {"./x.bin", "games/x.bin"},
        {"../x.bin", std::nullopt},
        {"sub/../../x.bin", std::nullopt},
        {"/x.bin", std::nullopt},
        {"C:\\x.bin", std::nullopt},
        {"", std::nullopt},
        {"GAME.CUE", std::nullopt}, // the listing itself, in other letters
        {".", std::nullopt},
    };
    for (const auto& [given, name] : cases) {
        EXPECT_EQ(siblingName("games/game.cue", given), name) << given;
    }
}

TEST(Serials, OnlyTheShapeOfASerialCounts) {
    EXPECT_TRUE(looksLikeSerial("SLUS-01234"));
    EXPECT_TRUE(looksLikeSerial("SCPS-10001"));
    // A serial is four capital letters, a dash and five digits. The first two strings are what
    // cutting a boot line by position can yield: "SX.E-E;1" comes from "PSX.EXE;1", and "S-" from
    // a lone "S". They must not pass for serials, or the checksum lookup would be skipped.
    for (const char* id : {"SX.E-E;1", "S-", "SLUS-0123", "SLUS-012345", "SLUS_01234", "slus-01234", "SLU1-01234"}) {
        EXPECT_FALSE(looksLikeSerial(id)) << id;
    }
}

} // namespace
} // namespace kiv
