#include "interchange/page/html_entities.h"
#include "interchange/page/text_helpers.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

struct Replacement {
    std::string text, search, replacement, expected;
};

TEST(ReplaceText, ReplacesEveryOccurrenceIgnoringCaseWithoutSearchingTheReplacement) {
    const Replacement cases[] = {
        {"a<TR>b<tr>c", "<tr>", "\r\n<tr>", "a\r\n<tr>b\r\n<tr>c"},
        {"abb", "ab", "a", "ab"},        // the new "ab" begins inside the inserted text
        {"aaaa", "aa", "aaa", "aaaaaa"}, // a replacement holding the search text ends after one pass
        {"x<B>y</b>z", "<b>", "", "xy</b>z"},
        {"no match here", "<tr>", "!", "no match here"},
        {"", "<tr>", "!", ""},
        {"\xC4\xE4", "\xE4", "-", "--"}, // the Windows-1252 case pairs count
    };
    for (const Replacement& c : cases) {
        EXPECT_EQ(replaceText(c.text, c.search, c.replacement), c.expected) << c.text;
    }
    EXPECT_EQ(replaceExactCase("&Auml;&AUML;", "&Auml;", "\xC4"), "\xC4&AUML;");
}

TEST(ReplaceText, HandlesMatchesFarBeyondSixteenBitPositions) {
    std::string page, expected;
    for (int i = 0; i < 100000; ++i) {
        page += i % 2 ? "<tr>x" : "<TR>x";
        expected += "\r\n<tr>x";
    }
    EXPECT_EQ(replaceText(page, "<tr>", "\r\n<tr>"), expected);
}

TEST(DecodeEntities, AppliesTheTableInOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {"&Auml;&auml;&AUML;", "\xC4\xE4&AUML;"},      // entities keep their exact letter case
        {"&amp;amp;", "&amp;"},                        // row 1 does not search its own result again
        {"&amp;eacute;", "\xE9"},                      // but the later rows see it
        {"&Aelig;&AElig;", "\xC6&AElig;"},             // only the form of the table
        {"A<BR>B<b>C</B>D<I>E</i>F", "A BCDEF"},       // tags in any letter case
        {"<TD>x</TD><td class=a>y", "x<td class=a>y"}, // a cell tag with attributes stays
        {"&nbsp;&reg;&copy;&frac12;&szlig;", " \xAE\xA9\xBD\xDF"},
        {"cut off &eacu", "cut off &eacu"},
        {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases) {
        std::string decoded = text;
        decodeEntities(decoded);
        EXPECT_EQ(decoded, expected) << text;
    }
}

TEST(CleanSpaces, CollapsesRunsOfControlsAndSpaces) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Tekken\r\n3", "Tekken3"},          // a run without a space disappears
        {"Final \t Fantasy", "Final Fantasy"}, // a run with a space becomes one space
        {"Title \r\n", "Title "},              // the end is not a space, so trimming left the run
        {"\t Title", " Title"},
        {std::string("A\0B", 3), "AB"},
        {"\xA0"
         "No"
         "\xA0"
         "break",
         "\xA0"
         "No"
         "\xA0"
         "break"}, // 0xA0 is above 32
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(cleanSpaces(text), expected) << text;
    }
}

TEST(CleanSpaces, CleansTextsOfAnyLength) {
    const std::string longTitle = std::string(40000, 'x') + " \r\n " + std::string(40000, 'y');
    EXPECT_EQ(cleanSpaces(longTitle), std::string(40000, 'x') + " " + std::string(40000, 'y'));
}

} // namespace
} // namespace kiv
