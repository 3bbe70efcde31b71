#include "interchange/formats/cheat_file.h"
#include "support/imported_content_check.h"

#include <gtest/gtest.h>

#include <random>

namespace kiv {
namespace {

std::vector<std::pair<std::string, std::string>> hostileFiles() {
    std::mt19937 random(9);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(random());
    }
    std::string everyByte;
    for (int i = 0; i < 256; ++i) {
        everyByte += static_cast<char>(i);
        everyByte += i % 16 == 0 ? "\n[" : " ";
    }
    std::string utf16 = "\xFF\xFE[\0A\0]\0\n\0\x00\xD8\n\0";
    utf16.push_back('\x01'); // a last half unit
    std::string manyHeaders;
    for (int i = 0; i < 100000; ++i) {
        manyHeaders += "[" + std::to_string(i % 7) + "]\n";
    }
    return {
        {"garbage", garbage},
        {"every byte", everyByte},
        {"NUL bytes", std::string("[A\0B]\n8001\0 0000\n#\0\n", 20)},
        {"a line of 1 MB of hex", "[A]\n" + std::string(1 << 20, 'F') + "\n"},
        {"a name of 1 MB", "[" + std::string(1 << 20, 'n') + "]\n80000000 0001\n"},
        {"a line of 1 MB of brackets", std::string(1 << 20, '[') + "\n"},
        {"lone CRs only", "[A]\r80000000 0001\r[B]\r"},
        {"a byte order mark and garbage", "\xEF\xBB\xBF" + garbage.substr(0, 4096)},
        {"UTF-16 with a lone surrogate and a half unit", utf16},
        {"100,000 repeated headers", manyHeaders},
        {"huge numbers", "cheats = 18446744073709551616\ncheat99999999999999999999_desc = \"x\"\n"
                         "cheat0_code = \"80000000+0001\"\ncheat0_handler = 0x\n"},
        {"options without end", "[A]\n800000?? 0001\n800000?? ????\nOption = :\nOption = a:0x\nOptionRange = :\n"
                                "OptionRange = 0x10:0x0\nOption = " +
                                    std::string(100000, ':') + "\n"},
        {"a chtdb game without anything", "; [ \n:\n: \n#\n#:\n#:x\n80000000\n"},
        {"names Windows-1252 cannot hold", "; \xE2\x98\x83\n[\xF0\x9F\x98\x80 \xCE\xB1]\n80000000 0001\n"
                                           "Description = \xE2\x80\xAE"
                                           "right to left\n"},
        {"a game block of the database", "#Game#SLUS-00001\r\n\"A\r\n80000000 0001\r\n.end\r\n"},
    };
}

TEST(CheatFileBadInput, EveryReaderGivesWhatTheDatabaseCanHoldOrNotes) {
    for (const auto& [what, bytes] : hostileFiles()) {
        detectCheatFormat(bytes);
        for (const CheatFormatRow& row : cheatFormats()) {
            const CheatFormat format = row.format;
            SCOPED_TRACE(what + " as " + std::string(cheatFormatName(format)));
            const CheatFileContent content = readCheatFile(format, "SLUS_001.46.cht", bytes);
            EXPECT_EQ(test::brokenImportRule(content), "");
        }
    }
}

// A file of 100 MB of cheats with codes, short values and free text: read in one pass, and the report
// stays readable.
TEST(CheatFileBadInput, AHundredMegabyteFileIsReadInOnePass) {
    std::string chunk; // a megabyte of cheats of a thousand lines: codes, short values, free text
    std::mt19937 random(3);
    for (std::size_t n = 0; chunk.size() < (1u << 20); ++n) {
        if (n % 1000 == 0) {
            chunk += "[Cheat " + std::to_string(n) + "]\n";
        } else {
            chunk += (n % 7 == 0 ? "Hold text #" : "80012345 ") + std::to_string(random() % 10000) + "\n";
        }
    }
    std::string file;
    file.reserve(100 * chunk.size());
    for (int i = 0; i < 100; ++i) {
        file += chunk;
    }
    EXPECT_EQ(detectCheatFormat(file), CheatFormat::Pcsx);
    const CheatFileContent content = readCheatFile(CheatFormat::DuckStation, "SLUS-00001.cht", file);
    // The megabyte's cheats come a hundred times: the last of each name is kept, in the first one's place.
    std::size_t names = 0;
    for (std::size_t at = chunk.find('['); at != std::string::npos; at = chunk.find('[', at + 1)) {
        ++names;
    }
    EXPECT_EQ(content.games[0].cheats.size(), names);
    // The report stays readable: a few notes of each kind per cheat, then one that counts the rest.
    EXPECT_LT(content.events.size(), 10 * content.games[0].cheats.size());
}

// A file of many thousands of empty cheats: the notes about the game's cheats stop at a thousand of each
// kind, and one more counts the rest, so that neither the report nor the memory grows with them.
TEST(CheatFileBadInput, NotesOfOneKindAboutAGamesCheatsStopAtAThousand) {
    std::string file;
    for (int i = 0; i < 1500; ++i) {
        file += "[Empty " + std::to_string(i) + "]\n";
    }
    const CheatFileContent content = readCheatFile(CheatFormat::Pcsx, "SLUS-00001.cht", file);
    ASSERT_EQ(content.events.size(), 1001u);
    EXPECT_EQ(content.events[999].cheat, "Empty 999");
    EXPECT_EQ(content.events.back().cheat, "");
    EXPECT_EQ(content.events.back().kind, LossKind::CheatNotImported);
    EXPECT_EQ(content.events.back().detail, "and 500 more notes of this kind about the game's cheats");
}

} // namespace
} // namespace kiv
