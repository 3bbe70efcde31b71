#include "interchange/formats/export_run.h"

#include "base/path_text.h"
#include "base/work_threads.h"
#include "interchange/formats/cheat_export.h"
#include "interchange/formats/export_plan.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>

namespace kiv {

namespace {

// The converted files held between the naming, which needs every game's file name, and the writing;
// beyond this the file of a game is made again when it is written.
constexpr std::size_t kHeldBytes = std::size_t{64} << 20;
// Games written (and, when their files were not held, made again) at once.
constexpr std::size_t kWrittenAtOnce = 256;

std::size_t heldSize(const GameExport& game) {
    std::size_t size = game.file ? game.file->bytes.size() : 0;
    for (const LossEvent& event : game.events) {
        size += sizeof(LossEvent) + event.cheat.size() + event.detail.size();
    }
    return size;
}

// Gives the memory of a game's file and notes back; what names it stays.
void release(GameExport& game) {
    if (game.file) {
        std::string().swap(game.file->bytes);
    }
    std::vector<LossEvent>().swap(game.events);
}

LossEvent fileNote(LossKind kind, std::string detail) {
    return {kNoGame, {}, kind, std::move(detail)};
}

// The game's status and the note about its file, once the folder writer has told what became of it.
ExportedGame::Status recordResult(const FolderFileResult& result, const std::string& path,
                                  std::vector<LossEvent>& notes) {
    switch (result.status) {
    case FolderFileResult::Status::Written:
        return ExportedGame::Status::Written;
    case FolderFileResult::Status::Kept:
        notes.push_back(fileNote(LossKind::FileExists,
                                 path + " exists: kept" + (result.error.empty() ? "" : " (" + result.error + ")")));
        return ExportedGame::Status::Kept;
    case FolderFileResult::Status::Guarded:
        notes.push_back(fileNote(LossKind::FileSkipped, path + " is the database"));
        return ExportedGame::Status::Kept;
    case FolderFileResult::Status::ReadOnlyTarget:
        notes.push_back(fileNote(LossKind::FileSkipped, path + " cannot be replaced: " + result.error));
        return ExportedGame::Status::Failed;
    case FolderFileResult::Status::Failed:
        break;
    }
    notes.push_back(fileNote(LossKind::FileSkipped, path + " cannot be written: " + result.error));
    return ExportedGame::Status::Failed;
}

class Export {
public:
    Export(FileSystem& fs, const std::vector<std::string_view>& blocks, const ExportRequest& request,
           const std::function<void(ExportedGame&&)>& report, FilesRun* run)
        : fs_(fs), blocks_(blocks), request_(request), report_(report), run_(run), games_(blocks.size()),
          held_(blocks.size(), 1), plan_(blocks.size()), results_(blocks.size()) {}

    ExportSummary run() {
        convertAll();
        if (stopped()) {
            return summary_;
        }
        for (std::size_t i = 0; i < games_.size(); ++i) {
            plan_[i].key = games_[i].key;
            if (games_[i].file) {
                plan_[i].name = games_[i].file->name;
            }
        }
        planFileNames(plan_, request_.format, request_.folder, request_.dat);
        FolderWriteOptions options;
        options.taken = request_.replace ? TakenName::Replace : TakenName::Keep;
        if (!request_.database.empty()) {
            if (const std::optional<FileStamp> database = fs_.stampOf(request_.database)) {
                options.guarded = database->id();
            }
        }
        std::string error;
        FolderWriter::Done done = [this](FolderFileResult result) { take(std::move(result)); };
        const std::unique_ptr<FolderWriter> writer =
            request_.dryRun ? lookIntoFolder(fs_, request_.folder, options, std::move(done))
                            : fs_.writeIntoFolder(request_.folder, options, std::move(done), error);
        if (!writer) {
            summary_.error = "cannot write into " + utf8FromPath(request_.folder) + ": " + error;
            return summary_;
        }
        // In parts, so that Cancel stops soon and the files made again are few at a time; the first parts
        // are small, so that a Cancel soon after the start stops at once.
        std::size_t begun = 0;
        for (std::size_t size = 1; begun < games_.size() && !stopped(); size = std::min(2 * size, kWrittenAtOnce)) {
            const std::size_t end = std::min(games_.size(), begun + size);
            remakeReleased(begun, end);
            std::vector<FolderWriter::File> files;
            for (std::size_t i = begun; i < end; ++i) {
                if (plan_[i].name) {
                    writing_.push_back(i);
                    files.push_back({pathFromUtf8(*plan_[i].name), games_[i].file->bytes});
                }
            }
            writer->add(files);
            for (std::size_t i = begun; i < end; ++i) {
                if (plan_[i].name) {
                    std::string().swap(games_[i].file->bytes);
                }
            }
            begun = end;
            reportUpTo(begun);
        }
        summary_.notDurable = writer->finish();
        reportUpTo(begun);
        return summary_;
    }

private:
    bool stopped() const { return run_ && run_->stopped; }

    // Converts every game on the threads, keeping the files and notes made as long as they fit.
    void convertAll() {
        std::atomic<std::size_t> heldBytes = 0;
        forEachInParallel(blocks_.size(), [&](std::size_t i) {
            if (stopped()) {
                return;
            }
            games_[i] = exportGame(blocks_[i], request_.format);
            const std::size_t size = heldSize(games_[i]);
            if (heldBytes.fetch_add(size) + size > kHeldBytes) {
                heldBytes -= size;
                release(games_[i]);
                held_[i] = 0;
            }
        });
    }

    // Makes the files and notes of games [begin, end) that were not held again, on the threads: of those
    // that get a file, and of those that get none by their own export, whose notes say why.
    void remakeReleased(std::size_t begin, std::size_t end) {
        std::vector<std::size_t> remade;
        for (std::size_t i = begin; i < end; ++i) {
            if (!held_[i] && (plan_[i].name || !games_[i].file)) {
                remade.push_back(i);
            }
        }
        forEachInParallel(remade.size(), [&](std::size_t k) {
            GameExport& game = games_[remade[k]];
            game = exportGame(blocks_[remade[k]], request_.format);
            if (game.file) {
                game.file->name = *plan_[remade[k]].name;
            }
        });
    }

    // The folder writer's result for the oldest file it was given and has not told of yet.
    void take(FolderFileResult result) {
        results_[writing_.front()] = std::move(result);
        writing_.pop_front();
    }

    // Reports the games before `end` in order, as far as their files' fate is known.
    void reportUpTo(std::size_t end) {
        for (; reported_ < end; ++reported_) {
            const std::size_t i = reported_;
            if (plan_[i].name && !results_[i]) {
                return;
            }
            ExportedGame game;
            game.key = std::move(games_[i].key);
            game.notes = std::move(plan_[i].notes);
            if (plan_[i].name) {
                const std::string path = utf8FromPath(request_.folder / pathFromUtf8(*plan_[i].name));
                game.status = recordResult(*results_[i], path, game.notes);
            }
            // A game that gets no file by its own export says why; one the plan writes no file for, or
            // whose file is kept, lost nothing of what its file would have lost.
            const bool notExported = !plan_[i].name && !games_[i].file;
            if (game.status == ExportedGame::Status::Written || notExported) {
                game.notes.insert(game.notes.end(), std::make_move_iterator(games_[i].events.begin()),
                                  std::make_move_iterator(games_[i].events.end()));
            }
            if (game.status == ExportedGame::Status::Written) {
                game.cheats = games_[i].file->cheats;
                ++summary_.files;
                summary_.cheats += game.cheats;
            }
            summary_.failed += game.status == ExportedGame::Status::Failed ? 1 : 0;
            summary_.notes += game.notes.size();
            ++summary_.games;
            games_[i] = {};
            results_[i].reset();
            report_(std::move(game));
            if (run_) {
                ++run_->done;
            }
        }
    }

    FileSystem& fs_;
    const std::vector<std::string_view>& blocks_;
    const ExportRequest& request_;
    const std::function<void(ExportedGame&&)>& report_;
    FilesRun* run_;
    std::vector<GameExport> games_;
    std::vector<char> held_; // the game's file and notes are held since it was converted
    std::vector<PlannedFile> plan_;
    std::vector<std::optional<FolderFileResult>> results_;
    std::deque<std::size_t> writing_; // the games given to the folder writer whose results are to come
    std::size_t reported_ = 0;
    ExportSummary summary_;
};

} // namespace

ExportSummary exportCheatFiles(FileSystem& fs, const std::vector<std::string_view>& blocks,
                               const ExportRequest& request, const std::function<void(ExportedGame&&)>& report,
                               FilesRun* run) {
    return Export(fs, blocks, request, report, run).run();
}

} // namespace kiv
