#pragma once
// Importing other emulators' cheat files from the window: the files read and converted on another thread
// while the progress shows and Cancel can stop it, the name and ID asked for where a file lacks them,
// then everything stored as one step of the history. Cancelled, the database stays as it was.

#include "database/document.h"
#include "interchange/formats/cheat_file_batch.h"
#include "window/platform/prompts.h"

#include <optional>
#include <vector>

class QWidget;

namespace kiv {

struct GameQuestion;

class CheatFilesImport {
public:
    // `dat`, when there is one, identifies files without an ID by their names.
    CheatFilesImport(Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat = nullptr);

    // Nothing when the user cancelled, or when a file cannot be imported or memory ran out (which has been
    // shown): the database is as it was.
    std::optional<CheatFilesImported> run(const std::vector<CheatFileSource>& sources,
                                          std::optional<CheatFormat> format);

private:
    // Asks about each file whose game lacks its name or ID and imports it again with the answer; false
    // when the user stopped the import.
    bool askForGames(const std::vector<CheatFileSource>& sources, std::vector<FileImport>& imports,
                     std::vector<GameQuestion>& questions);

    Document& document_;
    Prompts& prompts_;
    QWidget* owner_;
    const DatTable* dat_;
};

} // namespace kiv
