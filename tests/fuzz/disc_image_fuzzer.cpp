// A disc image of any content in one container: an ID or a clear error, never a crash, a hang or an
// unbounded read. The input's sections are placed where the container keeps its parts.

#include "fuzz_input.h"
#include "interchange/disc/disc_image.h"
#include "support/sparse_image_files.h"

#include <cstring>

namespace {

// ISO 9660 volume descriptors begin at sector 16, so the fuzzed bytes land at 16 * 2048 = 32768 in
// a cooked image and at 16 * 2352 = 37632 in a raw one. Placed at offset 0 they would miss the
// descriptors.
constexpr std::uint64_t kIsoSector16 = 16 * 2048;
constexpr std::uint64_t kRawSector16 = 16 * 2352;
constexpr std::uint64_t kPbpData = 40; // the data part right behind a PBP header

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    const std::string_view container = KIV_FUZZ_CONTAINER;
    // The list is always padded to three parts, so the branches below may index parts[1] and
    // parts[2] even when the input holds no separator; those parts are then empty.
    const std::vector<std::string_view> parts = sections(data, size, 3);
    test::SparseImageFiles files;
    std::string image;
    if (container == "iso") {
        image = "disc.iso";
        files.place(image, kIsoSector16, std::string(parts[0]));
    } else if (container == "bin") {
        image = "disc.bin";
        // The length 12 must be given because the sync pattern starts with a zero byte: built from
        // the bare literal, the string would be empty.
        files.place(image, 0, std::string("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12));
        files.place(image, kRawSector16, std::string(parts[0]));
    } else if (container == "cue") {
        image = "disc.cue";
        // The sheet itself is fuzzed, so the two track files come into play only when its text
        // names track.bin or track.iso. The playlist branch works the same way with a.iso and
        // b.bin.
        files.place(image, 0, std::string(parts[0]));
        files.place("track.bin", kRawSector16, std::string(parts[1]));
        files.place("track.iso", kIsoSector16, std::string(parts[2]));
    } else if (container == "chd") {
        image = "disc.chd";
        files.place(image, 0, std::string(parts[0]));
    } else if (container == "pbp") {
        image = "disc.pbp";
        files.place(image, 0, std::string(parts[0]));
        files.place(image, kPbpData + 0x4000, std::string(parts[1]));
        files.place(image, kPbpData + 0x100000, std::string(parts[2]));
    } else {
        image = "discs.m3u";
        files.place(image, 0, std::string(parts[0]));
        files.place("a.iso", kIsoSector16, std::string(parts[1]));
        files.place("b.bin", kRawSector16, std::string(parts[2]));
    }
    const std::vector<DiscIdentity> discs = identifyDiscImage(files, image);
    require(!discs.empty(), "an image that gives no disc and no error");
    require(discs.size() <= kPlaylistLimit + 1, "more discs than a playlist may list");
    for (const DiscIdentity& disc : discs) {
        // Exactly one of the two must hold: an ID with an empty error, or no ID with a message.
        require(disc.ok() != !disc.error.empty(), "a disc with both an ID and an error, or neither");
        require(disc.id.size() <= 10, "a game ID longer than ten characters");
        require(disc.ok() || disc.id.empty(), "an ID beside an error");
    }
    return 0;
}
