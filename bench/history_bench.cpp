// The undo history on the generated database of 100,000 games: what Sort Games, Merge Database and a
// cheat Add in a game of 5,000 cheats cost with their step recorded, what undoing and redoing each
// costs, the memory the step holds (counter history_MiB, beside file_MiB, the text's size) and the memory
// each took at its peak beyond what the process held before it (counter peak_MiB, the most of the runs).

#include "synthetic_database.h"

#include "cheats/cheat_fields.h"
#include "database/cheat_edits.h"
#include "database/document.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr std::size_t kGames = 100000;

struct Texts {
    std::string open;   // with a last game of 5,000 cheats
    std::string merged; // shares half its games with `open`
};

const Texts& texts() {
    static const Texts generated = [] {
        kiv::bench::DatabaseShape shape;
        shape.games = kGames;
        shape.bigGameCheats = 5000;
        Texts made;
        made.open = kiv::bench::generateDatabase(shape);
        shape.bigGameCheats = 0;
        shape.seed = 2;
        shape.sharedWith = 1;
        made.merged = kiv::bench::generateDatabase(shape);
        return made;
    }();
    return generated;
}

// The open text as a file, written once, removed when the benchmark ends.
const std::filesystem::path& databaseFile() {
    struct File {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("kivhistory_bench-" + std::to_string(::getpid()) + ".inf");
        File() { std::ofstream(path, std::ios::binary) << texts().open; }
        ~File() { std::filesystem::remove(path); }
    };
    static const File file;
    return file.path;
}

void addCheat(kiv::Document& document) {
    kiv::CheatFields fields;
    kiv::showGame(fields, kiv::bench::kBigGameKey);
    fields.description = "Bench Cheat";
    fields.codes = "80012345 0001";
    if (!kiv::saveNewCheat(document, fields, kGames + 1).added.stored) {
        throw std::runtime_error("the cheat was not stored");
    }
}

const std::function<void(kiv::Document&)> kSteps[] = {
    [](kiv::Document& document) { document.sortGames(); },
    [](kiv::Document& document) { document.mergeDatabase(texts().merged); },
    addCheat,
};

enum class Phase { Step, Undo, Redo };

// The resident memory of this process in kB, now or at its peak since the last resetPeak (Linux: the
// VmRSS and VmHWM lines of /proc/self/status; 0 where they are not found).
std::size_t residentKiB(const std::string& line) {
    std::ifstream status("/proc/self/status");
    for (std::string text; std::getline(status, text);) {
        if (text.starts_with(line + ":")) {
            return std::stoul(text.substr(line.size() + 1));
        }
    }
    return 0;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Times the step, its undo or its redo (state.range(0) picks the step), each run on a fresh document.
void timeStep(benchmark::State& state, Phase phase) {
    const auto& step = kSteps[state.range(0)];
    kiv::Document document;
    std::size_t peakKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The text as a load gives it: the Add is the first store after loading.
        if (!document.load(databaseFile()).ok) {
            state.SkipWithError("the database cannot be loaded");
            break;
        }
        if (phase != Phase::Step) {
            step(document);
        }
        if (phase == Phase::Redo) {
            document.undo();
        }
        resetPeak();
        const std::size_t before = residentKiB("VmRSS");
        state.ResumeTiming();
        switch (phase) {
        case Phase::Step:
            step(document);
            break;
        case Phase::Undo:
            benchmark::DoNotOptimize(document.undo());
            break;
        case Phase::Redo:
            benchmark::DoNotOptimize(document.redo());
            break;
        }
        state.PauseTiming();
        peakKiB = std::max(peakKiB, residentKiB("VmHWM") - std::min(before, residentKiB("VmHWM")));
        state.ResumeTiming();
    }
    if (document.history().undoSteps() + document.history().redoSteps() != 1) {
        state.SkipWithError("the operation was not one step");
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["history_MiB"] = static_cast<double>(document.history().bytes()) / kMiB;
    state.counters["file_MiB"] = static_cast<double>(texts().open.size()) / kMiB;
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

void BM_Step(benchmark::State& state) {
    timeStep(state, Phase::Step);
}
void BM_Undo(benchmark::State& state) {
    timeStep(state, Phase::Undo);
}
void BM_Redo(benchmark::State& state) {
    timeStep(state, Phase::Redo);
}

// 0: Sort Games, 1: Merge Database, 2: a cheat Add in the game of 5,000 cheats.
void steps(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("step")->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Step)->Apply(steps);
BENCHMARK(BM_Undo)->Apply(steps);
BENCHMARK(BM_Redo)->Apply(steps);

} // namespace
BENCHMARK_MAIN();
