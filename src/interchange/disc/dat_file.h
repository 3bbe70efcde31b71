#pragma once
// DAT files, the lists of known discs that ROM managers and RetroArch's scanner share: clrmamepro
// text (`game ( name ... serial ... rom ( name ... size ... crc ... ) )`) and Logiqx XML
// (`<datafile><game name=...><rom .../></game></datafile>`), read into one table.

#include "files/file_system.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kiv {

// Far above any real DAT (the whole PlayStation set is a few MB), and a bound on what a damaged or
// hostile file costs: a larger one is refused before it is read.
inline constexpr std::uint64_t kDatSizeLimit = std::uint64_t{256} << 20;

struct DatTrack {
    std::string name;
    std::uint64_t size = 0;
    std::optional<std::uint32_t> crc32;
    std::string sha1; // lower-case hex, empty when the DAT gives none
};

struct DatDisc {
    std::string name;                 // the standard disc name ("Tomb Raider (USA)"), UTF-8 as the DAT holds it
    std::string region;               // the DAT's region, or the first bracketed part of the name
    std::vector<std::string> serials; // in capitals, as listed
    std::vector<DatTrack> tracks;
};

class DatTable {
public:
    DatTable() = default;
    explicit DatTable(std::vector<DatDisc> discs);
    const std::vector<DatDisc>& discs() const { return discs_; }
    // The discs that list the serial (letter case aside), in the DAT's order.
    std::vector<const DatDisc*> discsOfSerial(std::string_view serial) const;
    // The discs with a track of that size and CRC-32; when several, those whose SHA-1 matches too.
    std::vector<const DatDisc*> discsOfTrack(std::uint64_t size, std::uint32_t crc32, std::string_view sha1) const;
    // Whether a track with a CRC-32 has that size: a file of another size needs no checksum to be none.
    bool listsTrackOfSize(std::uint64_t size) const { return trackSizes_.contains(size); }

private:
    std::vector<DatDisc> discs_;
    std::unordered_map<std::string, std::vector<std::size_t>> bySerial_;
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> byCrc_;
    std::unordered_set<std::uint64_t> trackSizes_;
};

struct DatRead {
    DatTable table;
    std::string error; // "line N: ..." when the file is not a DAT of either kind
    bool ok() const { return error.empty(); }
};

// Reads either kind: XML when the first thing in the text is "<".
DatRead readDat(std::string_view text);
// Reads the DAT file: one that is missing or empty, or larger than kDatSizeLimit, is an error without
// being read.
DatRead readDatFile(FileSystem& fs, const std::filesystem::path& path);
DatRead readClrmameproDat(std::string_view text);
DatRead readLogiqxDat(std::string_view text);

// What a DAT entry's fields say, as both readers hand them over.
struct DatFields {
    std::vector<std::pair<std::string, std::string>> game;              // name, description, region, serial, ...
    std::vector<std::vector<std::pair<std::string, std::string>>> roms; // each rom's name, size, crc, sha1, ...
};
DatDisc datDiscOf(const DatFields& fields);

} // namespace kiv
