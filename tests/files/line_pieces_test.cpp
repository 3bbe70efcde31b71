#include "files/line_pieces.h"

#include "base/text.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Texts whose line ends fall on every side of a part's edge: CR LF, a lone CR or LF, long lines, no line
// end at all, and a last line with or without its CR LF.
std::string randomLines(std::mt19937& random) {
    const std::vector<std::string> pieces = {"\r\n", "\r", "\n", "a", "bc", "#Game#ID", std::string(37, 'x')};
    std::string text;
    const std::size_t count = random() % 40;
    for (std::size_t i = 0; i < count; ++i) {
        text.append(pieces[random() % pieces.size()]);
    }
    return text;
}

// Reads every piece, as threads would, each into a buffer of its own, and checks what they make up.
void expectWholeLines(FileSystem& files, const fs::path& path, const std::string& text, std::size_t partSize) {
    std::string error;
    const std::optional<LinePieces> pieces = LinePieces::open(files, path, partSize, error);
    ASSERT_TRUE(pieces) << error;
    const std::size_t lastCrLf = text.rfind(kCrLf);
    const std::size_t linesEnd = lastCrLf == npos ? 0 : lastCrLf + 2;
    std::string lines, rest;
    for (std::size_t i = 0; i < pieces->count(); ++i) {
        std::string buffer(i % 3, '?'); // a buffer used before
        LinePiece piece;
        ASSERT_TRUE(pieces->read(i, buffer, piece, error)) << error;
        ASSERT_EQ(piece.offset, piece.lines.empty() ? piece.offset : lines.size()) << "piece " << i;
        // Each line belongs to the piece of the part it begins in.
        for (std::size_t at = 0; at < piece.lines.size(); at = findCrLf(piece.lines, at) + 2) {
            const std::uint64_t start = piece.offset + at;
            EXPECT_GE(start, std::uint64_t{i} * partSize) << "piece " << i;
            if (i + 1 < pieces->count()) {
                EXPECT_LT(start, std::uint64_t{i + 1} * partSize) << "piece " << i;
            }
        }
        lines.append(piece.lines);
        EXPECT_TRUE(rest.empty() || piece.rest.empty()) << "a second rest in piece " << i;
        rest.append(piece.rest);
    }
    EXPECT_EQ(lines, text.substr(0, linesEnd)) << "parts of " << partSize;
    EXPECT_EQ(rest, text.substr(linesEnd)) << "parts of " << partSize;
}

TEST(LinePieces, CutAFileIntoWholeLinesThatMakeItUpAgain) {
    test::TempDirectory dir;
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomLines(random);
        const fs::path path = dir.write("lines.inf", text);
        for (const std::size_t partSize :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{16}, std::size_t{1000}}) {
            expectWholeLines(realFileSystem(), path, text, partSize);
        }
    }
}

TEST(LinePieces, ReadsALineOfManyPartsOnce) {
    // One line far longer than a part and the read margin: the piece it begins in reads it whole, the
    // pieces of the parts it covers are empty.
    test::TempDirectory dir;
    const std::string text = "#Game#ID\r\n" + std::string(100000, 'x') + "\r\nlast\r\nrest";
    expectWholeLines(realFileSystem(), dir.write("long.inf", text), text, 7000);
}

TEST(LinePieces, TheLastPieceReadsOnWhenTheFileGrew) {
    test::TempDirectory dir;
    const fs::path path = dir.write("growing.inf", "#A#1\r\n\"x\r\n");
    std::string error;
    const std::optional<LinePieces> pieces = LinePieces::open(realFileSystem(), path, 4, error);
    ASSERT_TRUE(pieces) << error;
    std::ofstream(path, std::ios::binary | std::ios::app) << "#B#2\r\nrest";
    std::string buffer;
    LinePiece piece;
    ASSERT_TRUE(pieces->read(pieces->count() - 1, buffer, piece, error)) << error;
    EXPECT_EQ(piece.lines, "#B#2\r\n");
    EXPECT_EQ(piece.rest, "rest");
}

TEST(LinePieces, RefusesWhatCannotBeRead) {
    test::TempDirectory dir;
    std::string error;
    EXPECT_FALSE(LinePieces::open(realFileSystem(), dir / "missing.inf", 16, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(LinePieces::open(realFileSystem(), dir.path(), 16, error));
    EXPECT_FALSE(error.empty());
    // A file that claims more than the limit is refused without reading.
    const fs::path sparse = dir / "sparse.inf";
    { std::ofstream(sparse).put('x'); }
    fs::resize_file(sparse, kReadLimit + 1);
    EXPECT_FALSE(LinePieces::open(realFileSystem(), sparse, 16, error));
    EXPECT_EQ(error, kTooLarge);
}

} // namespace
} // namespace kiv
