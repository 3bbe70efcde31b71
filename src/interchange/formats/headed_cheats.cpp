/*
 * Gathers lines under the latest cheat, then passes the file-wide counts and each cheat to the
 * collector, so a header must be appended to `cheats` before its code lines are added.
 */
#include "interchange/formats/headed_cheats.h"

namespace kiv {

void HeadedCheats::addLine(std::string_view line) {
    if (cheats.empty()) {
        ++before;
    } else {
        cheats.back().lines.push_back(line);
    }
}

void importHeadedCheats(const HeadedCheats& file, CheatCollector& collector) {
    if (file.before > 0) {
        collector.gameNote(LossKind::LineSkipped, std::to_string(file.before) + " lines before the first cheat");
    }
    if (file.comments > 0) {
        collector.gameNote(LossKind::RemarkLost, std::to_string(file.comments) + " comment lines");
    }
    for (const HeadedCheat& cheat : file.cheats) {
        const std::size_t slot = collector.begin(std::string(cheat.name));
        if (cheat.enabled) {
            collector.note(slot, LossKind::EnableDropped, "the cheat was enabled");
        }
        // The slot is already open here; when no codes come back, keepCodes is skipped and the
        // loop goes on.
        if (std::optional<std::vector<std::string>> codes = readCodeLines(cheat.lines, collector, slot)) {
            keepCodes(collector, slot, std::move(*codes), std::string(cheat.comment));
        }
    }
}

} // namespace kiv
