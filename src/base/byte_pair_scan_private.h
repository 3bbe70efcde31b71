#pragma once
// The first look with a chosen vector width, for the tests that compare each width with a plain walk.

#include "base/byte_pair_scan.h"

#include <cstddef>
#include <string_view>

namespace kiv {

enum class ScanVectors {
    Portable, // sixteen bytes, on any processor
    Widest,   // the widest the processor has (AVX2 where there is AVX2), else the portable ones
};

// Whether this processor has vectors wider than the portable ones.
bool widestScanVectorsAvailable();

std::size_t findBytePairWith(ScanVectors vectors, std::string_view text, std::size_t from, const BytePair& pair);

} // namespace kiv
