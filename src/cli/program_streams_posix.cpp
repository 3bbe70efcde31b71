#include "cli/program_streams.h"

namespace kiv::cli {

// A POSIX terminal takes UTF-8 bytes, and the streams write bytes as they are.
struct ProgramStreams::Consoles {};

ProgramStreams::ProgramStreams() = default;
ProgramStreams::~ProgramStreams() = default;

} // namespace kiv::cli
