// The folder writer of a file layer that has none of its own: one replace after the other, a taken name
// found by a look before it; and the one that only looks.

#include "files/file_system.h"

namespace kiv {

namespace {

// Carries each file through to its result inside add, so results reach done_ in the order of the
// files. With writes_ false it takes the same decisions but changes nothing, and Written then
// means that the file would be written.
class FileByFileWriter final : public FolderWriter {
public:
    FileByFileWriter(FileSystem& fs, std::filesystem::path folder, FolderWriteOptions options, Done done, bool writes)
        : fs_(fs), folder_(std::move(folder)), options_(options), done_(std::move(done)), writes_(writes) {}

    void add(std::span<const File> files) override {
        for (const File& file : files) {
            addOne(file.name, file.data);
        }
    }

    // No file waits for its name here, so all that is left to tell is the first durability reason
    // replaceFile gave. It stays empty when nothing was written.
    std::string finish() override { return notDurable_; }

private:
    void addOne(const std::filesystem::path& name, std::string_view data) {
        const std::filesystem::path path = folder_ / name;
        FolderFileResult result;
        const bool taken = fs_.regularFileSize(path).has_value();
        // The stamp is asked for only when the name is taken and a guarded file is set, so a stamp
        // present below also means that options_.guarded may be dereferenced.
        const std::optional<FileStamp> stamp = taken && options_.guarded ? fs_.stampOf(path) : std::nullopt;
        // Tested before Keep, so that the guarded file is reported as Guarded under either setting
        // of `taken`.
        if (stamp && stamp->id() == *options_.guarded) {
            result.status = FolderFileResult::Status::Guarded;
        } else if (taken && options_.taken == TakenName::Keep) {
            result.status = FolderFileResult::Status::Kept;
        } else if (!writes_) {
            result.status = FolderFileResult::Status::Written;
        } else {
            const WriteResult written = fs_.replaceFile(path, data);
            switch (written.status) {
            case WriteResult::Status::WrittenNotDurable:
                // The file has its name and counts as written. Only the first reason is kept, for
                // finish to return.
                if (notDurable_.empty()) {
                    notDurable_ = written.error;
                }
                [[fallthrough]];
            case WriteResult::Status::Written:
                result.status = FolderFileResult::Status::Written;
                break;
            case WriteResult::Status::ReadOnlyTarget:
                result.status = FolderFileResult::Status::ReadOnlyTarget;
                result.error = written.error;
                break;
            // The status stays at its default, Failed.
            case WriteResult::Status::Failed:
                result.error = written.error;
                break;
            }
        }
        done_(std::move(result));
    }

    // Held by reference: the file layer has to outlive the writer.
    FileSystem& fs_;
    std::filesystem::path folder_;
    FolderWriteOptions options_;
    Done done_;
    bool writes_;
    std::string notDurable_;
};

} // namespace

std::unique_ptr<FolderWriter> FileSystem::writeIntoFolder(const std::filesystem::path& folder,
                                                          const FolderWriteOptions& options, FolderWriter::Done done,
                                                          std::string&) {
    // Opening touches no folder, so the error string stays as it was and the writer is never null.
    // A folder that cannot be written to shows up in the files' own results.
    return std::make_unique<FileByFileWriter>(*this, folder, options, std::move(done), true);
}

std::unique_ptr<FolderWriter> lookIntoFolder(FileSystem& fs, const std::filesystem::path& folder,
                                             const FolderWriteOptions& options, FolderWriter::Done done) {
    return std::make_unique<FileByFileWriter>(fs, folder, options, std::move(done), false);
}

} // namespace kiv
