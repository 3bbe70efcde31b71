/*
 * Runs loading, listing, removing, sorting, merging and saving over texts that are hardly lists at
 * all, such as lone CR or LF bytes, NULs, random bytes and one huge line, and checks that no byte
 * or line is lost. The operations change the document, so the loaded text is kept as the reference
 * and put back between them. Expected counts and lines come from the small scanners here, not from
 * the document itself.
 */
#include "database/document.h"
#include "database/layout.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kiv {
namespace {

using namespace std::string_literals;

// The lines of a text, cut at every CR LF, the unterminated rest as a last line of its own, sorted.
std::vector<std::string> sortedLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        lines.emplace_back(text.substr(pos, end == npos ? npos : end - pos));
        pos = end == npos ? text.size() : end + 2;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::size_t headerLineCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        // A header without its CR LF is not counted: a lone # gives 0, # with CR LF gives 1.
        if (end == npos) {
            break;
        }
        count += text[pos] == '#';
        pos = end + 2;
    }
    return count;
}

std::string binary(std::uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    // Enough line ends and header lines to make games of it.
    for (std::size_t pos = 0; pos + 3 < size; pos += 1 + random() % 200) {
        // Three bytes replace three, and the loop's bound keeps them inside, so the size stays as
        // asked. Steps run from 1 to 200, so a marker may cut into the one before.
        bytes.replace(pos, 3, random() % 2 ? "\r\n#" : "\r\n\"");
    }
    return bytes;
}

// Every operation on the text, with what each must keep.
void expectEveryOperationKeepsTheBytes(const std::string& fileBytes) {
    test::TempDirectory dir;
    Document document;
    ASSERT_TRUE(document.load(dir.write("db.inf", fileBytes)).ok);
    const std::string text = document.text();
    // Loading may complete the last line, so later checks compare with text and not with the bytes
    // given.
    ASSERT_TRUE(text == fileBytes || text == fileBytes + "\r\n");

    const GameListing listing = document.fillGames("");
    EXPECT_EQ(listing.rows.size(), headerLineCount(text));
    EXPECT_EQ(document.fillGames("#").rows.size(), listing.rows.size());

    if (!listing.rows.empty()) {
        const std::string key = listing.rows.front().key();
        document.fillCheats(key, listing.rows.size());
        const std::size_t start = findGameBlock(text, key);
        ASSERT_NE(start, npos);
        EXPECT_EQ(document.gameCopy(), text.substr(start, blockEnd(text, start) - start));
        document.removeGame(key, listing.rows.front().name);
        EXPECT_EQ(document.text().substr(0, start), text.substr(0, start));
        // Exactly one block goes, even when the key occurs again further on.
        EXPECT_EQ(document.fillGames("").rows.size(), listing.rows.size() - 1);
        document.loadText(text);
    }

    // Sorting moves whole blocks, so the lines are compared as a sorted collection, with the last
    // line ended and one closing line added.
    std::string completed(withoutClosingLine(text));
    endLastLine(completed);
    document.sortGames();
    std::vector<std::string> expectedLines = sortedLines(completed + ".end\r\n");
    EXPECT_EQ(sortedLines(document.text()), expectedLines);
    EXPECT_TRUE(isClosed(document.text()));

    document.loadText(text);
    EXPECT_FALSE(document.mergeDatabase(text));
    EXPECT_EQ(document.text(), text);
    document.loadText("#Mine#\r\n\"m\r\n.end\r\n");
    document.mergeDatabase(text);
    EXPECT_TRUE(document.text().starts_with("#Mine#\r\n\"m\r\n")) << "the open games stay first";
    EXPECT_TRUE(document.text().ends_with("\r\n.end\r\n"));
    EXPECT_EQ(document.fillGames("").rows.size(), 1 + listing.rows.size());

    document.loadText(text);
    ASSERT_TRUE(document.saveDatabase(dir / "db.inf").saved());
    const std::string saved = test::TempDirectory::read(dir / "db.inf");
    EXPECT_EQ(saved, document.text());
    EXPECT_TRUE(saved.starts_with(text));
    EXPECT_TRUE(isClosed(saved));
}

TEST(BadInput, EveryByteSequenceLoadsListsSortsMergesAndSavesWhole) {
    const std::string hashes(100000, '#');
    // The s suffix keeps the bytes after the first NUL, where a plain literal would be cut off.
    const std::string cases[] = {
        "#A#\n\"a\n#B#\n",
        "#A#\r\"a\r#B#\r",
        "#A\0#\r\n\"\0\r\n#\0\r\n"s,
        "\r\n",
        "#",
        "#\r\n",
        "\r\n\r\n#\r\n#",
        ".END\r\n.end\r\n",
        ".end",
        "#A#\r\n.end",
        hashes + "\r\n\"cheat\r\n" + hashes.substr(0, 50000) + "\r\n" + hashes + "\r\n",
        binary(1, 300000),
        binary(2, 5000) + "\r\n.end\r\n",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 40));
        expectEveryOperationKeepsTheBytes(bytes);
    }
}

TEST(BadInput, AHundredMegabytesWithoutALineEnd) {
    std::string bytes = "#Big#SLUS-00000" + std::string(100'000'000, 'x');
    // CR and LF stand 500 bytes apart, so they never form a line end. The last step is at
    // 99,001,000, which leaves room for its LF.
    for (std::size_t pos = 1000; pos < bytes.size(); pos += 1'000'000) {
        bytes[pos] = '\r';
        bytes[pos + 500] = '\n';
    }
    expectEveryOperationKeepsTheBytes(bytes);
}

} // namespace
} // namespace kiv
