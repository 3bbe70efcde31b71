#pragma once
// The cheats of a saved Game Shark code page: every table row that yields a name and at least one code
// becomes a plain cheat, its description made of the category, the current section and the name, its
// codes the stored code lines in page order.

#include "cheats/cheat.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// `category` is the import's category result: empty, or the typed category followed by "\".
std::vector<Cheat> readPageCheats(std::string page, std::string_view category, bool allowWildcards);

// The question asked before codes with wildcards are taken over, and the message that ends an import.
inline constexpr std::string_view kWildcardWarning = "WARNING: You chose import wildcards.\r\n"
                                                     "You MUST enter the extended codes manually, \r\n"
                                                     "otherwise the KIV will not work correctly.\r\n"
                                                     "\r\n"
                                                     "Do you want to continue?";
inline constexpr std::string_view kImportDoneMessage =
    "Import is done.\r\n"
    "\r\n"
    "This feature is designed to be used with Game Shark Code Creator Club\r\n"
    "and GameBuster's Paradise Web Pages\r\n"
    "Please refer to Help to access the web site.\r\n"
    "\r\n"
    "Note: Codes with wild cards are not imported.";

} // namespace kiv
