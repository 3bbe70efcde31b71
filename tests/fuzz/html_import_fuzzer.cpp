// The HTML import on any page: every cheat it finds has a description and stored code lines that stay
// code lines in the database, and storing them all at once gives exactly the game that storing them one
// after the other gives.

#include "base/text.h"
#include "database/cheat_edits.h"
#include "database/game_list.h"
#include "database/import_store.h"
#include "fuzz_input.h"
#include "interchange/page/html_import.h"
#include "interchange/page/import_dialog.h"
#include "interchange/page/page_title.h"

namespace kiv::fuzz {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Every code line is thirteen characters and CR LF. Without wildcards it is eight hex digits, a space and
// four; with them it may hold any characters, but it must still be read as a code line.
void checkCodeLines(std::string_view codes, bool wildcards) {
    require(!codes.empty(), "an imported cheat without codes");
    for (std::size_t at = 0; at < codes.size(); at += 15) {
        const std::string_view line = codes.substr(at, 15);
        require(line.size() == 15 && line.ends_with("\r\n"), "an imported code line of another length");
        require(line.substr(0, 13).find_first_of("\r\n") == npos, "an imported code line holds a line break");
        require(std::string_view("\"&\xA7#.;$?%").find(line[0]) == npos,
                "an imported code line begins like a line of another kind");
        for (std::size_t i = 0; i < 13 && !wildcards; ++i) {
            require(i == 8 ? line[i] == ' ' : isHexDigit(line[i]), "an imported code is not eight hex digits and four");
        }
    }
}

} // namespace

} // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    const std::vector<std::string_view> parts = sections(data, size, 4);
    const bool wildcards = !parts[2].empty() && (parts[2].front() & 1);
    std::string category(parts[1]);
    std::erase_if(category, [](char c) { return c == '\r' || c == '\n'; }); // typed into a one-line field
    if (!category.empty() && !category.ends_with('\\')) {
        category += '\\';
    }
    findPageTitle(parts[0]);
    const std::vector<Cheat> cheats = readPageCheats(std::string(parts[0]), category, wildcards);
    for (const Cheat& cheat : cheats) {
        // A category with nothing to decode stands as it is in front of every description.
        require(category.find_first_of("&<") != npos || cheat.description.starts_with(category),
                "an imported description does not begin with the category");
        require(cheat.description.find_first_of("\r\n") == npos, "an imported description holds a line break");
        checkCodeLines(cheat.codes, wildcards);
    }

    const ImportSettings settings{"Imported Game", category, "SLUS-00001", wildcards};
    Document atOnce;
    atOnce.loadText(std::string(parts[3]));
    Document oneByOne = atOnce;
    const std::size_t rows = listGames(atOnce.text(), "").rows.size();
    storeImportedCheats(atOnce, importTargetOf(settings), cheats, rows);
    for (const Cheat& cheat : cheats) {
        Cheat record;
        record.description = cheat.description;
        record.codes = cheat.codes;
        addCheat(oneByOne,
                 {settings.GameTitle + "#" + settings.GameID, cheat.description, settings.GameTitle, settings.GameID,
                  record},
                 rows);
    }
    require(atOnce.gameCopy() == oneByOne.gameCopy() && atOnce.text() == oneByOne.text(),
            "storing the imported cheats at once differs from storing them one by one");
    return 0;
}
