#pragma once
// Importing other emulators' cheat files from the window: the files read and converted on another thread
// while the progress shows and Cancel can stop it, the name and ID asked for where a file lacks them,
// then everything stored as one step of the history. Cancelled, the database stays as it was.

#include "database/document.h"
#include "interchange/formats/cheat_import.h"
#include "window/platform/prompts.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace kiv {

struct GameQuestion;

struct CheatFilesImportResult {
    GamesStoreResult stored;
    std::size_t files = 0;          // the files read as cheat files and not left out
    std::vector<ReportLine> report; // the notes of every file, in the order of the files
    // "N cheats imported into G games from F files, L notes".
    QString summary() const;
};

class CheatFilesImport {
public:
    // `dat`, when there is one, identifies files without an ID by their names.
    CheatFilesImport(Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat = nullptr);

    // Nothing when the user cancelled (or memory ran out, which has been shown): the database is as it was.
    std::optional<CheatFilesImportResult> run(const std::vector<CheatFileSource>& sources,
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
