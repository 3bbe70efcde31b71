/*
 * Derives a game ID from the boot line of a system.cnf. getId picks the drive, gameIdFromSystemCnf
 * reads the start of the file, and gameIdFromBootLine cuts the ID out of the first line.
 */
#include "interchange/disc/disc_id.h"

#include "base/text_case.h"

namespace kiv {

std::string_view firstLine(std::string_view text) {
    return text.substr(0, text.find('\r'));
}

std::string gameIdFromBootLine(std::string_view line) {
    const std::size_t cdrom = findNoCase(line, "cdrom:");
    if (cdrom == std::string_view::npos) {
        return {};
    }
    const std::size_t s = findNoCase(line, "S", cdrom);
    if (s == std::string_view::npos) {
        return {};
    }
    const auto piece = [&](std::size_t offset, std::size_t length) {
        // substr throws when it starts beyond the end, so a short line gives an empty piece and a
        // shorter ID.
        return s + offset < line.size() ? line.substr(s + offset, length) : std::string_view();
    };
    std::string id(piece(0, 4));
    id.append("-").append(piece(5, 3)).append(piece(9, 2));
    return toUpper(id);
}

std::string gameIdFromSystemCnf(const std::filesystem::path& path, FileSystem& fs) {
    const ReadResult read = fs.readStart(path, kBootLineLimit);
    return read.ok ? gameIdFromBootLine(firstLine(read.data)) : std::string();
}

std::string getId(DiscDrives& drives, FileSystem& fs) {
    for (const std::filesystem::path& systemCnf : drives.systemCnfFiles()) {
        if (fileExists(systemCnf, fs)) {
            // The first file found decides: if it yields no ID, later drives are not tried.
            return gameIdFromSystemCnf(systemCnf, fs);
        }
    }
    return {};
}

} // namespace kiv
