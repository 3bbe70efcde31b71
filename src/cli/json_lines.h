#pragma once
// Output for scripts (--json): one JSON object a line, the same records as the text output with named
// fields, then one summary object {"summary": {...}}. Database bytes go into a record as UTF-8 (toUtf8).

#include "cli/cli_support.h"

#include <nlohmann/json.hpp>

namespace kiv::cli {

// Objects keep their fields in the order they were given, as a reader of the lines expects them.
using Json = nlohmann::ordered_json;

// The record as one line.
std::string jsonLine(const Json& record);
void printJson(const Streams& io, const Json& record);
void printSummary(const Streams& io, Json summary);

} // namespace kiv::cli
