/*
 * Folder calls that take the system's failures as error codes: a test, a creation and a listing
 * sorted by name. The listing covers the folder's own entries and does not descend into
 * subfolders.
 */
#include "files/folder_listing.h"

#include "base/path_text.h"

#include <algorithm>
#include <system_error>

namespace kiv {

bool isFolder(const std::filesystem::path& path) {
    std::error_code ignored;
    // A path that cannot be looked at counts as no folder.
    return std::filesystem::is_directory(path, ignored);
}

bool makeFolder(const std::filesystem::path& path, std::string& error) {
    std::error_code failed;
    // Missing parents are made too, and a folder already there is no error.
    std::filesystem::create_directories(path, failed);
    if (failed) {
        error = failed.message();
        return false;
    }
    return true;
}

std::optional<std::vector<std::filesystem::path>> filesInFolder(const std::filesystem::path& folder,
                                                                std::string& error) {
    std::error_code failed;
    std::filesystem::directory_iterator entries(folder, failed);
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::directory_iterator end; !failed && entries != end; entries.increment(failed)) {
        std::error_code ignored;
        // Whatever is not a folder is listed, also a link whose target is missing or a pipe, so that its
        // reader can say why it was not read.
        if (!entries->is_directory(ignored)) {
            files.push_back(entries->path());
        }
    }
    // A failed step also ends the loop, so this tells it from a normal end; a partial list is
    // never returned.
    if (failed) {
        error = failed.message();
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::filesystem::path>> named;
    named.reserve(files.size());
    for (std::filesystem::path& file : files) {
        named.emplace_back(utf8FromPath(file.filename()), std::move(file));
    }
    // Names compare byte by byte, the same under any locale: "B" comes before "a", and "x10"
    // before "x2".
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < named.size(); ++i) {
        files[i] = std::move(named[i].second);
    }
    return files;
}

} // namespace kiv
