#include "database/game_sort.h"

#include "base/text_case.h"
#include "database/layout.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace kiv {

namespace {

struct Header {
    std::size_t start;   // the "#"
    std::size_t lineEnd; // its CR LF
};

// Places blocks one by one. A placed block is compared through its header text after the "#" with its
// CR LF; only that much of the text can decide, because a key never holds a CR LF. Those texts are kept
// lowered and packed together, so that every comparison is a plain byte comparison within a few
// megabytes rather than across the whole text. Since cutting two texts to one length keeps their order,
// a subtree whose greatest header does not compare greater than the key holds no header that does: the
// first place is found by one descent of an implicit treap.
class Placement {
public:
    Placement(std::string_view body, const std::vector<Header>& headers) {
        const std::size_t n = headers.size();
        loweredStart_.reserve(n + 1);
        std::string packed;
        for (const Header& h : headers) {
            loweredStart_.push_back(packed.size());
            packed.append(body.substr(h.start + 1, h.lineEnd + 2 - (h.start + 1)));
        }
        loweredStart_.push_back(packed.size());
        lowered_ = toLower(packed);
        left_.assign(n, kNone);
        right_.assign(n, kNone);
        size_.assign(n, 1);
        best_.resize(n);
        priority_.resize(n);
        rankOf_.resize(n);
        std::vector<std::uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0U);
        std::sort(order.begin(), order.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return placed(a) < placed(b); });
        for (std::size_t i = 0; i < n; ++i) {
            const bool tie = i > 0 && placed(order[i - 1]) == placed(order[i]);
            rankOf_[order[i]] = tie ? rankOf_[order[i - 1]] : static_cast<std::uint32_t>(i);
        }
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        for (auto& p : priority_) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            p = static_cast<std::uint32_t>(state);
        }
    }

    void insert(std::uint32_t node, std::string_view loweredKey) {
        best_[node] = node;
        const std::uint32_t position = firstGreater(loweredKey);
        auto [before, after] = split(root_, position);
        root_ = join(join(before, node), after);
    }

    template <typename Visit> void inOrder(Visit&& visit) const {
        std::vector<std::uint32_t> stack;
        std::uint32_t t = root_;
        while (t != kNone || !stack.empty()) {
            while (t != kNone) {
                stack.push_back(t);
                t = left_[t];
            }
            t = stack.back();
            stack.pop_back();
            visit(t);
            t = right_[t];
        }
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // The header text after the "#", with its CR LF, in lower case.
    std::string_view placed(std::uint32_t j) const {
        return std::string_view(lowered_).substr(loweredStart_[j], loweredStart_[j + 1] - loweredStart_[j]);
    }

    bool keyGoesBefore(std::string_view loweredKey, std::uint32_t j) const {
        return loweredKey < placed(j).substr(0, loweredKey.size());
    }

    std::uint32_t sizeOf(std::uint32_t t) const { return t == kNone ? 0 : size_[t]; }

    void update(std::uint32_t t) {
        size_[t] = 1 + sizeOf(left_[t]) + sizeOf(right_[t]);
        std::uint32_t best = t;
        for (std::uint32_t child : {left_[t], right_[t]}) {
            if (child != kNone && rankOf_[best_[child]] > rankOf_[best]) {
                best = best_[child];
            }
        }
        best_[t] = best;
    }

    // Number of placed blocks before the first one the key goes before (all of them when none).
    std::uint32_t firstGreater(std::string_view key) const {
        std::uint32_t t = root_;
        if (t == kNone || !keyGoesBefore(key, best_[t])) {
            return sizeOf(t);
        }
        std::uint32_t position = 0;
        for (;;) {
            const std::uint32_t l = left_[t];
            if (l != kNone && keyGoesBefore(key, best_[l])) {
                t = l;
            } else if (keyGoesBefore(key, t)) {
                return position + sizeOf(l);
            } else {
                position += sizeOf(l) + 1;
                t = right_[t];
            }
        }
    }

    // Splits into the first `count` nodes and the rest.
    std::pair<std::uint32_t, std::uint32_t> split(std::uint32_t t, std::uint32_t count) {
        if (t == kNone) {
            return {kNone, kNone};
        }
        if (sizeOf(left_[t]) >= count) {
            auto [a, b] = split(left_[t], count);
            left_[t] = b;
            update(t);
            return {a, t};
        }
        auto [a, b] = split(right_[t], count - sizeOf(left_[t]) - 1);
        right_[t] = a;
        update(t);
        return {t, b};
    }

    std::uint32_t join(std::uint32_t a, std::uint32_t b) {
        if (a == kNone) {
            return b;
        }
        if (b == kNone) {
            return a;
        }
        if (priority_[a] > priority_[b]) {
            right_[a] = join(right_[a], b);
            update(a);
            return a;
        }
        left_[b] = join(a, left_[b]);
        update(b);
        return b;
    }

    std::string lowered_;
    std::vector<std::size_t> loweredStart_;
    std::vector<std::uint32_t> left_, right_, size_, best_, priority_, rankOf_;
    std::uint32_t root_ = kNone;
};

} // namespace

PiecedText sortGames(std::string_view text, const SortStep& step) {
    PiecedText sorted;
    std::string_view body = withoutClosingLine(text);
    if (!body.empty() && !endsWithCrLf(body)) {
        std::string completed(body);
        endLastLine(completed);
        body = sorted.keep(std::move(completed));
    }

    std::vector<Header> headers;
    forEachHeaderLine(body, [&](std::size_t pos, std::string_view line) {
        headers.push_back({pos, pos + line.size()});
    });
    auto blockOf = [&](std::size_t i) {
        const std::size_t end = i + 1 < headers.size() ? headers[i + 1].start : body.size();
        return body.substr(headers[i].start, end - headers[i].start);
    };

    Placement placement(body, headers);
    std::string key;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (step) {
            step(i, blockOf(i));
        }
        key = toLower(gameKey(body.substr(headers[i].start, headers[i].lineEnd - headers[i].start)));
        placement.insert(static_cast<std::uint32_t>(i), key);
    }

    sorted.append(body.substr(0, headers.empty() ? body.size() : headers.front().start));
    placement.inOrder([&](std::uint32_t i) { sorted.append(blockOf(i)); });
    sorted.append(kClosingLine);
    return sorted;
}

} // namespace kiv
