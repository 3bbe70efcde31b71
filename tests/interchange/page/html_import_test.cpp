/*
 * Checks how cheats and a title are taken out of web pages whose HTML may be broken.
 * readPageCheats splits a page at its row tags, remembers the latest section, and turns name and
 * code cells into Cheat entries with the category and section in front of the name. The tests go
 * from regular tables through odd rows to random pages and very large ones. findPageTitle is
 * checked apart from the rows, with a table of its own.
 */
#include "interchange/page/html_import.h"
#include "interchange/page/page_title.h"

#include <gtest/gtest.h>

#include <random>

namespace kiv {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of Cheat and outside the unnamed one. Without it a failed comparison would show raw bytes.
void PrintTo(const Cheat& cheat, std::ostream* os) {
    *os << "{" << cheat.description << " | " << cheat.codes << "}";
}

namespace {

using Cheats = std::vector<Cheat>;

Cheats read(const std::string& page, std::string_view category = "", bool wildcards = false) {
    return readPageCheats(page, category, wildcards);
}

TEST(PageCheats, TakesNameAndCodesCellsUnderTheSection) {
    const std::string page = "<html><table>\r\n"
                             "<TR><TD colspan=2><b>Weapons</b></td></tr>\r\n"
                             "<tr><td>Infinite Ammo</td><td>80012345 0063<br>80012347 0063</td></tr>\r\n"
                             "<tr><td>Max &amp; More</td><td>8001 2345 FFFF</td></tr>\r\n"
                             "<tr><td>Form C</td><td>80012345  0063</td></tr></table></html>";
    // Codes are stored as eight digits, a space, four digits and CR LF, however the page spaced
    // them: 8001 2345 FFFF becomes 80012345 FFFF.
    EXPECT_EQ(read(page), (Cheats{{"Weapons\\Infinite Ammo", "80012345 0063\r\n80012347 0063\r\n"},
                                  {"Weapons\\Max & More", "80012345 FFFF\r\n"},
                                  {"Weapons\\Form C", "80012345 0063\r\n"}}));
    EXPECT_EQ(read(page, "Cheats\\").front().description, "Cheats\\Weapons\\Infinite Ammo");
}

TEST(PageCheats, CategoryIsCleanedOnceForEveryRow) {
    const std::string page = "<tr><td>A</td><td>80012345 0001</td><tr><td>B</td><td>80012345 0002</td>";
    // Decoding once turns &amp;amp; into &amp;, and a second pass would leave a bare "&". The
    // second row shows that the cleaned category is not decoded again for each row.
    const Cheats cheats = read(page, "<B>&amp;amp;</b>\\");
    ASSERT_EQ(cheats.size(), 2u);
    EXPECT_EQ(cheats[0].description, "&amp;\\A");
    EXPECT_EQ(cheats[1].description, "&amp;\\B");
}

TEST(PageCheats, RowNumberCellsAndContinuationRows) {
    // A first cell that is a number names nothing: the name is in the second cell. A lower-case j is no
    // row number, so that cell is the name and the codes come from the cells after it.
    EXPECT_EQ(read("<tr><td>12</td><td>Lives</td><td>80012345 0009</td>"), (Cheats{{"Lives", "80012345 0009\r\n"}}));
    // Spaces around the cell, a sign, a decimal point and a capital J are all allowed in a row
    // number.
    EXPECT_EQ(read("<tr><td> -1.5J </td><td>Lives</td><td>80012345 0009</td>"),
              (Cheats{{"Lives", "80012345 0009\r\n"}}));
    EXPECT_EQ(read("<tr><td>12j</td><td>Lives</td><td>80012345 0009</td>"), (Cheats{{"12j", "80012345 0009\r\n"}}));
    // A space between the digits makes the cell a name again.
    EXPECT_EQ(read("<tr><td>1 2</td><td>Lives</td><td>80012345 0009</td>"), (Cheats{{"1 2", "80012345 0009\r\n"}}));
    EXPECT_TRUE(read("<tr><td>12</td>80012345 0009").empty()); // no second cell
    // A first cell holding a code continues the cheat of the row above, which is stored again whole.
    EXPECT_EQ(read("<tr><td>Walls</td><td>80012345 0001</td>\n<tr><td>80012346 0002</td><td></td>"),
              (Cheats{{"Walls", "80012345 0001\r\n"}, {"Walls", "80012345 0001\r\n80012346 0002\r\n"}}));
}

TEST(PageCheats, SectionRows) {
    // Puts one cheat row after the given section row and returns its description, so the section
    // shows as the part before the backslash. The "(none)" avoids calling front() on an empty
    // result.
    const auto sectionOf = [](const std::string& sectionRow) {
        const Cheats cheats = read(sectionRow + "<tr><td>Name</td><td>80012345 0001</td>");
        return cheats.empty() ? std::string("(none)") : cheats.front().description;
    };
    EXPECT_EQ(sectionOf("<tr><TD><B>Skipped</B></TD>"), "Name"); // the first ">" is the closing bold tag's
    // The first ">" after the opening bold tag closes the font tag here, so the section starts at
    // "Items".
    EXPECT_EQ(sectionOf("<tr><td><b><font color=red>Items</font></b></td>"), "Items\\Name");
    // A spanning cell that holds only "#" sets no section.
    EXPECT_EQ(sectionOf("<tr><td colspan=2>#</td>"), "Name");
    // A bold cell sets the section wherever it stands; a spanning cell only where none is bold.
    EXPECT_EQ(sectionOf("<tr><td colspan=2>Span</td><td><b><font color=red>Bold</font></b></td>"), "Bold\\Name");
    EXPECT_EQ(sectionOf("<tr><td>x</td><td colspan=2>Later</td>"), "Later\\Name");
    // The window of the next row holds its "<", so the section is trimmed there.
    EXPECT_EQ(sectionOf("<tr><td colspan=2>  Open  "), "Open\\Name");
    // A later section row replaces the section for the rows after it.
    const Cheats cheats = read("<tr><td colspan=2>One</td><tr><td>A</td><td>80012345 0001</td>"
                               "<tr><td colspan=2>Two</td><tr><td>B</td><td>80012345 0002</td>");
    // Two cheats from four rows: a section row stores none of its own.
    ASSERT_EQ(cheats.size(), 2u);
    EXPECT_EQ(cheats[0].description, "One\\A");
    EXPECT_EQ(cheats[1].description, "Two\\B");
}

// Only a bare row tag starts a new row. The second one has an attribute, so its code joins the
// cheat of the first and the name "Second" is lost.
TEST(PageCheats, RowTagWithAttributesStaysInTheRowBefore) {
    EXPECT_EQ(read("<tr><td>First</td><td>80012345 0001</td></tr>"
                   "<tr class=odd><td>Second</td><td>80012345 0002</td></tr>"),
              (Cheats{{"First", "80012345 0001\r\n80012345 0002\r\n"}}));
}

TEST(PageCheats, CodesThatAreNotTaken) {
    // Without wildcards an address needs eight digits, and letters must be capitals. Lower-case
    // hex, question marks and a seven-digit address each leave the row without codes, and so
    // without a cheat.
    EXPECT_TRUE(read("<tr><td>Lower</td><td>8001abcd 0063</td>").empty());
    EXPECT_TRUE(read("<tr><td>Wild</td><td>8001???? 0063</td>").empty());
    EXPECT_TRUE(read("<tr><td>Short</td><td>8001234 0063</td>").empty());
    EXPECT_TRUE(read("<tr>80012345 0063</tr>").empty());         // no name cell
    EXPECT_TRUE(read("<tr><td>Name</td>80012345 0063").empty()); // no codes cell
    // The name runs up to the next tag: a cell without one yields nothing.
    EXPECT_TRUE(read("<tr><td>80012345 0063").empty());
}

TEST(PageCheats, WildcardsPadShortFragmentsAndTakeAnyDigit) {
    const std::string page = "<tr><td>Pad</td><td>8001<br>80012345<br>80012345 12<br>8001???? 00?? <br>"
                             "x001 2345 6789<br>8001234 <br>#0012345 0063<br>\"0012345 0063</td>";
    EXPECT_EQ(read(page, "", true), (Cheats{{"Pad", "8001???? ????\r\n"
                                                    "80012345 ????\r\n"
                                                    "80012345 12??\r\n"
                                                    "8001???? 00??\r\n"
                                                    "x0012345 6789\r\n"
                                                    "8001234? ????\r\n"}}));
}

TEST(PageCheats, LastFragmentRunsToTheEndOfTheRow) {
    // The end of the page closes the last fragment just as a tag would.
    EXPECT_EQ(read("<tr><td>End</td><td>80012345 0001<br>80012345 0002"),
              (Cheats{{"End", "80012345 0001\r\n80012345 0002\r\n"}}));
    // Text after the code spoils only its own fragment, and the line before it is kept.
    EXPECT_EQ(read("<tr><td>End</td><td>80012345 0001<br>80012345 0002 trailing"),
              (Cheats{{"End", "80012345 0001\r\n"}}));
}

// Pages of any content: nothing crashes, and every line stored is a code line in stored form.
TEST(PageCheats, HostilePagesYieldOnlyWellFormedCodeLines) {
    // Whole tags, broken tags, codes and entities, plus the characters that have a meaning at the
    // start of a stored line. Joined at random they make pages that come close to valid ones.
    const std::vector<std::string> pieces = {"<tr>",
                                             "<TR>",
                                             "<td>",
                                             "</td>",
                                             "<TD colspan=",
                                             "<TD><B>",
                                             "<b>",
                                             "</b>",
                                             "<br>",
                                             "<",
                                             ">",
                                             " ",
                                             "\r\n",
                                             std::string(1, '\0'),
                                             "\xA7",
                                             "#",
                                             "\"",
                                             "80012345 0063",
                                             "8001 2345 FFFF",
                                             "12",
                                             "12J",
                                             "&amp;",
                                             "&eacu",
                                             "Name",
                                             "????",
                                             "gif\"><BR>",
                                             "<FONT SIZE=+1>"};
    // The seed is fixed and the generator's sequence is set by the standard, so a failing page
    // comes up again in the next run.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        std::string page;
        const int length = static_cast<int>(random() % 400);
        for (int i = 0; i < length; ++i) {
            // About one draw in eight adds a random byte in place of a piece.
            page += random() % 8 ? pieces[random() % pieces.size()] : std::string(1, static_cast<char>(random()));
        }
        // The title is not compared. The call only has to return for such a page.
        findPageTitle(page);
        for (const bool wildcards : {false, true}) {
            for (const Cheat& cheat : read(page, "", wildcards)) {
                // An empty text would pass the loop below without a single check.
                ASSERT_FALSE(cheat.codes.empty());
                EXPECT_EQ(cheat.description.find_first_of("\r\n"), std::string::npos);
                // A stored line has 8 + 1 + 4 + 2 = 15 characters, so this step goes from line to
                // line.
                for (std::size_t at = 0; at < cheat.codes.size(); at += 15) {
                    const std::string line = cheat.codes.substr(at, 15);
                    // Has to stop the test before the checks below, which index into the line and
                    // take its substring from 13.
                    ASSERT_EQ(line.size(), 15u) << cheat.codes;
                    EXPECT_EQ(line.substr(13), "\r\n");
                    // A line starting with one of these would no longer read as a code once it
                    // stands in a block.
                    EXPECT_EQ(std::string("\"&#\xA7").find(line[0]), std::string::npos) << line;
                    if (!wildcards) {
                        EXPECT_EQ(line[8], ' ');
                        // The search starts at the value and must stop at 13, the CR, so places 9
                        // to 12 all hold hex digits. With wildcards any character may stand there,
                        // so this is checked only without them.
                        EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", 9), 13u) << line;
                        EXPECT_EQ(line.substr(0, 8).find_first_not_of("0123456789ABCDEF"), std::string::npos);
                    }
                }
            }
        }
    }
}

// Tries the two extremes: 100000 row tags with nothing between them, and a name of 1 << 20 =
// 1048576 characters, which has to come back uncut.
TEST(PageCheats, ManyRowsAndHugeRows) {
    std::string page;
    for (int i = 0; i < 100000; ++i) {
        page += "<tr>";
    }
    EXPECT_TRUE(read(page).empty());
    const std::string bigName(1 << 20, 'n');
    const Cheats cheats = read("<tr><td>" + bigName + "</td><td>80012345 0001</td>");
    ASSERT_EQ(cheats.size(), 1u);
    EXPECT_EQ(cheats[0].description, bigName);
}

TEST(PageTitle, FindsTheTitleAfterTheImageOrInTheLargeFont) {
    // The title is the text between the break after a GIF image and the next break. It is trimmed,
    // its line ends are removed and its entities are decoded, so "Tekken" and "3" meet as
    // "Tekken3". If that text is empty or has no closing break, the large font tag supplies the
    // title, and if that tag is not closed either, the title is empty.
    const std::pair<std::string, std::string> cases[] = {
        {"<img src=\"x.GIF\"><br>  Tekken\r\n3 &amp; More <BR>rest", "Tekken3 & More"},
        {"<IMG src=\"a.gif\"><BR> \r\n <br><font size=+1>Fallback</FONT>", "Fallback"}, // empty: the font tag
        {"<img src=\"a.gif\"><BR>no end <FONT SIZE=+1> Big </font>", "Big"},
        {"<FONT SIZE=+1>unclosed", ""},
        {"<font size=+1>&Eacute;dition</font>", "\xC9"
                                                "dition"},
        {"no title", ""},
        {"", ""},
    };
    for (const auto& [page, title] : cases) {
        EXPECT_EQ(findPageTitle(page), title) << page;
    }
}

} // namespace
} // namespace kiv
