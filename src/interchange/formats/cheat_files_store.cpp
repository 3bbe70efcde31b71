#include "interchange/formats/cheat_files_store.h"

#include "base/ordered_work.h"
#include "base/path_text.h"
#include "base/work_threads.h"

#include <algorithm>
#include <iterator>

namespace kiv {

namespace {

// A file read and its games' first stores made, on the thread that read it.
struct ReadFile {
    std::size_t index = 0;
    FileImport file;                                      // without its games
    std::vector<std::optional<GamesStore::Block>> blocks; // one for each of its games
};

// The one after the other way: every file read, then every game stored.
CheatFilesStored inTurn(Document& document, const std::vector<CheatFileSource>& files, const ImportRequest& request) {
    return {importCheatFileBatch(document, importCheatFiles(document.fileSystem(), files, request,
                                                            static_cast<unsigned>(workThreads()))),
            std::nullopt};
}

} // namespace

CheatFilesStored importCheatFilesInto(Document& document, const std::vector<CheatFileSource>& files,
                                      const ImportRequest& request) {
    FileSystem& fs = document.fileSystem();
    CheatFilesStored stored;
    CheatFilesImported& result = stored.imported;
    std::optional<GamesStore> store(std::in_place, document);
    if (!store->onePass()) {
        store.reset();
        return inTurn(document, files, request);
    }
    bool onePass = true;
    // Takes a file read, in the order of the files; false to stop.
    const auto take = [&](ReadFile& read) {
        if (!read.file.error.empty()) {
            result.error = read.file.error;
            return false;
        }
        // A game stored into before takes this file's cheats into its block: they are read again.
        std::optional<FileImport> again;
        for (std::size_t g = 0; g < read.blocks.size() && onePass; ++g) {
            std::optional<GamesStore::Block>& block = read.blocks[g];
            if (!block) {
                continue;
            }
            if (!store->holds(block->key)) {
                onePass = store->take(std::move(*block));
                continue;
            }
            if (!again) {
                again = importCheatFileFrom(fs, files[read.index], request);
            }
            if (again->games.size() != read.blocks.size() || again->games[g].target.key() != block->key) {
                result.error = "cannot read " + utf8FromPath(files[read.index].path) + ": it changed while read";
                return false;
            }
            onePass = store->takeMore(block->key, again->games[g].cheats);
        }
        result.files += read.file.format ? 1 : 0;
        std::move(read.file.notes.begin(), read.file.notes.end(), std::back_inserter(result.report));
        return onePass;
    };
    // The files go to the threads in batches: one file is too little work for a hand-over, and the
    // hand-overs of thousands of files would keep the threads waiting for each other.
    const std::size_t workers = workThreads();
    const std::size_t batch = std::clamp<std::size_t>(files.size() / (32 * workers), 1, 64);
    const std::size_t batches = (files.size() + batch - 1) / batch;
    // A batch waiting to be taken holds its games' blocks, which the store keeps once taken anyway: the
    // window only bounds the batches read ahead of one that a busy core holds up.
    makeInOrder<std::vector<ReadFile>>(
        batches, workers, batches,
        [&](std::size_t b, std::size_t) {
            std::vector<ReadFile> batchRead;
            for (std::size_t index = b * batch; index < std::min(files.size(), (b + 1) * batch); ++index) {
                ReadFile read{index, importCheatFileFrom(fs, files[index], request), {}};
                for (const GameImport& game : read.file.games) {
                    read.blocks.push_back(store->firstStore(game.target, game.cheats));
                }
                // The cheats go where they were made, now that their blocks hold them.
                read.file.games.clear();
                batchRead.push_back(std::move(read));
            }
            return batchRead;
        },
        [&](std::vector<ReadFile>& batchRead) { return std::all_of(batchRead.begin(), batchRead.end(), take); });
    if (!result.error.empty()) {
        return stored;
    }
    if (!onePass) {
        store.reset();
        return inTurn(document, files, request);
    }
    result.stored = store->result();
    stored.text = store->storedText();
    return stored;
}

} // namespace kiv
