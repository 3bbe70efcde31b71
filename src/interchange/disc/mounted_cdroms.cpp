/*
 * Finds optical volumes in the text of a mount table and names the SYSTEM.CNF expected in each
 * root. The table is split into lines and fields, filtered by device or file system type, then
 * sorted and stripped of duplicates before any volume's directory is looked at. A table that
 * cannot be read gives an empty list, not an error.
 */
#include "interchange/disc/mounted_cdroms.h"

#include "base/text_case.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace kiv {

namespace fs = std::filesystem;

namespace {

// A mount table far larger than any real one is read only this far.
constexpr std::size_t kMountTableLimit = 1 << 20;

// The table writes a space, tab, newline or backslash in a name as a three-digit octal escape.
std::string unescapeField(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        // A backslash without three octal digits after it is kept as it stands. "\040" gives 0 *
        // 64 + 4 * 8 + 0 = 32, a space.
        const bool escape = field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3);
        if (escape) {
            text.push_back(
                static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0; start < line.size();) {
        start = line.find_first_not_of(" \t", start);
        if (start == std::string_view::npos) {
            break;
        }
        // The last field has no blank after it; the search then gives npos, which min() turns into
        // the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end;
    }
    return fields;
}

bool isOpticalDevice(std::string_view device) {
    for (std::string_view prefix : {"/dev/sr", "/dev/scd", "/dev/cdrom"}) {
        if (device.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

// Tries the lower-case name first, which spares listing the directory. Otherwise the
// alphabetically first match is taken, so the result does not depend on the directory's order.
// With no match, or an unreadable root, the lower-case path is returned although no such file was
// found.
fs::path systemCnfIn(const fs::path& root) {
    fs::path found = root / "system.cnf";
    std::error_code error;
    if (fs::exists(found, error)) {
        return found;
    }
    std::string best;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (equalsNoCase(name, "system.cnf") && (best.empty() || name < best)) {
            best = name;
        }
    }
    return best.empty() ? found : root / best;
}

} // namespace

std::vector<fs::path> cdromMountPoints(std::string_view mountTable) {
    std::vector<std::pair<std::string, std::string>> volumes; // device, mount point
    for (std::size_t start = 0; start < mountTable.size();) {
        const std::size_t end = std::min(mountTable.find('\n', start), mountTable.size());
        const std::vector<std::string_view> fields = splitFields(mountTable.substr(start, end - start));
        // After a last line without a newline this lies past the table's end, which ends the loop.
        start = end + 1;
        if (fields.size() < 3) {
            continue;
        }
        // Fields are unescaped after splitting; done earlier, a space inside a mount point would
        // cut the name in two.
        std::string device = unescapeField(fields[0]);
        if (isOpticalDevice(device) || fields[2] == "iso9660" || fields[2] == "udf") {
            volumes.emplace_back(std::move(device), unescapeField(fields[1]));
        }
    }
    // unique() drops only neighbours that are equal, so the sort must come first. The order is
    // that of text: "/dev/sr10" comes before "/dev/sr2".
    std::sort(volumes.begin(), volumes.end());
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    std::vector<fs::path> points;
    for (const auto& volume : volumes) {
        points.emplace_back(volume.second);
    }
    return points;
}

std::vector<fs::path> MountedCdroms::systemCnfFiles() {
    const ReadResult table = fs_.readStart(mountTable_, kMountTableLimit);
    std::vector<fs::path> files;
    if (table.ok) {
        for (const fs::path& root : cdromMountPoints(table.data)) {
            files.push_back(systemCnfIn(root));
        }
    }
    return files;
}

} // namespace kiv
