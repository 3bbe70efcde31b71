// The document operations on generated databases of 12,500 to 100,000 games, through the core as the
// editor and kivdb call it. figures.sh runs the check-out pair to compare it with one search.

#include "synthetic_database.h"

#include "database/document.h"
#include "files/file_system.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder of its own for the files the benchmarks read and write, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() : path_(fs::temp_directory_path() / ("kivcore-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path file(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

ScratchFolder& scratch() {
    static ScratchFolder folder;
    return folder;
}

struct Databases {
    std::string open;   // seed 1
    std::string merged; // shares half its games with `open`
    fs::path openFile;
    std::string nearEndKey; // a game at 95 % of the text
};

// Generated once per size and kept for every benchmark of that size.
const Databases& databases(std::size_t games) {
    static std::map<std::size_t, Databases> cache;
    auto [it, fresh] = cache.try_emplace(games);
    Databases& data = it->second;
    if (fresh) {
        kiv::bench::DatabaseShape shape;
        shape.games = games;
        data.open = kiv::bench::generateDatabase(shape);
        data.nearEndKey = kiv::bench::generatedGameKey(shape, games - games / 20);
        shape.seed = 2;
        shape.sharedWith = 1;
        data.merged = kiv::bench::generateDatabase(shape);
        data.openFile = scratch().file("open-" + std::to_string(games) + ".inf");
        if (!kiv::realFileSystem().replaceFile(data.openFile, data.open).ok()) {
            throw std::runtime_error("cannot write " + data.openFile.string());
        }
    }
    return data;
}

std::size_t games(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void countBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_LoadAndListGames(benchmark::State& state) {
    const Databases& data = databases(games(state));
    for (auto _ : state) {
        kiv::Document document;
        if (!document.load(data.openFile).ok) {
            state.SkipWithError("cannot load the database");
            break;
        }
        benchmark::DoNotOptimize(document.fillGames("").rows.size());
    }
    countBytes(state, data.open.size());
}

// The floor of a check-out: one search of the text for the game's header line.
void BM_SearchHeaderNearEnd(benchmark::State& state) {
    const Databases& data = databases(games(state));
    const std::string header = "#" + data.nearEndKey + "\r\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::string_view(data.open).find(header));
    }
}

void BM_CheckOutNearEnd(benchmark::State& state) {
    const Databases& data = databases(games(state));
    kiv::Document document;
    document.loadText(data.open);
    for (auto _ : state) {
        const kiv::CheckOut checkOut = document.fillCheats(data.nearEndKey, games(state));
        if (!checkOut.existed) {
            state.SkipWithError("the game near the end was not found");
            break;
        }
        benchmark::DoNotOptimize(checkOut.cheats.size());
    }
}

void BM_CheckInAfterEdit(benchmark::State& state) {
    const Databases& data = databases(games(state));
    kiv::Document document;
    document.loadText(data.open);
    document.fillCheats(data.nearEndKey, games(state));
    // Two edits that take turns, so that every check-in replaces the block.
    const std::string edits[2] = {document.gameCopy() + "\"Bench Cheat\r\n80012345 0001\r\n",
                                  document.gameCopy() + "\"Bench Cheat\r\n80012345 0002\r\n"};
    std::size_t turn = 0;
    for (auto _ : state) {
        document.replaceInCopy(0, document.gameCopy().size(), edits[turn++ % 2]);
        document.markChanged();
        document.checkIn();
        benchmark::DoNotOptimize(document.text().size());
    }
}

// Runs `run` on the document of the open database and a copy of the merged one, both copied anew for
// each run outside the timing, so that every run starts from the same texts.
template <typename Run> void timeOnFreshCopies(benchmark::State& state, const Databases& data, Run run) {
    kiv::Document document;
    for (auto _ : state) {
        state.PauseTiming();
        document.loadText(data.open);
        std::string merged = data.merged;
        state.ResumeTiming();
        benchmark::DoNotOptimize(run(document, std::move(merged)));
    }
}

void BM_SortGames(benchmark::State& state) {
    const Databases& data = databases(games(state));
    timeOnFreshCopies(state, data, [](kiv::Document& document, std::string) { return document.sortGames(); });
    countBytes(state, data.open.size());
}

void BM_MergeDatabase(benchmark::State& state) {
    const Databases& data = databases(games(state));
    timeOnFreshCopies(state, data, [](kiv::Document& document, std::string merged) {
        return document.mergeDatabase(std::move(merged));
    });
    countBytes(state, data.open.size() + data.merged.size());
}

// Export to ePSXe: the checked-out block written durably to its own file.
void BM_ExportGameNearEnd(benchmark::State& state) {
    const Databases& data = databases(games(state));
    kiv::Document document;
    document.loadText(data.open);
    document.fillCheats(data.nearEndKey, games(state));
    const fs::path target = scratch().file("export.cht");
    for (auto _ : state) {
        if (!document.fileSystem().replaceFile(target, document.gameCopy()).ok()) {
            state.SkipWithError("cannot write the export");
            break;
        }
    }
}

// The durable save that sort, merge and every changing kivdb command end with.
void BM_WriteDatabase(benchmark::State& state) {
    const Databases& data = databases(games(state));
    kiv::Document document;
    document.loadText(data.open);
    const fs::path target = scratch().file("saved.inf");
    for (auto _ : state) {
        if (!document.writeDatabase(target).saved()) {
            state.SkipWithError("cannot save the database");
            break;
        }
    }
    countBytes(state, data.open.size());
}

// The digest of the text as loaded or saved, which the document makes on another thread after either.
void BM_DigestOfText(benchmark::State& state) {
    const Databases& data = databases(games(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(kiv::TextDigest::of(data.open));
    }
    countBytes(state, data.open.size());
}

// Merge Their Changes: the open text as the base and ours, the file on disk holding the other half of
// its games replaced.
void BM_MergeTheirChanges(benchmark::State& state) {
    const Databases& data = databases(games(state));
    const kiv::TextDigest base = kiv::TextDigest::of(data.open);
    kiv::Document other;
    other.loadText(data.open);
    other.mergeDatabase(data.merged);
    const std::string& theirs = other.text();
    for (auto _ : state) {
        const kiv::ThreeWayMerge merge(base, theirs, data.open);
        benchmark::DoNotOptimize(merge.text().size());
    }
    countBytes(state, data.open.size() + theirs.size());
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_LoadAndListGames)->Apply(sizes);
BENCHMARK(BM_SearchHeaderNearEnd)->Apply(sizes);
BENCHMARK(BM_CheckOutNearEnd)->Apply(sizes);
BENCHMARK(BM_CheckInAfterEdit)->Apply(sizes);
BENCHMARK(BM_SortGames)->Apply(sizes);
BENCHMARK(BM_MergeDatabase)->Apply(sizes);
BENCHMARK(BM_ExportGameNearEnd)->Apply(sizes);
BENCHMARK(BM_WriteDatabase)->Apply(sizes);
BENCHMARK(BM_DigestOfText)->Apply(sizes);
BENCHMARK(BM_MergeTheirChanges)->Apply(sizes);

// Hook for the cheat commands still to come (kivdb check, add, import): their figures are taken by
// figures.sh through kivdb as soon as kivdb offers them; core benchmarks for them go here.

} // namespace

BENCHMARK_MAIN();
