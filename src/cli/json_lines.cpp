#include "cli/json_lines.h"

namespace kiv::cli {

std::string jsonLine(const Json& record) {
    // Text that is no UTF-8 (a path the system names in other bytes) shows U+FFFD where it cannot be read.
    return record.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

void printJson(const Streams& io, const Json& record) {
    io.out << jsonLine(record);
}

void printSummary(const Streams& io, Json summary) {
    Json line;
    line["summary"] = std::move(summary);
    printJson(io, line);
}

} // namespace kiv::cli
