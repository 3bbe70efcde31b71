#pragma once
// Exporting games into a folder of another emulator's cheat files, one file per game: converted on
// several threads, named by the plan, written into the folder without replacing what must stay, and
// reported game by game as soon as each file's fate is known, so that memory stays bounded however many
// games there are.

#include "files/file_system.h"
#include "interchange/disc/dat_file.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/files_run.h"
#include "interchange/formats/loss_report.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct ExportRequest {
    CheatFormat format = CheatFormat::DuckStation; // one the export writes
    std::filesystem::path folder;                  // which must exist
    bool replace = false;           // replace files (and links) that have a file's name; else they are kept, noted
    bool dryRun = false;            // write nothing: the report says what the export would do
    std::filesystem::path database; // the open database's file, which is never written over
    const DatTable* dat = nullptr;  // with one, files named after games take its disc names
};

// What became of one game of the export.
struct ExportedGame {
    // NotWritten: the game makes no file; Kept: its file's name is taken and stays; Failed: its file
    // could not be written (its note says why).
    enum class Status { NotWritten, Written, Kept, Failed };
    std::string key; // Windows-1252
    Status status = Status::NotWritten;
    std::size_t cheats = 0;       // in the file written
    std::vector<LossEvent> notes; // about the file, then what the export lost when the file was written
};

struct ExportSummary {
    std::size_t games = 0; // reported; fewer than the blocks when the run was stopped
    std::size_t files = 0; // written
    std::size_t failed = 0;
    std::size_t cheats = 0;
    std::size_t notes = 0;
    std::string error;      // UTF-8: the folder cannot be written into at all, and nothing was
    std::string notDurable; // UTF-8: the files are in place but may not yet survive a power cut, and why
};

// Exports the blocks (game blocks of the database, header line first) in order, the games converted on
// the work threads; `report` gets each game in that order. Once `run` is stopped, the games not yet
// begun are left out.
ExportSummary exportCheatFiles(FileSystem& fs, const std::vector<std::string_view>& blocks,
                               const ExportRequest& request, const std::function<void(ExportedGame&&)>& report,
                               FilesRun* run = nullptr);

} // namespace kiv
