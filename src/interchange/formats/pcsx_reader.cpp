/*
 * Reads PCSX cheat files by handing readHeadedFile the trimming rules and a callback that sorts
 * lines into comments, cheat headers and lines of the current cheat.
 */
#include "interchange/formats/pcsx_reader.h"

#include "interchange/formats/headed_cheats.h"

namespace kiv {

namespace {

// PCSX trims every byte from 0x01 to 0x20.
constexpr std::string_view kPcsxSpace = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"
                                        "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x20";

} // namespace

CheatFileContent readPcsxFile(std::string_view bytes) {
    const HeadedFileRules rules{kPcsxSpace, "a byte order mark, which PCSX does not read: it loses the first cheat"};
    return readHeadedFile(bytes, rules, [](std::string_view line, HeadedCheats& file, CheatCollector& collector) {
        // The line is only reported here; it is still taken whole below.
        if (line.size() > kPcsxLongestLine) {
            collector.gameNote(LossKind::LineTooLong, "PCSX cuts a line of " + std::to_string(line.size()) +
                                                          " characters into pieces: \"" +
                                                          std::string(line.substr(0, 40)) + "...\"");
        }
        // The first character is read without a size check, so the callback relies on getting
        // lines that are not empty.
        if (line[0] == '#' || line[0] == ';' || line[0] == '/' || line[0] == '"') {
            ++file.comments;
        } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // The name is a view into the line, not a copy, so the text behind it must outlive the
            // collected cheats. "[]" gives an empty name.
            HeadedCheat cheat;
            cheat.name = line.substr(1, line.size() - 2);
            cheat.enabled = cheat.name.starts_with('*');
            if (cheat.enabled) {
                cheat.name.remove_prefix(1);
            } else if (cheat.name.starts_with(" *")) {
                // "[ *Hub]" gives the name "*Hub", not enabled, whereas "[*Hub]" gives "Hub",
                // enabled.
                cheat.name.remove_prefix(1); // the space that keeps a "*" of the name from meaning "enabled"
            }
            file.cheats.push_back(cheat);
        } else {
            file.addLine(line);
        }
    });
}

} // namespace kiv
