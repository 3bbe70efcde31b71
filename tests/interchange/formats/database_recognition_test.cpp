/*
 * Checks that a file gets the same verdict whether its bytes come at once through
 * recogniseDatabase or in pieces through a DatabaseRecogniser. The recogniser is fed in file order
 * and asked for its verdict after the last piece. The table crosses its cases with several piece
 * sizes.
 */
#include "interchange/formats/database_recognition.h"

#include "support/crlf_text.h"

#include <gtest/gtest.h>

using kiv::test::crlfLines;

namespace kiv {
namespace {

using Kind = DatabaseRecognition::Kind;

// The verdict on a file fed in pieces of whole lines, as a scan reads it: the same as on all of it.
DatabaseRecognition inPieces(std::string_view bytes, std::size_t linesAPiece) {
    DatabaseRecogniser recogniser;
    std::size_t start = 0;
    // Stepping by 2 goes past the CR LF just found. Five lines at two a piece are fed as two, two
    // and one.
    for (std::size_t lines = 0, at = 0; (at = bytes.find("\r\n", at)) != std::string_view::npos; at += 2) {
        if (++lines % linesAPiece == 0) {
            recogniser.feed(bytes.substr(start, at + 2 - start));
            start = at + 2;
        }
    }
    // What is left may be a last line without its line end, or nothing when the lines divide
    // evenly; it is fed either way.
    recogniser.feed(bytes.substr(start));
    return recogniser.verdict();
}

TEST(DatabaseRecognition, TheVerdictIsTheSameFedWholeOrInPieces) {
    const struct {
        const char* what;
        std::string bytes;
        Kind kind;
    } cases[] = {
        {"a header line far down", crlfLines({"; a", "; b", "; c", "#Game#SLUS-00001", "\"Lives", "80000000 0001"}),
         Kind::Database},
        {"leading lines and the closing line", crlfLines({"; a", "; b", ".end"}), Kind::Database},
        {"the closing line without its line end", crlfLines({"; a", "; b"}) + ".END", Kind::Database},
        {"no header, no closing line", crlfLines({"; a", "; b", "80000000 0001"}), Kind::NotDatabase},
        {"a closing line that is not the last line", crlfLines({"; a", ".end", "; b"}), Kind::NotDatabase},
        {"a NUL in the last piece", crlfLines({"#Game#", "\"Lives", "a", "b"}) + std::string("\0", 1) + ".end",
         Kind::NotDatabase},
        {"a DuckStation file saved with CR LF", crlfLines({"# mine", "[Lives]", "Type = Gameshark", "80000000 0001"}),
         Kind::CheatFile},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recogniseDatabase(c.bytes).kind, c.kind) << c.what;
        // At one line a piece the closing line arrives apart from the rest, so the verdict has to
        // rest on what the recogniser kept from earlier pieces.
        for (std::size_t piece = 1; piece <= 3; ++piece) {
            EXPECT_EQ(inPieces(c.bytes, piece).kind, c.kind) << c.what << ", " << piece << " lines a piece";
        }
    }
    // The kind alone does not tell which cheat format was found.
    EXPECT_EQ(recogniseDatabase(crlfLines({"# mine", "[Lives]", "Type = Gameshark"})).format, CheatFormat::DuckStation);
}

} // namespace
} // namespace kiv
