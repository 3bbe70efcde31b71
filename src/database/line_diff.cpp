#include "database/line_diff.h"

#include "base/text.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace kiv {

namespace {

using LineIds = std::vector<std::uint32_t>;

// The work the anchored alignment may spend, in lines looked at per line of the two sides; past it the
// open stretches are aligned exactly when small, or else in order.
constexpr std::size_t kWorkPerLine = 32;
// A stretch without anchors is aligned exactly (a longest common run of lines) up to this many pairs of
// lines, and all such stretches together up to the second figure.
constexpr std::size_t kExactPairs = std::size_t{1} << 20;
constexpr std::size_t kAllExactPairs = 8 * kExactPairs;

// Lines a0..a1 of the left side against b0..b1 of the right; `equal` when they are the same lines one
// by one.
struct Stretch {
    std::size_t a0, a1, b0, b1;
    bool equal = false;
};

// Aligns the two sides given as line numbers (equal lines, equal numbers) into rows of Same, LeftOnly and
// RightOnly, in order.
class Aligner {
public:
    Aligner(const LineIds& left, const LineIds& right, std::size_t distinctLines)
        : a_(left), b_(right), countA_(distinctLines), countB_(distinctLines), placeB_(distinctLines) {}

    std::vector<LineDiffRow> align() {
        rows_.reserve(a_.size() + b_.size());
        const std::size_t budget = kWorkPerLine * (a_.size() + b_.size()) + 1024;
        std::size_t work = 0;
        std::size_t exactPairs = 0;
        // The stretches still to align, the next one last.
        std::vector<Stretch> open{{0, a_.size(), 0, b_.size()}};
        while (!open.empty()) {
            Stretch s = open.back();
            open.pop_back();
            if (s.equal) {
                for (std::size_t k = 0; k < s.a1 - s.a0; ++k) {
                    same(s.a0 + k, s.b0 + k);
                }
                continue;
            }
            while (s.a0 < s.a1 && s.b0 < s.b1 && a_[s.a0] == b_[s.b0]) {
                same(s.a0++, s.b0++);
            }
            std::size_t tail = 0;
            while (tail < s.a1 - s.a0 && tail < s.b1 - s.b0 && a_[s.a1 - 1 - tail] == b_[s.b1 - 1 - tail]) {
                ++tail;
            }
            if (tail > 0) {
                open.push_back({s.a1 - tail, s.a1, s.b1 - tail, s.b1, true});
                s.a1 -= tail;
                s.b1 -= tail;
            }
            const std::size_t n = s.a1 - s.a0;
            const std::size_t m = s.b1 - s.b0;
            if (n == 0 || m == 0) {
                inOrder(s);
                continue;
            }
            work += n + m;
            if (work <= budget && splitAtAnchors(s, open)) {
                continue;
            }
            if (n <= kExactPairs / m && exactPairs + n * m <= kAllExactPairs) {
                exactPairs += n * m;
                alignExactly(s);
            } else {
                inOrder(s);
            }
        }
        return std::move(rows_);
    }

private:
    void same(std::size_t i, std::size_t j) { rows_.push_back({LineDiffKind::Same, i, j}); }
    void leftOnly(std::size_t i) { rows_.push_back({LineDiffKind::LeftOnly, i, LineDiffRow::kNone}); }
    void rightOnly(std::size_t j) { rows_.push_back({LineDiffKind::RightOnly, LineDiffRow::kNone, j}); }

    void inOrder(const Stretch& s) {
        for (std::size_t i = s.a0; i < s.a1; ++i) {
            leftOnly(i);
        }
        for (std::size_t j = s.b0; j < s.b1; ++j) {
            rightOnly(j);
        }
    }

    // The lines that occur once on each side of the stretch, in left order, with their place on the right.
    std::vector<std::pair<std::size_t, std::size_t>> uniquePairs(const Stretch& s) {
        for (std::size_t i = s.a0; i < s.a1; ++i) {
            ++countA_[a_[i]];
        }
        for (std::size_t j = s.b0; j < s.b1; ++j) {
            ++countB_[b_[j]];
            placeB_[b_[j]] = j;
        }
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t i = s.a0; i < s.a1; ++i) {
            if (countA_[a_[i]] == 1 && countB_[a_[i]] == 1) {
                pairs.emplace_back(i, placeB_[a_[i]]);
            }
        }
        for (std::size_t i = s.a0; i < s.a1; ++i) {
            countA_[a_[i]] = 0;
        }
        for (std::size_t j = s.b0; j < s.b1; ++j) {
            countB_[b_[j]] = 0;
        }
        return pairs;
    }

    // The longest run of the pairs whose right places rise, in order.
    static std::vector<std::pair<std::size_t, std::size_t>>
    longestRising(const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
        constexpr std::size_t kNoPrevious = static_cast<std::size_t>(-1);
        std::vector<std::size_t> ends; // ends[k]: the pair with the lowest right place ending a run of k + 1
        std::vector<std::size_t> previous(pairs.size(), kNoPrevious);
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            const auto at = std::lower_bound(ends.begin(), ends.end(), pairs[p].second,
                                             [&](std::size_t e, std::size_t place) { return pairs[e].second < place; });
            if (at != ends.begin()) {
                previous[p] = *(at - 1);
            }
            if (at == ends.end()) {
                ends.push_back(p);
            } else {
                *at = p;
            }
        }
        std::vector<std::pair<std::size_t, std::size_t>> run;
        for (std::size_t p = ends.empty() ? kNoPrevious : ends.back(); p != kNoPrevious; p = previous[p]) {
            run.push_back(pairs[p]);
        }
        std::reverse(run.begin(), run.end());
        return run;
    }

    // Cuts the stretch at the lines it holds once on each side, as far as they keep their order; false
    // when it has none.
    bool splitAtAnchors(const Stretch& s, std::vector<Stretch>& open) {
        const auto anchors = longestRising(uniquePairs(s));
        if (anchors.empty()) {
            return false;
        }
        std::size_t a1 = s.a1;
        std::size_t b1 = s.b1;
        for (auto anchor = anchors.rbegin(); anchor != anchors.rend(); ++anchor) {
            const auto [i, j] = *anchor;
            open.push_back({i + 1, a1, j + 1, b1});
            open.push_back({i, i + 1, j, j + 1, true});
            a1 = i;
            b1 = j;
        }
        open.push_back({s.a0, a1, s.b0, b1});
        return true;
    }

    // A longest common run of lines, by the table of the longest runs from each pair of places on.
    void alignExactly(const Stretch& s) {
        const std::size_t n = s.a1 - s.a0;
        const std::size_t m = s.b1 - s.b0;
        std::vector<std::uint32_t> longest((n + 1) * (m + 1), 0);
        const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return longest[i * (m + 1) + j]; };
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t j = m; j-- > 0;) {
                at(i, j) = a_[s.a0 + i] == b_[s.b0 + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < n && j < m) {
            if (a_[s.a0 + i] == b_[s.b0 + j]) {
                same(s.a0 + i++, s.b0 + j++);
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                leftOnly(s.a0 + i++);
            } else {
                rightOnly(s.b0 + j++);
            }
        }
        inOrder({s.a0 + i, s.a1, s.b0 + j, s.b1});
    }

    const LineIds& a_;
    const LineIds& b_;
    std::vector<std::uint32_t> countA_;
    std::vector<std::uint32_t> countB_;
    std::vector<std::size_t> placeB_;
    std::vector<LineDiffRow> rows_;
};

// Between two Same rows the left lines and the right lines each follow on; they are set beside each
// other in order, a changed line beside the line it replaces (or beside an equal one, where the
// alignment gave up looking).
std::vector<LineDiffRow> pairChanges(const std::vector<LineDiffRow>& rows, const LineIds& a, const LineIds& b) {
    std::vector<LineDiffRow> paired;
    paired.reserve(rows.size());
    for (std::size_t k = 0; k < rows.size();) {
        if (rows[k].kind == LineDiffKind::Same) {
            paired.push_back(rows[k++]);
            continue;
        }
        std::size_t firstLeft = LineDiffRow::kNone;
        std::size_t firstRight = LineDiffRow::kNone;
        std::size_t lefts = 0;
        std::size_t rights = 0;
        for (; k < rows.size() && rows[k].kind != LineDiffKind::Same; ++k) {
            if (rows[k].kind == LineDiffKind::LeftOnly) {
                firstLeft = lefts++ == 0 ? rows[k].left : firstLeft;
            } else {
                firstRight = rights++ == 0 ? rows[k].right : firstRight;
            }
        }
        const std::size_t both = std::min(lefts, rights);
        for (std::size_t p = 0; p < both; ++p) {
            const std::size_t i = firstLeft + p;
            const std::size_t j = firstRight + p;
            paired.push_back({a[i] == b[j] ? LineDiffKind::Same : LineDiffKind::Changed, i, j});
        }
        for (std::size_t p = both; p < lefts; ++p) {
            paired.push_back({LineDiffKind::LeftOnly, firstLeft + p, LineDiffRow::kNone});
        }
        for (std::size_t p = both; p < rights; ++p) {
            paired.push_back({LineDiffKind::RightOnly, LineDiffRow::kNone, firstRight + p});
        }
    }
    return paired;
}

} // namespace

std::vector<std::string_view> splitBlockLines(std::string_view block) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end = findCrLf(block, 0); end != npos; end = findCrLf(block, start)) {
        lines.push_back(block.substr(start, end - start));
        start = end + kCrLf.size();
    }
    if (start < block.size()) {
        lines.push_back(block.substr(start));
    }
    return lines;
}

std::vector<LineDiffRow> diffLines(const std::vector<std::string_view>& left,
                                   const std::vector<std::string_view>& right) {
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    numbers.reserve(left.size() + right.size());
    const auto numbered = [&](const std::vector<std::string_view>& lines) {
        LineIds ids;
        ids.reserve(lines.size());
        for (const std::string_view line : lines) {
            ids.push_back(numbers.try_emplace(line, static_cast<std::uint32_t>(numbers.size())).first->second);
        }
        return ids;
    };
    const LineIds a = numbered(left);
    const LineIds b = numbered(right);
    return pairChanges(Aligner(a, b, numbers.size()).align(), a, b);
}

} // namespace kiv
