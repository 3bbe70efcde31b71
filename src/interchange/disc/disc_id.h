#pragma once
// The game ID of the PlayStation disc in a CD-ROM drive, from the boot line of its system.cnf: the
// first line, which names the boot executable (cdrom:\SLUS_012.34;1 for the ID SLUS-01234).

#include "files/file_system.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// The discs the ID may come from, in the order they are tried.
class DiscDrives {
public:
    virtual ~DiscDrives() = default;
    // The system.cnf path of each mounted CD-ROM volume, whether or not the file is there.
    virtual std::vector<std::filesystem::path> systemCnfFiles() = 0;
};

// A boot line is short; a first line longer than this is read only this far.
inline constexpr std::size_t kBootLineLimit = 4096;

// The first line of a text: up to its first CR (a lone LF does not end it).
std::string_view firstLine(std::string_view text);

// From the first "S" after "cdrom:" (letter case ignored): 4 characters, "-", the 3 from its 6th and
// the 2 from its 10th, in capitals; as far as the line holds them. Empty without "cdrom:" or "S".
std::string gameIdFromBootLine(std::string_view line);

// The game ID from the first line of a system.cnf; empty when it cannot be read or holds none.
std::string gameIdFromSystemCnf(const std::filesystem::path& path, FileSystem& fs);

// The ID of the disc in the first drive whose system.cnf is a non-empty file; empty when there is none.
std::string getId(DiscDrives& drives, FileSystem& fs = realFileSystem());

} // namespace kiv
