/*
 * Turns the raw fields of a DAT into discs and makes them searchable by serial and by track
 * checksum. Data goes from readDatFile, which checks the size and loads, to readDat, which picks
 * the format's reader; datDiscOf then shapes a game's fields into a disc, and the DatTable
 * constructor indexes the finished list. Lookups rely on the forms set here: serials in capitals,
 * SHA-1 in lower case. The indexes hold positions in discs_, so that list must keep its order once
 * they are built.
 */
#include "interchange/disc/dat_file.h"

#include "base/text_case.h"

#include <algorithm>
#include <charconv>

namespace kiv {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// "SLUS-00594", "SLUS-00594, SLUS-00776" or "SLUS-00594 / SLUS-00776": each serial once.
void addSerials(std::string_view value, std::vector<std::string>& serials) {
    while (!value.empty()) {
        // Trimming and capitals come before the comparison, so "slus-00594 / SLUS-00594" yields a
        // single SLUS-00594. Empty pieces, as between two commas, are dropped.
        const std::size_t end = value.find_first_of(",/");
        const std::string serial = toUpper(trimmed(value.substr(0, end)));
        value.remove_prefix(end == std::string_view::npos ? value.size() : end + 1);
        if (!serial.empty() && std::find(serials.begin(), serials.end(), serial) == serials.end()) {
            serials.push_back(serial);
        }
    }
}

// The first bracketed part of a standard name: "Tomb Raider (USA) (Rev 1)" is of region "USA".
std::string regionOfName(std::string_view name) {
    // The space is part of the match, and the + 2 below steps over both characters. "Tomb Raider
    // (USA, Europe) (Rev 1)" gives "USA, Europe" as one string; an unclosed bracket gives nothing.
    const std::size_t open = name.find(" (");
    if (open == std::string_view::npos) {
        return {};
    }
    const std::size_t close = name.find(')', open);
    return close == std::string_view::npos ? std::string() : std::string(name.substr(open + 2, close - open - 2));
}

std::optional<std::uint32_t> hexNumber(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Eight hex digits fill 32 bits. Longer text is refused even if it only has leading zeros, and
    // so is anything left over behind the digits.
    if (text.empty() || text.size() > 8 || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

DatDisc datDiscOf(const DatFields& fields) {
    DatDisc disc;
    std::string description;
    // A later name, description or region replaces an earlier one, while serials add up over all
    // their pairs.
    for (const auto& [key, value] : fields.game) {
        if (key == "name") {
            disc.name = value;
        } else if (key == "description") {
            description = value;
        } else if (key == "region") {
            disc.region = value;
        } else if (key == "serial") {
            addSerials(value, disc.serials);
        }
    }
    // The name has to be settled before the region, which is taken from it when the DAT gives
    // none.
    if (disc.name.empty()) {
        disc.name = description;
    }
    if (disc.region.empty()) {
        disc.region = regionOfName(disc.name);
    }
    for (const auto& rom : fields.roms) {
        DatTrack track;
        for (const auto& [key, value] : rom) {
            if (key == "name") {
                track.name = value;
            } else if (key == "size") {
                // Text that does not start with a number leaves the size at its default.
                std::from_chars(value.data(), value.data() + value.size(), track.size);
            } else if (key == "crc") {
                track.crc32 = hexNumber(value);
            } else if (key == "sha1") {
                track.sha1 = toLower(value);
            }
        }
        disc.tracks.push_back(std::move(track));
    }
    return disc;
}

DatTable::DatTable(std::vector<DatDisc> discs) : discs_(std::move(discs)) {
    for (std::size_t i = 0; i < discs_.size(); ++i) {
        for (const std::string& serial : discs_[i].serials) {
            bySerial_[serial].push_back(i);
        }
        for (const DatTrack& track : discs_[i].tracks) {
            if (track.crc32) {
                trackSizes_.insert(track.size);
                std::vector<std::size_t>& list = byCrc_[*track.crc32];
                // Discs are visited in order, so a repeat of this disc can only be the last entry.
                // A disc with two tracks of the same CRC-32 is thus listed once.
                if (list.empty() || list.back() != i) {
                    list.push_back(i);
                }
            }
        }
    }
}

// Letter case is ignored but spaces are not trimmed. The pointers lead into discs_ and are good
// only while the table keeps its discs.
std::vector<const DatDisc*> DatTable::discsOfSerial(std::string_view serial) const {
    std::vector<const DatDisc*> found;
    if (const auto hit = bySerial_.find(toUpper(serial)); hit != bySerial_.end()) {
        for (const std::size_t i : hit->second) {
            found.push_back(&discs_[i]);
        }
    }
    return found;
}

std::vector<const DatDisc*> DatTable::discsOfTrack(std::uint64_t size, std::uint32_t crc32,
                                                   std::string_view sha1) const {
    std::vector<const DatDisc*> bySize;
    if (const auto hit = byCrc_.find(crc32); hit != byCrc_.end()) {
        for (const std::size_t i : hit->second) {
            const auto& tracks = discs_[i].tracks;
            // The index only says that some track of the disc has this CRC-32; size and CRC-32
            // must match on the same track.
            if (std::any_of(tracks.begin(), tracks.end(),
                            [&](const DatTrack& t) { return t.crc32 == crc32 && t.size == size; })) {
                bySize.push_back(&discs_[i]);
            }
        }
    }
    // A single match is returned without a look at its SHA-1. The comparison below is exact, so
    // the caller has to pass the SHA-1 in lower case.
    if (bySize.size() <= 1 || sha1.empty()) {
        return bySize;
    }
    // A CRC-32 shared by several discs' tracks: the SHA-1 tells them apart where the DAT gives it.
    std::vector<const DatDisc*> bySha1;
    for (const DatDisc* disc : bySize) {
        if (std::any_of(disc->tracks.begin(), disc->tracks.end(), [&](const DatTrack& t) { return t.sha1 == sha1; })) {
            bySha1.push_back(disc);
        }
    }
    // When no SHA-1 matches, the discs found by size and CRC-32 are all kept, as the DAT may lack
    // the SHA-1.
    return bySha1.empty() ? bySize : bySha1;
}

DatRead readDatFile(FileSystem& fs, const std::filesystem::path& path) {
    // The size is asked for first, so that a file over the limit is never loaded.
    const std::optional<std::uintmax_t> size = fs.regularFileSize(path);
    if (!size || *size == 0) {
        return {{}, "the file is missing or empty"};
    }
    if (*size > kDatSizeLimit) {
        return {{},
                std::to_string(*size) + " bytes, more than a DAT of " + std::to_string(kDatSizeLimit >> 20) + " MiB"};
    }
    const ReadResult read = fs.readWholeFile(path);
    if (!read.ok) {
        return {{}, read.error};
    }
    return readDat(read.data);
}

DatRead readDat(std::string_view text) {
    std::string_view start = text;
    if (start.starts_with("\xEF\xBB\xBF")) {
        start.remove_prefix(3);
    }
    // The byte order mark is skipped only for this test. readLogiqxDat gets the full text, where
    // the mark is just text before the first tag and is ignored. A text of nothing but blanks goes
    // to the other reader.
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && start[first] == '<') {
        return readLogiqxDat(text);
    }
    return readClrmameproDat(text);
}

} // namespace kiv
