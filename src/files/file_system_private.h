#pragma once
// Parts of the real file layer shared by its files, or reached by tests with smaller numbers than the
// program uses.

#include "files/file_system.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// readWholeFile of the real file layer with another limit than kReadLimit.
ReadResult readWholeFileUpTo(const std::filesystem::path& path, std::size_t limit);

// One file of a batch of replaces of the real file layer: where it goes and its content, as pieces
// written one after the other.
struct Replacement {
    const std::filesystem::path& path;
    std::span<const std::string_view> pieces;
    ExpectedTarget expected;
};

// The replaces of each file, in order, as FileSystem::replaceFiles promises; the single replace is a
// batch of one.
std::vector<WriteResult> replaceAll(std::span<const Replacement> files);
// The same for files each of one piece.
std::vector<WriteResult> replaceAll(std::span<const FileContent> files);

// True when two names written alike are one name to the system: exactly equal, or on Windows equal but
// for letter case.
bool sameName(const std::filesystem::path& a, const std::filesystem::path& b);

// The real file layer's folder writer (FileSystem::writeIntoFolder); nothing when the folder cannot be
// opened, with the reason in `error`.
std::unique_ptr<FolderWriter> openFolderWriter(const std::filesystem::path& folder, const FolderWriteOptions& options,
                                               FolderWriter::Done done, std::string& error);

// What the real file layer of every system writes through: its batches of replaces and its folder writer,
// each system's own.
class SystemFileSystem : public FileSystem {
public:
    WriteResult replaceFile(const std::filesystem::path& path, std::string_view data) override {
        return replaceFileWithPieces(path, std::span(&data, 1), {});
    }
    WriteResult replaceFileWithPieces(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                                      const ExpectedTarget& expected) override {
        const Replacement file{path, pieces, expected};
        return replaceAll(std::span(&file, 1)).front();
    }
    std::vector<WriteResult> replaceFiles(std::span<const FileContent> files) override { return replaceAll(files); }
    std::unique_ptr<FolderWriter> writeIntoFolder(const std::filesystem::path& folder,
                                                  const FolderWriteOptions& options, FolderWriter::Done done,
                                                  std::string& error) override {
        return openFolderWriter(folder, options, std::move(done), error);
    }
};

// What a test does, as another program could, at the moment the real file layer puts files it has
// written in place (just before their renames or links): nothing in the program.
void setBeforePlacing(std::function<void()> step);
// Runs that step, if there is one.
void beforePlacing();

} // namespace kiv
