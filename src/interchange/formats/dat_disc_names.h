#pragma once
// A DAT's names of the discs of an ID, as the lint compares them with the database's game names (each
// name as the database would store it).

#include "database/lint.h"
#include "interchange/disc/dat_file.h"

namespace kiv {

// The lint's disc names of `dat`, which must outlive the result.
decltype(LintOptions::discNames) datDiscNames(const DatTable& dat);

} // namespace kiv
