/*
 * Turns a CHD file's hunk map into a list of where each hunk lies, and computes the CRC-16 that
 * guards the map and the hunks. A compressed map is a single bit stream: a Huffman code, the kinds
 * of all hunks, then the place of each. open() reads the first two parts, and decodeUpTo goes on
 * with the same BitReader as far as hunk() or verify() needs, because places depend on those
 * before them and cannot be read out of order. An uncompressed map is a plain table decoded in one
 * go.
 */
#include "interchange/disc/chd_map.h"

#include "interchange/disc/big_endian.h"

#include <array>
#include <memory>
#include <optional>

namespace kiv {

namespace {

constexpr std::size_t kMapHeaderSize = 16;
constexpr std::size_t kRawEntrySize = 12; // the map as the CRC covers it: kind, length, offset, crc

// The kinds of hunk as the compressed map codes them.
enum Code : std::uint8_t {
    kCodec0 = 0,
    kCodec3 = 3,
    kUncompressed = 4,
    kSelf = 5,
    kParent = 6,
    // Not kinds of their own: they repeat the last kind, with the count in the one or two symbols
    // that follow.
    kRepeatSmall = 7,
    kRepeatLarge = 8,
    // Short forms from here to kParentNext: decodeUpTo turns them into kSelf or kParent with an
    // offset it works out itself.
    kSelfSame = 9,
    kSelfNext = 10,
    kParentSameHunk = 11,
    kParentSame = 12,
    kParentNext = 13,
    // The code is sent with 16 lengths; symbols 14 and 15 have no meaning as a kind, but do serve
    // as digits of a repeat count.
    kCodeCount = 16,
};

// Bits read most significant first, through a 64-bit buffer; past the end, zeros, and the overrun is
// noted.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

    // Up to 32 bits.
    std::uint32_t read(unsigned count) {
        // peek(0) would shift a 64-bit value by 64, which C++ leaves undefined.
        if (count == 0) {
            return 0;
        }
        const std::uint32_t value = peek(count);
        skip(count);
        return value;
    }
    std::uint32_t peek(unsigned count) {
        fill();
        return static_cast<std::uint32_t>(buffer_ >> (64 - count));
    }
    void skip(unsigned count) {
        buffer_ <<= count;
        held_ -= std::min(held_, count);
        // Counts past the end too, which is how overrun() notices: the reads themselves just go on
        // giving zeros.
        consumed_ += count;
    }
    bool overrun() const { return consumed_ > bytes_.size() * 8; }

private:
    // At least 32 bits in the buffer, zeros beyond the end of the bytes.
    void fill() {
        while (held_ <= 56) {
            const std::uint64_t byte = next_ < bytes_.size() ? static_cast<unsigned char>(bytes_[next_]) : 0;
            ++next_;
            // Unread bits sit at the top and the rest of the buffer is zero, so a new byte goes
            // right below them: with 10 bits held it is shifted by 46.
            buffer_ |= byte << (56 - held_);
            held_ += 8;
        }
    }
    std::string_view bytes_;
    std::uint64_t buffer_ = 0;
    unsigned held_ = 0;
    std::size_t next_ = 0;
    std::size_t consumed_ = 0;
};

// The Huffman code of the hunk kinds: 16 symbols, codes of at most 8 bits, their lengths sent first.
class KindCode {
public:
    static constexpr unsigned kMaxBits = 8;

    // The code lengths, run-length coded in 4-bit fields; then canonical codes with the longest first.
    bool readTree(BitReader& bits) {
        std::array<unsigned, kCodeCount> lengths{};
        std::size_t symbol = 0;
        while (symbol < kCodeCount) {
            unsigned length = static_cast<unsigned>(bits.read(4));
            if (length != 1) {
                lengths[symbol++] = length;
                continue;
            }
            // 1 is an escape. A second 1 means length 1 itself; any other value is a length given
            // to as many symbols as the next field says, plus 3: the fields 1, 0, 5 set eight
            // symbols to length 0.
            length = static_cast<unsigned>(bits.read(4));
            if (length == 1) {
                lengths[symbol++] = 1;
                continue;
            }
            const std::size_t repeat = bits.read(4) + 3;
            if (symbol + repeat > kCodeCount) {
                return false;
            }
            for (std::size_t i = 0; i < repeat; ++i) {
                lengths[symbol++] = length;
            }
        }
        return assignCodes(lengths);
    }

    std::optional<std::uint8_t> decode(BitReader& bits) const {
        // The next 8 bits index the table directly, whatever the code's length; then just the
        // code's own bits are skipped. An entry of length 0 is a pattern no code begins with.
        const Entry entry = lookup_[bits.peek(kMaxBits)];
        if (entry.length == 0) {
            return std::nullopt;
        }
        bits.skip(entry.length);
        return entry.symbol;
    }

private:
    struct Entry {
        std::uint8_t symbol = 0;
        std::uint8_t length = 0;
    };

    bool assignCodes(const std::array<unsigned, kCodeCount>& lengths) {
        // Holds the number of codes of each length at first, then the next code to hand out for
        // that length.
        std::array<std::uint32_t, 33> start{};
        for (const unsigned length : lengths) {
            if (length > kMaxBits) {
                return false;
            }
            ++start[length];
        }
        // Longest codes take the lowest values; each length's first code follows from the longer ones.
        std::uint32_t current = 0;
        // Lengths 1, 2, 2: at length 2 the codes start at 0 and leave 1 for the next round, so
        // length 1 starts at 1. That gives 1, 00 and 01. An odd sum means an incomplete code;
        // length 1 is let off, so a code of a single symbol passes.
        for (unsigned length = 32; length > 0; --length) {
            const std::uint32_t next = (current + start[length]) >> 1;
            if (length != 1 && next * 2 != current + start[length]) {
                return false;
            }
            start[length] = current;
            current = next;
        }
        for (std::size_t symbol = 0; symbol < kCodeCount; ++symbol) {
            const unsigned length = lengths[symbol];
            if (length == 0) {
                continue;
            }
            const std::uint32_t code = start[length]++;
            const unsigned shift = kMaxBits - length;
            const std::uint32_t first = code << shift;
            // A code shorter than 8 bits fills every entry it is the start of: 01 fills 64 to 127.
            // Too many short codes would run off the table: a third one of length 1 would begin at
            // 256.
            if (first + (1u << shift) > lookup_.size()) {
                return false;
            }
            for (std::uint32_t i = 0; i < (1u << shift); ++i) {
                lookup_[first + i] = {static_cast<std::uint8_t>(symbol), static_cast<std::uint8_t>(length)};
            }
        }
        return true;
    }

    std::array<Entry, 1u << kMaxBits> lookup_{};
};

// A field of up to 48 bits.
std::uint64_t readWide(BitReader& bits, unsigned count) {
    // read() gives at most 32 bits at a time, so 48 are taken as 16 and then 32.
    const unsigned high = count > 32 ? count - 32 : 0;
    const std::uint64_t top = bits.read(high);
    return top << (count - high) | bits.read(count - high);
}

template <std::size_t Width> void putBigEndian(char* into, std::uint64_t value) {
    for (std::size_t i = 0; i < Width; ++i) {
        into[i] = static_cast<char>((value >> (8 * (Width - 1 - i))) & 0xFF);
    }
}

ChdMapRead mapError(std::string what) {
    return {{}, "broken hunk map: " + std::move(what)};
}

} // namespace

// Polynomial 0x1021, start value 0xFFFF, highest bit first and no final XOR: "123456789" gives
// 0x29B1, and no bytes at all give 0xFFFF.
std::uint16_t crc16(std::string_view bytes) {
    // Eight bytes a step: table k gives a byte's share of the remainder when k more bytes follow it.
    static const std::array<std::array<std::uint16_t, 256>, 8> tables = [] {
        std::array<std::array<std::uint16_t, 256>, 8> values{};
        for (unsigned i = 0; i < 256; ++i) {
            std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
            for (int bit = 0; bit < 8; ++bit) {
                crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
            }
            values[0][i] = crc;
        }
        for (std::size_t k = 1; k < 8; ++k) {
            for (unsigned i = 0; i < 256; ++i) {
                const std::uint16_t previous = values[k - 1][i];
                // One more zero byte pushed through the remainder of table k - 1.
                values[k][i] = static_cast<std::uint16_t>((previous << 8) ^ values[0][previous >> 8]);
            }
        }
        return values;
    }();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    std::uint16_t crc = 0xFFFF;
    for (; size >= 8; data += 8, size -= 8) {
        // The old remainder is 16 bits wide, so it mixes into the first two of the eight bytes
        // only.
        crc = static_cast<std::uint16_t>(tables[7][(crc >> 8) ^ data[0]] ^ tables[6][(crc & 0xFF) ^ data[1]] ^
                                         tables[5][data[2]] ^ tables[4][data[3]] ^ tables[3][data[4]] ^
                                         tables[2][data[5]] ^ tables[1][data[6]] ^ tables[0][data[7]]);
    }
    for (; size > 0; ++data, --size) {
        crc = static_cast<std::uint16_t>((crc << 8) ^ tables[0][((crc >> 8) ^ *data) & 0xFF]);
    }
    return crc;
}

struct CompressedChdMap::Decoder {
    explicit Decoder(std::string_view bits) : bits(bits) {}
    BitReader bits;
};

// Defined here because Decoder has to be a complete type where its unique_ptr is destroyed.
CompressedChdMap::CompressedChdMap() = default;
CompressedChdMap::~CompressedChdMap() = default;

std::unique_ptr<CompressedChdMap> CompressedChdMap::open(std::string map, std::uint32_t hunkCount,
                                                         std::uint32_t hunkBytes, std::uint32_t unitBytes,
                                                         std::string& error) {
    const auto fail = [&](std::string what) {
        error = "broken hunk map: " + std::move(what);
        return nullptr;
    };
    if (map.size() < kMapHeaderSize) {
        return fail("the file ends inside the map's header");
    }
    auto opened = std::unique_ptr<CompressedChdMap>(new CompressedChdMap());
    CompressedChdMap& m = *opened;
    // The map is moved in before any view of it is taken: the decoder keeps a view into `map_`,
    // which must not change while the decoder is in use.
    m.map_ = std::move(map);
    const std::string_view bytes = m.map_;
    const std::uint64_t compressedLength = bigEndian(bytes, 0, 4);
    m.nextOffset_ = bigEndian(bytes, 4, 6);
    m.mapCrc_ = static_cast<std::uint16_t>(bigEndian(bytes, 10, 2));
    m.lengthBits_ = static_cast<unsigned char>(bytes[12]);
    m.selfBits_ = static_cast<unsigned char>(bytes[13]);
    m.parentBits_ = static_cast<unsigned char>(bytes[14]);
    m.hunkBytes_ = hunkBytes;
    m.unitBytes_ = unitBytes;
    // The widths that BitReader::read and readWide can serve: 32 and 48 bits.
    if (m.lengthBits_ > 32 || m.selfBits_ > 32 || m.parentBits_ > 48) {
        return fail("field widths over 32 bits");
    }
    if (compressedLength > bytes.size() - kMapHeaderSize) {
        return fail("the file ends inside the map");
    }
    // decodeUpTo divides by the unit size.
    if (unitBytes == 0) {
        return fail("a unit of 0 bytes");
    }
    m.decoder_ = std::make_unique<Decoder>(bytes.substr(kMapHeaderSize, compressedLength));
    BitReader& bits = m.decoder_->bits;
    KindCode code;
    if (!code.readTree(bits)) {
        return fail("the code of the hunk kinds is not a code");
    }
    // The kinds of all hunks come first in the map; each hunk's place follows them.
    m.kinds_.resize(hunkCount);
    // Kind 0, so a repeat that opens the map repeats kCodec0.
    std::uint8_t last = 0;
    std::uint32_t repeat = 0;
    for (std::uint32_t hunk = 0; hunk < hunkCount; ++hunk) {
        if (repeat > 0) {
            m.kinds_[hunk] = last;
            --repeat;
            continue;
        }
        const std::optional<std::uint8_t> value = code.decode(bits);
        if (!value || bits.overrun()) {
            return fail("the kinds of the hunks run past the map's end");
        }
        if (*value == kRepeatSmall || *value == kRepeatLarge) {
            const std::optional<std::uint8_t> high = code.decode(bits);
            const std::optional<std::uint8_t> low = *value == kRepeatLarge ? code.decode(bits) : std::uint8_t{0};
            if (!high || !low) {
                return fail("a repeat without its count");
            }
            m.kinds_[hunk] = last;
            // The hunk at hand takes the kind too, so a run is one longer than `repeat`. Small
            // with digit 0 makes 3 hunks in all; large with digits 1 and 5 makes 2 + 16 + 16 + 5 =
            // 39 more, 40 in all. A run past the last hunk is cut off by the loop.
            repeat = *value == kRepeatSmall ? 2u + *high : 2u + 16u + (std::uint32_t{*high} << 4) + *low;
        } else {
            m.kinds_[hunk] = last = *value;
        }
    }
    m.raw_.reserve(std::size_t{hunkCount} * kRawEntrySize);
    return opened;
}

// Continues where the last call stopped and returns at once for hunks already decoded. After an
// error the list does not grow, and later calls for hunks beyond it fail as well.
std::string CompressedChdMap::decodeUpTo(std::uint32_t number) {
    BitReader& bits = decoder_->bits;
    while (hunks_.size() <= number) {
        const auto hunk = static_cast<std::uint32_t>(hunks_.size());
        ChdHunk entry;
        std::uint8_t kind = kinds_[hunk];
        entry.offset = nextOffset_;
        switch (kind) {
        case kUncompressed:
        case kCodec0:
        case kCodec0 + 1:
        case kCodec0 + 2:
        case kCodec3:
            entry.length = kind == kUncompressed ? hunkBytes_ : bits.read(lengthBits_);
            // Stored hunks lie one behind the other, so their lengths give the places: 500 bytes
            // at 1000 put the next at 1500.
            nextOffset_ += entry.length;
            entry.crc = static_cast<std::uint16_t>(bits.read(16));
            break;
        case kSelf:
            // Here the offset is a hunk number, not a place in the file.
            entry.offset = lastSelf_ = bits.read(selfBits_);
            break;
        case kParent:
            entry.offset = lastParent_ = readWide(bits, parentBits_);
            break;
        case kSelfNext:
            ++lastSelf_;
            [[fallthrough]];
        case kSelfSame:
            kind = kSelf;
            entry.offset = lastSelf_;
            break;
        case kParentSameHunk:
            kind = kParent;
            // Parent offsets count units, not bytes: hunk 3 of 19,584 bytes with units of 2448 is
            // 3 * 8 = 24. The product needs 64 bits.
            entry.offset = lastParent_ = std::uint64_t{hunk} * hunkBytes_ / unitBytes_;
            break;
        case kParentNext:
            lastParent_ += hunkBytes_ / unitBytes_;
            [[fallthrough]];
        case kParentSame:
            kind = kParent;
            entry.offset = lastParent_;
            break;
        // Symbols 14 and 15 end up here; the repeat codes are never stored in `kinds_`.
        default:
            return "broken hunk map: hunk " + std::to_string(hunk) + " of unknown kind " + std::to_string(kind);
        }
        if (bits.overrun()) {
            return "broken hunk map: the hunks run past the map's end";
        }
        entry.kind = static_cast<ChdHunk::Kind>(kind);
        char at[kRawEntrySize];
        // The CRC covers the entry with its short form resolved: kind 1 byte, length 3, offset 6,
        // crc 2.
        at[0] = static_cast<char>(kind);
        putBigEndian<3>(at + 1, entry.length);
        putBigEndian<6>(at + 4, entry.offset);
        putBigEndian<2>(at + 10, entry.crc);
        raw_.append(at, kRawEntrySize);
        hunks_.push_back(entry);
    }
    return {};
}

std::optional<ChdHunk> CompressedChdMap::hunk(std::uint32_t number, std::string& error) {
    if (number >= kinds_.size()) {
        error = "hunk " + std::to_string(number) + " lies beyond the hunk map";
        return std::nullopt;
    }
    error = decodeUpTo(number);
    return error.empty() ? std::optional<ChdHunk>(hunks_[number]) : std::nullopt;
}

std::string CompressedChdMap::verify() {
    if (kinds_.empty()) {
        return {};
    }
    if (std::string error = decodeUpTo(static_cast<std::uint32_t>(kinds_.size() - 1)); !error.empty()) {
        return error;
    }
    // `raw_` is complete only after the last hunk is decoded, which the call above sees to.
    return crc16(raw_) == mapCrc_ ? std::string() : "broken hunk map: its check value does not match";
}

ChdMapRead decodeCompressedMap(std::string_view map, std::uint32_t hunkCount, std::uint32_t hunkBytes,
                               std::uint32_t unitBytes) {
    ChdMapRead result;
    const std::unique_ptr<CompressedChdMap> opened =
        CompressedChdMap::open(std::string(map), hunkCount, hunkBytes, unitBytes, result.error);
    if (!opened) {
        return result;
    }
    result.error = opened->verify();
    if (result.ok()) {
        for (std::uint32_t hunk = 0; hunk < hunkCount; ++hunk) {
            // verify() has decoded each hunk by now, so the optional holds a value.
            result.hunks.push_back(*opened->hunk(hunk, result.error));
        }
    }
    return result;
}

ChdMapRead decodeUncompressedMap(std::string_view map, std::uint32_t hunkCount, std::uint32_t hunkBytes) {
    if (map.size() < std::size_t{hunkCount} * 4) {
        return mapError("the file ends inside the map");
    }
    ChdMapRead result;
    result.hunks.resize(hunkCount);
    for (std::uint32_t hunk = 0; hunk < hunkCount; ++hunk) {
        const std::uint64_t stored = bigEndian(map, std::size_t{hunk} * 4, 4);
        ChdHunk& entry = result.hunks[hunk];
        entry.kind = ChdHunk::Kind::Uncompressed;
        // The table counts in hunks: 5 with hunks of 19,584 bytes is byte 97,920. It holds no
        // check values, so readHunk compares none for this kind of map.
        entry.offset = stored * hunkBytes;
        entry.length = stored == 0 ? 0 : hunkBytes; // never written: a hunk of zeros
    }
    return result;
}

} // namespace kiv
