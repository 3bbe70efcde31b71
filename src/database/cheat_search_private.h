#pragma once
// The two steps of the search over every game: the scan of some consecutive lines on their own, which
// any thread may run for any part of a text, and the join of the parts' findings in text order, which
// knows what each part could not: the game and the cheat its first lines belong to.

#include "base/byte_pair_scan.h"
#include "database/cheat_search.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::search {

// What the search looks for, and its first look: two rare bytes of it, the first this far into it.
struct Needle {
    explicit Needle(const SearchQuery& query);
    bool codes = false;
    std::string text; // lower case for names, capitals for codes
    BytePair pair;
    std::size_t pairOffset = 0;
};

// What the scan of some whole lines found. Its first lines belong to a game and an entry the scan does
// not know: those before its first header line to the game of the lines before, and those before its
// first description line (or header line) to the entry of the lines before.
struct Part {
    // A stretch of `text`.
    struct Bytes {
        std::size_t at = 0, size = 0;
    };
    struct Hit {
        bool earlierGame = false;  // in the game of the lines before: key and gameStart are not known
        bool earlierEntry = false; // in the entry of the lines before: name and cheatStart are not known
        Bytes key, name, line;
        std::size_t gameStart = 0, cheatStart = 0, lineStart = 0;
    };
    // Where the lines leave the game and the entry, for the lines after them.
    enum class EntryEnd {
        Earlier, // still in the entry of the lines before: no description line or header line in the lines
        None,    // between a header line and its game's first cheat
        Own,     // in an entry that begins in the lines
    };

    std::string text; // the keys, names and lines of the hits
    std::vector<Hit> hits;
    std::size_t size = 0; // of the lines
    // The last hit is on the last line, which reads ".end": the closing line, so no hit, unless a line
    // or a rest of a line follows.
    bool lastHitOnEndLine = false;
    bool ownGame = false; // a header line stands in the lines; the last one's key and start:
    Bytes gameKey;
    std::size_t gameStart = 0;
    EntryEnd entry = EntryEnd::Earlier;
    Bytes entryName; // the listed name of the last entry, when Own, and where it begins:
    std::size_t entryStart = 0;
    bool entryFound = false; // a line of the last entry (Own or Earlier) holds the text
};

// Scans whole lines, each ended by CR LF, that begin at `offset` in the whole text.
Part scanPart(const Needle& needle, std::string_view lines, std::size_t offset);

// Joins the parts of a text in order and hands on the cheats found.
class Join {
public:
    // False when `found` stopped the search, now or before.
    bool take(const Part& part, const SearchFound& found);
    // The end of the text: `restFollows` when bytes that are no line (no CR LF) follow the last line.
    bool finish(bool restFollows, const SearchFound& found);

private:
    bool release(const SearchFound& found);

    bool stopped_ = false;
    bool inGame_ = false;
    std::string key_;
    std::size_t gameStart_ = 0;
    bool inEntry_ = false;
    std::string name_;
    std::size_t entryStart_ = 0;
    bool entryFound_ = false;
    SearchHit hit_; // filled anew for each hit, so that its buffers are reused
    // A hit on a last line ".end", held back until it is known not to be the closing line.
    std::optional<SearchHit> held_;
};

// The search of a whole text and searchDatabaseFile with parts of `partSize` bytes on up to `workers`
// threads.
void searchTextInParts(std::string_view text, const SearchQuery& query, const SearchFound& found, std::size_t partSize,
                       std::size_t workers);
ReadResult searchFileInParts(FileSystem& fs, const std::filesystem::path& path, const SearchQuery& query,
                             const SearchFound& found, const SearchPartCheck& check, std::size_t partSize,
                             std::size_t workers);

} // namespace kiv::search
