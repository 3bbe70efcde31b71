// The lint and the search through the core, as a window calls them on the text it holds: on generated
// databases, and on hostile shapes whose time must grow with the text, not with its square (with
// --benchmark_filter=Hostile each prints the fitted growth).

#include "synthetic_database.h"

#include "database/cheat_search.h"
#include "database/lint.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

const std::string& generated(std::size_t games) {
    static std::map<std::size_t, std::string> cache;
    auto [it, fresh] = cache.try_emplace(games);
    if (fresh) {
        kiv::bench::DatabaseShape shape;
        shape.games = games;
        it->second = kiv::bench::generateDatabase(shape);
    }
    return it->second;
}

std::size_t size(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void run(benchmark::State& state, const std::string& text, auto&& work) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(work(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

void BM_Lint(benchmark::State& state) {
    run(state, generated(size(state)), [](const std::string& text) { return kiv::lintDatabase(text).findings.size(); });
}
BENCHMARK(BM_Lint)->Arg(12500)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// What the window's search costs on each change of the search text.
void BM_SearchNames(benchmark::State& state) {
    const kiv::SearchQuery query = *kiv::searchQuery("infinite", kiv::SearchQuery::In::NamesAndComments);
    run(state, generated(size(state)), [&](const std::string& text) { return kiv::searchCheats(text, query).size(); });
}
BENCHMARK(BM_SearchNames)->Arg(12500)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_SearchCodes(benchmark::State& state) {
    const kiv::SearchQuery query = *kiv::searchQuery("800A1234", kiv::SearchQuery::In::Codes);
    run(state, generated(size(state)), [&](const std::string& text) { return kiv::searchCheats(text, query).size(); });
}
BENCHMARK(BM_SearchCodes)->Arg(12500)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// --- hostile shapes, each at sizes N and up: their time must grow like N ---

std::string games(std::size_t count, auto&& header) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += header(i) + "\r\n\"Cheat\r\n80010000 0001\r\n";
    }
    return text;
}

const std::string& hostile(const std::string& shape, std::size_t n) {
    static std::map<std::pair<std::string, std::size_t>, std::string> cache;
    auto [it, fresh] = cache.try_emplace({shape, n});
    std::string& text = it->second;
    if (!fresh) {
        return text;
    }
    if (shape == "one ID") { // every game under one ID and its own name
        text = games(n, [](std::size_t i) { return "#Game " + std::to_string(i) + "#SLUS-00001"; });
    } else if (shape == "nested IDs") { // "SLUS-1" begins "SLUS-10" ... "SLUS-19", "SLUS-100" ...
        text = games(n, [](std::size_t i) { return "#Game#SLUS-" + std::to_string(i); });
    } else if (shape == "one key") {
        text = games(n, [](std::size_t) { return std::string("#Game#SLUS-00001"); });
    } else if (shape == "hash header") { // a header line of N "#", then one of N - 1
        text.assign(n + 1, '#').append("\r\n\"A\r\n").append(n, '#').append("\r\n\"A\r\n");
    } else if (shape == "huge block") { // one game of N cheats of one name, codes and address
        text = "#Huge#SLUS-00001\r\n";
        for (std::size_t i = 0; i < n; ++i) {
            text += "\"Same Name\r\n.note\r\n80010000 000" + std::to_string(i % 10) + "\r\n";
        }
    } else if (shape == "huge line") { // one line of N bytes that almost holds the search text
        text = "#Game#SLUS-00001\r\n\"" + std::string(n, 'a') + "\r\n";
    }
    return text;
}

// As kivdb lint runs it: the findings handed on, not kept.
void lintHostile(benchmark::State& state, const std::string& shape) {
    run(state, hostile(shape, size(state)),
        [](const std::string& text) { return kiv::lintDatabase(text, {}, [](const kiv::LintFinding&) {}).findings; });
}

// Names: the text stands in every code line of the huge block, where it is no hit; codes: in every
// cheat of it. The huge line almost holds the text everywhere.
void searchHostile(benchmark::State& state, const std::string& shape, kiv::SearchQuery::In in, const char* text) {
    const kiv::SearchQuery query = *kiv::searchQuery(text, in);
    run(state, hostile(shape, size(state)), [&](const std::string& t) { return kiv::searchCheats(t, query).size(); });
}

#define HOSTILE(name, low, high, ...)                                                                                  \
    BENCHMARK_CAPTURE(__VA_ARGS__)->RangeMultiplier(4)->Range(low, high)->Complexity()->Unit(benchmark::kMillisecond)

HOSTILE(OneId, 4096, 262144, lintHostile, HostileOneId, "one ID");
HOSTILE(NestedIds, 4096, 262144, lintHostile, HostileNestedIds, "nested IDs");
HOSTILE(OneKey, 4096, 262144, lintHostile, HostileOneKey, "one key");
HOSTILE(HashHeader, 65536, 4194304, lintHostile, HostileHashHeader, "hash header");
HOSTILE(HugeBlock, 4096, 262144, lintHostile, HostileHugeBlock, "huge block");
HOSTILE(SearchHugeBlock, 4096, 262144, searchHostile, HostileSearchHugeBlock, "huge block",
        kiv::SearchQuery::In::NamesAndComments, "10000 000");
HOSTILE(SearchHugeBlockCodes, 4096, 262144, searchHostile, HostileSearchHugeBlockCodes, "huge block",
        kiv::SearchQuery::In::Codes, "0000000");
HOSTILE(SearchHugeLine, 65536, 16777216, searchHostile, HostileSearchHugeLine, "huge line",
        kiv::SearchQuery::In::NamesAndComments, "aaaab");

} // namespace

BENCHMARK_MAIN();
