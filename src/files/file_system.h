#pragma once
// The file layer: every operating-system call on files lives behind this interface, so that tests can
// make any step fail and the rest of the program never touches the platform.

#include "base/path_text.h"
#include "files/folder_writer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// The largest file that is ever read whole: far above any real database (a few MB) or page, and low
// enough that an endless input such as /dev/zero is refused before it fills memory.
inline constexpr std::uintmax_t kReadLimit = std::uintmax_t{1} << 30;
// The reason given for a file over the limit.
inline constexpr std::string_view kTooLarge = "File too large (over 1 GiB)";
// The reason given for a device, pipe, socket or descriptor where a file was to be read or written.
inline constexpr std::string_view kNotRegularFile = "Not a regular file";
// Why an existing file may not be replaced: its read-only flag (no write permission for anyone), or a
// file system mounted read-only.
inline constexpr std::string_view kReadOnlyFlag = "It is marked read-only";
inline constexpr std::string_view kReadOnlyFileSystem = "Its file system is read-only";

// What tells one version of a file on disk from another: a replacement gives a new file, an edit in
// place a new size or time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
    FileId id() const { return {device, inode}; }
};

struct ReadResult {
    bool ok = false;
    std::string data;
    std::string error; // the system's reason when !ok
};

struct WriteResult {
    // WrittenNotDurable: the file was replaced, but its folder could not be flushed to disk, so the
    // replacement may not survive a power cut; `error` says why.
    enum class Status { Written, WrittenNotDurable, ReadOnlyTarget, Failed };
    Status status = Status::Failed;
    std::string error; // the system's reason when Failed or WrittenNotDurable
    bool ok() const { return status == Status::Written || status == Status::WrittenNotDurable; }
};

// An exclusive hold on a file for a read, change and write that no other program may interleave with.
// Released when destroyed. An empty lock holds nothing: there was no file to hold.
class FileLock {
public:
    struct Held {
        virtual ~Held() = default;
    };
    FileLock() = default;
    FileLock(std::unique_ptr<Held> held, FileId file) : held_(std::move(held)), file_(file) {}
    bool holds() const { return held_ != nullptr; }
    // The file held; nothing for an empty lock.
    std::optional<FileId> lockedFile() const { return holds() ? std::optional<FileId>(file_) : std::nullopt; }

private:
    std::unique_ptr<Held> held_;
    FileId file_;
};

struct LockResult {
    bool ok = false;
    FileLock lock;
    std::string error;          // why the lock could not be had
    bool heldElsewhere = false; // another program held it for as long as the lock was waited for
};

// The reason given when another program holds the lock of a file; the system may tell which program.
inline constexpr std::string_view kHeldElsewhere = "The file is being changed by another program";

// What the path of a replace must still lead to just before the new file takes its place: the file that
// was locked and read, or no file when there was none. A file another program put there meanwhile is
// then never lost: the replace refuses (kReplacedMeanwhile). Unchecked, whatever is there is replaced.
struct ExpectedTarget {
    bool checked = false;
    std::optional<FileId> file; // when checked: the file there; nothing: no file may be there
    static ExpectedTarget heldBy(const FileLock& lock) { return {true, lock.lockedFile()}; }
};

inline constexpr std::string_view kReplacedMeanwhile =
    "Another program put another file in its place since it was read; nothing was written";

// One file of a batch of replaces: where it goes and what it holds.
struct FileContent {
    std::filesystem::path path;
    std::string_view data;
};

// A file open to be read at any place, from several threads at once: how a scan of a whole file on
// several threads reads it, each thread its own parts.
class PositionalFile {
public:
    virtual ~PositionalFile() = default;
    // The file's size when it was opened.
    virtual std::uint64_t size() const = 0;
    // Reads up to `room` bytes from `offset` on into `into`: how many, 0 at the end of the file; nothing,
    // with the system's reason in `reason`, on an error.
    virtual std::optional<std::size_t> readAt(std::uint64_t offset, char* into, std::size_t room,
                                              std::string& reason) const = 0;
};

struct PositionalOpenResult {
    std::unique_ptr<PositionalFile> file; // nothing when the file cannot be read
    std::string error;                    // the system's reason then
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Reads the whole file; a file (or an endless input) of more than kReadLimit bytes is refused.
    virtual ReadResult readWholeFile(const std::filesystem::path& path) = 0;
    // Reads the file from start to end and hands it to `take` in consecutive chunks that all pass
    // through one reused buffer, so that a file that is only scanned is never held whole. `data` of the
    // result stays empty. By default the whole file is read and handed over as one chunk.
    virtual ReadResult readInChunks(const std::filesystem::path& path,
                                    const std::function<void(std::string_view chunk)>& take);
    // Opens the file to be read at any place; a file of more than kReadLimit bytes is refused. By default
    // the whole file is read and the reads are served from memory.
    virtual PositionalOpenResult openForPositionalReads(const std::filesystem::path& path);
    // Reads at most `maxBytes` from the start of the file.
    virtual ReadResult readStart(const std::filesystem::path& path, std::size_t maxBytes) = 0;
    // Writes a temporary file beside the target, flushes it to disk and renames it over the target, so
    // the target holds either its old or its new content. A target this user may not write is left
    // alone; so is anything but a regular file or a new file in a real folder. A replaced file keeps
    // its owner, group, mode, extended attributes and access lists, or is not replaced. Behind a
    // symbolic link the file it points to is written.
    virtual WriteResult replaceFile(const std::filesystem::path& path, std::string_view data) = 0;
    // The same with the content given as pieces written one after the other, so that a text made of
    // parts of others need not be joined first, and with what the path must lead to when the new file
    // takes its place. By default the file's stamp is looked at, then the pieces are joined and
    // replaceFile writes them.
    virtual WriteResult replaceFileWithPieces(const std::filesystem::path& path,
                                              std::span<const std::string_view> pieces, const ExpectedTarget& expected);
    // Replaces each file as replaceFile does, in order, but makes them durable together, which for many
    // small files is far faster than one replace after the other. Gives a result for each file up to the
    // first that is not written (that one's result last): the files before it are in place, it and those
    // after it are left as they were, and no temporary file remains. Each file is flushed to disk before
    // it is put in place, and its place after that; one whose place cannot be flushed is
    // WrittenNotDurable. By default the files are replaced one after the other.
    virtual std::vector<WriteResult> replaceFiles(std::span<const FileContent> files);
    virtual bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) = 0;
    // Size of a regular file; nothing for a missing file, a directory or an invalid name.
    virtual std::optional<std::uintmax_t> regularFileSize(const std::filesystem::path& path) = 0;
    // The stamp of the file now; nothing when it is missing or the file system cannot tell.
    virtual std::optional<FileStamp> stampOf(const std::filesystem::path& path);
    // Waits for the exclusive hold on the existing file at `path` (behind links, as a write would find
    // it), at most `wait` when one is given. A missing file, or one that cannot be written anyway,
    // gives an empty lock. By default nothing is held.
    virtual LockResult lockForChange(const std::filesystem::path& path,
                                     std::optional<std::chrono::milliseconds> wait = std::nullopt);
    // Opens the folder for new files written by their names in it (FolderWriter); nothing when it cannot
    // be opened, with the reason in `error`. By default each file is written by replaceFile once its
    // name is looked up, and its result is known at once.
    virtual std::unique_ptr<FolderWriter> writeIntoFolder(const std::filesystem::path& folder,
                                                          const FolderWriteOptions& options, FolderWriter::Done done,
                                                          std::string& error);
};

FileSystem& realFileSystem();

// A folder writer that writes nothing: each file's result is what a write would find by a look at its
// name (Written where nothing stands in the way).
std::unique_ptr<FolderWriter> lookIntoFolder(FileSystem& fs, const std::filesystem::path& folder,
                                             const FolderWriteOptions& options, FolderWriter::Done done);

// True when the path names a file longer than zero bytes.
bool fileExists(const std::filesystem::path& path, FileSystem& fs = realFileSystem());

// The path with the directory separator appended unless it already ends in one.
std::string addSlash(std::string path);

// True when the two names are one file: the same file on disk when both are there, whatever their
// spellings (either separator and any letter case on Windows, "." and "..", links); for a name that is
// not there, the same name once absolute and normal (letter case aside on Windows).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

enum class StandardStream { Output, Error };
// True when the program's standard output (or error) goes to a terminal rather than a file or pipe.
bool isTerminal(StandardStream stream);

} // namespace kiv
