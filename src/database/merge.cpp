#include "database/merge.h"

#include "base/text.h"
#include "base/text_case.h"
#include "base/work_threads.h"
#include "database/header_lines.h"
#include "database/layout.h"
#include "database/merge_private.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <utility>

namespace kiv {

namespace {

// A game's header line: where it begins, where its text ends (before the CR LF, or at the end of a last
// line that has none) and the hash of that text, taken while the search has the line at hand.
struct GameLine {
    std::size_t start;
    std::size_t lineEnd;
    std::size_t hash;
};

std::size_t hashOf(std::string_view line) {
    return std::hash<std::string_view>{}(line);
}

// The games of a text without its closing line, in text order. A last line without CR LF that begins
// with "#" is a game of the open text (the merge gives it its CR LF) but not of the merged text.
struct Games {
    std::string_view body;
    HeaderRecords<GameLine> lines;
    std::size_t end; // where the last game ends

    Games(std::string_view text, std::size_t parts, bool lastLineIsGame) : body(text), end(text.size()) {
        const std::string_view tail = unterminatedTail(body);
        const bool tailIsHeader = !tail.empty() && tail.front() == '#';
        lines = describeHeaderLines<GameLine>(
            body, parts,
            [&](std::size_t, const HeaderLine& line) {
                return GameLine{line.start, line.lineEnd, hashOf(body.substr(line.start, line.lineEnd - line.start))};
            },
            1);
        if (tailIsHeader && lastLineIsGame) {
            lines[lines.count++] = {body.size() - tail.size(), body.size(), hashOf(tail)};
        } else if (tailIsHeader) {
            end = body.size() - tail.size();
        }
    }

    std::size_t count() const { return lines.count; }
    std::string_view line(std::size_t i) const {
        return body.substr(lines[i].start, lines[i].lineEnd - lines[i].start);
    }
    std::size_t blockEnd(std::size_t i) const { return i + 1 < count() ? lines[i + 1].start : end; }
    std::string_view block(std::size_t i) const { return body.substr(lines[i].start, blockEnd(i) - lines[i].start); }
};

// The open text's games by header line: each header line leads to its first game, and every game to the
// next one of the same header line. A slot keeps part of the hash beside its game, so that looking up a
// line reads the text of a game only when that part is equal.
class HeaderTable {
public:
    static constexpr std::size_t kNone = npos;

    explicit HeaderTable(const Games& games) : games_(games), nextSame_(games.count(), kNone) {
        std::size_t size = 16;
        while (size < 2 * games.count()) {
            size *= 2;
        }
        slots_.assign(size, Slot{kEmpty, 0});
        std::vector<std::size_t> lastSame(games.count(), kNone);
        for (std::size_t i = 0; i < games.count(); ++i) {
            Slot& slot = slots_[slotOf(games.line(i), games.lines[i].hash)];
            if (slot.game == kEmpty) {
                slot = {static_cast<std::uint32_t>(i), tagOf(games.lines[i].hash)};
                lastSame[i] = i;
            } else {
                nextSame_[lastSame[slot.game]] = i;
                lastSame[slot.game] = i;
            }
        }
    }

    // The first game of this header line; kNone when the open text has none.
    std::size_t first(std::string_view line, std::size_t hash) const {
        const Slot& slot = slots_[slotOf(line, hash)];
        return slot.game == kEmpty ? kNone : slot.game;
    }
    std::size_t nextSame(std::size_t game) const { return nextSame_[game]; }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::uint32_t game;
        std::uint32_t tag;
    };

    static std::uint32_t tagOf(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    // The slot of the header line, or the empty one where it would go.
    std::size_t slotOf(std::string_view line, std::size_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.game == kEmpty || (slot.tag == tagOf(hash) && games_.line(slot.game) == line)) {
                return at;
            }
        }
    }

    const Games& games_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> nextSame_;
};

// The two blocks as the merge puts them into a text, each ending with CR LF, differ only in letter case.
bool sameButLetterCase(std::string_view a, std::string_view b) {
    const bool aEnded = endsWithCrLf(a);
    const bool bEnded = endsWithCrLf(b);
    if (aEnded == bEnded) {
        return equalsNoCase(a, b);
    }
    if (!aEnded) {
        std::swap(a, b);
    }
    return a.size() == b.size() + 2 && equalsNoCase(a.substr(0, b.size()), b);
}

void appendEnded(PiecedText& text, std::string_view block) {
    text.append(block);
    if (!block.empty() && !endsWithCrLf(block)) {
        text.append(kCrLf);
    }
}

} // namespace

std::string MergeChange::key() const {
    return gameKey(block.substr(0, std::min(block.size(), findCrLf(block, 0))));
}

std::string_view MergeChange::headerLine() const {
    const std::string_view unit = block.empty() ? replaced : block;
    if (unit.empty() || unit.front() != '#') {
        return {};
    }
    return unit.substr(0, std::min(unit.size(), findCrLf(unit, 0)));
}

void forEachMergedGame(std::string_view text,
                       const std::function<void(std::string_view headerLine, std::string_view block)>& visit) {
    const Games games(withoutClosingLine(text), 1, false);
    for (std::size_t i = 0; i < games.count(); ++i) {
        visit(games.line(i), games.block(i));
    }
}

MergePlan planMerge(std::string_view open, std::string_view merged, const Progress& progress) {
    return planMergeInParts(open, merged, workParts(std::max(open.size(), merged.size())), progress);
}

MergePlan planMergeInParts(std::string_view open, std::string_view merged, std::size_t parts,
                           const Progress& progress) {
    MergePlan plan;
    plan.body_ = withoutClosingLine(open);
    plan.closing_ = open.substr(plan.body_.size());
    const Games openGames(plan.body_, parts, true);
    const Games mergedGames(withoutClosingLine(merged), parts, false);
    plan.firstGame_ = openGames.count() > 0 ? openGames.lines[0].start : plan.body_.size();
    plan.gameEnds_.resize(openGames.count());
    for (std::size_t i = 0; i < openGames.count(); ++i) {
        plan.gameEnds_[i] = openGames.blockEnd(i);
    }

    // Each merged game finds the first game of its header line, side by side since the table is only
    // read; then, in order, takes the next game of that line that no earlier repeat took.
    const HeaderTable table(openGames);
    std::vector<std::size_t> paired(mergedGames.count());
    runInParallel(parts, [&](std::size_t part) {
        const std::size_t last = mergedGames.count() * (part + 1) / parts;
        for (std::size_t j = mergedGames.count() * part / parts; j < last; ++j) {
            paired[j] = table.first(mergedGames.line(j), mergedGames.lines[j].hash);
        }
    });
    std::vector<std::size_t> nextToPair(openGames.count());
    std::iota(nextToPair.begin(), nextToPair.end(), std::size_t{0});
    for (std::size_t j = 0; j < mergedGames.count(); ++j) {
        if (progress) {
            progress("Merging " + std::string(mergedGames.line(j).substr(1)));
        }
        if (const std::size_t first = paired[j]; first != HeaderTable::kNone) {
            paired[j] = nextToPair[first];
            if (paired[j] != HeaderTable::kNone) {
                nextToPair[first] = table.nextSame(paired[j]);
            }
        }
    }

    // The paired blocks are compared side by side: they are most of both texts.
    std::vector<std::uint8_t> same(mergedGames.count(), 0);
    runInParallel(parts, [&](std::size_t part) {
        const std::size_t last = mergedGames.count() * (part + 1) / parts;
        for (std::size_t j = mergedGames.count() * part / parts; j < last; ++j) {
            same[j] =
                paired[j] != HeaderTable::kNone && sameButLetterCase(openGames.block(paired[j]), mergedGames.block(j));
        }
    });

    plan.changes_.reserve(mergedGames.count() - static_cast<std::size_t>(std::count(same.begin(), same.end(), 1)));
    for (std::size_t j = 0; j < mergedGames.count(); ++j) {
        if (same[j]) {
            ++plan.unchanged_;
        } else if (paired[j] == HeaderTable::kNone) {
            plan.changes_.push_back({mergedGames.block(j), {}, 0});
            ++plan.additions_;
        } else {
            plan.changes_.push_back({mergedGames.block(j), openGames.block(paired[j]), paired[j]});
        }
    }
    return plan;
}

std::optional<PiecedText> applyMerge(const MergePlan& plan, const std::vector<bool>& chosen) {
    std::vector<std::pair<std::size_t, std::string_view>> replacements; // open game and its new block
    std::vector<std::string_view> additions;
    for (std::size_t c = 0; c < plan.changes_.size() && c < chosen.size(); ++c) {
        if (!chosen[c]) {
            continue;
        }
        const MergeChange& change = plan.changes_[c];
        if (change.adds()) {
            additions.push_back(change.block);
        } else {
            replacements.emplace_back(change.replacedGame, change.block);
        }
    }
    if (additions.empty() && replacements.empty()) {
        return std::nullopt;
    }
    std::sort(replacements.begin(), replacements.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // The open text from one replaced game to the next stays one piece.
    PiecedText result;
    result.reserve(2 * replacements.size() + additions.size() + 4);
    const std::string_view body = plan.body_;
    std::size_t kept = 0;
    for (const auto& [game, block] : replacements) {
        const std::size_t start = game == 0 ? plan.firstGame_ : plan.gameEnds_[game - 1];
        result.append(body.substr(kept, start - kept));
        appendEnded(result, block);
        kept = plan.gameEnds_[game];
    }
    appendEnded(result, body.substr(kept));
    for (std::string_view block : additions) {
        appendEnded(result, block);
    }
    result.append(plan.closing_);
    return result;
}

std::optional<PiecedText> applyMerge(const MergePlan& plan) {
    return applyMerge(plan, std::vector<bool>(plan.changes().size(), true));
}

} // namespace kiv
