#pragma once
// The merge plan with its work cut into a given number of parts, so that tests can try any cut.

#include "database/merge.h"

#include <cstddef>

namespace kiv {

// planMerge with the work done in `parts` parts side by side; planMerge picks the parts by the size of
// the texts. The plan does not depend on the parts.
MergePlan planMergeInParts(std::string_view open, std::string_view merged, std::size_t parts,
                           const Progress& progress = {});

} // namespace kiv
