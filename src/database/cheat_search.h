#pragma once
// The search over every game of a database: every cheat whose listed name or comment holds a text
// (letter case ignored), or whose code lines hold a number (hex digits, spaces ignored). Fast enough to
// run again as a user types, and fed a file in pieces so that it need not be held whole.

#include "base/byte_pair_scan.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct SearchQuery {
    enum class In { NamesAndComments, Codes };
    In in = In::NamesAndComments;
    std::string text; // for names as given; for codes hex digits in capitals, without spaces
};

// The query for a text; nothing when there is nothing to look for: an empty text, or for codes a text
// without hex digits or with other characters than hex digits and spaces.
std::optional<SearchQuery> searchQuery(std::string_view text, SearchQuery::In in);

struct SearchHit {
    std::string key;        // name + "#" + ID of the game's header line
    std::string listedName; // the cheat's listed name
    // The first line of the cheat that holds the text, without its marker: the listed name, the comments
    // or the code line.
    std::string line;
    // Offsets in the text searched: the game's header line, the cheat's description line, the line.
    std::size_t gameStart = 0;
    std::size_t cheatStart = 0;
    std::size_t lineStart = 0;
};

// Receives each cheat found, in text order; returns false to stop the search. The hit is valid for the
// call only.
using SearchFound = std::function<bool(const SearchHit&)>;

// A search over a text given as consecutive pieces of whole lines.
class CheatSearch {
public:
    explicit CheatSearch(SearchQuery query);

    // Searches the next lines of the text, each ended by CR LF; offsets count on from the lines before.
    // False when `found` stopped the search.
    bool feed(std::string_view lines, const SearchFound& found);
    // The end of the text, with what follows its last CR LF (no line): a last line ".end" fed before is
    // the closing line, which belongs to no cheat, unless such a rest follows it.
    bool finish(std::string_view rest, const SearchFound& found);

private:
    // Where the scan of the lines being fed stands.
    struct Scan {
        std::string_view lines;
        std::size_t pos = 0;       // the start of the line the first look has reached
        std::size_t headersTo = 0; // the game is known for the line that starts here
        std::size_t entriesTo = 0; // the entry is known for the line that starts here
    };

    bool matchesAt(std::string_view lines, std::size_t at) const;
    bool lookAt(Scan& scan, std::size_t candidate, const SearchFound& found);
    void followHeaders(Scan& scan, std::size_t upTo);
    void followEntries(Scan& scan, std::size_t lineStart);
    void keep();

    SearchQuery query_;
    std::string needle_; // lower case for names, capitals for codes
    // The first look: two rare bytes of the needle, the first of them this far into it.
    BytePair pair_;
    std::size_t pairOffset_ = 0;
    bool stopped_ = false;
    std::size_t offset_ = 0; // of the lines being fed in the whole text
    // The game and the entry of the scan: views into the lines being fed, or into the copies kept of
    // them from the lines fed before.
    std::string_view header_; // empty before the first game
    std::size_t gameStart_ = 0;
    std::string_view entry_; // the description line; empty outside an entry
    std::size_t entryStart_ = 0;
    bool entryFound_ = false; // a line of the entry held the text already
    std::string keptHeader_, keptEntry_;
    SearchHit hit_;        // filled anew for each hit, so that its buffers are reused
    bool keyMade_ = false; // hit_.key is the key of the game at hit_.gameStart
    // A hit on a last line ".end", held back until it is known not to be the closing line.
    std::optional<SearchHit> held_;
};

// Searches a whole database text, up to `limit` cheats.
std::vector<SearchHit> searchCheats(std::string_view text, const SearchQuery& query,
                                    std::size_t limit = std::string_view::npos);

// The first cheats found, and how many there are in all.
struct CountedHits {
    std::vector<SearchHit> hits;
    std::size_t total = 0;
};
// Searches a whole database text, keeping the first `kept` cheats found and counting every one.
CountedHits searchAndCount(std::string_view text, const SearchQuery& query, std::size_t kept);

} // namespace kiv
