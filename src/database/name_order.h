#pragma once
// The games of a text in the order of their lower-case names, as Sort Games first orders them.

#include "database/lowered_headers.h"

#include <cstdint>
#include <vector>

namespace kiv {

struct NameOrder {
    // Header numbers ordered by name, each name compared as the keys begin: followed by "#". Games of
    // one name keep their text order.
    std::vector<std::uint32_t> headers;
    // Where each run of one name begins in `headers`, and the number of headers at the end.
    std::vector<std::uint32_t> runStarts;
    // The runs (numbers into runStarts) that hold a header without its second "#".
    std::vector<std::uint32_t> runsWithoutId;
};

// The work is done in `parts` parts side by side.
NameOrder orderByName(const LoweredHeaders& headers, std::size_t parts);

} // namespace kiv
