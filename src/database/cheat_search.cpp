/*
 * Turns typed text into a query and runs it over a database, fed in pieces on the calling thread
 * or cut into parts that several threads scan. Either way scanPart searches a stretch of whole
 * lines knowing nothing of the lines before it, and one Join takes the findings in text order,
 * fills in the game and entry that began in an earlier stretch, and hands the hits to the
 * callback. The callback's false travels back through the join and ends the search. The join is
 * finished last, because a hit on a final ".end" line waits there until it is known whether
 * anything follows.
 */
#include "database/cheat_search.h"

#include "base/ordered_work.h"
#include "base/text.h"
#include "base/text_case.h"
#include "base/work_threads.h"
#include "database/cheat_search_private.h"
#include "database/layout.h"
#include "files/line_pieces.h"

namespace kiv {

namespace {

// The parts a text is searched in: large enough that a thread's start and the join cost little beside
// them, small enough to keep every thread busy to the end and the part being read in the cache.
constexpr std::size_t kPartSize = std::size_t{512} << 10;

// How many parts' findings may wait for the join while earlier parts are being searched: enough that
// a thread held up by a busy core does not keep the others waiting soon, few enough that the findings
// waiting stay a few megabytes.
std::size_t partsAhead(std::size_t workers) {
    // Grows with the threads: 8 workers may have findings of up to 128 parts waiting.
    return 16 * workers;
}

} // namespace

// For codes, "a0 1f" becomes "A01F", while "a0-1f" gives nothing because of the "-". For names the
// text is kept byte for byte, so a single space is a valid query.
std::optional<SearchQuery> searchQuery(std::string_view text, SearchQuery::In in) {
    SearchQuery query;
    query.in = in;
    if (in == SearchQuery::In::NamesAndComments) {
        query.text = std::string(text);
    } else {
        for (const char c : text) {
            const char upper = toUpperByte(c);
            if ((upper >= '0' && upper <= '9') || (upper >= 'A' && upper <= 'F')) {
                query.text.push_back(upper);
            } else if (c != ' ') {
                return std::nullopt;
            }
        }
    }
    if (query.text.empty()) {
        return std::nullopt;
    }
    return query;
}

CheatSearch::CheatSearch(const SearchQuery& query)
    : needle_(std::make_unique<search::Needle>(query)), join_(std::make_unique<search::Join>()) {}

CheatSearch::~CheatSearch() = default;

bool CheatSearch::feed(std::string_view lines, const SearchFound& found) {
    // Scanned with the offset before it moves on, so that hits carry positions in the whole text
    // and not in this piece.
    const search::Part part = search::scanPart(*needle_, lines, offset_);
    offset_ += lines.size();
    return join_->take(part, found);
}

bool CheatSearch::finish(std::string_view rest, const SearchFound& found) {
    // The rest is not searched; it only decides whether a last ".end" was the closing line.
    return join_->finish(!rest.empty(), found);
}

void search::searchTextInParts(std::string_view text, const SearchQuery& query, const SearchFound& found,
                               std::size_t partSize, std::size_t workers) {
    const search::Needle needle(query);
    search::Join join;
    const std::size_t linesEnd = endOfLastLine(text);
    const std::vector<std::size_t> starts = linePartStarts(text.substr(0, linesEnd), partSize);
    // `starts` holds one entry more than there are parts, the end of the last one: {0, 500, 900}
    // means parts 0-500 and 500-900. The workers share the needle read-only; only the second
    // function touches the join.
    makeInOrder<search::Part>(
        starts.size() - 1, workers, partsAhead(workers),
        [&](std::size_t part, std::size_t) {
            return search::scanPart(needle, text.substr(starts[part], starts[part + 1] - starts[part]), starts[part]);
        },
        [&](const search::Part& part) { return join.take(part, found); });
    join.finish(linesEnd < text.size(), found);
}

ReadResult search::searchFileInParts(FileSystem& fs, const std::filesystem::path& path, const SearchQuery& query,
                                     const SearchFound& found, const SearchPartCheck& check, std::size_t partSize,
                                     std::size_t workers) {
    ReadResult result;
    const std::optional<LinePieces> pieces = LinePieces::open(fs, path, partSize, result.error);
    if (!pieces) {
        return result;
    }
    // What a reading thread learned of its part. Failure and refusal travel with the findings
    // instead of stopping the search at once, so the hits of earlier parts are still handed on
    // first.
    struct Searched {
        search::Part part;
        bool restFollows = false;
        bool failed = false;
        bool refused = false; // by the check
        std::string error;
    };
    const search::Needle needle(query);
    search::Join join;
    std::vector<std::string> buffers(workers); // each thread reads its parts into its own
    bool restFollows = false, failed = false, refused = false;
    makeInOrder<Searched>(
        pieces->count(), workers, partsAhead(workers),
        [&](std::size_t index, std::size_t worker) {
            Searched searched;
            LinePiece piece;
            searched.failed = !pieces->read(index, buffers[worker], piece, searched.error);
            // Asked only after a good read and before the scan, so a refused part is never
            // searched. An empty `check` accepts every part.
            searched.refused = !searched.failed && check && !check(piece.offset, piece.lines, piece.rest);
            if (!searched.failed && !searched.refused) {
                searched.part = search::scanPart(needle, piece.lines, static_cast<std::size_t>(piece.offset));
                searched.restFollows = !piece.rest.empty();
            }
            return searched;
        },
        [&](const Searched& searched) {
            if (searched.failed || searched.refused) {
                failed = searched.failed;
                refused = searched.refused;
                result.error = searched.error;
                return false;
            }
            restFollows = restFollows || searched.restFollows;
            return join.take(searched.part, found);
        });
    // No finish here: what follows a held ".end" hit was not read, so that hit is not handed on.
    if (failed) {
        return result;
    }
    // A refusal still returns ok, but leaves a held hit unreleased, since the text after it was
    // not accepted.
    if (!refused) {
        join.finish(restFollows, found);
    }
    result.ok = true;
    return result;
}

std::vector<SearchHit> searchCheats(std::string_view text, const SearchQuery& query, std::size_t limit) {
    std::vector<SearchHit> hits;
    // The callback tests the limit after adding a hit, so a limit of 0 would otherwise return one.
    if (limit == 0) {
        return hits;
    }
    search::searchTextInParts(
        text, query,
        [&](const SearchHit& hit) {
            hits.push_back(hit);
            return hits.size() < limit;
        },
        kPartSize, workThreads());
    return hits;
}

CountedHits searchAndCount(std::string_view text, const SearchQuery& query, std::size_t kept) {
    CountedHits counted;
    search::searchTextInParts(
        text, query,
        [&](const SearchHit& hit) {
            if (counted.hits.size() < kept) {
                counted.hits.push_back(hit);
            }
            ++counted.total;
            // Goes on past the kept hits for the count: with `kept` 50 and 1000 cheats found, 50
            // hits and a total of 1000.
            return true;
        },
        kPartSize, workThreads());
    return counted;
}

ReadResult searchDatabaseFile(FileSystem& fs, const std::filesystem::path& path, const SearchQuery& query,
                              const SearchFound& found, const SearchPartCheck& check) {
    return search::searchFileInParts(fs, path, query, found, check, kPartSize, workThreads());
}

} // namespace kiv
