// The command of the disc: discid, from a CD-ROM drive, a SYSTEM.CNF or a disc image.

#include "cli/commands.h"
#include "cli/dat_option.h"
#include "cli/json_lines.h"
#include "interchange/disc/disc_id.h"
#include "interchange/disc/disc_lookup.h"
#include "interchange/disc/system_cdroms.h"

namespace kiv::cli {

namespace {

// The discs found, printed as they are found: the ID, and with a DAT a tab and the DAT's name of the disc
// (empty when it lacks the ID); or for --json a record each, then the summary.
class FoundIds {
public:
    FoundIds(const Streams& io, const DatTable* dat, bool json) : io_(io), dat_(dat), json_(json) {}

    // The ID and its disc's name in the DAT, when there is a DAT; false when the DAT lacks the ID.
    bool add(const std::string& id, const std::string& datName) {
        ++found_;
        if (json_) {
            JsonObject record;
            record.text("id", toUtf8(id));
            if (dat_) {
                record.text("name", datName);
            }
            io_.out << record.line();
        } else {
            io_.out << toUtf8(id) << (dat_ ? "\t" + datName : std::string()) << "\n";
        }
        return !dat_ || !datName.empty();
    }

    // The exit status of the command once every disc was tried: `problems` of them not found or named.
    int status(std::size_t problems) const {
        if (json_) {
            printSummary(io_.out, JsonObject().number("ids", found_));
        }
        return found_ == 0 ? kFailed : problems > 0 ? kProblems : kDone;
    }

private:
    const Streams& io_;
    const DatTable* dat_;
    bool json_;
    std::size_t found_ = 0;
};

std::string datNameOf(const std::string& id, const DatTable* dat) {
    const std::vector<const DatDisc*> discs = dat ? dat->discsOfSerial(id) : std::vector<const DatDisc*>{};
    return discs.empty() ? std::string() : discs.front()->name;
}

int imageIds(const Streams& io, const std::filesystem::path& image, const DatTable* dat, FoundIds& found) {
    FolderImageFiles files(image.parent_path());
    const std::string name = utf8FromPath(image.filename());
    std::size_t problems = 0;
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
        problems += found.add(lookup.id, lookup.datName) ? 0 : 1;
    }
    return found.status(problems);
}

} // namespace

int discidCommand(const Streams& io, const ParsedArguments& args) {
    bool datGiven = false;
    const std::optional<DatTable> dat = readDatOption(io, args, datGiven);
    if (!dat) {
        return kFailed;
    }
    const DatTable* table = datGiven ? &*dat : nullptr;
    FoundIds found(io, table, args.has("--json"));
    if (args.positionals.empty()) {
        const std::string id = getId(systemCdromDrives());
        if (id.empty()) {
            return fail(io, "no game ID found: no CD-ROM drive holds a disc with a boot line");
        }
        return found.status(found.add(id, datNameOf(id, table)) ? 0 : 1);
    }
    const std::string& given = args.positionals[0];
    const std::filesystem::path path = pathFromUtf8(given);
    // A file that is not there holds no boot line, but saying so would send the user looking in it.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return cannotOpen(io, path);
    }
    if (isDiscImageName(utf8FromPath(path.filename()))) {
        return imageIds(io, path, table, found);
    }
    const std::string id = gameIdFromSystemCnf(path, realFileSystem());
    if (id.empty()) {
        return fail(io, "no game ID found in " + given);
    }
    return found.status(found.add(id, datNameOf(id, table)) ? 0 : 1);
}

} // namespace kiv::cli
