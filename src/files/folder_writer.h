#pragma once
// Writing many new files into one folder, each by its name there: the export of a database into other
// emulators' cheat files, one file per game.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kiv {

// What tells one file on disk from another, whatever names it: the device it is on and its number there.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

// What a write into a folder does with a name that is taken already.
enum class TakenName { Keep, Replace };

struct FolderWriteOptions {
    TakenName taken = TakenName::Keep;
    // A file that is never replaced, whatever `taken` says: the open database.
    std::optional<FileId> guarded;
};

struct FolderFileResult {
    // Kept: the name was taken (by a file, a link, anything but a folder) and stays as it was, also when
    // it was taken while the file was written. Guarded: the name is the guarded file's.
    // ReadOnlyTarget: the file there may not be replaced; `error` says why.
    enum class Status { Written, Kept, Guarded, ReadOnlyTarget, Failed };
    Status status = Status::Failed;
    std::string error; // the system's reason, when neither Written nor Kept
    static FolderFileResult of(Status status, std::string error = {}) { return {status, std::move(error)}; }
    static FolderFileResult failure(std::string reason) { return of(Status::Failed, std::move(reason)); }
};

// Writes new files into an open folder. No link in the folder is ever followed: with TakenName::Replace a
// link is replaced by the file, with Keep it stays. Each file's data is on disk before it gets its name,
// so a crash leaves a name with its old content or its new one, never a part of it. Files get their
// names in bunches; their results come to the callback given when the writer was opened, in the order
// the files were added, once known.
class FolderWriter {
public:
    // A file to write: its name in the folder (never a path) and its content.
    struct File {
        std::filesystem::path name;
        std::string_view data;
    };
    using Done = std::function<void(FolderFileResult)>;
    virtual ~FolderWriter() = default;
    // Writes the files, side by side where the system can; their data may go once this returns.
    virtual void add(std::span<const File> files) = 0;
    // Gives every file added its name and result, then flushes the folder to disk. Empty when done, else
    // why the names given may not yet survive a power cut.
    virtual std::string finish() = 0;
};

} // namespace kiv
