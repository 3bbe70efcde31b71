#include "database/game_sort.h"

#include "base/work_threads.h"
#include "database/game_placement.h"
#include "database/game_sort_private.h"
#include "database/layout.h"
#include "database/lowered_headers.h"
#include "database/name_order.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <span>
#include <vector>

namespace kiv {

namespace {

unsigned byteAt(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

// Places the games `members` one by one, in the order given, as adding each in turn would place it, and
// leaves them in `members` in the order placed.
void placeOneByOne(const LoweredHeaders& headers, std::span<std::uint32_t> members) {
    PlacementOrder placing;
    placing.reserve(members.size());
    std::string buffer;
    for (const std::uint32_t member : members) {
        placing.place(headers.key(member, buffer), headers.placed(member));
    }
    const std::vector<std::uint32_t> order = placing.inOrder();
    std::vector<std::uint32_t> placed(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        placed[i] = members[order[i]];
    }
    std::copy(placed.begin(), placed.end(), members.begin());
}

// The headers in placed order. A key and a placed text of two different names differ inside both, at
// the first byte where the names followed by "#" differ, so games of different names keep the order of
// their names whatever else is placed: only the games of one name need placing one by one. A header
// without its second "#" breaks this: its placed text goes on after the name with a CR, not a "#", so a
// longer name that goes on with a byte from CR up to '"' compares one way against its key and the other
// way against its placed text. When a text has such a pair, every game is placed one by one.
std::vector<std::uint32_t> placedOrder(const LoweredHeaders& headers, std::size_t parts) {
    NameOrder byName = orderByName(headers, parts);
    const std::vector<std::uint32_t>& runStarts = byName.runStarts;
    for (const std::uint32_t r : byName.runsWithoutId) {
        if (r == 0) {
            continue;
        }
        // The name just before is, among the longer names that go on with a byte below "#", the one whose
        // next byte is the greatest.
        const std::string_view name = headers.name(byName.headers[runStarts[r]]);
        const std::string_view before = headers.name(byName.headers[runStarts[r] - 1]);
        if (before.size() > name.size() && before.starts_with(name) && byteAt(before, name.size()) >= '\r') {
            std::vector<std::uint32_t> all(headers.count());
            std::iota(all.begin(), all.end(), 0U);
            placeOneByOne(headers, all);
            return all;
        }
    }

    // The runs are placed each in its own place of the order, so ranges of runs are placed side by side.
    const std::size_t runs = runStarts.size() - 1;
    runInParallel(parts, [&](std::size_t part) {
        const std::size_t last = runs * (part + 1) / parts;
        for (std::size_t r = runs * part / parts; r < last; ++r) {
            if (runStarts[r + 1] - runStarts[r] > 1) {
                placeOneByOne(headers,
                              std::span(byName.headers).subspan(runStarts[r], runStarts[r + 1] - runStarts[r]));
            }
        }
    });
    return std::move(byName.headers);
}

} // namespace

PiecedText sortGames(std::string_view text, const SortStep& step) {
    return sortGamesInParts(text, workParts(text.size()), step);
}

PiecedText sortGamesInParts(std::string_view text, std::size_t parts, const SortStep& step) {
    PiecedText sorted;
    std::string_view body = withoutClosingLine(text);
    if (!body.empty() && !endsWithCrLf(body)) {
        std::string completed(body);
        endLastLine(completed);
        body = sorted.keep(std::move(completed));
    }

    const LoweredHeaders lowered(body, parts);
    const auto games = static_cast<std::uint32_t>(lowered.count());
    if (step) {
        for (std::uint32_t i = 0; i < games; ++i) {
            step(i, lowered.block(i));
        }
    }

    // The blocks are looked up side by side (each a jump across the table of header lines), then
    // appended in order.
    const std::vector<std::uint32_t> order = placedOrder(lowered, parts);
    const auto blocks = std::make_unique_for_overwrite<std::string_view[]>(games);
    runInParallel(parts, [&](std::size_t part) {
        const std::size_t last = games * (part + 1) / parts;
        for (std::size_t k = games * part / parts; k < last; ++k) {
            blocks[k] = lowered.block(order[k]);
        }
    });
    sorted.reserve(games + 2);
    sorted.append(lowered.leadingLines());
    for (std::size_t k = 0; k < games; ++k) {
        sorted.append(blocks[k]);
    }
    sorted.append(kClosingLine);
    return sorted;
}

} // namespace kiv
