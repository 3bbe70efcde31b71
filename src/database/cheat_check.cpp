#include "database/cheat_check.h"

#include "base/work_threads.h"

#include "cheats/cheat_fields.h"
#include "cheats/cheat_validation.h"
#include "database/cheat_listing.h"
#include "database/layout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace kiv {

namespace {

// The findings of a range of blocks, held compactly until the batch is done: when every cheat is
// invalid there are as many as cheats, and a batch holds a few megabytes of text.
struct Findings {
    std::size_t cheats = 0;
    std::string texts;                             // key, listed name and message of each, one after the other
    std::vector<std::array<std::size_t, 3>> sizes; // of the three texts of each
    void add(std::string_view key, std::string_view name, std::string_view message) {
        texts.append(key).append(name).append(message);
        sizes.push_back({key.size(), name.size(), message.size()});
    }
};

void checkBlock(std::string_view block, Findings& check) {
    const std::vector<std::string> names = listCheatNames(block);
    check.cheats += names.size();
    if (names.empty()) {
        return;
    }
    const std::string key = gameKey(block.substr(0, findCrLf(block, 0)));
    const EntryReader reader(block);
    const ExtensionGroups groups(block);
    // Entries listed under the same name are read, and so judged, alike: judge each name once.
    std::unordered_map<std::string_view, std::string> verdicts;
    for (const std::string& name : names) {
        auto [verdict, fresh] = verdicts.try_emplace(name);
        if (fresh) {
            const std::optional<CheatFields> fields = showCheat(reader, block, name);
            verdict->second = fields ? validateCheat(*fields, groups).message : std::string(kUnreadableCheat);
        }
        if (!verdict->second.empty()) {
            check.add(key, name, verdict->second);
        }
    }
}

// The game blocks in text order: each ends where the next header line begins; only the last one needs
// the end of the text.
std::vector<std::string_view> gameBlocks(std::string_view text) {
    std::vector<std::string_view> blocks;
    std::size_t blockStart = npos;
    forEachHeaderLine(text, [&](std::size_t start, std::string_view) {
        if (blockStart != npos) {
            blocks.push_back(text.substr(blockStart, start - blockStart));
        }
        blockStart = start;
    });
    if (blockStart != npos) {
        blocks.push_back(text.substr(blockStart, blockEnd(text, blockStart) - blockStart));
    }
    return blocks;
}

// Where each range of the blocks [first, end) begins: ranges of about equal text, since one game may
// hold far more cheats than the rest. The last entry is `end`; a range may be empty.
std::vector<std::size_t> rangeStarts(const std::vector<std::string_view>& blocks, std::size_t first, std::size_t end,
                                     unsigned ranges) {
    const char* const begin = blocks[first].data();
    const std::size_t size = static_cast<std::size_t>(blocks[end - 1].data() + blocks[end - 1].size() - begin);
    std::vector<std::size_t> starts{first};
    for (unsigned range = 1; range < ranges; ++range) {
        const char* const from = begin + size / ranges * range;
        const auto next = std::partition_point(blocks.begin() + static_cast<std::ptrdiff_t>(starts.back()),
                                               blocks.begin() + static_cast<std::ptrdiff_t>(end),
                                               [&](std::string_view b) { return b.data() < from; });
        starts.push_back(static_cast<std::size_t>(next - blocks.begin()));
    }
    starts.push_back(end);
    return starts;
}

void checkBlocks(const std::vector<std::string_view>& blocks, std::size_t first, std::size_t end, Findings& check) {
    for (std::size_t i = first; i < end; ++i) {
        checkBlock(blocks[i], check);
    }
}

// Every worker gets at least this much text: a smaller share costs more to start than it saves. With
// eight workers the check of 50,000 games takes about what loading the file takes; more would take
// cores from the rest of the machine for little.
constexpr std::size_t kBytesPerWorker = std::size_t{1} << 20;
// A batch gives each worker this many shares, and holds no more text than this: its findings are held
// until it is done, and when every cheat is invalid they take about three times its text, which must stay
// small beside a small database.
constexpr std::size_t kSharesPerBatch = 2;
constexpr std::size_t kMostBatchText = std::size_t{4} << 20;

unsigned workersFor(std::size_t textSize) {
    const std::size_t wanted = std::max<std::size_t>(1, textSize / kBytesPerWorker);
    return static_cast<unsigned>(std::min(wanted, workThreads()));
}

// Checks the blocks [first, end) on up to `workers` threads; the findings of each range in text order.
std::vector<Findings> checkBatch(const std::vector<std::string_view>& blocks, std::size_t first, std::size_t end,
                                 unsigned workers) {
    const std::vector<std::size_t> starts = rangeStarts(blocks, first, end, workers);
    std::vector<Findings> parts(starts.size() - 1);
    runInParallel(parts.size(),
                  [&](std::size_t range) { checkBlocks(blocks, starts[range], starts[range + 1], parts[range]); });
    return parts;
}

} // namespace

CheatCheckTotals checkAllCheats(std::string_view text, unsigned workers, const InvalidCheatReport& report) {
    workers = std::max(1U, workers);
    const std::vector<std::string_view> blocks = gameBlocks(text);
    const std::size_t batchText = std::min(workers * kBytesPerWorker * kSharesPerBatch, kMostBatchText);
    CheatCheckTotals totals;
    totals.games = blocks.size();
    for (std::size_t first = 0; first < blocks.size();) {
        std::size_t end = first;
        for (std::size_t size = 0; end < blocks.size() && size < batchText; ++end) {
            size += blocks[end].size();
        }
        InvalidCheat cheat;
        for (const Findings& part : checkBatch(blocks, first, end, workers)) {
            totals.cheats += part.cheats;
            totals.invalid += part.sizes.size();
            std::string_view texts = part.texts;
            for (const auto& [key, name, message] : part.sizes) {
                cheat.key.assign(texts.substr(0, key));
                cheat.listedName.assign(texts.substr(key, name));
                cheat.message.assign(texts.substr(key + name, message));
                texts.remove_prefix(key + name + message);
                report(cheat);
            }
        }
        first = end;
    }
    return totals;
}

CheatCheckTotals checkAllCheats(std::string_view text, const InvalidCheatReport& report) {
    return checkAllCheats(text, workersFor(text.size()), report);
}

CheatCheck checkAllCheats(std::string_view text, unsigned workers) {
    CheatCheck check;
    const CheatCheckTotals totals =
        checkAllCheats(text, workers, [&](const InvalidCheat& cheat) { check.invalid.push_back(cheat); });
    check.cheats = totals.cheats;
    check.games = totals.games;
    return check;
}

CheatCheck checkAllCheats(std::string_view text) {
    return checkAllCheats(text, workersFor(text.size()));
}

} // namespace kiv
