// Runs the cheat check on any field values. Whatever it lets through must be storable as it stands: the
// cheat stored, selected again in the editor and checked again passes once more and stores the same
// entry, so an accepted cheat never comes back changed or refused.

#include "base/text.h"
#include "cheats/cheat_composer.h"
#include "cheats/cheat_fields.h"
#include "cheats/cheat_reader.h"
#include "cheats/cheat_validation.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    const std::vector<std::string_view> parts = sections(data, size, 8);
    CheatFields fields;
    fields.gameName = parts[0];
    fields.gameId = parts[1];
    fields.description = parts[2];
    fields.comments = parts[3];
    fields.codes = parts[4];
    fields.extensions = parts[5];
    const std::uint8_t flags = parts[6].empty() ? 0 : static_cast<std::uint8_t>(parts[6].front());
    fields.joker = flags & 1;
    fields.reversed = flags & 2;
    fields.only = flags & 4;
    // The other cheats of the game, for the extension groups that "%" lines name.
    std::string others(parts[7]);
    if (const std::size_t header = others.find("\r\n#"); header != npos) {
        others.resize(header + 2); // they belong to the game, so they end before the next header line
    }
    if (others.starts_with('#')) {
        others.clear();
    }
    if (!others.empty() && !others.ends_with("\r\n")) {
        others += "\r\n";
    }

    const CheatValidation checked = validateCheat(fields, "#Game#\r\n" + others);
    if (!checked.ok()) {
        return 0;
    }
    const CheatFields& valid = checked.fields;
    const std::string header = "#" + valid.gameName + "#" + valid.gameId + "\r\n";
    if (readCheat(header + others, valid.description)) {
        return 0; // the game already has a cheat of that name, which selecting it would show instead
    }
    const std::string entry = composeCheat(storedCheat(valid));
    const std::string block = header + others + entry;

    const std::optional<CheatFields> shown = showCheat(block, valid.description);
    require(shown.has_value(), "a stored cheat is not found under its description");
    require(shown->gameName == valid.gameName && shown->gameId == valid.gameId,
            "a stored cheat's game shows another name or ID");
    const CheatValidation again = validateCheat(*shown, block);
    require(again.ok(), "a stored cheat fails the check when selected again");
    require(composeCheat(storedCheat(again.fields)) == entry, "a stored cheat stores other lines the second time");
    return 0;
}
