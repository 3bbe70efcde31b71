#pragma once
// Importing other emulators' cheat files: each file read in its format (detected from its content, or
// given), each of its games given the name and ID it goes under (the file's own, or the ones the user
// gave), and the report of everything that did not come across as it was.

#include "database/games_store.h"
#include "files/file_system.h"
#include "interchange/disc/dat_file.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/files_run.h"
#include "interchange/formats/loss_report.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct ImportRequest {
    std::optional<CheatFormat> format; // nothing: detected from each file's content
    std::optional<std::string> name;   // the game name for every game of the file (Windows-1252)
    std::optional<std::string> id;     // the game ID for every game of the file (Windows-1252)
    bool onlyCheatFiles = false;       // a folder's file: one whose content is of no format is passed over
    const DatTable* dat = nullptr;     // a game without an ID is looked up by its name in this DAT
};

struct CheatFileSource {
    std::filesystem::path path;
    bool fromFolder = false; // found in a folder rather than named: read only when it is a cheat file
};

// One line of the report: the key of the game it is about (Windows-1252; empty for a note about a file)
// and the event.
struct ReportLine {
    std::string key;
    LossEvent event;
    std::string text() const; // as lossLine gives it
};

struct FileImport {
    std::optional<CheatFormat> format; // nothing: the file is not read as a cheat file
    std::vector<GameImport> games;     // the games to store, with the name and ID each goes under
    std::vector<ReportLine> notes;
    std::string error; // UTF-8; when not empty, the file cannot be imported at all (it cannot be read, or
                       // the name and ID given do not fit it): nothing of the import may be stored
};

// Imports a file's content; `shownName` names the file in the notes about it, `fileName` is its name
// without folder (UTF-8), from which some formats take the game's ID or name. A game that ends without
// an ID is not imported (noted); an ID the editor's check refuses is noted.
FileImport importCheatFile(std::string_view shownName, std::string_view fileName, std::string_view bytes,
                           const ImportRequest& request);

// Reads and imports one file: a folder's file that cannot be read is a note, a file named on its own an
// error.
FileImport importCheatFileFrom(FileSystem& fs, const CheatFileSource& file, const ImportRequest& request);

// Reads and imports the files on up to `workers` threads at once; the results are in the order of the
// files. A file that cannot be read has the system's reason as its error. Once `run` is stopped, the
// files not yet begun stay unread, with an empty FileImport.
std::vector<FileImport> importCheatFiles(FileSystem& fs, const std::vector<CheatFileSource>& files,
                                         const ImportRequest& request, unsigned workers, FilesRun* run = nullptr);

} // namespace kiv
