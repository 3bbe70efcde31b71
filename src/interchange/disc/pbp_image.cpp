/*
 * Opens the PlayStation discs inside a PBP file and serves their sectors. openPbp() follows the
 * header to the data part, which holds either one disc or a table of several, and makes a PbpDisc
 * for each with its start in the file. A PbpDisc then answers userData() by finding the sector's
 * block through the block index, inflating it where needed and cutting the sector out. The last
 * block is kept, so reading neighbouring sectors does not inflate it again.
 */
#include "interchange/disc/pbp_image.h"

#include "interchange/disc/chd_codecs.h"

namespace kiv {

namespace {

// The length is given because the text begins with a zero byte, at which a plain C string would
// end.
constexpr std::string_view kMagic("\0PBP", 4);
constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kDataOffsetField = 36; // where the header keeps the offset of the data part
constexpr std::string_view kOneDisc = "PSISOIMG0000";
constexpr std::string_view kSeveralDiscs = "PSTITLEIMG000000";
constexpr std::uint64_t kDiscTable = 0x200;   // in PSTITLEIMG: the discs' offsets from its start
constexpr std::uint64_t kBlockIndex = 0x4000; // in PSISOIMG: one entry of 32 bytes per block
// The index ends where the blocks begin, which leaves room for (0x100000 - 0x4000) / 32 = 32256
// entries.
constexpr std::uint64_t kBlockIndexEnd = 0x100000;
constexpr std::uint64_t kBlocks = 0x100000; // in PSISOIMG: the blocks' offsets count from here
constexpr std::size_t kIndexEntrySize = 32;

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

PbpOpen failure(std::string what) {
    return {{}, std::move(what)};
}

} // namespace

bool isPbp(std::string_view start) {
    return start.starts_with(kMagic);
}

PbpOpen openPbp(ImageFiles& files, const std::string& name) {
    const ImageRead header = files.read(name, 0, kHeaderSize);
    if (!header.ok()) {
        return failure(header.error);
    }
    // A read at the end of a file may return fewer bytes without an error, so the size is checked
    // before the offset field is taken from the header.
    if (!isPbp(header.data) || header.data.size() < kHeaderSize) {
        return failure("not a PBP file");
    }
    // Widened to 64 bits, so adding table and block offsets to it cannot wrap around.
    const std::uint64_t data = littleEndian32(header.data, kDataOffsetField);
    const ImageRead magic = files.read(name, data, kSeveralDiscs.size());
    if (!magic.ok()) {
        return failure(magic.error);
    }
    PbpOpen result;
    if (magic.data.starts_with(kOneDisc)) {
        result.discs.push_back(std::make_unique<PbpDisc>(files, name, data));
        return result;
    }
    if (!magic.data.starts_with(kSeveralDiscs)) {
        return failure("no PlayStation disc in the PBP file (its data part is neither PSISOIMG nor PSTITLEIMG;"
                       " an encrypted one is not read)");
    }
    const ImageRead table = files.read(name, data + kDiscTable, 4 * kPbpDiscLimit);
    if (!table.ok()) {
        return failure(table.error);
    }
    // The table may come back short when the file ends early; only entries of four whole bytes are
    // looked at.
    for (std::size_t i = 0; i + 4 <= table.data.size(); i += 4) {
        const std::uint32_t offset = littleEndian32(table.data, i);
        if (offset == 0) {
            break;
        }
        // Each listed disc must show its own header. One bad entry fails the whole file, so no
        // shortened list of discs is passed off as complete.
        const ImageRead discMagic = files.read(name, data + offset, kOneDisc.size());
        if (!discMagic.ok()) {
            return failure(discMagic.error);
        }
        if (!discMagic.data.starts_with(kOneDisc)) {
            return failure("disc " + std::to_string(i / 4 + 1) + " of the PBP file has no PSISOIMG header");
        }
        result.discs.push_back(std::make_unique<PbpDisc>(files, name, data + offset));
    }
    if (result.discs.empty()) {
        return failure("the PBP file's disc table lists no disc");
    }
    return result;
}

ImageRead PbpDisc::block(std::uint32_t number) {
    // Hands out a copy, so the caller's data stays valid when a later call replaces the cached
    // block.
    if (number == cachedBlock_) {
        return {cached_, {}};
    }
    const std::uint64_t at = kBlockIndex + std::uint64_t{number} * kIndexEntrySize;
    // Block 32255 ends exactly at kBlockIndexEnd and passes; block 32256 would take its entry from
    // the blocks' own data.
    if (at + kIndexEntrySize > kBlockIndexEnd) {
        return {{}, "block " + std::to_string(number) + " lies beyond the block index"};
    }
    const ImageRead entry = files_.read(name_, disc_ + at, kIndexEntrySize);
    if (!entry.ok()) {
        return entry;
    }
    if (entry.data.size() < kIndexEntrySize) {
        return {{}, "the file ends inside the block index"};
    }
    const std::uint32_t offset = littleEndian32(entry.data, 0);
    const std::uint32_t length = littleEndian32(entry.data, 4);
    // No stored block may be longer than its inflated size, and a length of 0 marks a block
    // without data. This also bounds the read below.
    if (length == 0 || length > kPbpBlockSize) {
        return {{},
                "block " + std::to_string(number) + " is not in the image (a block of " + std::to_string(length) +
                    " bytes)"};
    }
    ImageRead stored = files_.read(name_, disc_ + kBlocks + offset, length);
    if (!stored.ok()) {
        return stored;
    }
    if (stored.data.size() < length) {
        return {{}, "the file ends inside block " + std::to_string(number)};
    }
    // A block that deflate would not make smaller is kept as it is.
    ImageRead result;
    if (length == kPbpBlockSize) {
        result.data = std::move(stored.data);
    } else if (!inflateRaw(stored.data, kPbpBlockSize, result.data)) {
        return {{}, "block " + std::to_string(number) + " cannot be decompressed"};
    }
    // Reached only after success, so number and data change together and a failed block leaves the
    // earlier one cached.
    cachedBlock_ = number;
    cached_ = result.data;
    return result;
}

ImageRead PbpDisc::userData(std::uint32_t sector) {
    const ImageRead sectors = block(static_cast<std::uint32_t>(sector / kPbpSectorsPerBlock));
    if (!sectors.ok()) {
        return sectors;
    }
    std::string error;
    // Sector 2 * kPbpSectorsPerBlock + 3 lies in block 2, at 3 * kRawSectorSize. The result is a
    // view into `sectors`, hence the copy made on return.
    const std::string_view data = rawUserData(
        std::string_view(sectors.data).substr(sector % kPbpSectorsPerBlock * kRawSectorSize, kRawSectorSize), error);
    if (data.empty()) {
        return {{}, "sector " + std::to_string(sector) + ": " + error};
    }
    return {std::string(data), {}};
}

} // namespace kiv
