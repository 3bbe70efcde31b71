#pragma once
// The open database: its text, its file, and the one game checked out for editing. The main window
// owns one; the command-line tool uses one per command.

#include "base/file_system.h"
#include "database/game_list.h"
#include "database/game_sort.h"
#include "database/pieced_text.h"
#include "database/progress.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct LoadResult {
    bool ok = false;
    std::string error; // the system's reason
};

struct SaveOutcome {
    // ChangedOnDisk: nothing was written, since another program changed the file after it was loaded or
    // last saved; the user decides whether to overwrite it.
    enum class Status { Saved, CannotReplace, CouldNotSave, ChangedOnDisk };
    Status status = Status::CouldNotSave;
    std::filesystem::path name; // the file written, or that could not be written
    std::string reason;         // the system's reason for CouldNotSave
    std::string notDurable;     // when Saved: why the new file may not yet survive a power cut
    bool saved() const { return status == Status::Saved; }
    // The message a user sees when the save failed.
    std::string message() const;
    // The warning a user sees when the file was saved but may not survive a power cut; empty otherwise.
    std::string warning() const;
};

// Whether the editor's save may overwrite a file that another program changed since it was loaded.
enum class SaveChoice { AskIfChanged, Overwrite };

// How long the editor's save waits for another program that is changing the file.
inline constexpr std::chrono::seconds kSaveLockWait{5};

// The outcome of a file write, as the save reports it: a written file must also be found non-empty.
SaveOutcome outcomeOfWrite(const std::filesystem::path& target, const WriteResult& written, FileSystem& fs);

struct CheckOut {
    bool existed = false;            // false: a new game's bare header line was inserted
    std::vector<std::string> cheats; // listed names, for a game that existed
};

class Document {
public:
    explicit Document(FileSystem& fileSystem = realFileSystem()) : fs_(fileSystem) {}

    // Document state.
    std::string dbcontent;
    std::filesystem::path dbfile;
    std::string selectedgame;
    std::string gamecontent;
    bool DataChanged = false;
    std::size_t gameindex = 0;

    FileSystem& fileSystem() const { return fs_; }

    // Replaces the document with the file's text; on failure nothing changes.
    LoadResult load(const std::filesystem::path& path);

    bool isCheckedOut() const { return !gamecontent.empty() && !selectedgame.empty(); }

    // Refills the game list: checks the game in and checks nothing out.
    GameListing FillGames(std::string_view filter, const Progress& progress = {});

    // Checks the current game in, then checks out the game of `key`; a game the text does not hold gets
    // its header line at its alphabetical place, and `gameindex` its row (`listRows` when it goes last).
    CheckOut FillCheats(const std::string& key, std::size_t listRows, const Progress& progress = {});

    // Puts the edited copy back in place of the block of `key`, when something was edited.
    void UpdateGame(const std::string& key, const Progress& progress = {});
    // Checks the checked-out game in, if there is one.
    void checkIn(const Progress& progress = {});

    std::vector<std::string> ListCheats(const Progress& progress = {}) const;

    // Delete Game: cuts the block of `key` out; `name` is shown in the progress text. Edits of another
    // checked-out game are checked in first; the deleted game's own edits are dropped.
    bool RemoveGame(const std::string& key, std::string_view name, const Progress& progress = {});

    // Sort Games. True when the text changed.
    bool SortGames(const SortStep& step = {});
    // What Sort Games makes of the text, as pieces of it, with the text itself left as it is.
    PiecedText sortedText(const SortStep& step = {});

    // Merge Database with the merged file's text. True when the text changed.
    bool MergeDatabase(std::string mergedText, const Progress& progress = {});
    // What Merge Database makes of the text, as pieces of it and of `otherText`, which must outlive the
    // result; nothing when merging changes nothing. The text itself is left as it is.
    std::optional<PiecedText> mergedWith(std::string_view otherText, const Progress& progress = {});

    // The save of the editor under a name the user gave: ".inf" appended unless the name ends with it;
    // on success the document is unmodified and the file is the open one. The file is held locked while
    // it is written. Saving over the open file when another program changed it since it was loaded or
    // last saved gives ChangedOnDisk and writes nothing, unless the choice is to overwrite it.
    SaveOutcome SaveDatabase(std::filesystem::path name, const Progress& progress = {},
                             SaveChoice choice = SaveChoice::AskIfChanged);
    // Checks the game in, closes the text and replaces the file atomically; the document's file and flag
    // stay as they are.
    SaveOutcome writeDatabase(const std::filesystem::path& target, const Progress& progress = {});
    // The same with another text, as sort or merge give it, in place of the document's own.
    SaveOutcome writeDatabase(const std::filesystem::path& target, PiecedText text, const Progress& progress = {});

    // Reads a database file as the editor reads it (a last line ".end" gets its CR LF).
    ReadResult readDatabaseFile(const std::filesystem::path& path) const;

private:
    // The block of `selectedgame` as the text holds it; empty when the text does not hold it.
    std::string_view checkedOutBlock() const;

    FileSystem& fs_;
    // The open file as it was loaded or last saved, to notice a change by another program.
    std::optional<FileStamp> diskStamp_;
};

} // namespace kiv
