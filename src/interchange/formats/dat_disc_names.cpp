/*
 * Looks up the discs of an ID in the DAT, which the returned function holds by reference; an ID
 * without discs gives nullopt, not an empty list, and the renaming flag is ignored.
 */
#include "interchange/formats/dat_disc_names.h"

#include "interchange/formats/imported_game.h"

namespace kiv {

decltype(LintOptions::discNames) datDiscNames(const DatTable& dat) {
    return [&dat](std::string_view id) -> std::optional<std::vector<std::string>> {
        const std::vector<const DatDisc*> discs = dat.discsOfSerial(id);
        if (discs.empty()) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (const DatDisc* disc : discs) {
            bool changed = false;
            names.push_back(storedGameName(disc->name, changed));
        }
        return names;
    };
}

} // namespace kiv
