/*
 * Checks how the text block of a game is read back into cheats: the lines after a description
 * line, up to an entry of another name or a header line, become the codes, comments, extensions
 * and flags of a record. readCheat is the reference, and the codes found by the indexed
 * EntryReader and by readBlockEntries are held against it on the same block. showCheat fills edit
 * fields by rules of its own, and listedName gives the name under which a description line is
 * listed.
 */
#include "cheats/cheat_fields.h"
#include "cheats/cheat_reader.h"
#include "cheats/listed_name.h"
#include "database/cheat_listing.h"
#include "support/crlf_text.h"

#include <gtest/gtest.h>

using kiv::test::crlfLines;

namespace kiv {
namespace {

// One row of the reader table. With found false the record is not compared, so such rows leave it
// empty; flags left out of a record take the defaults of Cheat.
struct ReadCase {
    const char* what;
    std::string block;
    std::string name;
    bool found;
    Cheat record;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ReadCase; it prints the row's title in place of raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class ReaderTable : public testing::TestWithParam<ReadCase> {};

TEST_P(ReaderTable, ReadsTheEntryListedUnderTheName) {
    const ReadCase& c = GetParam();
    const std::optional<Cheat> read = readCheat(c.block, c.name);
    ASSERT_EQ(read.has_value(), c.found);
    // A row expected to be missing has passed by now, and there is no record to compare.
    if (!read) {
        return;
    }
    EXPECT_EQ(read->description, c.record.description);
    EXPECT_EQ(read->comments, c.record.comments);
    EXPECT_EQ(read->codes, c.record.codes);
    EXPECT_EQ(read->extensions, c.record.extensions);
    EXPECT_EQ(read->joker, c.record.joker);
    EXPECT_EQ(read->reversed, c.record.reversed);
    EXPECT_EQ(read->only, c.record.only);
}

const std::string kHeader = "#Demo Game#SLUS-00000";

// The mark of a joker is the single byte \xA7. A hex escape takes in every hex digit that follows,
// so the mark can stand directly before N, R, X or x, but a literal with A to F after it would
// have to be split. "\xA7Xyz Cheat" has no direction letter: the list skips two bytes and shows
// "yz Cheat", while the reader takes off only the mark and answers to "Xyz Cheat".
INSTANTIATE_TEST_SUITE_P(
    Entries, ReaderTable,
    testing::Values(
        ReadCase{"plain cheat with every kind of line",
                 crlfLines({kHeader, "\"Other", "30000000 0001", "\"Infinite Health", ".Keep it", "800123?? 0000",
                            ";a remark", "", "$01 One", "?00-FF", "%Levels", "\"Next", "80000000 0002"}),
                 "Infinite Health",
                 true,
                 {"Infinite Health", "800123?? 0000\r\n", "Keep it", "$01 One\r\n?00-FF\r\n%Levels\r\n"}},
        ReadCase{"reversed joker",
                 crlfLines({kHeader, "\xA7R Infinite Health", "D0012345 ????"}),
                 "Infinite Health",
                 true,
                 {"Infinite Health", "D0012345 ????\r\n", "", "", true, true, false}},
        ReadCase{"bare joker line R",
                 crlfLines({kHeader, "\xA7R", "D0012345 ????"}),
                 "R",
                 true,
                 {"R", "D0012345 ????\r\n", "", "", true, true, false}},
        ReadCase{
            "bare joker line x is Normal", crlfLines({kHeader, "\xA7x"}), "x", true, {"x", "", "", "", true, false}},
        ReadCase{"joker without direction is listed from its third character and not found",
                 crlfLines({kHeader, "\xA7Xyz Cheat", "80000000 0000"}),
                 "yz Cheat",
                 false,
                 {}},
        ReadCase{"the same joker is found by the reader's bare form",
                 crlfLines({kHeader, "\xA7Xyz Cheat"}),
                 "Xyz Cheat",
                 true,
                 {"Xyz Cheat", "", "", "", true, false}},
        ReadCase{"special characters are plain text",
                 crlfLines({kHeader, "\xA7N [*?#] x", "80000000 0000"}),
                 "[*?#] x",
                 true,
                 {"[*?#] x", "80000000 0000\r\n", "", "", true, false}},
        ReadCase{"two entries in a row with one name are read as one; the group flag stays",
                 crlfLines({kHeader, "&Dup", "$01 One", "\"Dup", ".second", "80000000 0001"}),
                 "Dup",
                 true,
                 {"Dup", "80000000 0001\r\n", "second", "$01 One\r\n", false, false, true}},
        ReadCase{"a later entry of the same name after another entry is not read",
                 crlfLines({kHeader, "\"Dup", "80000000 0001", "\"Mid", "\"Dup", "80000000 0002"}),
                 "Dup",
                 true,
                 {"Dup", "80000000 0001\r\n", "", ""}},
        ReadCase{"lines are trimmed before they are matched and classified",
                 crlfLines({kHeader, "  \"Spaced  ", "  80000000 0001  ", "  \"Next"}),
                 "Spaced",
                 true,
                 {"Spaced", "80000000 0001\r\n", "", ""}},
        ReadCase{"a listed name with trailing spaces is not found",
                 crlfLines({kHeader, "\"Spaced  "}),
                 "Spaced  ",
                 false,
                 {}},
        ReadCase{"an empty description counts as found with nothing else read",
                 crlfLines({kHeader, "\"", "80000000 0001"}),
                 "",
                 true,
                 {}},
        ReadCase{"the block ends at a header line",
                 crlfLines({kHeader, "\"A", "80000000 0001", "#Next#SLUS-00001", "\"B"}),
                 "B",
                 false,
                 {}},
        ReadCase{"text after the last CR LF is not a line",
                 crlfLines({kHeader, "\"A"}) + "80000000 0001",
                 "A",
                 true,
                 {"A", "", "", ""}}));

TEST(ReaderIndex, ReadsEveryEntryOfAGameLikeTheSingleReader) {
    std::string block = kHeader + "\r\n";
    // Names repeat under different marks: 97 leaves 1 when divided by 3, so the name 0 comes at i
    // = 0, 97, 194 and 291 as plain, group, joker and plain. Entries of one name are never
    // adjacent, so none of them merge.
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i % 97);
        block += (i % 3 == 0 ? "\"" : i % 3 == 1 ? "&" : "\xA7N ") + n + "\r\n80000000 " + n + "\r\n";
    }
    const EntryReader reader(block);
    for (const std::string& name : listCheatNames(block)) {
        const std::optional<std::vector<EntryLine>> lines = reader.read(name);
        ASSERT_TRUE(lines) << name;
        EXPECT_EQ(recordOf(*lines).codes, readCheat(block, name)->codes);
    }
}

TEST(BlockEntries, AreTheEntriesTheReaderReadsInBlockOrderWithTheirRemarks) {
    // The leading code line stands before the first description and belongs to no entry. The two
    // adjacent "A" entries merge, so the five entries are A, B, A, the empty name and C.
    const std::string block =
        crlfLines({kHeader, "80000000 0009", "\"A", ";remark", "80000000 0001", "\"A", "80000000 0002", "&B", "$01 One",
                   "\"A", ".again", "\"", "80000000 0003", "\xA7R C", "D0000000 ????"});
    const std::vector<BlockEntry> entries = readBlockEntries(block);
    ASSERT_EQ(entries.size(), 5u);
    // The first "A" is read as the reader reads it, the second run of "A" lines is an entry of its own.
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(recordOf(entries[0].lines).codes, readCheat(block, "A")->codes);
    EXPECT_EQ(entries[0].remarks, (std::vector<std::string_view>{";remark"}));
    EXPECT_TRUE(recordOf(entries[1].lines).only);
    EXPECT_EQ(recordOf(entries[2].lines).comments, "again");
    EXPECT_EQ(recordOf(entries[3].lines).codes, ""); // an empty description reads nothing
    EXPECT_TRUE(recordOf(entries[4].lines).reversed);
}

TEST(ShowCheatFields, FillsTheFieldsAsSelectingTheEntryDoes) {
    // The header is split at its first two # signs, so the id keeps "#x" and is put in upper case.
    const std::string block = crlfLines({"#Demo#slus-00000#x", "\"G", "80000000 0001", "&G", "$01 One", "80000000 0002",
                                         "\xA7R G", "&G", "80000000 0003"});
    const std::optional<CheatFields> fields = showCheat(block, "G");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->gameName, "Demo");
    EXPECT_EQ(fields->gameId, "SLUS-00000#X");
    // The first group line ticks "Only", emptying the codes read so far; the second does not.
    EXPECT_EQ(fields->codes, "80000000 0002\r\n80000000 0003\r\n");
    EXPECT_EQ(fields->extensions, "$01 One\r\n");
    EXPECT_TRUE(fields->only);
    EXPECT_FALSE(fields->joker); // the last description line was a group line
    EXPECT_FALSE(fields->reversed);

    // Without a second # the rest of the header is the game name and the id is empty.
    const std::optional<CheatFields> joker = showCheat(crlfLines({"#Demo", "\xA7R J", "D0000000 00??"}), "J");
    ASSERT_TRUE(joker);
    EXPECT_EQ(joker->gameName, "Demo");
    EXPECT_EQ(joker->gameId, "");
    EXPECT_TRUE(joker->joker);
    EXPECT_TRUE(joker->reversed);
    EXPECT_FALSE(showCheat(block, "Missing"));
}

TEST(ListedName, NamesDescriptionLinesAsTheCheatListShowsThem) {
    EXPECT_EQ(listedName("\xA7N Infinite Health"), "Infinite Health");
    EXPECT_EQ(listedName("\xA7N  Spaced  "), "Spaced");
    // Too short for a direction letter and a name, so the one byte after the mark is the name.
    EXPECT_EQ(listedName("\xA7X"), "X");
    EXPECT_EQ(listedName("\xA7 X "), "X");
    EXPECT_EQ(listedName("\xA7"), "");
    // After a quote the spaces stay part of the name, unlike after a joker mark. The reader trims
    // its lines first, which is why such a name can be listed and yet not found.
    EXPECT_EQ(listedName("\" Spaced "), " Spaced ");
    EXPECT_EQ(listedName("&Levels"), "Levels");
}

} // namespace
} // namespace kiv
