#include "database/cheat_search.h"

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/line_kind.h"
#include "cheats/listed_name.h"
#include "database/layout.h"

#include <algorithm>
#include <cstring>

namespace kiv {

// The scan does not walk the lines one by one: it jumps from one place where the text may stand (a
// first look many bytes at a time) to the next, and only there asks which game and which cheat the
// line belongs to, walking back to the cheat's description line and forward over the header lines
// since the last such place. Every line is walked at most once each way, and the other places in a
// cheat that was found are passed over.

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

namespace {

bool isClosingLine(std::string_view line) {
    return equalsNoCase(line, kClosingLine.substr(0, kClosingLine.size() - kCrLf.size()));
}

bool startsEntryOrGame(char first) {
    return isEntryMarker(first) || first == '#';
}

// The start of the line that holds `at`, no earlier than `from` (a line start).
std::size_t lineStartOf(std::string_view lines, std::size_t from, std::size_t at) {
    for (std::size_t start = at; start > from + 1; --start) {
        if (lines[start - 1] == '\n' && lines[start - 2] == '\r') {
            return start;
        }
    }
    return from;
}

// A byte in capitals as far as a hex digit can tell: only "a" to "f" have a hex digit for their capital
// in the case map, so every other byte compares as it is.
char hexCapital(char c) {
    return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the normalized code (capitals, no spaces) holds the digits with digit `k` at `at`: the bytes
// of the line around it compared in capitals, its spaces passed over.
bool codeHolds(std::string_view lines, std::size_t at, std::string_view digits, std::size_t k) {
    for (std::size_t i = k, from = at; i < digits.size(); ++i, ++from) {
        while (from < lines.size() && lines[from] == ' ') {
            ++from;
        }
        if (from == lines.size() || hexCapital(lines[from]) != digits[i]) {
            return false;
        }
    }
    for (std::size_t i = k, from = at; i > 0; --i) {
        do {
            if (from == 0) {
                return false;
            }
            --from;
        } while (lines[from] == ' ');
        if (hexCapital(lines[from]) != digits[i - 1]) {
            return false;
        }
    }
    return true;
}

// How common a byte is in a cheat database, letter case ignored (0: rare); measured on real code
// lists. The first look takes the rarest bytes of the needle, so that it stops at few places.
std::size_t commonness(char c) {
    constexpr std::string_view kFromMostCommon = " 0eaitsnorlc1fd8m$h32pbu4g\"6597k\\vyw-?()x#zj";
    const std::size_t at = kFromMostCommon.find(toLowerByte(c));
    return at == npos ? 0 : kFromMostCommon.size() - at;
}

// The position of the needle's rarest byte, other than `besides`.
std::size_t rarest(std::string_view needle, std::size_t besides) {
    std::size_t best = npos;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (i != besides && (best == npos || commonness(needle[i]) < commonness(needle[best]))) {
            best = i;
        }
    }
    return best;
}

// The pair of adjacent digits that are rarest together, by the first of them; npos for one digit. The
// first is looked for followed by the second, spaces allowed between them: a letter A to F often ends a
// word, a digit rarely does outside the code lines.
std::size_t rarestNeighbours(std::string_view digits) {
    const auto cost = [&](std::size_t at) {
        const bool letter = digits[at] >= 'A';
        return (letter ? 100 : 0) + commonness(digits[at]) + commonness(digits[at + 1]);
    };
    std::size_t best = npos;
    for (std::size_t i = 0; i + 1 < digits.size(); ++i) {
        if (best == npos || cost(i) < cost(best)) {
            best = i;
        }
    }
    return best;
}

} // namespace

CheatSearch::CheatSearch(SearchQuery query) : query_(std::move(query)) {
    if (query_.in == SearchQuery::In::Codes) {
        // Spaces may stand anywhere inside a code, so two digits of the needle stand side by side or
        // with spaces between them.
        needle_ = query_.text;
        pairOffset_ = rarestNeighbours(needle_);
        pair_ = pairOffset_ == npos ? bytePairOf(needle_[0], needle_[0], 0)
                                    : bytePairWithSpaces(needle_[pairOffset_], needle_[pairOffset_ + 1], 1);
        pairOffset_ = pairOffset_ == npos ? 0 : pairOffset_;
        return;
    }
    needle_ = toLower(query_.text);
    const std::size_t first = rarest(needle_, npos);
    const std::size_t second = rarest(needle_, first);
    if (second == npos) {
        pair_ = bytePairOf(needle_[first], needle_[first], 0);
        pairOffset_ = first;
    } else {
        pairOffset_ = std::min(first, second);
        const std::size_t then = std::max(first, second);
        pair_ = bytePairOf(needle_[pairOffset_], needle_[then], then - pairOffset_);
    }
}

// Whether the needle stands where the first look found its byte at `at`.
bool CheatSearch::matchesAt(std::string_view lines, std::size_t at) const {
    if (query_.in == SearchQuery::In::Codes) {
        return codeHolds(lines, at, needle_, pairOffset_);
    }
    const std::size_t start = at - pairOffset_;
    if (at < pairOffset_ || lines.size() - start < needle_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < needle_.size(); ++i) {
        if (toLowerByte(lines[start + i]) != needle_[i]) {
            return false;
        }
    }
    return true;
}

void CheatSearch::followHeaders(Scan& scan, std::size_t upTo) {
    const std::string_view lines = scan.lines;
    std::size_t at = scan.headersTo;
    while (at < upTo) {
        const void* hash = std::memchr(lines.data() + at, '#', upTo - at);
        if (hash == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(hash) - lines.data());
        if (!atLineStart(lines, at)) {
            ++at;
            continue;
        }
        const std::size_t end = findCrLf(lines, at);
        header_ = lines.substr(at, end - at);
        gameStart_ = offset_ + at;
        at = end + 2;
    }
    scan.headersTo = upTo;
}

void CheatSearch::followEntries(Scan& scan, std::size_t lineStart) {
    const std::string_view lines = scan.lines;
    for (std::size_t end = lineStart; end > scan.entriesTo;) {
        const std::size_t start = lineStartOf(lines, scan.entriesTo, end - 2);
        if (startsEntryOrGame(lines[start])) {
            const bool entry = lines[start] != '#';
            entry_ = entry ? lines.substr(start, end - 2 - start) : std::string_view();
            entryStart_ = offset_ + start;
            entryFound_ = false;
            break;
        }
        end = start;
    }
    scan.entriesTo = lineStart;
}

// The line of a place where the text may stand: a hit when it is a line of a cheat that holds the text
// in the part searched.
bool CheatSearch::lookAt(Scan& scan, std::size_t candidate, const SearchFound& found) {
    const std::string_view lines = scan.lines;
    const std::size_t start = lineStartOf(lines, scan.pos, candidate);
    const std::size_t end = findCrLf(lines, candidate);
    const std::string_view line = lines.substr(start, end - start);
    scan.pos = end + 2;
    if (line.empty() || line[0] == '#') {
        return true;
    }
    followHeaders(scan, start);
    if (header_.empty()) {
        return true; // a leading line
    }
    const bool names = query_.in == SearchQuery::In::NamesAndComments;
    std::string_view text; // the part of the line that is searched
    if (isEntryMarker(line[0])) {
        entry_ = line;
        entryStart_ = offset_ + start;
        entryFound_ = false;
        if (names) {
            text = listedName(line);
        }
    } else {
        followEntries(scan, start);
        if (entry_.empty() || entryFound_) {
            return true; // a line before the game's first cheat, or of a cheat found already
        }
        const std::string_view trimmed = trimSpaces(line);
        const LineKind kind = lineKind(trimmed);
        if (names && kind == LineKind::Comment) {
            text = trimSpaces(trimmed.substr(1));
        } else if (!names && kind == LineKind::Code) {
            text = trimmed; // held the digits where the look found them
        }
    }
    scan.entriesTo = scan.pos;
    if (text.empty()) {
        return true;
    }
    if (names) {
        // The text found where the first look stopped may stand partly outside the part searched (in
        // a joker's direction, say); then the part may still hold it further on.
        const std::size_t match = candidate - pairOffset_;
        const auto part = static_cast<std::size_t>(text.data() - lines.data());
        const bool inside = match >= part && match + needle_.size() <= part + text.size();
        if (!inside && !containsNoCase(text, needle_)) {
            return true;
        }
    }
    // A game's cheats are found one after the other: its key is made once.
    if (hit_.gameStart != gameStart_ || !keyMade_) {
        hit_.key = splitHeader(header_).format();
        keyMade_ = true;
    }
    hit_.listedName.assign(listedName(entry_));
    hit_.line.assign(text);
    hit_.gameStart = gameStart_;
    hit_.cheatStart = entryStart_;
    hit_.lineStart = offset_ + start;
    // The rest of the cheat is passed over: it is found already.
    entryFound_ = true;
    if (end + 2 == lines.size() && isClosingLine(line)) {
        held_ = hit_;
        return true;
    }
    return found(hit_);
}

// What the scan needs of the lines fed so far, for the next ones.
void CheatSearch::keep() {
    keptHeader_ = std::string(header_);
    header_ = keptHeader_;
    keptEntry_ = std::string(entry_);
    entry_ = keptEntry_;
}

bool CheatSearch::feed(std::string_view lines, const SearchFound& found) {
    if (stopped_) {
        return false;
    }
    if (held_ && !lines.empty()) {
        const bool goOn = found(*held_);
        held_.reset();
        if (!goOn) {
            stopped_ = true;
            return false;
        }
    }
    Scan scan{lines};
    // The first look goes on from `from`, while `scan.pos` stays at the start of the line it is in.
    const std::size_t lead = query_.in == SearchQuery::In::Codes ? 0 : pairOffset_;
    std::size_t from = scan.pos + lead;
    for (std::size_t candidate = findBytePair(lines, from, pair_); candidate != npos;
         candidate = findBytePair(lines, from, pair_)) {
        if (!matchesAt(lines, candidate)) {
            from = candidate + 1;
            continue;
        }
        if (!lookAt(scan, candidate, found)) {
            stopped_ = true;
            return false;
        }
        from = scan.pos + lead;
    }
    followHeaders(scan, lines.size());
    followEntries(scan, lines.size());
    keep();
    offset_ += lines.size();
    return true;
}

bool CheatSearch::finish(std::string_view rest, const SearchFound& found) {
    if (held_ && !rest.empty() && !stopped_) {
        stopped_ = !found(*held_);
    }
    held_.reset();
    return !stopped_;
}

namespace {

void searchText(std::string_view text, const SearchQuery& query, const SearchFound& found) {
    CheatSearch search(query);
    const std::size_t lines = endOfLastLine(text);
    if (search.feed(text.substr(0, lines), found)) {
        search.finish(text.substr(lines), found);
    }
}

} // namespace

std::vector<SearchHit> searchCheats(std::string_view text, const SearchQuery& query, std::size_t limit) {
    std::vector<SearchHit> hits;
    if (limit == 0) {
        return hits;
    }
    searchText(text, query, [&](const SearchHit& hit) {
        hits.push_back(hit);
        return hits.size() < limit;
    });
    return hits;
}

CountedHits searchAndCount(std::string_view text, const SearchQuery& query, std::size_t kept) {
    CountedHits counted;
    searchText(text, query, [&](const SearchHit& hit) {
        if (counted.hits.size() < kept) {
            counted.hits.push_back(hit);
        }
        ++counted.total;
        return true;
    });
    return counted;
}

} // namespace kiv
