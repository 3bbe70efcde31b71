#pragma once

#include <string_view>
#include <unordered_set>

namespace kiv {

// The extension groups of a game block that "%" lines can refer to: the names after "&" of its group
// description lines, taken as the reader takes them (trimmed). Built on first use, so a check without
// "%" lines costs nothing; the block must outlive it.
class ExtensionGroups {
public:
    explicit ExtensionGroups(std::string_view block) : block_(block) {}
    bool contains(std::string_view name) const;

private:
    std::string_view block_;
    mutable bool indexed_ = false;
    mutable std::unordered_set<std::string_view> names_;
};

} // namespace kiv
