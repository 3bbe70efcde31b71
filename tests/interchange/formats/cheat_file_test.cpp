/*
 * Checks how cheat formats are found, first by name and then by the bytes of a file. The first
 * test walks the tables of all formats and of the written ones, so a new row is tested without a
 * new line here, apart from the sentence that spells out the written names. The second runs small
 * files through the detection and expects either one format or none. The two tests share no state
 * and can run in either order.
 */
#include "interchange/formats/cheat_file.h"
#include "support/cheat_file_fixture.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::lfLines;

TEST(CheatFileFormats, AreNamedAsTheCommandLineTakesThem) {
    for (const CheatFormatRow& row : cheatFormats()) {
        const CheatFormat format = row.format;
        EXPECT_EQ(cheatFormatNamed(cheatFormatName(format)), format);
    }
    EXPECT_EQ(cheatFormatNamed("auto"), std::nullopt);
    // A format can be known without being one that is written: chtdb is detected in the next test,
    // yet asking for it as a written format gives nothing.
    EXPECT_EQ(writtenFormatNamed("chtdb"), std::nullopt);
    EXPECT_EQ(formatNamesInWords(writtenFormats()), "duckstation, libretro or pcsx");
    for (const CheatFormat format : writtenFormats()) {
        EXPECT_EQ(cheatFileWriter(format).target.name, cheatFormatName(format));
    }
}

TEST(CheatFileFormats, AreToldApartByTheirContent) {
    struct DetectCase {
        const char* what;
        std::string file;
        std::optional<CheatFormat> format;
    };
    std::string utf16 = "\xFF\xFE";
    // Little-endian UTF-16 puts the low byte first, so an ASCII letter is followed by a zero byte:
    // "A" becomes 41 00. The list form of append keeps that zero, where a C string would end at
    // it.
    for (const char c : lfLines({"[A]", "Type = Gameshark", "80000000 0001"})) {
        utf16.append({c, '\0'});
    }
    const DetectCase cases[] = {
        {"DuckStation", lfLines({"; CHTDB: ; [ Game {SLUS-00001} ]", "", "[A]", "Type = Gameshark", "80000000 0001"}),
         CheatFormat::DuckStation},
        {"DuckStation keys after the codes", lfLines({"[A]", "80000000 00??", "Option = One:1"}),
         CheatFormat::DuckStation},
        {"DuckStation as UTF-16", utf16, CheatFormat::DuckStation},
        {"DuckStation's legacy keys", lfLines({"#group=Stage", "[A]", "80000000 0001"}), CheatFormat::DuckStation},
        {"PCSX: headers and codes only", lfLines({"; comment", "[*A]", "80000000 0001", "", "[B]", "80000000 0002"}),
         CheatFormat::Pcsx},
        {"PCSX: a \"=\" inside a header is a name", lfLines({"[A = B]", "80000000 0001"}), CheatFormat::Pcsx},
        {"libretro", lfLines({"# comment", "cheats = 1", "", "cheat0_desc = \"A\""}), CheatFormat::Libretro},
        {"libretro without a count", lfLines({"cheat0_code = \"80000000+0001\""}), CheatFormat::Libretro},
        {"libretro with a byte order mark",
         "\xEF\xBB\xBF"
         "cheats=1\n",
         CheatFormat::Libretro},
        {"chtdb", lfLines({"; preamble", "; [ Game {SLUS-00001} ]", ":SLUS-00001", "#Cheat", "80000000 0001"}),
         CheatFormat::Chtdb},
        {"ePSXe", lfLines({"#Start of file", "#Infinite Turns", "80089A90 0A00"}), CheatFormat::Epsxe},
        {"a game block of the database", "#Game#SLUS-00001\r\n\"Cheat\r\n80000000 0001\r\n", std::nullopt},
        {"text", lfLines({"Dear user,", "here are my codes"}), std::nullopt},
        {"an empty file", "", std::nullopt},
        {"comments only", lfLines({"; one", "# two"}), std::nullopt},
        {"binary", std::string("\x00\x01\x02\xFF\x9C", 5), std::nullopt},
    };
    for (const DetectCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detectCheatFormat(c.file), c.format);
    }
}

} // namespace
} // namespace kiv
