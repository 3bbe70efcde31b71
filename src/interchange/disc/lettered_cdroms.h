#pragma once
// The CD-ROM drives of a system with drive letters (Windows).

#include "interchange/disc/disc_id.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace kiv {

class LetteredCdroms final : public DiscDrives {
public:
    // Whether the drive of a letter ('C' to 'Z') is a CD-ROM drive.
    using IsCdrom = std::function<bool(char letter)>;
    explicit LetteredCdroms(IsCdrom isCdrom) : isCdrom_(std::move(isCdrom)) {}

    // X:\system.cnf of each CD-ROM drive, the letters from Z down to C: when two drives hold a disc, the
    // one with the later letter is used. A and B are floppy drives, never looked at.
    std::vector<std::filesystem::path> systemCnfFiles() override;

private:
    IsCdrom isCdrom_;
};

} // namespace kiv
