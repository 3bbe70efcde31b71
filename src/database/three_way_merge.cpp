#include "database/three_way_merge.h"

#include "database/layout.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>

namespace kiv {

namespace {

std::uint64_t hashOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

// A text cut into its units: the leading lines, the games in text order and the tail, which is the
// closing line or nothing. A last line without CR LF belongs to the unit before it (the last game, or the
// leading lines), as it does once the text is closed; every other unit ends with CR LF or is empty.
struct Units {
    std::string_view lead;
    std::vector<std::string_view> headers; // each game's header line, without its CR LF
    std::vector<std::string_view> games;
    std::string_view tail;

    explicit Units(std::string_view text) {
        const std::size_t tailStart = std::min(text.size(), closingLineStart(text));
        const std::size_t lastLine = std::min(endOfLastLine(text), tailStart);
        std::vector<std::size_t> starts;
        forEachHeaderLine(text, [&](std::size_t position, std::string_view line) {
            if (position < lastLine) {
                starts.push_back(position);
                headers.push_back(line);
            }
        });
        lead = text.substr(0, starts.empty() ? tailStart : starts.front());
        games.reserve(starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : tailStart;
            games.push_back(text.substr(starts[i], end - starts[i]));
        }
        tail = text.substr(tailStart);
    }
};

// The k-th game of each header line, k counted from 0 in text order.
template <typename Key> class Occurrences {
public:
    template <typename KeyOf> Occurrences(std::size_t count, KeyOf&& keyOf) : occurrence_(count) {
        for (std::size_t i = 0; i < count; ++i) {
            std::vector<std::size_t>& same = games_[keyOf(i)];
            occurrence_[i] = same.size();
            same.push_back(i);
        }
    }
    std::size_t occurrence(std::size_t game) const { return occurrence_[game]; }
    std::optional<std::size_t> find(const Key& key, std::size_t occurrence) const {
        const auto found = games_.find(key);
        if (found == games_.end() || occurrence >= found->second.size()) {
            return std::nullopt;
        }
        return found->second[occurrence];
    }

private:
    std::unordered_map<Key, std::vector<std::size_t>> games_;
    std::vector<std::size_t> occurrence_;
};

} // namespace

TextDigest TextDigest::of(std::string_view text) {
    const Units units(text);
    TextDigest digest;
    digest.lead_ = {0, hashOf(units.lead), units.lead.size()};
    digest.games_.reserve(units.games.size());
    for (std::size_t i = 0; i < units.games.size(); ++i) {
        digest.games_.push_back({hashOf(units.headers[i]), hashOf(units.games[i]), units.games[i].size()});
    }
    digest.tail_ = {0, hashOf(units.tail), units.tail.size()};
    return digest;
}

ThreeWayMerge::ThreeWayMerge(const TextDigest& base, std::string_view theirs, std::string_view ours) {
    const Units their(theirs);
    const Units our(ours);
    const Occurrences<std::uint64_t> baseGames(base.games_.size(),
                                               [&](std::size_t i) { return base.games_[i].header; });
    const Occurrences<std::string_view> theirGames(their.games.size(), [&](std::size_t i) { return their.headers[i]; });
    const Occurrences<std::string_view> ourGames(our.games.size(), [&](std::size_t i) { return our.headers[i]; });
    const auto sameAsBase = [](std::string_view unit, const TextDigest::Unit& original) {
        return unit.size() == original.length && hashOf(unit) == original.bytes;
    };
    const auto conflict = [this](std::string_view header, std::string_view o, std::string_view t) {
        conflicts_.push_back({header.empty() ? std::string() : std::string(header.substr(1)), o, t});
        slots_.push_back({o, conflicts_.size() - 1});
    };
    const auto fromTheirs = [this](std::string_view t) {
        ++takenFromTheirs_;
        slots_.push_back({t});
    };
    // A unit every text has, empty or not: the leading lines, the tail.
    const auto mergeFixed = [&](std::string_view o, std::string_view t, const TextDigest::Unit& original) {
        if (o == t || sameAsBase(t, original)) {
            slots_.push_back({o});
        } else if (sameAsBase(o, original)) {
            fromTheirs(t);
        } else {
            conflict({}, o, t);
        }
    };

    // Their games that ours does not have go behind the games of the base before them that ours has too
    // (behind the last of those in our order, should the orders differ). A game both added can stand at
    // different places on the two sides, so it places nothing.
    std::vector<std::vector<std::size_t>> theirsAfter(our.games.size() + 1);
    std::size_t anchor = 0; // 0: in front of our first game; i + 1: behind our game i
    for (std::size_t j = 0; j < their.games.size(); ++j) {
        const std::size_t k = theirGames.occurrence(j);
        if (const auto mine = ourGames.find(their.headers[j], k)) {
            if (baseGames.find(hashOf(their.headers[j]), k)) {
                anchor = std::max(anchor, *mine + 1);
            }
        } else {
            theirsAfter[anchor].push_back(j);
        }
    }
    const auto onlyTheirs = [&](std::size_t j) {
        const std::string_view t = their.games[j];
        const auto original = baseGames.find(hashOf(their.headers[j]), theirGames.occurrence(j));
        if (!original) {
            fromTheirs(t); // they added it
        } else if (!sameAsBase(t, base.games_[*original])) {
            conflict(their.headers[j], {}, t); // we deleted what they changed
        }
        // Otherwise we deleted it and they left it as it was: it stays deleted.
    };

    slots_.reserve(our.games.size() + their.games.size() + 2);
    mergeFixed(our.lead, their.lead, base.lead_);
    std::for_each(theirsAfter[0].begin(), theirsAfter[0].end(), onlyTheirs);
    for (std::size_t i = 0; i < our.games.size(); ++i) {
        const std::string_view o = our.games[i];
        const std::size_t k = ourGames.occurrence(i);
        const auto original = baseGames.find(hashOf(our.headers[i]), k);
        const auto counterpart = theirGames.find(our.headers[i], k);
        const std::string_view t = counterpart ? their.games[*counterpart] : std::string_view();
        if (!original) {
            // We added it; they did not, or added the same.
            if (!counterpart || t == o) {
                slots_.push_back({o});
            } else {
                conflict(our.headers[i], o, t);
            }
        } else if (sameAsBase(o, base.games_[*original])) {
            if (!counterpart) {
                ++takenFromTheirs_; // they deleted it
            } else if (t == o) {
                slots_.push_back({o});
            } else {
                fromTheirs(t);
            }
        } else if (!counterpart) {
            conflict(our.headers[i], o, {}); // they deleted what we changed
        } else if (t == o || sameAsBase(t, base.games_[*original])) {
            slots_.push_back({o});
        } else {
            conflict(our.headers[i], o, t);
        }
        std::for_each(theirsAfter[i + 1].begin(), theirsAfter[i + 1].end(), onlyTheirs);
    }
    mergeFixed(our.tail, their.tail, base.tail_);
}

PiecedText reusingUnits(std::string_view text, std::string_view reuse) {
    const Units wanted(text);
    const Units kept(reuse);
    const Occurrences<std::string_view> wantedGames(wanted.games.size(),
                                                    [&](std::size_t i) { return wanted.headers[i]; });
    const Occurrences<std::string_view> keptGames(kept.games.size(), [&](std::size_t i) { return kept.headers[i]; });
    const auto either = [](std::string_view unit, std::string_view same) { return unit == same ? same : unit; };
    PiecedText pieces;
    pieces.reserve(wanted.games.size() + 2);
    pieces.append(either(wanted.lead, kept.lead));
    for (std::size_t i = 0; i < wanted.games.size(); ++i) {
        const auto same = keptGames.find(wanted.headers[i], wantedGames.occurrence(i));
        pieces.append(same ? either(wanted.games[i], kept.games[*same]) : wanted.games[i]);
    }
    pieces.append(either(wanted.tail, kept.tail));
    return pieces;
}

PiecedText ThreeWayMerge::text(const std::vector<bool>& takeTheirs) const {
    PiecedText text;
    text.reserve(slots_.size());
    // A unit that ended its side's text without CR LF gets one where another unit follows it.
    bool lineOpen = false;
    for (const Slot& slot : slots_) {
        const bool theirs =
            slot.conflict != Slot::npos && slot.conflict < takeTheirs.size() && takeTheirs[slot.conflict];
        const std::string_view unit = theirs ? conflicts_[slot.conflict].theirs : slot.bytes;
        if (unit.empty()) {
            continue;
        }
        if (lineOpen) {
            text.append(kCrLf);
        }
        text.append(unit);
        lineOpen = !endsWithCrLf(unit);
    }
    return text;
}

} // namespace kiv
