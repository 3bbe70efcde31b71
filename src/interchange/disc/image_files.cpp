/*
 * Turns names from cue sheets and playlists into names inside the listing's folder, and serves
 * reads from files of one real folder. Both length() and read() go through open(), which keeps a
 * few streams in a map by name, so repeated reads of one image do not reopen it. Because the
 * streams are shared, read() sets the position and state anew for each call.
 */
#include "interchange/disc/image_files.h"

#include "base/path_text.h"
#include "base/text_case.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace kiv {

namespace {

// A playlist of many discs opens one file after the other; a few stay open for the next reads.
constexpr std::size_t kOpenFilesKept = 8;

// Empty pieces are kept, so "a//b" gives "a", "" and "b"; the caller skips them.
std::vector<std::string> pathPieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        if (c == '/' || c == '\\') {
            pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(std::move(piece));
    return pieces;
}

} // namespace

std::optional<std::string> siblingName(const std::string& listing, std::string_view given) {
    if (given.empty() || given.front() == '/' || given.front() == '\\' ||
        (given.size() >= 2 && given[1] == ':')) { // a drive letter: C:\ or C:name
        return std::nullopt;
    }
    const std::size_t slash = listing.find_last_of('/');
    // Keeps the slash, so pieces are simply appended: listing "discs/game.cue" with given
    // ".\tracks\t1.bin" becomes "discs/tracks/t1.bin".
    std::string name = slash == std::string::npos ? std::string() : listing.substr(0, slash + 1);
    bool first = true;
    for (const std::string& piece : pathPieces(given)) {
        // Refused anywhere in the name, even where a later piece would lead back into the folder,
        // as in "a/../b".
        if (piece == "..") {
            return std::nullopt;
        }
        if (piece.empty() || piece == ".") {
            continue;
        }
        if (!first) {
            name += '/';
        }
        name += piece;
        first = false;
    }
    // Letter case aside: on Windows and on many disc folders "GAME.CUE" is the same file as "game.cue".
    if (first || equalsNoCase(name, listing)) {
        return std::nullopt;
    }
    return name;
}

struct FolderImageFiles::OpenFile {
    std::ifstream stream;
    std::uint64_t length = 0;
};

FolderImageFiles::FolderImageFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
FolderImageFiles::~FolderImageFiles() = default;

// The pointer belongs to open_ and holds until a later call opens another file, which may empty
// the map. Null means failure, with the reason in `error`; failures are not remembered, so the
// next call tries again.
FolderImageFiles::OpenFile* FolderImageFiles::open(const std::string& name, std::string& error) {
    if (const auto found = open_.find(name); found != open_.end()) {
        return found->second.get();
    }
    const std::filesystem::path path = folder_ / pathFromUtf8(name);
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (code || !std::filesystem::exists(status)) {
        error = "No such file";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "Not a regular file";
        return nullptr;
    }
    auto file = std::make_unique<OpenFile>();
    // Opening a stream need not set errno, so a stale value from an earlier call must not pass for
    // the reason.
    errno = 0;
    file->stream.open(path, std::ios::binary);
    if (!file->stream) {
        error = errno != 0 ? std::strerror(errno) : "Cannot open the file";
        return nullptr;
    }
    // Taken once at opening and kept with the stream; a file that changes size later still reports
    // this length until it is reopened.
    file->length = std::filesystem::file_size(path, code);
    if (code) {
        error = code.message();
        return nullptr;
    }
    // All are dropped together rather than the oldest one: the ninth file closes the eight before
    // it and starts the map afresh.
    if (open_.size() >= kOpenFilesKept) {
        open_.clear();
    }
    return open_.emplace(name, std::move(file)).first->second.get();
}

std::optional<std::uint64_t> FolderImageFiles::length(const std::string& name, std::string& error) {
    OpenFile* file = open(name, error);
    return file ? std::optional<std::uint64_t>(file->length) : std::nullopt;
}

ImageRead FolderImageFiles::read(const std::string& name, std::uint64_t offset, std::size_t count) {
    ImageRead result;
    OpenFile* file = open(name, result.error);
    if (!file) {
        return result;
    }
    // Reading at or past the end is no error but gives empty data. The check also keeps the
    // subtraction below from wrapping around.
    if (offset >= file->length) {
        return result;
    }
    count = static_cast<std::size_t>(std::min<std::uint64_t>({count, kImageReadLimit, file->length - offset}));
    result.data.resize(count);
    // An earlier read that ran into the end leaves the stream in a failed state, in which the seek
    // and the read would do nothing.
    file->stream.clear();
    file->stream.seekg(static_cast<std::streamoff>(offset));
    file->stream.read(result.data.data(), static_cast<std::streamsize>(count));
    result.data.resize(static_cast<std::size_t>(std::max<std::streamsize>(file->stream.gcount(), 0)));
    // A short read at the end of the file means it shrank since it was opened, and the bytes read
    // are returned; any other short read is a failure.
    if (result.data.size() < count && !file->stream.eof()) {
        result.error = "Input/output error";
        result.data.clear();
    }
    return result;
}

} // namespace kiv
