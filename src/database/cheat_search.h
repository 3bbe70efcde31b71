#pragma once
// The search over every game of a database: every cheat whose listed name or comment holds a text
// (letter case ignored), or whose code lines hold a number (hex digits, spaces ignored). Fast enough to
// run again as a user types: a large text is searched in parts on several threads, and a file is read
// in parts too, never held whole.

#include "files/file_system.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

namespace search {
struct Needle;
class Join;
} // namespace search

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

// Receives each cheat found, in text order, always on one thread at a time; returns false to stop the
// search. The hit is valid for the call only.
using SearchFound = std::function<bool(const SearchHit&)>;

// A search over a text given as consecutive pieces of whole lines, on the calling thread.
class CheatSearch {
public:
    explicit CheatSearch(const SearchQuery& query);
    ~CheatSearch();
    CheatSearch(const CheatSearch&) = delete;
    CheatSearch& operator=(const CheatSearch&) = delete;

    // Searches the next lines of the text, each ended by CR LF; offsets count on from the lines before.
    // False when `found` stopped the search.
    bool feed(std::string_view lines, const SearchFound& found);
    // The end of the text, with what follows its last CR LF (no line): a last line ".end" fed before is
    // the closing line, which belongs to no cheat, unless such a rest follows it.
    bool finish(std::string_view rest, const SearchFound& found);

private:
    std::unique_ptr<search::Needle> needle_;
    std::unique_ptr<search::Join> join_;
    std::size_t offset_ = 0; // of the lines being fed in the whole text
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

// Looks at a part of a file as it is read, on the thread that read it: its lines (and what follows the
// file's last CR LF, for the part that meets the end) at `offset`. False: the search ends before this part.
using SearchPartCheck = std::function<bool(std::uint64_t offset, std::string_view lines, std::string_view rest)>;

// Searches a database file, read in parts side by side; `found` hears the cheats in text order. Not ok,
// with the system's reason, when the file cannot be read (the cheats found before were handed on). A
// part that `check` refuses ends the search: its cheats and those after it are not handed on.
ReadResult searchDatabaseFile(FileSystem& fs, const std::filesystem::path& path, const SearchQuery& query,
                              const SearchFound& found, const SearchPartCheck& check = {});

} // namespace kiv
