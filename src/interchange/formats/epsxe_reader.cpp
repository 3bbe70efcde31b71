/*
 * Sorts lines by their first character into new cheats, counted comments and code lines for the
 * headed-file reader.
 */
#include "interchange/formats/epsxe_reader.h"

#include "interchange/formats/headed_cheats.h"

namespace kiv {

CheatFileContent readEpsxeFile(std::string_view bytes) {
    const HeadedFileRules rules{kWhiteSpace, {}};
    return readHeadedFile(bytes, rules, [](std::string_view line, HeadedCheats& file, CheatCollector&) {
        // The first character is read without a check, so the callback relies on getting non-empty
        // lines.
        if (line[0] == '#') {
            file.cheats.push_back({trimWhiteSpace(line.substr(1)), {}, false, {}});
        } else if (line[0] == ';') {
            ++file.comments;
        } else {
            file.addLine(line);
        }
    });
}

} // namespace kiv
