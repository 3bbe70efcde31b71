// A DAT of any content: a table or an error naming the line, never a crash; every disc the table holds
// is found again by its serials and its tracks' checksums.

#include "fuzz_input.h"
#include "interchange/disc/dat_file.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DatRead dat = readDat(text);
    require(dat.ok() || dat.table.discs().empty(), "a table beside an error");
    require(dat.ok() || !dat.error.empty(), "neither a table nor an error");
    for (const DatDisc& disc : dat.table.discs()) {
        for (const std::string& serial : disc.serials) {
            const auto found = dat.table.discsOfSerial(serial);
            require(std::find(found.begin(), found.end(), &disc) != found.end(), "a disc not found by its serial");
        }
        for (const DatTrack& track : disc.tracks) {
            if (track.crc32) {
                require(!dat.table.discsOfTrack(track.size, *track.crc32, track.sha1).empty(),
                        "a track not found by its checksum");
            }
        }
    }
    return 0;
}
