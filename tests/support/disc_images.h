#pragma once
// Small disc images made by the tests: an ISO 9660 image of 2048-byte sectors, the same as raw 2352-byte
// sectors of mode 1 or mode 2 (with sync, header, EDC and parity, as a real disc has them), and a PBP
// that holds such discs in deflated blocks.

#include "interchange/disc/cd_sector_ecc.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::test {

inline constexpr std::size_t kIsoSector = 2048;
inline constexpr std::size_t kRawSector = 2352;

struct IsoFile {
    std::string name; // as the directory records it: "SYSTEM.CNF;1"
    std::string content;
    bool directory = false;
};

inline std::string systemCnfText(std::string_view executable) {
    return "BOOT = cdrom:\\" + std::string(executable) + ";1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFFF0\r\n";
}

namespace detail {

inline void putBoth32(std::string& sector, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        sector[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        sector[at + 7 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

inline std::string directoryRecord(std::string_view name, std::uint32_t extent, std::uint32_t size, bool directory) {
    std::string record(33 + name.size() + (name.size() % 2 == 0 ? 1 : 0), '\0');
    record[0] = static_cast<char>(record.size());
    putBoth32(record, 2, extent);
    putBoth32(record, 10, size);
    record[25] = directory ? 2 : 0;
    record[32] = static_cast<char>(name.size());
    record.replace(33, name.size(), name);
    return record;
}

} // namespace detail

// Sectors 0-15 empty, 16 the primary volume descriptor, 17 the set terminator, 18 the root directory,
// the files from 19 on; `sectors` pads the image to at least that many sectors.
inline std::string isoImage(const std::vector<IsoFile>& files, std::size_t sectors = 0) {
    constexpr std::uint32_t kRoot = 18;
    std::string root = detail::directoryRecord(std::string_view("\0", 1), kRoot, kIsoSector, true) +
                       detail::directoryRecord(std::string_view("\1", 1), kRoot, kIsoSector, true);
    std::string data;
    std::uint32_t next = kRoot + 1;
    for (const IsoFile& file : files) {
        root +=
            detail::directoryRecord(file.name, next, static_cast<std::uint32_t>(file.content.size()), file.directory);
        std::string content = file.content;
        content.resize((content.size() + kIsoSector - 1) / kIsoSector * kIsoSector + (content.empty() ? kIsoSector : 0),
                       '\0');
        next += static_cast<std::uint32_t>(content.size() / kIsoSector);
        data += content;
    }
    if (root.size() > kIsoSector) {
        throw std::length_error("too many files for a root directory of one sector");
    }
    root.resize(kIsoSector, '\0');
    std::string volume(kIsoSector, '\0');
    volume[0] = 1;
    volume.replace(1, 5, "CD001");
    volume[6] = 1;
    volume.replace(40, 8, "TESTDISC");
    volume.replace(156, 34, detail::directoryRecord(std::string_view("\0", 1), kRoot, kIsoSector, true));
    std::string terminator(kIsoSector, '\0');
    terminator[0] = static_cast<char>(255);
    terminator.replace(1, 5, "CD001");
    terminator[6] = 1;
    std::string image(16 * kIsoSector, '\0');
    image += volume + terminator + root + data;
    if (image.size() < sectors * kIsoSector) {
        image.resize(sectors * kIsoSector, '\0');
    }
    detail::putBoth32(image, 16 * kIsoSector + 80, static_cast<std::uint32_t>(image.size() / kIsoSector));
    return image;
}

// Every 2048-byte sector of `iso` as a raw sector of `mode` (1, or 2 form 1), numbered from `firstSector`.
inline std::string rawImage(std::string_view iso, int mode, std::uint32_t firstSector = 0) {
    std::string raw;
    raw.reserve(iso.size() / kIsoSector * kRawSector);
    for (std::size_t at = 0; at < iso.size(); at += kIsoSector) {
        std::string sector(kRawSector, '\0');
        const std::uint32_t address = firstSector + static_cast<std::uint32_t>(at / kIsoSector) + 150;
        const auto bcd = [](std::uint32_t value) { return static_cast<char>((value / 10) << 4 | value % 10); };
        sector[12] = bcd(address / 4500);
        sector[13] = bcd(address / 75 % 60);
        sector[14] = bcd(address % 75);
        sector[15] = static_cast<char>(mode);
        if (mode == 2) {
            sector.replace(16, 8, std::string("\0\0\x08\0\0\0\x08\0", 8));
            sector.replace(24, kIsoSector, iso.substr(at, kIsoSector));
        } else {
            sector.replace(16, kIsoSector, iso.substr(at, kIsoSector));
        }
        completeRawSector(sector.data());
        raw += sector;
    }
    return raw;
}

// An audio track of `sectors` frames of a little noise, so that no compressor finds it empty.
inline std::string audioTrack(std::size_t sectors) {
    std::string audio(sectors * kRawSector, '\0');
    std::uint32_t value = 12345;
    for (char& c : audio) {
        value = value * 1103515245u + 12345u;
        c = static_cast<char>((value >> 16) & 0x0F);
    }
    return audio;
}

namespace detail {

inline void putLittle32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

inline std::string deflated(std::string_view block) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(block.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
    stream.avail_in = static_cast<uInt>(block.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One disc as the data part of a PBP holds it: header, block index, blocks.
inline std::string psisoimg(std::string_view raw, bool stored) {
    constexpr std::size_t kBlock = 16 * kRawSector;
    std::string disc(0x100000, '\0');
    disc.replace(0, 12, "PSISOIMG0000");
    disc.replace(0x400, 11, "_SLUS_99999");
    std::string blocks;
    std::size_t entry = 0x4000;
    for (std::size_t at = 0; at < raw.size(); at += kBlock, entry += 32) {
        std::string block(raw.substr(at, kBlock));
        block.resize(kBlock, '\0');
        std::string kept = stored ? block : deflated(block);
        if (kept.size() >= kBlock) {
            kept = block;
        }
        putLittle32(disc, entry, static_cast<std::uint32_t>(blocks.size()));
        putLittle32(disc, entry + 4, static_cast<std::uint32_t>(kept.size()));
        blocks += kept;
    }
    return disc + blocks;
}

} // namespace detail

// A PBP of one disc (PSISOIMG) or of several (PSTITLEIMG); each disc given as raw 2352-byte sectors.
inline std::string pbpImage(const std::vector<std::string>& rawDiscs, bool stored = false) {
    std::string header(40, '\0');
    header.replace(0, 4, std::string("\0PBP", 4));
    detail::putLittle32(header, 4, 0x10000);
    for (std::size_t field = 8; field < 40; field += 4) {
        detail::putLittle32(header, field, 40); // every part empty, the data part right behind the header
    }
    if (rawDiscs.size() == 1) {
        return header + detail::psisoimg(rawDiscs.front(), stored);
    }
    std::string title(0x1000, '\0');
    title.replace(0, 16, "PSTITLEIMG000000");
    std::string discs;
    for (std::size_t i = 0; i < rawDiscs.size(); ++i) {
        detail::putLittle32(title, 0x200 + 4 * i, static_cast<std::uint32_t>(title.size() + discs.size()));
        discs += detail::psisoimg(rawDiscs[i], stored);
    }
    return header + title + discs;
}

} // namespace kiv::test
