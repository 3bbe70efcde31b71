#pragma once
// The files of a disc image, as its readers see them: bytes at an offset of a file named relative to
// the image's folder. A cue sheet or a playlist names its other files; nothing outside that folder is
// ever opened through it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The most that any reader asks for in one read: a CHD's map, a compressed hunk, a PBP block.
inline constexpr std::size_t kImageReadLimit = std::size_t{64} << 20;

struct ImageRead {
    std::string data;  // the bytes read; fewer than asked only at the end of the file
    std::string error; // why nothing could be read, empty on success
    bool ok() const { return error.empty(); }
};

class ImageFiles {
public:
    virtual ~ImageFiles() = default;
    // The length of the named file, or nothing with the reason in `error`.
    virtual std::optional<std::uint64_t> length(const std::string& name, std::string& error) = 0;
    // Up to `count` bytes (at most kImageReadLimit) from `offset` of the named file.
    virtual ImageRead read(const std::string& name, std::uint64_t offset, std::size_t count) = 0;
};

// A file name that a cue sheet or a playlist gives, as a name inside the listing file's folder: the
// folder of `listing` joined with `given` ("/" and "\" both separate), or nothing when `given` is
// empty, absolute, leaves the folder ("..") or names the listing file itself.
std::optional<std::string> siblingName(const std::string& listing, std::string_view given);

// The files of one folder of the real file system.
class FolderImageFiles final : public ImageFiles {
public:
    explicit FolderImageFiles(std::filesystem::path folder);
    ~FolderImageFiles() override;
    std::optional<std::uint64_t> length(const std::string& name, std::string& error) override;
    ImageRead read(const std::string& name, std::uint64_t offset, std::size_t count) override;

private:
    struct OpenFile;
    OpenFile* open(const std::string& name, std::string& error);
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<OpenFile>> open_;
};

} // namespace kiv
