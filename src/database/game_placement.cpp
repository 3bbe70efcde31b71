/*
 * Keeps header lines in a sequence that need not be sorted and finds where a new one belongs. The
 * sequence is a binary tree whose in-order walk gives the order of the lines, with pseudo-random
 * priorities to keep it shallow. Placing a line splits the tree at the first header the key goes
 * before and joins the parts again around the new node. A node's number is its index in all the
 * arrays, so they grow together.
 */
#include "database/game_placement.h"

#include "base/text_case.h"

#include <algorithm>
#include <cstring>

namespace kiv {

bool keyGoesBefore(std::string_view loweredKey, std::string_view headerText) {
    // Only the common length counts: key "abc" goes before "ABD", as c is less than d, but not
    // before "ab" or "abcd".
    const std::size_t length = std::min(loweredKey.size(), headerText.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto k = static_cast<unsigned char>(loweredKey[i]);
        const auto h = static_cast<unsigned char>(toLowerByte(headerText[i]));
        if (k != h) {
            return k < h;
        }
    }
    return false; // equal, or the header text is the beginning of the key
}

namespace {

// keyGoesBefore for a header text in lower case already, which the case map leaves as it is: the first
// byte that differs decides, as the bytes' numbers.
bool loweredKeyGoesBefore(std::string_view loweredKey, std::string_view loweredText) {
    const std::size_t length = std::min(loweredKey.size(), loweredText.size());
    // The length test keeps memcmp away from the null pointer an empty view may hold; an empty key
    // goes before nothing.
    return length > 0 && std::memcmp(loweredKey.data(), loweredText.data(), length) < 0;
}

} // namespace

void PlacementOrder::reserve(std::size_t headers) {
    for (auto* nodes : {&left_, &right_, &priority_, &greatest_}) {
        nodes->reserve(headers);
    }
    texts_.reserve(headers);
    fronts_.reserve(headers);
}

std::uint32_t PlacementOrder::append(std::string_view loweredText) {
    const std::uint32_t node = make(loweredText);
    root_ = join(root_, node);
    return node;
}

std::uint32_t PlacementOrder::place(std::string_view loweredKey, std::string_view loweredText) {
    const std::uint32_t node = make(loweredText);
    // With b, a, c appended, key b goes before c only: the split gives b, a and c, and inOrder
    // then answers 0, 1, 3, 2.
    const auto [before, from] = split(root_, loweredKey);
    root_ = join(join(before, node), from);
    return node;
}

std::vector<std::uint32_t> PlacementOrder::inOrder() const {
    std::vector<std::uint32_t> order;
    order.reserve(texts_.size());
    std::vector<std::uint32_t> stack;
    for (std::uint32_t t = root_; t != kNone || !stack.empty();) {
        while (t != kNone) {
            stack.push_back(t);
            t = left_[t];
        }
        t = stack.back();
        stack.pop_back();
        order.push_back(t);
        t = right_[t];
    }
    return order;
}

std::uint32_t PlacementOrder::make(std::string_view loweredText) {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    std::uint64_t front = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        // The first byte ends up highest and short texts are padded with zeros, so the numbers
        // compare as the bytes do: "ab" gives 0x6162000000000000.
        front = front << 8 | (i < loweredText.size() ? static_cast<unsigned char>(loweredText[i]) : 0);
    }
    const auto node = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(loweredText);
    fronts_.push_back(front);
    left_.push_back(kNone);
    right_.push_back(kNone);
    priority_.push_back(seed_);
    greatest_.push_back(node);
    return node;
}

bool PlacementOrder::greater(std::uint32_t a, std::uint32_t b) const {
    return fronts_[a] != fronts_[b] ? fronts_[a] > fronts_[b] : texts_[a] > texts_[b];
}

// Must follow each change of a node's children, lower nodes first, since it relies on their stored
// results.
void PlacementOrder::update(std::uint32_t node) {
    std::uint32_t best = node;
    for (const std::uint32_t child : {left_[node], right_[node]}) {
        if (child != kNone && greater(greatest_[child], best)) {
            best = greatest_[child];
        }
    }
    greatest_[node] = best;
}

bool PlacementOrder::holdsIn(std::uint32_t tree, std::string_view loweredKey) const {
    // A key that does not go before the greatest text goes before none in the tree.
    return tree != kNone && loweredKeyGoesBefore(loweredKey, texts_[greatest_[tree]]);
}

// The order cut before the first header line the key goes before.
std::pair<std::uint32_t, std::uint32_t> PlacementOrder::split(std::uint32_t tree, std::string_view loweredKey) {
    if (!holdsIn(tree, loweredKey)) {
        return {tree, kNone};
    }
    if (holdsIn(left_[tree], loweredKey)) {
        const auto [before, from] = split(left_[tree], loweredKey);
        left_[tree] = from;
        update(tree);
        return {before, tree};
    }
    if (loweredKeyGoesBefore(loweredKey, texts_[tree])) {
        const std::uint32_t before = left_[tree];
        left_[tree] = kNone;
        update(tree);
        return {before, tree};
    }
    // Neither the left subtree nor this node matched, so the first match lies on the right.
    const auto [before, from] = split(right_[tree], loweredKey);
    right_[tree] = before;
    update(tree);
    return {tree, from};
}

// Puts all of left before all of right without comparing positions by text; the higher priority
// becomes the root.
std::uint32_t PlacementOrder::join(std::uint32_t left, std::uint32_t right) {
    if (left == kNone || right == kNone) {
        return left == kNone ? right : left;
    }
    if (priority_[left] > priority_[right]) {
        right_[left] = join(right_[left], right);
        update(left);
        return left;
    }
    left_[right] = join(left, left_[right]);
    update(right);
    return right;
}

} // namespace kiv
