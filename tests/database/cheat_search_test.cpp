/*
 * Runs the cheat search on generated and fixed databases and compares its hits with those of a
 * plain walk over the lines. The same text and query go through a search of the whole text, a feed
 * in pieces, parts shared by workers and a file read in parts, and the printed hits must agree in
 * content and order. Fixed texts then settle which lines are looked at, what makes a usable query,
 * and how limits, counts, failing reads and a possible closing line are handled. The random
 * generators start from constant seeds, so a failing round can be repeated.
 */
#include "database/cheat_search.h"

#include "database/cheat_search_private.h"

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/block_lines.h"
#include "cheats/line_kind.h"
#include "cheats/listed_name.h"
#include "database/layout.h"
#include "random_database.h"
#include "search_walk.h"
#include "support/crlf_text.h"
#include "support/forwarding_file_system.h"
#include "support/memory_file_system.h"
#include "support/shaped_database.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using kiv::test::crlfLines;

namespace kiv {
namespace {

using test::fedInPieces;
using test::inParts;
using test::printed;
using test::query;
using test::walkEveryLine;

// Gives one "key|listed name|line" row per hit, in the order of the search. An empty string
// therefore means that nothing was found.
std::string found(std::string_view text, const SearchQuery& q) {
    std::string lines;
    for (const SearchHit& hit : searchCheats(text, q)) {
        lines.append(hit.key).append("|").append(hit.listedName).append("|").append(hit.line).append("\n");
    }
    return lines;
}

// The search of a file read in parts of `partSize` bytes.
std::vector<SearchHit> searchedAsFile(std::string_view text, const SearchQuery& q, std::size_t partSize,
                                      std::size_t workers = 2) {
    test::MemoryFileSystem files;
    files.addFile("/db.inf", std::string(text));
    std::vector<SearchHit> hits;
    const ReadResult read = search::searchFileInParts(
        files, "/db.inf", q,
        [&](const SearchHit& hit) {
            hits.push_back(hit);
            return true;
        },
        {}, partSize, workers);
    // EXPECT rather than ASSERT, because a fatal assertion can only return from a void function;
    // the hits collected so far still go back to the caller.
    EXPECT_TRUE(read.ok) << read.error;
    return hits;
}

// Fed in pieces, searched in parts side by side, read from a file in parts: the parts cut games and
// cheats anywhere, even between a line and the next that a first look needs.
TEST(CheatSearch, FindsWhatAWalkOverEveryLineFinds) {
    // The mix covers upper and lower case, a blank inside a name, a letter beyond ASCII, a lone CR
    // within the text and queries of a single character, which match often.
    const std::vector<SearchQuery> queries = {
        query("e"),
        query("EN"),
        query("end"),
        query("infinite HEALTH"),
        query("n j"),
        query("#"),
        query("\xE4pfel"),
        query("a\rb"),
        query("ON"),
        query(" "),
        query("8001", SearchQuery::In::Codes),
        query("45 00", SearchQuery::In::Codes),
        query("1", SearchQuery::In::Codes),
        query("e", SearchQuery::In::Codes),
    };
    // One generator runs through all rounds, so each part size depends on the draws before it.
    // Adding a query or changing the order of the loops gives later rounds other sizes.
    std::mt19937 random(7);
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        const std::string text = test::randomDatabase(seed, 12);
        for (const SearchQuery& q : queries) {
            const std::string expected = printed(walkEveryLine(text, q));
            ASSERT_EQ(printed(searchCheats(text, q)), expected) << "seed " << seed << ", " << q.text;
            ASSERT_EQ(printed(fedInPieces(text, q, random)), expected) << "seed " << seed << ", " << q.text;
            // Gives 1 to 40 bytes and never 0. Such parts are often shorter than a line, so the
            // cuts also fall inside headers, names and between CR and LF.
            const std::size_t partSize = 1 + random() % 40;
            ASSERT_EQ(printed(inParts(text, q, partSize, 2)), expected)
                << "seed " << seed << ", " << q.text << ", parts of " << partSize;
            ASSERT_EQ(printed(searchedAsFile(text, q, partSize)), expected)
                << "seed " << seed << ", " << q.text << ", parts of " << partSize;
        }
    }
}

TEST(CheatSearch, FindsWhatAWalkOverEveryLineFindsInGamesOfRealShape) {
    const std::string text = test::shapedDatabase();
    std::mt19937 random(11);
    for (const SearchQuery& q : {query("infinite"), query("mode\\"), query("MAX"),
                                 query("0A12", SearchQuery::In::Codes), query("800F 0", SearchQuery::In::Codes)}) {
        const std::vector<SearchHit> expected = walkEveryLine(text, q);
        // Without this check, a query that matches nothing would let the comparisons below pass on
        // empty lists.
        EXPECT_FALSE(expected.empty()) << q.text;
        EXPECT_EQ(printed(searchCheats(text, q)), printed(expected)) << q.text;
        EXPECT_EQ(printed(fedInPieces(text, q, random)), printed(expected)) << q.text;
        EXPECT_EQ(printed(inParts(text, q, 4096, 4)), printed(expected)) << q.text;
    }
}

// "Infinite" also stands where it must not be found: in the leading line, in a comment before the
// first cheat, in a "$" line and in a game's header. Only the name of the first cheat may answer
// that query.
const std::string kGames = crlfLines(
    {"; Infinite leading line", "#Demo Game#SLUS-00001", ".Infinite comment before the first cheat",
     "\"Infinite Health", ".Keep it", "800A1234 0063", "\xA7N Jump Higher", "D00A 1234 ????", "&Levels", "$01 infinite",
     "\"Max Ammo", ".Keep it \xC9TERNAL", "800A1234 0063", "#Infinite#SLES-00002", "\"Lives", ".end"});

TEST(CheatSearch, LooksAtListedNamesAndCommentsOnly) {
    EXPECT_EQ(found(kGames, query("INFINITE")), "Demo Game#SLUS-00001|Infinite Health|Infinite Health\n");
    EXPECT_EQ(found(kGames, query("keep")), "Demo Game#SLUS-00001|Infinite Health|Keep it\n"
                                            "Demo Game#SLUS-00001|Max Ammo|Keep it \xC9TERNAL\n");
    // The joker's direction is no part of its name; Windows-1252 letters in either case.
    EXPECT_EQ(found(kGames, query("N Jump")), "");
    EXPECT_EQ(found(kGames, query("jump")), "Demo Game#SLUS-00001|Jump Higher|Jump Higher\n");
    EXPECT_EQ(found(kGames, query("\xE9ternal")), "Demo Game#SLUS-00001|Max Ammo|Keep it \xC9TERNAL\n");
    // The closing line is no comment of the last cheat.
    EXPECT_EQ(found(kGames, query("end")), "");
}

TEST(CheatSearch, LooksAtTheDigitsOfCodeLinesWithSpacesLeftOut) {
    // The blank goes and the letter is raised. The result spans the blank of the code line too:
    // "800A1234 0063" without it is "800A12340063", which holds "0A123400" from its third digit
    // on.
    const SearchQuery address = query("0a12 3400", SearchQuery::In::Codes);
    EXPECT_EQ(address.text, "0A123400");
    EXPECT_EQ(found(kGames, address), "Demo Game#SLUS-00001|Infinite Health|800A1234 0063\n"
                                      "Demo Game#SLUS-00001|Max Ammo|800A1234 0063\n");
    // Blanks are left out only for the comparison; the hit returns the line with its own spacing.
    EXPECT_EQ(found(kGames, query("D00A1234", SearchQuery::In::Codes)),
              "Demo Game#SLUS-00001|Jump Higher|D00A 1234 ????\n");
    EXPECT_EQ(found(kGames, query("01", SearchQuery::In::Codes)), ""); // "$01" is an extension line
}

// A query for codes must keep at least one digit once its blanks are gone, and holds nothing but
// hexadecimal digits: "G" is refused, and so is "?", although code lines may contain it. A single
// blank is still a valid query for names, as the first test uses it.
TEST(CheatSearch, GivesUpWhenThereIsNothingToLookFor) {
    EXPECT_FALSE(searchQuery("", SearchQuery::In::NamesAndComments));
    EXPECT_FALSE(searchQuery("", SearchQuery::In::Codes));
    EXPECT_FALSE(searchQuery("   ", SearchQuery::In::Codes));
    EXPECT_FALSE(searchQuery("800G", SearchQuery::In::Codes));
    EXPECT_FALSE(searchQuery("8001?", SearchQuery::In::Codes));
}

TEST(CheatSearch, StopsAtTheLimitOrKeepsCounting) {
    EXPECT_EQ(searchCheats(kGames, query("keep"), 1).size(), 1U);
    EXPECT_EQ(searchCheats(kGames, query("keep"), 0).size(), 0U);
    const std::size_t all = searchCheats(kGames, query("keep")).size();
    // With only one hit in the text, a limit of 1 would cut nothing off and the two checks below
    // would prove little.
    ASSERT_GT(all, 1U);
    const CountedHits counted = searchAndCount(kGames, query("keep"), 1);
    EXPECT_EQ(counted.hits.size(), 1U);
    EXPECT_EQ(counted.total, all);
    // In parts of a few lines, the first cheats in text order, and every one counted.
    std::string games;
    // A game takes 29 to 33 bytes here, so a part of 64 bytes holds about two of them and the
    // limit of 37 is reached only many parts into the text.
    for (int i = 0; i < 200; ++i) {
        games += crlfLines({"#Game " + std::to_string(i) + "#SLUS-00001", "\"Keep " + std::to_string(i)});
    }
    const std::vector<SearchHit> every = searchCheats(games, query("keep"));
    ASSERT_EQ(every.size(), 200U);
    // Workers may finish a later part before an earlier one. The limit must still keep the cheats
    // of games 0 to 36, not the first 37 that happen to be ready.
    const std::vector<SearchHit> first = inParts(games, query("keep"), 64, 4, 37);
    EXPECT_EQ(printed(first), printed({every.begin(), every.begin() + 37}));
    EXPECT_EQ(searchAndCount(games, query("keep"), 37).total, 200U);
}

// A file layer whose reads fail from some place on, as a disk that goes away while it is read.
class FailingReads final : public test::ForwardingFileSystem {
public:
    FailingReads(FileSystem& inner, std::uint64_t failFrom) : ForwardingFileSystem(inner), failFrom_(failFrom) {}
    PositionalOpenResult openForPositionalReads(const std::filesystem::path& path) override {
        PositionalOpenResult opened = ForwardingFileSystem::openForPositionalReads(path);
        opened.file = std::make_unique<Failing>(std::move(opened.file), failFrom_);
        return opened;
    }

private:
    struct Failing final : PositionalFile {
        Failing(std::unique_ptr<PositionalFile> inner, std::uint64_t from) : inner(std::move(inner)), from(from) {}
        // Still the full size, so the reader learns of the failure from a read and not from a
        // shorter file.
        std::uint64_t size() const override { return inner->size(); }
        std::optional<std::size_t> readAt(std::uint64_t offset, char* into, std::size_t room,
                                          std::string& reason) const override {
            // Counts the room asked for, so a read that crosses the border fails whole and
            // delivers nothing. With a border of 500 and a room of 100, offset 400 succeeds and
            // 401 fails. The outcome depends on offset and room alone, whatever order the workers
            // read in.
            if (offset + room > from) {
                reason = "Input/output error";
                return std::nullopt;
            }
            return inner->readAt(offset, into, room, reason);
        }
        std::unique_ptr<PositionalFile> inner;
        std::uint64_t from;
    };
    std::uint64_t failFrom_;
};

TEST(CheatSearch, AReadThatFailsEndsTheSearchWithTheCheatsBeforeIt) {
    test::MemoryFileSystem memory;
    std::string games;
    for (int i = 0; i < 2000; ++i) {
        games += crlfLines({"#Game " + std::to_string(i) + "#SLUS-00001", "\"Keep " + std::to_string(i)});
    }
    memory.addFile("/db.inf", games);
    FailingReads files(memory, games.size() / 2);
    std::vector<SearchHit> hits;
    const ReadResult read = search::searchFileInParts(
        files, "/db.inf", query("keep"),
        [&](const SearchHit& hit) {
            hits.push_back(hit);
            return true;
        },
        {}, 1000, 4);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "Input/output error");
    ASSERT_FALSE(hits.empty());
    // Together with the check above, this proves that the search stopped partway. How many hits
    // come out depends on where the parts end, so no exact number is expected.
    ASSERT_LT(hits.size(), 2000U);
    const std::vector<SearchHit> all = searchCheats(games, query("keep"));
    // The hits must be the beginning of the full result, without a gap, a repeat or a change of
    // order.
    EXPECT_EQ(printed(hits), printed({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(hits.size())}));
}

TEST(CheatSearch, AClosingLineIsKnownOnlyAtTheEndOfTheText) {
    // Fed on its own, the last line ".end" may still be followed by more lines.
    const std::string head = crlfLines({"#Demo#SLUS-00001", "\"Lives", ".end"});
    // Three ways to go on after ".end": nothing at all, another full line, or a last line without
    // CR LF.
    for (const std::string& more : {std::string(), crlfLines({"80010000 0001"}), std::string("rest")}) {
        std::vector<std::string> names;
        const SearchFound keep = [&](const SearchHit& hit) {
            names.push_back(hit.line);
            return true;
        };
        CheatSearch search(query("END"));
        search.feed(head, keep);
        // The search has to hold the line back here, as it cannot yet tell a comment from the
        // closing line.
        EXPECT_TRUE(names.empty());
        // Text that ends in CR LF goes through feed and leaves finish an empty rest; the other two
        // go to finish directly.
        if (more.ends_with(kCrLf)) {
            search.feed(more, keep);
            search.finish("", keep);
        } else {
            search.finish(more, keep);
        }
        // With nothing behind it, ".end" closes the text and is no hit. Anything behind it makes
        // it a comment of "Lives", reported as "end".
        EXPECT_EQ(names, more.empty() ? std::vector<std::string>{} : std::vector<std::string>{"end"}) << more;
    }
}

} // namespace
} // namespace kiv
