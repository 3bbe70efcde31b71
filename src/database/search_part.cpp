#include "database/cheat_search_private.h"

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/line_kind.h"
#include "cheats/listed_name.h"
#include "database/layout.h"

#include <algorithm>
#include <cstring>

namespace kiv::search {

// The scan does not walk the lines one by one: it jumps from one place where the text may stand (a
// first look many bytes at a time) to the next, and only there asks which game and which cheat the
// line belongs to, walking back to the cheat's description line and to the game's header line since
// the last such place. Every line is walked at most once each way, and the other places in a cheat
// that was found are passed over.

namespace {

bool isClosingLine(std::string_view line) {
    return equalsNoCase(line, kClosingLine.substr(0, kClosingLine.size() - kCrLf.size()));
}

bool startsEntryOrGame(char first) {
    return isEntryMarker(first) || first == '#';
}

// The last position before `to` and at or after `from` that holds `c`; npos when there is none.
std::size_t lastOf(std::string_view text, char c, std::size_t from, std::size_t to) {
#if defined(__GLIBC__)
    const void* at = ::memrchr(text.data() + from, c, to - from);
    return at == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
#else
    const std::size_t at = to == from ? npos : text.rfind(c, to - 1);
    return at == npos || at < from ? npos : at;
#endif
}

// The start of the line that holds `at`, no earlier than `from` (a line start).
std::size_t lineStartOf(std::string_view lines, std::size_t from, std::size_t at) {
    for (std::size_t to = at; to > from + 1;) {
        const std::size_t lineFeed = lastOf(lines, '\n', from + 1, to);
        if (lineFeed == npos) {
            break;
        }
        if (lines[lineFeed - 1] == '\r') {
            return lineFeed + 1;
        }
        to = lineFeed;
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

// How often a hex digit stands in the code lines of real code lists, per thousand digits: "0" fills a
// third of them, as values and addresses are mostly small.
std::size_t codeDigitShare(char digit) {
    constexpr std::size_t kShares[16] = {366, 73, 38, 57, 44, 28, 37, 30, 91, 26, 30, 25, 35, 33, 34, 54};
    return kShares[digit <= '9' ? digit - '0' : digit - 'A' + 10];
}

// The pair of adjacent digits that are rarest together, by the first of them; npos for one digit. The
// first is looked for followed by the second, spaces allowed between them, so a pair that begins with a
// letter A to F is taken last: such a letter often ends a word, a digit rarely does outside the code
// lines. Among the others, the pair whose digits are rarest in code lines.
std::size_t rarestNeighbours(std::string_view digits) {
    const auto cost = [&](std::size_t at) {
        const bool letter = digits[at] >= 'A';
        return (letter ? 1'000'000 : 0) + codeDigitShare(digits[at]) * codeDigitShare(digits[at + 1]);
    };
    std::size_t best = npos;
    for (std::size_t i = 0; i + 1 < digits.size(); ++i) {
        if (best == npos || cost(i) < cost(best)) {
            best = i;
        }
    }
    return best;
}

// The scan of one part's lines.
class Scanner {
public:
    Scanner(const Needle& needle, std::string_view lines, std::size_t offset)
        : needle_(needle), lines_(lines), offset_(offset) {}

    Part run();

private:
    bool matchesAt(std::size_t at) const;
    void lookAt(std::size_t candidate);
    void followHeaders(std::size_t upTo);
    void followEntries(std::size_t lineStart);
    Part::Bytes keep(std::string_view bytes) {
        const Part::Bytes kept{part_.text.size(), bytes.size()};
        part_.text.append(bytes);
        return kept;
    }
    Part::Bytes keyOfGame() {
        if (!keyKept_) {
            key_ = keep(splitHeader(header_).format());
            keyKept_ = true;
        }
        return key_;
    }

    const Needle& needle_;
    std::string_view lines_;
    std::size_t offset_; // of the lines in the whole text
    Part part_;
    std::size_t pos_ = 0;       // the start of the line the first look has reached
    std::size_t headersTo_ = 0; // the game is known for the line that starts here
    std::size_t entriesTo_ = 0; // the entry is known for the line that starts here
    bool ownGame_ = false;      // a header line was passed: this one
    std::string_view header_;
    std::size_t gameStart_ = 0;
    bool keyKept_ = false; // the key of that game is in the part's text
    Part::Bytes key_;
    Part::EntryEnd entry_ = Part::EntryEnd::Earlier;
    std::string_view entryLine_; // the description line, when Own
    std::size_t entryStart_ = 0;
    bool entryFound_ = false; // a line of the entry held the text already
};

// Whether the needle stands where the first look found its byte at `at`.
bool Scanner::matchesAt(std::size_t at) const {
    const std::string_view needle = needle_.text;
    if (needle_.codes) {
        return codeHolds(lines_, at, needle, needle_.pairOffset);
    }
    const std::size_t start = at - needle_.pairOffset;
    if (at < needle_.pairOffset || lines_.size() - start < needle.size()) {
        return false;
    }
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (toLowerByte(lines_[start + i]) != needle[i]) {
            return false;
        }
    }
    return true;
}

// The last header line that begins before `upTo`, when one begins after the last place looked at.
void Scanner::followHeaders(std::size_t upTo) {
    for (std::size_t to = upTo; to > headersTo_;) {
        const std::size_t hash = lastOf(lines_, '#', headersTo_, to);
        if (hash == npos) {
            break;
        }
        if (atLineStart(lines_, hash)) {
            header_ = lines_.substr(hash, findCrLf(lines_, hash) - hash);
            gameStart_ = offset_ + hash;
            ownGame_ = true;
            keyKept_ = false;
            break;
        }
        to = hash;
    }
    headersTo_ = upTo;
}

void Scanner::followEntries(std::size_t lineStart) {
    for (std::size_t end = lineStart; end > entriesTo_;) {
        const std::size_t start = lineStartOf(lines_, entriesTo_, end - 2);
        if (startsEntryOrGame(lines_[start])) {
            const bool entry = lines_[start] != '#';
            entry_ = entry ? Part::EntryEnd::Own : Part::EntryEnd::None;
            entryLine_ = entry ? lines_.substr(start, end - 2 - start) : std::string_view();
            entryStart_ = offset_ + start;
            entryFound_ = false;
            break;
        }
        end = start;
    }
    entriesTo_ = lineStart;
}

// The line of a place where the text may stand: a hit when it is a line of a cheat that holds the text
// in the part searched.
void Scanner::lookAt(std::size_t candidate) {
    const std::size_t start = lineStartOf(lines_, pos_, candidate);
    const std::size_t end = findCrLf(lines_, candidate);
    const std::string_view line = lines_.substr(start, end - start);
    pos_ = end + 2;
    if (line.empty() || line[0] == '#') {
        return;
    }
    followHeaders(start);
    const bool names = !needle_.codes;
    std::string_view text; // the part of the line that is searched
    if (isEntryMarker(line[0])) {
        entry_ = Part::EntryEnd::Own;
        entryLine_ = line;
        entryStart_ = offset_ + start;
        entryFound_ = false;
        if (names) {
            text = listedName(line);
        }
    } else {
        followEntries(start);
        if (entry_ == Part::EntryEnd::None || entryFound_) {
            return; // a line before the game's first cheat, or of a cheat found already
        }
        const std::string_view trimmed = trimSpaces(line);
        const LineKind kind = lineKind(trimmed);
        if (names && kind == LineKind::Comment) {
            text = trimSpaces(trimmed.substr(1));
        } else if (!names && kind == LineKind::Code) {
            text = trimmed; // held the digits where the look found them
        }
    }
    entriesTo_ = pos_;
    if (text.empty()) {
        return;
    }
    if (names) {
        // The text found where the first look stopped may stand partly outside the part searched (in
        // a joker's direction, say); then the part may still hold it further on.
        const std::size_t match = candidate - needle_.pairOffset;
        const auto part = static_cast<std::size_t>(text.data() - lines_.data());
        const bool inside = match >= part && match + needle_.text.size() <= part + text.size();
        if (!inside && !containsNoCase(text, needle_.text)) {
            return;
        }
    }
    Part::Hit hit;
    hit.earlierGame = !ownGame_;
    hit.earlierEntry = entry_ == Part::EntryEnd::Earlier;
    if (ownGame_) {
        hit.key = keyOfGame();
        hit.gameStart = gameStart_;
    }
    if (entry_ == Part::EntryEnd::Own) {
        hit.name = keep(listedName(entryLine_));
        hit.cheatStart = entryStart_;
    }
    hit.line = keep(text);
    hit.lineStart = offset_ + start;
    part_.hits.push_back(hit);
    // The rest of the cheat is passed over: it is found already.
    entryFound_ = true;
    part_.lastHitOnEndLine = end + 2 == lines_.size() && isClosingLine(line);
}

Part Scanner::run() {
    // The first look goes on from `from`, while `pos_` stays at the start of the line it is in.
    const std::size_t lead = needle_.codes ? 0 : needle_.pairOffset;
    std::size_t from = lead;
    for (std::size_t candidate = findBytePair(lines_, from, needle_.pair); candidate != npos;
         candidate = findBytePair(lines_, from, needle_.pair)) {
        if (!matchesAt(candidate)) {
            from = candidate + 1;
            continue;
        }
        lookAt(candidate);
        from = pos_ + lead;
    }
    followHeaders(lines_.size());
    followEntries(lines_.size());
    part_.size = lines_.size();
    part_.ownGame = ownGame_;
    if (ownGame_) {
        part_.gameKey = keyOfGame();
        part_.gameStart = gameStart_;
    }
    part_.entry = entry_;
    if (entry_ == Part::EntryEnd::Own) {
        part_.entryName = keep(listedName(entryLine_));
        part_.entryStart = entryStart_;
    }
    part_.entryFound = entryFound_;
    return std::move(part_);
}

std::string_view bytesOf(const Part& part, Part::Bytes bytes) {
    return std::string_view(part.text).substr(bytes.at, bytes.size);
}

} // namespace

Needle::Needle(const SearchQuery& query) : codes(query.in == SearchQuery::In::Codes) {
    if (codes) {
        // Spaces may stand anywhere inside a code, so two digits of the needle stand side by side or
        // with spaces between them.
        text = query.text;
        const std::size_t neighbours = rarestNeighbours(text);
        pair = neighbours == npos ? bytePairOf(text[0], text[0], 0)
                                  : bytePairWithSpaces(text[neighbours], text[neighbours + 1], 1);
        pairOffset = neighbours == npos ? 0 : neighbours;
        return;
    }
    text = toLower(query.text);
    const std::size_t first = rarest(text, npos);
    const std::size_t second = rarest(text, first);
    if (second == npos) {
        pair = bytePairOf(text[first], text[first], 0);
        pairOffset = first;
    } else {
        pairOffset = std::min(first, second);
        const std::size_t then = std::max(first, second);
        pair = bytePairOf(text[pairOffset], text[then], then - pairOffset);
    }
}

Part scanPart(const Needle& needle, std::string_view lines, std::size_t offset) {
    return Scanner(needle, lines, offset).run();
}

bool Join::release(const SearchFound& found) {
    if (held_) {
        stopped_ = !found(*held_);
        held_.reset();
    }
    return !stopped_;
}

bool Join::take(const Part& part, const SearchFound& found) {
    if (stopped_ || (part.size > 0 && !release(found))) {
        return false;
    }
    for (const Part::Hit& hit : part.hits) {
        // Lines before the first game are no cheat's; the lines of an entry before its first cheat, or
        // of one found already, are passed over.
        if ((hit.earlierGame && !inGame_) || (hit.earlierEntry && (!inEntry_ || entryFound_))) {
            continue;
        }
        hit_.key.assign(hit.earlierGame ? std::string_view(key_) : bytesOf(part, hit.key));
        hit_.gameStart = hit.earlierGame ? gameStart_ : hit.gameStart;
        hit_.listedName.assign(hit.earlierEntry ? std::string_view(name_) : bytesOf(part, hit.name));
        hit_.cheatStart = hit.earlierEntry ? entryStart_ : hit.cheatStart;
        hit_.line.assign(bytesOf(part, hit.line));
        hit_.lineStart = hit.lineStart;
        if (&hit == &part.hits.back() && part.lastHitOnEndLine) {
            held_ = hit_;
        } else if (!found(hit_)) {
            stopped_ = true;
            return false;
        }
    }
    if (part.ownGame) {
        inGame_ = true;
        key_.assign(bytesOf(part, part.gameKey));
        gameStart_ = part.gameStart;
    }
    switch (part.entry) {
    case Part::EntryEnd::Own:
        inEntry_ = true;
        name_.assign(bytesOf(part, part.entryName));
        entryStart_ = part.entryStart;
        entryFound_ = part.entryFound;
        break;
    case Part::EntryEnd::None:
        inEntry_ = false;
        entryFound_ = false;
        break;
    case Part::EntryEnd::Earlier:
        entryFound_ = entryFound_ || part.entryFound;
        break;
    }
    return true;
}

bool Join::finish(bool restFollows, const SearchFound& found) {
    if (restFollows && !stopped_) {
        release(found);
    }
    held_.reset();
    return !stopped_;
}

} // namespace kiv::search
