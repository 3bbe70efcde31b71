/*
 * Reads DAT texts of both kinds, clrmamepro and Logiqx XML, and checks the table they give: the
 * names, regions, serials and tracks of the discs, and the lookups by serial and by track
 * checksum. The kind is told from the text itself, and both must lead to the same table. Broken
 * texts must end in an error that says what is wrong, and endless nesting must be cut off. The
 * SHA-1 class is checked against published digests, with the text given whole and in pieces.
 */
#include "interchange/disc/dat_file.h"
#include "interchange/disc/sha1.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

// The same two discs in both kinds of DAT, as libretro-database and redump.org ship them.
constexpr std::string_view kClrmamepro = R"dat(clrmamepro (
	name "Sony - PlayStation"
	description "Sony - PlayStation"
)

game (
	name "Metal Gear Solid (USA) (Disc 1) (v1.1)"
	description "Metal Gear Solid (USA) (Disc 1) (v1.1)"
	region "USA"
	serial "SLUS-00594, SLUS-00776"
	rom ( name "Metal Gear Solid (USA) (Disc 1) (v1.1).cue" size 109 crc 1a2b3c4d md5 0 sha1 0 )
	rom ( name "Metal Gear Solid (USA) (Disc 1) (v1.1).bin" size 735432768 crc 0B0E1F2A sha1 ABCDEF0123456789ABCDEF0123456789ABCDEF01 )
)

game (
	name "Pokémon Stadium (Japan)"
	serial slps-00001
	rom ( name "x.bin" size 100 crc 0b0e1f2a sha1 1111111111111111111111111111111111111111 )
)
)dat";

// Spelled unlike the other DAT on purpose: no region is given, the checksums are in small letters,
// one name stands in single quotes with its accent as a character reference, and a comment holds
// something that looks like a tag.
constexpr std::string_view kLogiqx = R"dat(<?xml version="1.0"?>
<!DOCTYPE datafile PUBLIC "-//Logiqx//DTD ROM Management Datafile//EN" "http://www.logiqx.com/Dats/datafile.dtd">
<datafile>
	<header><name>Sony - PlayStation</name><!-- a <comment> --></header>
	<game name="Metal Gear Solid (USA) (Disc 1) (v1.1)">
		<category>Games</category>
		<description>Metal Gear Solid (USA) (Disc 1) (v1.1)</description>
		<serial>SLUS-00594, SLUS-00776</serial>
		<rom name="Metal Gear Solid (USA) (Disc 1) (v1.1).cue" size="109" crc="1a2b3c4d" md5="0" sha1="0"/>
		<rom name="Metal Gear Solid (USA) (Disc 1) (v1.1).bin" size="735432768" crc="0b0e1f2a" sha1="abcdef0123456789abcdef0123456789abcdef01"/>
	</game>
	<game name='Pok&#xE9;mon Stadium (Japan)'>
		<serial>slps-00001</serial>
		<rom name="x.bin" size="100" crc="0b0e1f2a" sha1="1111111111111111111111111111111111111111" />
	</game>
</datafile>
)dat";

TEST(DatFiles, BothKindsGiveTheSameTable) {
    for (const std::string_view text : {kClrmamepro, kLogiqx}) {
        const DatRead dat = readDat(text);
        ASSERT_TRUE(dat.ok()) << dat.error;
        // A reference and not a copy, because a lookup below is compared with the address of
        // discs[1] in the table.
        const std::vector<DatDisc>& discs = dat.table.discs();
        ASSERT_EQ(discs.size(), 2u);
        EXPECT_EQ(discs[0].name, "Metal Gear Solid (USA) (Disc 1) (v1.1)");
        // The first DAT states this region; in the XML it has to be taken from the name.
        EXPECT_EQ(discs[0].region, "USA");
        // One serial value can list several IDs, split at the comma.
        EXPECT_EQ(discs[0].serials, (std::vector<std::string>{"SLUS-00594", "SLUS-00776"}));
        ASSERT_EQ(discs[0].tracks.size(), 2u);
        EXPECT_EQ(discs[0].tracks[1].size, 735432768u);
        EXPECT_EQ(discs[0].tracks[1].crc32, 0x0B0E1F2Au);
        // The first DAT writes this digest in capitals, so the reader has to lower it.
        EXPECT_EQ(discs[0].tracks[1].sha1, "abcdef0123456789abcdef0123456789abcdef01");
        EXPECT_EQ(discs[1].name, "Pok\xC3\xA9mon Stadium (Japan)");
        EXPECT_EQ(discs[1].region, "Japan"); // from the name
        EXPECT_EQ(discs[1].serials, std::vector<std::string>{"SLPS-00001"});

        EXPECT_EQ(dat.table.discsOfSerial("slus-00776").size(), 1u);
        // The second disc is SLPS-00001: the same digits behind another prefix are another serial.
        EXPECT_TRUE(dat.table.discsOfSerial("SLUS-00001").empty());
        // One CRC for two tracks of different sizes: the size tells them apart; the SHA-1 where both fit.
        EXPECT_EQ(dat.table.discsOfTrack(100, 0x0B0E1F2A, "").front(), &discs[1]);
        EXPECT_TRUE(dat.table.discsOfTrack(101, 0x0B0E1F2A, "").empty());
    }
}

TEST(DatFiles, XmlTextKeepsCdataAndLeavesOutComments) {
    // The game has no name attribute, so its description becomes the name. In the serial, the two
    // CDATA parts and the comma between them are first joined into one text and then split, and
    // the angle brackets inside CDATA stay plain characters.
    const DatRead dat = readDat(R"dat(<datafile>
	<game>
		<description>A <!-- not shown -->&amp; B <![CDATA[<USA>]]></description>
		<serial><![CDATA[SLUS-00001]]>, <![CDATA[SLUS-<2>]]></serial>
	</game>
</datafile>)dat");
    ASSERT_TRUE(dat.ok()) << dat.error;
    ASSERT_EQ(dat.table.discs().size(), 1u);
    EXPECT_EQ(dat.table.discs()[0].name, "A & B <USA>");
    EXPECT_EQ(dat.table.discs()[0].serials, (std::vector<std::string>{"SLUS-00001", "SLUS-<2>"}));
    EXPECT_EQ(dat.table.discsOfSerial("SLUS-00001").size(), 1u);
}

TEST(DatFiles, SharedChecksumsAreToldApartBySha1) {
    const DatRead dat = readClrmameproDat(R"dat(game ( name "A (USA)" rom ( size 5 crc 01 sha1 aa ) )
game ( name "B (Europe)" rom ( size 5 crc 01 sha1 bb ) ))dat");
    ASSERT_TRUE(dat.ok()) << dat.error;
    // Size and CRC are the same for both discs. An empty SHA-1 leaves the choice open and gives
    // both; "bb" leaves one.
    EXPECT_EQ(dat.table.discsOfTrack(5, 1, "").size(), 2u);
    ASSERT_EQ(dat.table.discsOfTrack(5, 1, "bb").size(), 1u);
    EXPECT_EQ(dat.table.discsOfTrack(5, 1, "bb").front()->name, "B (Europe)");
}

TEST(DatFiles, BrokenFilesNameTheirLine) {
    // The expected text only has to occur in the error, so some rows leave out the line number.
    // Texts that begin with an angle bracket get the XML reader's errors, the others those of the
    // clrmamepro reader. In the rows with twenty brackets the first one opens a block and the
    // second already stands where a key belongs, so the depth limit plays no part.
    const std::pair<std::string, std::string> cases[] = {
        {"game (\n name \"Open quote\n)\n", "line 2: a quote that is not closed on its line"},
        {"game (\n name \"A\"\n", "line 3: the file ends inside a block"},
        {"game ( name )", "line 1: the key \"name\" has no value"},
        {"just words", "line 1: not a clrmamepro DAT"},
        {"game " + std::string(20, '(') + std::string(20, ')'), "line 1: a \"(\" where a key belongs"},
        {"game ( a " + std::string(20, '(') + "x", "line 1: a \"(\" where a key belongs"},
        {"<datafile>\n<game name=\"A>\n</datafile>", "line 2: the value of the attribute name of <game> is not closed"},
        {"<datafile>\n<game name=A/>\n</datafile>", "line 2: the attribute name of <game> has no quoted value"},
        {"<datafile><game name=\"A\">", "the file ends inside the element <game>"},
        {"<datafile></datafile></datafile>", "</datafile> closes no element"},
        {"<datafile>\n<game name=\"A\"><description>A\n</game>", "line 3: </game> where </description> belongs"},
        {"<games/>", "not a Logiqx DAT: no <datafile> element"},
        {"<datafile><!-- never closed", "line 1: a \"<\" whose markup does not end"},
    };
    for (const auto& [text, error] : cases) {
        const DatRead dat = readDat(text);
        EXPECT_NE(dat.error.find(error), std::string::npos) << text << "\n -> " << dat.error;
    }
    // Deep nesting is bounded, not followed to the end.
    std::string deep = "game ( ";
    // Each level has its key, so depth is the only thing wrong, and the limit must strike before
    // the missing ends are noticed. A reader that called itself for each level without a bound
    // could run out of stack.
    for (int i = 0; i < 100000; ++i) {
        deep += "k ( ";
    }
    EXPECT_EQ(readDat(deep).error, "line 1: blocks nested too deep");
    std::string deepXml = "<datafile>";
    for (int i = 0; i < 100000; ++i) {
        deepXml += "<a>";
    }
    EXPECT_EQ(readDat(deepXml).error, "line 1: elements nested too deep");
}

TEST(Sha1, KnownDigests) {
    // The lengths matter for the padding. 56 bytes plus the end mark and the 8-byte length make
    // 65, one more than a block, so a second block is needed; a million bytes are exactly 15625
    // full blocks, so the padding gets a block of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1'000'000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& [text, digest] : cases) {
        Sha1 whole;
        whole.update(text);
        EXPECT_EQ(whole.hexDigest(), digest) << text.size();
        // In pieces that cross the 64-byte blocks anywhere.
        Sha1 pieces;
        // The second piece covers bytes 37 to 73: 27 bytes fill the first block and 10 wait for
        // the next. The last piece may be shorter, and the empty text gets no update at all.
        for (std::size_t at = 0; at < text.size(); at += 37) {
            pieces.update(std::string_view(text).substr(at, 37));
        }
        EXPECT_EQ(pieces.hexDigest(), digest) << text.size();
    }
}

} // namespace
} // namespace kiv
