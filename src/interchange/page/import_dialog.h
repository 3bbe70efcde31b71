#pragma once
// The data side of the import dialog: the fields it opens with, and the checks of Accept, which hand
// back either the four import results or the message to show and the field to focus.

#include "database/import_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The results the import reads once the dialog has closed; an empty GameTitle means Cancel.
struct ImportSettings {
    std::string GameTitle;
    std::string Category; // empty, or the typed category followed by "\"
    std::string GameID;
    bool AllowWildcards = false;
};

struct ImportDialogFields {
    bool typedTitleMode = false; // the second "Game Title:" option: a typed title and a category
    std::string pageTitle;       // txtGameTitle 0
    std::string typedTitle;      // txtGameTitle 1
    std::string category;        // txtCategory
    std::string gameId;          // txtID
    bool allowWildcards = false; // chkAllowWildcards
};

enum class ImportDialogField { PageTitle, TypedTitle, Category, GameId };

struct ImportDialogFailure {
    std::string message; // lines joined by CR LF
    ImportDialogField focus;
};

struct ImportDialogAccept {
    ImportDialogFields fields; // the fields as the checks leave them: trimmed where the checks trim them
    ImportSettings settings;   // the results, when accepted
    std::optional<ImportDialogFailure> failure;
    bool accepted() const { return !failure; }
};

// The checks of Accept, in their order.
ImportDialogAccept acceptImportDialog(ImportDialogFields fields);

// The dialog as the import opens it: the page's title in the page title and category fields, the selected
// game (if any) in the typed title and ID fields, else "SLUS-00000" as the ID.
ImportDialogFields openImportDialog(std::string_view pageTitle, std::string_view selectedName,
                                    std::optional<std::string_view> selectedId);

// The game the dialog chose.
inline ImportTarget importTargetOf(const ImportSettings& settings) {
    return {settings.GameTitle, settings.GameID};
}

// A character typed into the ID field: a to z become capitals.
char typedIdCharacter(char typed);

} // namespace kiv
