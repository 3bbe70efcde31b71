#include "database/key_placement.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace kiv {

namespace {

// Places blocks one by one, each before the first placed one its key goes before. Since cutting two texts
// to one length keeps their order, a subtree whose greatest header does not compare greater than the
// key holds no header that does: the first place is found by one descent of an implicit treap.
class Placement {
public:
    explicit Placement(const LoweredHeaders& headers) : headers_(headers) {}

    // Places the given headers, in the order given, and appends them to `order` as placed.
    void place(std::span<const std::uint32_t> members, std::vector<std::uint32_t>& order) {
        reset(members);
        std::string buffer;
        for (std::uint32_t node = 0; node < members_.size(); ++node) {
            best_[node] = node;
            const std::uint32_t position = firstGreater(headers_.key(members_[node], buffer));
            auto [before, after] = split(root_, position);
            root_ = join(join(before, node), after);
        }
        appendInOrder(order);
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    void reset(std::span<const std::uint32_t> members) {
        const std::size_t n = members.size();
        members_.assign(members.begin(), members.end());
        root_ = kNone;
        left_.assign(n, kNone);
        right_.assign(n, kNone);
        size_.assign(n, 1);
        best_.resize(n);
        priority_.resize(n);
        rankOf_.resize(n);
        std::vector<std::uint32_t> byText(n);
        std::iota(byText.begin(), byText.end(), 0U);
        std::sort(byText.begin(), byText.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return placed(a) < placed(b); });
        for (std::size_t i = 0; i < n; ++i) {
            const bool tie = i > 0 && placed(byText[i - 1]) == placed(byText[i]);
            rankOf_[byText[i]] = tie ? rankOf_[byText[i - 1]] : static_cast<std::uint32_t>(i);
        }
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        for (auto& p : priority_) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            p = static_cast<std::uint32_t>(state);
        }
    }

    void appendInOrder(std::vector<std::uint32_t>& order) const {
        std::vector<std::uint32_t> stack;
        std::uint32_t t = root_;
        while (t != kNone || !stack.empty()) {
            while (t != kNone) {
                stack.push_back(t);
                t = left_[t];
            }
            t = stack.back();
            stack.pop_back();
            order.push_back(members_[t]);
            t = right_[t];
        }
    }

    std::string_view placed(std::uint32_t node) const { return headers_.placed(members_[node]); }

    bool keyGoesBefore(std::string_view loweredKey, std::uint32_t node) const {
        return loweredKey < placed(node).substr(0, loweredKey.size());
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

    const LoweredHeaders& headers_;
    std::vector<std::uint32_t> members_; // header number of each node
    std::vector<std::uint32_t> left_, right_, size_, best_, priority_, rankOf_;
    std::uint32_t root_ = kNone;
};

// A few games are placed as the procedure says, each after a walk along the ones placed before it.
void placeFew(const LoweredHeaders& headers, std::span<std::uint32_t> members) {
    std::string buffer;
    for (std::size_t placed = 1; placed < members.size(); ++placed) {
        const std::uint32_t member = members[placed];
        const std::string_view key = headers.key(member, buffer);
        std::size_t at = 0;
        while (at < placed && !(key < headers.placed(members[at]).substr(0, key.size()))) {
            ++at;
        }
        std::copy_backward(members.begin() + at, members.begin() + placed, members.begin() + placed + 1);
        members[at] = member;
    }
}

} // namespace

void placeOneByOne(const LoweredHeaders& headers, std::span<std::uint32_t> members) {
    constexpr std::size_t kFew = 16;
    if (members.size() <= kFew) {
        placeFew(headers, members);
        return;
    }
    std::vector<std::uint32_t> order;
    order.reserve(members.size());
    Placement(headers).place(members, order);
    std::copy(order.begin(), order.end(), members.begin());
}

} // namespace kiv
