#pragma once
// A batch import or export of other emulators' cheat files, worked out once for kivdb and the window:
// what is stored or written, the report of every file and game, the totals and the summary line. They
// only show the result.
//
// One policy for a file that cannot be imported: a file given by name that cannot be read (or whose game
// the name and ID given do not fit) ends the import before anything is stored; a file found in a folder
// that cannot be read is skipped with a note.

#include "database/document.h"
#include "interchange/disc/dat_file.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/cheat_import.h"
#include "interchange/formats/export_run.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct CheatFilesImported {
    std::string error;              // UTF-8; when not empty, a file cannot be imported and nothing was stored
    std::vector<ReportLine> report; // the notes of every file, in the order of the files
    std::size_t files = 0;          // the files read as cheat files
    GamesStoreResult stored;
    // "N cheats imported into G games from F files, L notes", each count in the singular where it is one.
    std::string summary() const;
};

// The error that ends an import of these files before anything is stored: the first file's that cannot
// be imported; empty when there is none.
std::string importError(const std::vector<FileImport>& imports);

// Stores the games of the files read (importCheatFiles, or the window's answers in place of some) into
// the document, as one step of its history; nothing when a file cannot be imported.
CheatFilesImported importCheatFileBatch(Document& document, std::vector<FileImport> imports,
                                        const Progress& progress = {});

struct CheatFilesExported {
    std::size_t cheats = 0;
    std::size_t files = 0; // written, or that a dry run would write
    // The notes of every game, in the order of the games: a game that gets no file has one of kind
    // game-not-exported with the reason; a file that cannot be written, and the games an export that
    // stopped before its end left, have one each of kind file-skipped.
    std::vector<ReportLine> report;
    std::size_t notes = 0; // the report's lines, also those handed on as they came
    std::string failure;   // UTF-8: that files could not be written, or the folder not written into
    std::string warning;   // UTF-8: files written that may not yet survive a power cut
    // "N cheats exported to F files, L notes", each count in the singular where it is one.
    std::string summary() const;
};

// Exports the blocks (exportCheatFiles): converted on the work threads, the files written into the folder
// without replacing what must stay, a file that cannot be written noted while the export goes on. `run`,
// when given, counts the games done and stops the export between games; the files written by then stay.
// With `each`, every line of the report goes to it as soon as its game's file is written or known not to
// be, and `report` stays empty, so that the lines need not all be held.
CheatFilesExported exportCheatFileBatch(FileSystem& fs, const std::vector<std::string_view>& blocks,
                                        const ExportRequest& request, FilesRun* run = nullptr,
                                        const std::function<void(ReportLine&&)>& each = {});

} // namespace kiv
