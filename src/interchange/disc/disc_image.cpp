/*
 * Finds out which disc or discs an image file holds, by the boot line in each one's file system.
 * identifyDiscImage sends playlists to playlistDiscs, which passes each entry on to imageDiscs;
 * that function tells cue sheets, CHD, PBP and plain sector files apart and opens a data track for
 * them. All the tracks end in readBootLine, which fills in the boot line and the ID. Failures do
 * not stop the run: they are written into the error of the disc concerned, so the result has at
 * least one entry.
 */
#include "interchange/disc/disc_image.h"

#include "base/text_case.h"
#include "interchange/disc/chd_image.h"
#include "interchange/disc/cue_sheet.h"
#include "interchange/disc/disc_id.h"
#include "interchange/disc/iso9660.h"
#include "interchange/disc/pbp_image.h"

#include <algorithm>
#include <array>
#include <memory>

namespace kiv {

namespace {

constexpr std::size_t kPlaylistSizeLimit = std::size_t{1} << 20;
// The bytes read to tell the formats apart; isChd, isPbp and startsWithSync see no more than
// these.
constexpr std::size_t kSniffSize = 16;

// A boot line that names no ID leaves the ID empty but sets no error here, so callers can still
// show the line.
void readBootLine(DataTrack& track, DiscIdentity& disc) {
    const ImageRead systemCnf = readSystemCnf(track, kBootLineLimit);
    if (!systemCnf.ok()) {
        disc.error = systemCnf.error;
        return;
    }
    disc.bootLine = firstLine(systemCnf.data);
    disc.id = gameIdFromBootLine(disc.bootLine);
}

// A text file that names other files, read whole within its limit.
ImageRead readListing(ImageFiles& files, const std::string& name, std::size_t limit, std::string_view kind) {
    std::string error;
    const std::optional<std::uint64_t> length = files.length(name, error);
    if (!length) {
        return {{}, error};
    }
    // Checked before the read, so an oversized file is not loaded. A file of exactly the limit
    // passes, and the cast below cannot lose anything, since the limit is itself a size_t.
    if (*length > limit) {
        return {{}, "too large for " + std::string(kind) + " (" + std::to_string(*length) + " bytes)"};
    }
    return files.read(name, 0, static_cast<std::size_t>(*length));
}

// The name of a file a listing gives, or the reason it is not opened.
std::optional<std::string> listedFile(const std::string& listing, std::string_view given, std::string& error) {
    // The listing's own name is the base for the given one. An empty name gets its own wording,
    // because the message would otherwise quote nothing.
    std::optional<std::string> name = siblingName(listing, given);
    if (!name) {
        std::string why(1, '"');
        why.append(given).append("\" ");
        if (given.empty()) {
            why.append("is no file name");
        } else {
            why.append("lies outside the folder of ").append(listing).append(" or is that file itself");
        }
        error = std::move(why);
    }
    return name;
}

DiscIdentity cueDisc(ImageFiles& files, const std::string& name) {
    DiscIdentity disc{name, {}, {}, {}, {}};
    const ImageRead text = readListing(files, name, kCueSheetSizeLimit, "a cue sheet");
    if (!text.ok()) {
        disc.error = text.error;
        return disc;
    }
    const CueParse cue = parseCueSheet(text.data);
    if (!cue.ok()) {
        disc.error = cue.error;
        return disc;
    }
    const CueDataStart start = firstDataTrack(cue.sheet);
    if (!start.track) {
        disc.error = start.error;
        return disc;
    }
    const std::optional<std::string> file = listedFile(name, cue.sheet.files[start.track->file], disc.error);
    if (!file) {
        return disc;
    }
    SectorFileTrack track(files, *file, start.offset, start.track->sectorSize);
    readBootLine(track, disc);
    if (!disc.ok()) {
        // The disc carries the name of the cue sheet, so the message has to name the track file
        // that failed. That file is recorded below even when its boot line could not be read.
        disc.error = *file + ": " + disc.error;
    }
    disc.trackFile = *file;
    return disc;
}

std::vector<DiscIdentity> pbpDiscs(ImageFiles& files, const std::string& name) {
    PbpOpen pbp = openPbp(files, name);
    if (pbp.discs.empty()) {
        return {{name, {}, {}, {}, pbp.error}};
    }
    std::vector<DiscIdentity> discs;
    for (std::size_t i = 0; i < pbp.discs.size(); ++i) {
        // Only a file of several discs gets numbered names: the second disc of "game.pbp" is
        // "game.pbp (disc 2)".
        DiscIdentity disc{
            pbp.discs.size() == 1 ? name : name + " (disc " + std::to_string(i + 1) + ")", {}, {}, {}, {}};
        readBootLine(*pbp.discs[i], disc);
        discs.push_back(std::move(disc));
    }
    return discs;
}

// One image that is no playlist: the kind comes from its extension (.cue) or its first bytes.
std::vector<DiscIdentity> imageDiscs(ImageFiles& files, const std::string& name) {
    // A cue sheet is plain text without a signature, so its extension must decide before the first
    // bytes are looked at.
    if (endsWithNoCase(name, ".cue")) {
        return {cueDisc(files, name)};
    }
    DiscIdentity disc{name, {}, {}, {}, {}};
    const ImageRead start = files.read(name, 0, kSniffSize);
    if (!start.ok()) {
        disc.error = start.error;
        return {disc};
    }
    if (isChd(start.data)) {
        ChdOpen chd = openChd(files, name);
        if (!chd.track) {
            disc.error = chd.error;
        } else {
            readBootLine(*chd.track, disc);
        }
        return {disc};
    }
    if (isPbp(start.data)) {
        return pbpDiscs(files, name);
    }
    // A file that starts with the sync pattern is taken as 2352-byte sectors throughout, else as
    // 2048-byte ones. Sectors of 2336 bytes show no such mark and are not recognised here. Only
    // this kind and cue sheets fill in trackFile.
    SectorFileTrack track(files, name, 0, startsWithSync(start.data) ? kRawSectorSize : kUserDataSize);
    readBootLine(track, disc);
    disc.trackFile = name;
    return {disc};
}

std::string_view trimmedLine(std::string_view line) {
    // Lines are split at LF, so the CR of a CRLF ending is still at the end here.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

std::vector<DiscIdentity> playlistDiscs(ImageFiles& files, const std::string& name) {
    const ImageRead text = readListing(files, name, kPlaylistSizeLimit, "a playlist");
    if (!text.ok()) {
        return {{name, {}, {}, {}, text.error}};
    }
    std::string_view rest = text.data;
    // Left in place, the mark would become part of the first file name, or hide the "#" of a first
    // comment line.
    if (rest.starts_with("\xEF\xBB\xBF")) {
        rest.remove_prefix(3);
    }
    std::vector<DiscIdentity> discs;
    std::size_t listed = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = trimmedLine(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        // Counts listed lines, refused ones included, not discs: a PBP file of three discs counts
        // once. Discs found before the limit stay in the result, followed by one entry with the
        // error.
        if (++listed > kPlaylistLimit) {
            discs.push_back({name, {}, {}, {}, "more than " + std::to_string(kPlaylistLimit) + " discs listed"});
            break;
        }
        DiscIdentity refused{std::string(line), {}, {}, {}, {}};
        const std::optional<std::string> file = listedFile(name, line, refused.error);
        if (!file) {
            // A bad line becomes an entry of its own, and the lines after it are still read.
            discs.push_back(std::move(refused));
        } else if (endsWithNoCase(*file, ".m3u") || endsWithNoCase(*file, ".m3u8")) {
            // Refusing these keeps two playlists that name each other from going round for ever.
            discs.push_back({*file, {}, {}, {}, "a playlist in a playlist is not followed"});
        } else {
            for (DiscIdentity& disc : imageDiscs(files, *file)) {
                discs.push_back(std::move(disc));
            }
        }
    }
    if (discs.empty()) {
        discs.push_back({name, {}, {}, {}, "the playlist lists no disc"});
    }
    return discs;
}

} // namespace

std::vector<DiscIdentity> identifyDiscImage(ImageFiles& files, const std::string& name) {
    if (endsWithNoCase(name, ".m3u") || endsWithNoCase(name, ".m3u8")) {
        return playlistDiscs(files, name);
    }
    return imageDiscs(files, name);
}

// Goes by the name alone, without opening the file. Both playlist endings are needed, since a name
// ending in ".m3u8" does not end in ".m3u".
bool isDiscImageName(std::string_view fileName) {
    static constexpr std::array<std::string_view, 8> kExtensions = {".cue", ".bin", ".img", ".iso",
                                                                    ".chd", ".pbp", ".m3u", ".m3u8"};
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [&](std::string_view extension) { return endsWithNoCase(fileName, extension); });
}

bool looksLikeSerial(std::string_view id) {
    if (id.size() != 10 || id[4] != '-') {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        // Positions 0 to 3 must be capitals and 5 to 9 digits; position 4, the dash, was checked
        // above and passes both arms. "SLUS-00594" fits, while "slus-00594" and the "SLUS-012" of
        // a line cut short do not.
        if (i < 4 ? !(c >= 'A' && c <= 'Z') : i > 4 && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
}

} // namespace kiv
