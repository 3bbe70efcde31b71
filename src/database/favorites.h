#pragma once
// The favourites database beside the program: Add to Favorites copies the checked-out game into it,
// Switch to Favorites swaps it with the open database on disk and loads the open path again.

#include "database/document.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kiv {

inline constexpr std::string_view kFavoritesFileName = "favorites.inf";

struct FavoritesOutcome {
    bool failed = false;
    std::string message; // UTF-8: what the user must be told when it failed (empty when a save reported it)
};

// Puts the checked-out block in front of the games of the favourites file, or creates the file holding
// the block and the closing line. The document does not change.
FavoritesOutcome addToFavorites(const Document& document, const std::filesystem::path& favoritesPath);

struct SwitchOutcome : FavoritesOutcome {
    bool reloaded = false; // the document was loaded anew: the game list must be filled again
};

// All or nothing: unsaved changes are saved first through `save` (false stops the switch); the files
// are swapped by three renames, and when one fails the renames already done are undone; the open
// path is then loaded again. Should an undo fail too, the document follows its file, so that its text
// is never saved under the other database's name.
SwitchOutcome switchToFavorites(Document& document, const std::filesystem::path& favoritesPath,
                                const std::function<bool()>& save);

} // namespace kiv
