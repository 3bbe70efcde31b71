// The command of the disc: discid, from a CD-ROM drive, a SYSTEM.CNF or a disc image.

#include "base/text_case.h"
#include "cli/commands.h"
#include "cli/dat_option.h"
#include "interchange/disc/disc_id.h"
#include "interchange/disc/disc_lookup.h"
#include "interchange/disc/system_cdroms.h"

#include <array>

namespace kiv::cli {

namespace {

// What discid reads as a disc image; any other file is taken for a SYSTEM.CNF.
bool isImageName(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 8> kExtensions = {".cue", ".bin", ".img", ".iso",
                                                                    ".chd", ".pbp", ".m3u", ".m3u8"};
    const std::string name = utf8FromPath(path.filename());
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [&](std::string_view extension) { return endsWithNoCase(name, extension); });
}

// The ID, and with a DAT a tab and its name of the disc (empty when it lacks the ID).
int printId(const Streams& io, const std::string& id, const DatTable* dat) {
    io.out << toUtf8(id);
    if (!dat) {
        io.out << "\n";
        return kDone;
    }
    const std::vector<const DatDisc*> discs = dat->discsOfSerial(id);
    io.out << "\t" << (discs.empty() ? std::string() : discs.front()->name) << "\n";
    return discs.empty() ? kProblems : kDone;
}

int imageIds(const Streams& io, const std::filesystem::path& image, const DatTable* dat) {
    FolderImageFiles files(image.parent_path());
    const std::string name = utf8FromPath(image.filename());
    int found = 0;
    int problems = 0;
    const std::vector<DiscIdentity> discs = identifyDiscImage(files, name);
    for (const DiscIdentity& disc : discs) {
        const DiscLookup lookup = lookUpDisc(files, disc, dat);
        if (!lookup.ok()) {
            const bool hint = !dat && !disc.trackFile.empty();
            fail(io, disc.disc + ": " + lookup.error +
                         (hint ? " (with --dat DAT the disc is found by the checksum of " + disc.trackFile + ")" : ""));
            ++problems;
            continue;
        }
        ++found;
        io.out << toUtf8(lookup.id);
        if (dat) {
            io.out << "\t" << lookup.datName;
            problems += lookup.datName.empty() ? 1 : 0;
        }
        io.out << "\n";
    }
    return found == 0 ? kFailed : problems > 0 ? kProblems : kDone;
}

} // namespace

int discidCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {kDatOption}, 0, 1);
    if (!args) {
        return kFailed;
    }
    bool datGiven = false;
    const std::optional<DatTable> dat = readDatOption(io, *args, datGiven);
    if (!dat) {
        return kFailed;
    }
    const DatTable* table = datGiven ? &*dat : nullptr;
    if (args->positionals.empty()) {
        const std::string id = getId(systemCdromDrives());
        if (id.empty()) {
            return fail(io, "no game ID found: no CD-ROM drive holds a disc with a boot line");
        }
        return printId(io, id, table);
    }
    const std::string& given = args->positionals[0];
    const std::filesystem::path path = pathFromUtf8(given);
    // A file that is not there holds no boot line, but saying so would send the user looking in it.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return cannotOpen(io, path);
    }
    if (isImageName(path)) {
        return imageIds(io, path, table);
    }
    const std::string id = gameIdFromSystemCnf(path, realFileSystem());
    if (id.empty()) {
        return fail(io, "no game ID found in " + given);
    }
    return printId(io, id, table);
}

} // namespace kiv::cli
