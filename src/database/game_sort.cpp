#include "database/game_sort.h"

#include "base/text_case.h"
#include "database/layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace kiv {

namespace {

struct Header {
    std::size_t start;   // the "#"
    std::size_t lineEnd; // its CR LF
};

// The header texts after the "#", each with its CR LF, in lower case and packed together. A placed block
// is compared through that text only: a key never holds a CR LF, so nothing beyond it can decide. Packed,
// every comparison stays within a few megabytes rather than reaching across the whole text.
class LoweredHeaders {
public:
    LoweredHeaders(std::string_view body, const std::vector<Header>& headers) {
        start_.reserve(headers.size() + 1);
        nameEnd_.reserve(headers.size());
        for (const Header& h : headers) {
            start_.push_back(lowered_.size());
            const std::string_view afterHash = body.substr(h.start + 1, h.lineEnd + 2 - (h.start + 1));
            const std::size_t hash = afterHash.find('#');
            nameEnd_.push_back(lowered_.size() + (hash == npos ? afterHash.size() - 2 : hash));
            lowered_.append(afterHash);
        }
        start_.push_back(lowered_.size());
        for (char& c : lowered_) {
            c = toLowerByte(c);
        }
    }

    std::size_t count() const { return nameEnd_.size(); }

    // The text after the "#" with its CR LF, as a placed block is compared.
    std::string_view placed(std::uint32_t j) const { return piece(start_[j], start_[j + 1]); }
    std::string_view name(std::uint32_t j) const { return piece(start_[j], nameEnd_[j]); }
    bool hasSecondHash(std::uint32_t j) const { return lowered_[nameEnd_[j]] == '#'; }

    // The lowered key: name + "#" + ID.
    std::string_view key(std::uint32_t j, std::string& buffer) const {
        if (hasSecondHash(j)) {
            return piece(start_[j], start_[j + 1] - 2);
        }
        buffer.assign(name(j)).push_back('#');
        return buffer;
    }

private:
    std::string_view piece(std::size_t from, std::size_t to) const {
        return std::string_view(lowered_).substr(from, to - from);
    }

    std::string lowered_;
    std::vector<std::size_t> start_, nameEnd_;
};

// Places blocks one by one, each before the first placed one its key goes before. Since cutting two texts
// to one length keeps their order, a subtree whose greatest header does not compare greater than the
// key holds no header that does: the first place is found by one descent of an implicit treap.
class Placement {
public:
    explicit Placement(const LoweredHeaders& headers) : headers_(headers) {}

    // Places the given headers, in the order given, and appends them to `order` as placed.
    void place(const std::vector<std::uint32_t>& members, std::vector<std::uint32_t>& order) {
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

    void reset(const std::vector<std::uint32_t>& members) {
        const std::size_t n = members.size();
        members_ = members;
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

unsigned byteAt(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

// Compares lowered names as the keys begin: each name followed by "#".
int compareNames(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    if (const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common); c != 0) {
        return c;
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? int{'#'} - int(byteAt(b, common)) : int(byteAt(a, common)) - int{'#'};
}

// The first eight bytes of the name followed by "#", zeros after it, as a number that compares as those
// bytes do. A name holds no "#", so no such text begins another: two of them that differ already differ
// inside both, and two different numbers order their names as compareNames does.
std::uint64_t namePrefix(std::string_view name) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned byte = i < name.size() ? byteAt(name, i) : i == name.size() ? unsigned{'#'} : 0U;
        prefix = prefix << 8 | byte;
    }
    return prefix;
}

// The headers in placed order. A key and a placed text of two different names differ inside both, at
// the first byte where the names followed by "#" differ, so games of different names keep the order of
// their names whatever else is placed: only the games of one name need placing one by one. A header
// without its second "#" breaks this: its placed text goes on after the name with a CR, not a "#", so a
// longer name that goes on with a byte from CR up to '"' compares one way against its key and the other
// way against its placed text. When a text has such a pair, every game is placed one by one.
std::vector<std::uint32_t> placedOrder(const LoweredHeaders& headers) {
    const auto n = static_cast<std::uint32_t>(headers.count());
    struct Entry {
        std::uint64_t prefix;
        std::uint32_t header;
    };
    std::vector<Entry> entries(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        entries[i] = {namePrefix(headers.name(i)), i};
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        const int c = compareNames(headers.name(a.header), headers.name(b.header));
        return c != 0 ? c < 0 : a.header < b.header;
    });
    std::vector<std::uint32_t> byName(n);
    std::transform(entries.begin(), entries.end(), byName.begin(), [](const Entry& e) { return e.header; });

    // Runs of equal names, each in text order.
    std::vector<std::uint32_t> runStarts;
    bool orderedByName = true;
    for (std::uint32_t i = 0; i < n;) {
        const std::string_view name = headers.name(byName[i]);
        bool withoutId = false;
        std::uint32_t end = i;
        for (; end < n && headers.name(byName[end]) == name; ++end) {
            withoutId = withoutId || !headers.hasSecondHash(byName[end]);
        }
        if (withoutId && i > 0) {
            // The name just before is, among the longer names that go on with a byte below "#", the one
            // whose next byte is the greatest.
            const std::string_view before = headers.name(byName[i - 1]);
            orderedByName =
                !(before.size() > name.size() && before.starts_with(name) && byteAt(before, name.size()) >= '\r');
        }
        if (!orderedByName) {
            break;
        }
        runStarts.push_back(i);
        i = end;
    }
    runStarts.push_back(n);

    std::vector<std::uint32_t> order;
    order.reserve(n);
    Placement placement(headers);
    if (!orderedByName) {
        std::vector<std::uint32_t> all(n);
        std::iota(all.begin(), all.end(), 0U);
        placement.place(all, order);
        return order;
    }
    std::vector<std::uint32_t> run;
    for (std::size_t r = 0; r + 1 < runStarts.size(); ++r) {
        if (runStarts[r + 1] - runStarts[r] == 1) {
            order.push_back(byName[runStarts[r]]);
            continue;
        }
        run.assign(byName.begin() + runStarts[r], byName.begin() + runStarts[r + 1]);
        placement.place(run, order);
    }
    return order;
}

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
    if (step) {
        for (std::size_t i = 0; i < headers.size(); ++i) {
            step(i, blockOf(i));
        }
    }

    sorted.append(body.substr(0, headers.empty() ? body.size() : headers.front().start));
    for (const std::uint32_t i : placedOrder(LoweredHeaders(body, headers))) {
        sorted.append(blockOf(i));
    }
    sorted.append(kClosingLine);
    return sorted;
}

} // namespace kiv
