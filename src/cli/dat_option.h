#pragma once
// The --dat option of the commands that name discs: the DAT file read into its table.

#include "cli/cli_support.h"
#include "interchange/disc/dat_file.h"

#include <optional>

namespace kiv::cli {

// The --dat option's record, for the commands that take it.
OptionRecord datOption(std::string help);

// The DAT the arguments name; nothing after reporting why it cannot be read. `given` is false without
// --dat, and the result is then an empty table.
std::optional<DatTable> readDatOption(const Streams& io, const ParsedArguments& args, bool& given);

} // namespace kiv::cli
