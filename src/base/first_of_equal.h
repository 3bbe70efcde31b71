#pragma once
// The first of equal items: which earlier item a new one equals, found through an open-addressing table
// of the items' hashes and numbers. One allocation for any number of items and no copy of what they
// hold, where a node-based map allocates for every item.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kiv {

inline std::uint64_t hashOfText(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

class FirstOfEqual {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Room for `items` items without growing.
    explicit FirstOfEqual(std::size_t items = 0) { slots_.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * items))); }

    // The first item recorded with this hash for which `equals(item)` holds; when there is none, `item` is
    // recorded and returned.
    template <typename Equals> std::size_t firstOf(std::uint64_t hash, std::size_t item, Equals&& equals) {
        if (2 * (count_ + 1) > slots_.size()) {
            grow();
        }
        Slot& slot = slotOf(hash, equals);
        if (slot.item == kNone) {
            slot = {hash, item};
            ++count_;
        }
        return slot.item;
    }

    // The first item recorded with this hash for which `equals(item)` holds; kNone when there is none.
    template <typename Equals> std::size_t find(std::uint64_t hash, Equals&& equals) const {
        return const_cast<FirstOfEqual*>(this)->slotOf(hash, equals).item;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t item = kNone;
    };

    template <typename Equals> Slot& slotOf(std::uint64_t hash, Equals& equals) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.item == kNone || (slot.hash == hash && equals(slot.item))) {
                return slot;
            }
        }
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.item != kNone) {
                std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
                while (slots_[at].item != kNone) {
                    at = (at + 1) & mask;
                }
                slots_[at] = slot;
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace kiv
