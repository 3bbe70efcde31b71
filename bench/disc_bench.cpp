// discid of a 700 MB disc image as a .bin and as a .chd, against the floor of reading the same bytes:
// each read the identification makes, recorded once, then made again with plain file reads and nothing
// else. The image's SYSTEM.CNF names its serial, so only the first sectors (and for the CHD its map and
// the hunk that holds them) are ever read.
//
// KIV_BENCH_DIR: where the images are made (default: a temporary folder); chdman makes the CHD.

#include "interchange/disc/disc_image.h"
#include "support/disc_images.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kImageBytes = std::uint64_t{700} << 20;

// Every read of the identification, so that the floor can make the same reads.
class RecordingFiles final : public kiv::ImageFiles {
public:
    explicit RecordingFiles(kiv::ImageFiles& files) : files_(files) {}
    std::optional<std::uint64_t> length(const std::string& name, std::string& error) override {
        return files_.length(name, error);
    }
    kiv::ImageRead read(const std::string& name, std::uint64_t offset, std::size_t count) override {
        reads.push_back({offset, count});
        return files_.read(name, offset, count);
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> reads;

private:
    kiv::ImageFiles& files_;
};

struct Images {
    fs::path folder;
    std::vector<std::pair<std::uint64_t, std::size_t>> binReads, chdReads;
    bool haveChd = false;
};

// A 700 MB raw image whose every sector differs (as a real disc's do), so that the CHD's map has an
// entry of its own for each hunk.
void writeImage(const fs::path& bin) {
    const std::string iso = kiv::test::isoImage({{"SYSTEM.CNF;1", kiv::test::systemCnfText("SLUS_012.34")}}, 32);
    std::string start = kiv::test::rawImage(iso, 2);
    std::ofstream out(bin, std::ios::binary);
    out << start;
    std::string sector(kiv::test::kRawSector, '\0');
    for (std::uint64_t at = start.size(); at < kImageBytes; at += sector.size()) {
        const std::uint64_t number = at / sector.size();
        for (std::size_t i = 0; i < sector.size(); i += 8) {
            std::snprintf(sector.data() + i, 9, "%08llx", static_cast<unsigned long long>(number * 7 + i));
        }
        out.write(sector.data(), static_cast<std::streamsize>(sector.size()));
    }
}

Images& images() {
    static Images made = [] {
        Images images;
        const char* dir = std::getenv("KIV_BENCH_DIR");
        images.folder = dir ? fs::path(dir) : fs::temp_directory_path() / "kiv-disc-bench";
        fs::create_directories(images.folder);
        const fs::path bin = images.folder / "game.bin";
        if (!fs::exists(bin) || fs::file_size(bin) < kImageBytes) {
            std::cerr << "writing " << bin << "\n";
            writeImage(bin);
        }
        std::ofstream(images.folder / "game.cue")
            << "FILE \"game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
        const fs::path chd = images.folder / "game.chd";
        if (!fs::exists(chd)) {
            std::cerr << "making " << chd << " with chdman\n";
            const std::string command = "chdman createcd -f -i '" + (images.folder / "game.cue").string() + "' -o '" +
                                        chd.string() + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) {
                fs::remove(chd);
            }
        }
        images.haveChd = fs::exists(chd);
        kiv::FolderImageFiles files(images.folder);
        RecordingFiles bins(files);
        if (kiv::identifyDiscImage(bins, "game.bin").front().id != "SLUS-01234") {
            std::cerr << "the .bin gives another ID\n";
            std::exit(1);
        }
        images.binReads = bins.reads;
        if (images.haveChd) {
            RecordingFiles chds(files);
            if (kiv::identifyDiscImage(chds, "game.chd").front().id != "SLUS-01234") {
                std::cerr << "the .chd gives another ID\n";
                std::exit(1);
            }
            images.chdReads = chds.reads;
        }
        return images;
    }();
    return made;
}

// Drops the image from the page cache, so that the next read comes from the disk, as the first discid
// of an image does.
void evict(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// state.range(0): 1 when each run starts with the image out of the page cache.
void identify(benchmark::State& state, const char* name) {
    const Images& made = images();
    if (std::string_view(name).ends_with(".chd") && !made.haveChd) {
        state.SkipWithError("chdman is not installed");
        return;
    }
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            evict(made.folder / name);
            state.ResumeTiming();
        }
        kiv::FolderImageFiles files(made.folder);
        benchmark::DoNotOptimize(kiv::identifyDiscImage(files, name));
    }
}

// The same reads, with the file opened once, as the identification opens it.
void readFloor(benchmark::State& state, const char* name) {
    const Images& made = images();
    const auto& reads = std::string_view(name).ends_with(".chd") ? made.chdReads : made.binReads;
    if (reads.empty()) {
        state.SkipWithError("chdman is not installed");
        return;
    }
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            evict(made.folder / name);
            state.ResumeTiming();
        }
        std::ifstream in(made.folder / name, std::ios::binary);
        std::string buffer;
        for (const auto& [offset, count] : reads) {
            buffer.resize(count);
            in.seekg(static_cast<std::streamoff>(offset));
            in.read(buffer.data(), static_cast<std::streamsize>(count));
            benchmark::DoNotOptimize(buffer.data());
        }
        bytes = 0;
        for (const auto& read : reads) {
            bytes += read.second;
        }
    }
    state.counters["reads"] = static_cast<double>(reads.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Warm (0): the image in the page cache; cold (1): read from the disk.
BENCHMARK_CAPTURE(identify, bin, "game.bin")->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readFloor, bin, "game.bin")->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(identify, chd, "game.chd")->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readFloor, chd, "game.chd")->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
