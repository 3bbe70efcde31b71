#pragma once
// The mounted CD-ROM volumes of a Linux system, from its mount table.

#include "files/file_system.h"
#include "interchange/disc/disc_id.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace kiv {

// The mount points of the mount table's CD-ROM volumes: an optical drive's device (/dev/sr0, /dev/scd0,
// /dev/cdrom) or an iso9660 or udf file system. Ordered by device, then mount point, so the first drive
// comes first whatever order the volumes were mounted in.
std::vector<std::filesystem::path> cdromMountPoints(std::string_view mountTable);

class MountedCdroms final : public DiscDrives {
public:
    explicit MountedCdroms(std::filesystem::path mountTable = "/proc/mounts", FileSystem& fs = realFileSystem())
        : mountTable_(std::move(mountTable)), fs_(fs) {}

    // In each volume's root the entry named system.cnf in any letter case: discs write it in capitals,
    // and how a mount shows the names depends on its options.
    std::vector<std::filesystem::path> systemCnfFiles() override;

private:
    std::filesystem::path mountTable_;
    FileSystem& fs_;
};

} // namespace kiv
