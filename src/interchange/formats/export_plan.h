#pragma once
// Exporting games into a folder of another emulator's cheat files: which file each game goes into, and
// writing it, without replacing what must stay.

#include "database/document.h"
#include "files/file_system.h"
#include "interchange/disc/dat_file.h"
#include "interchange/formats/cheat_export.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace kiv {

struct PlannedFile {
    GameExport exported;          // `exported.file` is reset when the file is not to be written
    std::filesystem::path path;   // where it goes, when it is written
    std::vector<LossEvent> notes; // about the file, reported before the export's own
};

// The games of the blocks exported for the target and given their files in `folder`: a file name that an
// earlier game of the export has is numbered (libretro, named after games) or not written (named after
// IDs); a DuckStation file whose name is another game's serial and more (one of the export's or a file
// in the folder) is never written beside it, since DuckStation would load it for that game too.
//
// With a DAT, files named after games (libretro) are named after the DAT's name of the disc of the game's
// ID, the name RetroArch loads a disc's cheats by: the first disc of that serial, or the one named as the
// game is (letter case aside); a second game of the same ID takes the serial's next disc not yet written.
// A game whose ID the DAT lacks keeps its own name, noted.
std::vector<PlannedFile> planExport(const std::vector<std::string_view>& blocks, CheatFormat format,
                                    const std::filesystem::path& folder, const DatTable* dat = nullptr);

struct ExportWrite {
    enum class Status { NotWritten, Written, Kept, Failed };
    Status status = Status::NotWritten; // NotWritten: the plan writes no file for the game
    SaveOutcome outcome;                // of the write, when there was one
};

// Writes the planned files by one batch of durable replaces, in order, except those that exist when
// `replace` is not given and the open database's file: those are kept, with a note in their `notes`.
// Gives a write for each file up to the first that fails (that one last, Failed, with the outcome that
// says why): the files after it are not written.
std::vector<ExportWrite> writePlannedFiles(FileSystem& fs, std::span<PlannedFile> files, bool replace,
                                           const std::filesystem::path& database);

// What writePlannedFiles would do, with its notes, writing nothing: Written for each file it would write.
std::vector<ExportWrite> checkPlannedFiles(FileSystem& fs, std::span<PlannedFile> files, bool replace,
                                           const std::filesystem::path& database);

// What the report says of a planned file once it was written or not: the notes about the file, then
// the losses of its export when it was written, or why the game got no file (a file kept lost nothing).
std::vector<LossEvent> reportedNotes(const PlannedFile& file, ExportWrite::Status status);

} // namespace kiv
