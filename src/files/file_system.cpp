/*
 * Default bodies for the file layer, built on the calls a layer must supply itself: chunked and
 * positional reads go through readWholeFile, and replaces of pieces or batches through
 * replaceFile. A layer that overrides none of them therefore works, at the cost of holding whole
 * texts in memory. Beside them stand path helpers and the step run just before written files are
 * put in place, which one function-local static holds.
 */
#include "files/file_system.h"

#include "files/file_system_private.h"

namespace kiv {

namespace fs = std::filesystem;

ReadResult FileSystem::readInChunks(const fs::path& path, const std::function<void(std::string_view)>& take) {
    ReadResult read = readWholeFile(path);
    if (read.ok) {
        take(read.data);
        // The chunk was a view into this text, so `take` must have copied whatever it wants to
        // keep.
        read.data.clear();
    }
    return read;
}

namespace {

// A file read whole, read again at any place from memory.
class FileInMemory final : public PositionalFile {
public:
    explicit FileInMemory(std::string data) : data_(std::move(data)) {}
    std::uint64_t size() const override { return data_.size(); }
    std::optional<std::size_t> readAt(std::uint64_t offset, char* into, std::size_t room, std::string&) const override {
        // Tested before the copy, which throws for an offset beyond the end. Of 10 bytes, a read
        // of 4 at offset 8 gives 2, and one at 10 gives 0.
        if (offset >= data_.size()) {
            return 0;
        }
        return data_.copy(into, room, static_cast<std::size_t>(offset));
    }

private:
    std::string data_;
};

} // namespace

PositionalOpenResult FileSystem::openForPositionalReads(const fs::path& path) {
    ReadResult read = readWholeFile(path);
    if (!read.ok) {
        return {nullptr, std::move(read.error)};
    }
    return {std::make_unique<FileInMemory>(std::move(read.data)), {}};
}

WriteResult FileSystem::replaceFileWithPieces(const fs::path& path, std::span<const std::string_view> pieces,
                                              const ExpectedTarget& expected) {
    if (expected.checked) {
        const std::optional<FileStamp> now = stampOf(path);
        // Only device and inode are compared, so an edit in place passes. No stamp matches only
        // when no file is expected.
        if ((now ? std::optional<FileId>(now->id()) : std::nullopt) != expected.file) {
            return {WriteResult::Status::Failed, std::string(kReplacedMeanwhile)};
        }
    }
    std::string data;
    for (std::string_view piece : pieces) {
        data.append(piece);
    }
    return replaceFile(path, data);
}

std::vector<WriteResult> FileSystem::replaceFiles(std::span<const FileContent> files) {
    std::vector<WriteResult> results;
    for (const FileContent& file : files) {
        results.push_back(replaceFile(file.path, file.data));
        // The failed result stays last: when the second of three files fails, two results come
        // back.
        if (!results.back().ok()) {
            break;
        }
    }
    return results;
}

std::vector<WriteResult> replaceAll(std::span<const FileContent> files) {
    std::vector<Replacement> replacements;
    replacements.reserve(files.size());
    for (const FileContent& file : files) {
        // Path and piece refer into `files`, which must stay unchanged until the call below
        // returns.
        replacements.push_back({file.path, std::span(&file.data, 1), {}});
    }
    return replaceAll(replacements);
}

std::optional<FileStamp> FileSystem::stampOf(const fs::path&) {
    return std::nullopt;
}

LockResult FileSystem::lockForChange(const fs::path&, std::optional<std::chrono::milliseconds>) {
    // Success with an empty lock: ExpectedTarget::heldBy then expects no file, which agrees with
    // the default stampOf finding none.
    return {true, FileLock(), {}};
}

namespace {

std::function<void()>& placingStep() {
    static std::function<void()> step;
    return step;
}

} // namespace

void setBeforePlacing(std::function<void()> step) {
    placingStep() = std::move(step);
}

void beforePlacing() {
    // A copy: the step may set another in its place while it runs.
    if (const std::function<void()> step = placingStep()) {
        step();
    }
}

bool fileExists(const fs::path& path, FileSystem& fileSystem) {
    const auto size = fileSystem.regularFileSize(path);
    // An empty file counts as not there.
    return size && *size > 0;
}

std::string addSlash(std::string path) {
    constexpr char separator = static_cast<char>(fs::path::preferred_separator);
    // Windows takes "/" as a separator too.
    const bool ends = !path.empty() && (path.back() == separator || (separator == '\\' && path.back() == '/'));
    // An empty path becomes the separator alone.
    if (!ends) {
        path.push_back(separator);
    }
    return path;
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error)) {
        return true;
    }
    // Two existing files that are not equivalent differ, however alike their names. Names decide
    // only when at least one is missing.
    if (fs::exists(a, error) && fs::exists(b, error)) {
        return false;
    }
    const auto normal = [](const fs::path& path) {
        std::error_code ignored;
        const fs::path absolute = fs::absolute(path, ignored);
        // When no absolute form can be had, the path is normalized as given; this step works on
        // the text alone, so the file need not exist.
        return (absolute.empty() ? path : absolute).lexically_normal();
    };
    return sameName(normal(a), normal(b));
}

} // namespace kiv
