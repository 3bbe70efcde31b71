#include "database/favorites.h"

#include "base/path_text.h"
#include "database/layout.h"

#include <array>

namespace kiv {

namespace fs = std::filesystem;

namespace {

std::string readFailure(const fs::path& path, const std::string& reason) {
    return utf8FromPath(path) + " couldn't be read." + (reason.empty() ? std::string() : "\r\n" + reason);
}

// Where a new block goes: in front of the first game, so that leading lines stay leading lines; in a
// file without games in front of its closing line, else at its end.
std::size_t newBlockPlace(std::string& text) {
    std::size_t place = npos;
    forEachHeaderLine(text, [&](std::size_t pos, std::string_view) {
        if (place == npos) {
            place = pos;
        }
    });
    if (place == npos) {
        place = closingLineStart(text);
    }
    if (place == npos) {
        endLastLine(text);
        place = text.size();
    }
    return place;
}

FavoritesOutcome failure(std::string message) {
    return {true, std::move(message)};
}

// Holds the file for the change, as a command that changes it does; empty when it is held, else why not.
std::string hold(FileSystem& fs, const fs::path& path, FileLock& lock) {
    LockResult locked = fs.lockForChange(path, kSaveLockWait);
    if (!locked.ok) {
        return utf8FromPath(path) + ": " + locked.error;
    }
    lock = std::move(locked.lock);
    return {};
}

// Writes the text to the file held by `lock`, unless another file took its place meanwhile.
SaveOutcome writeHeld(FileSystem& fs, const fs::path& path, std::string_view text, const FileLock& lock) {
    return outcomeOfWrite(path, fs.replaceFileWithPieces(path, std::span(&text, 1), ExpectedTarget::heldBy(lock)), fs);
}

// The three files of a swap and which database each holds, so that whatever fails, the document can
// follow its own database.
class Swap {
public:
    enum Holder : char { None, Open, Favorites };

    Swap(FileSystem& fs, fs::path open, fs::path favorites)
        : fs_(fs), paths_{open, favorites, fs::path(open) += ".bak"} {}

    // Swaps the two files; on failure undoes what was done as far as it can and explains.
    bool run(std::string& message) {
        if (!move(kOpen, kBackup, message)) {
            return false;
        }
        if (!move(kFavorites, kOpen, message)) {
            undo(kBackup, kOpen, message);
            return false;
        }
        if (!move(kBackup, kFavorites, message)) {
            undo(kOpen, kFavorites, message) && undo(kBackup, kOpen, message);
            return false;
        }
        return true;
    }

    // Where the database that was at the given path before the swap is now.
    const fs::path& placeOf(Holder database) const {
        for (std::size_t i = 0; i < holders_.size(); ++i) {
            if (holders_[i] == database) {
                return paths_[i];
            }
        }
        return paths_[kOpen];
    }

private:
    static constexpr std::size_t kOpen = 0, kFavorites = 1, kBackup = 2;

    bool move(std::size_t from, std::size_t to, std::string& message) {
        std::string reason;
        if (!fs_.renameFile(paths_[from], paths_[to], reason)) {
            message =
                utf8FromPath(paths_[from]) + " couldn't be renamed to " + utf8FromPath(paths_[to]) + ".\r\n" + reason;
            return false;
        }
        holders_[to] = holders_[from];
        holders_[from] = None;
        return true;
    }

    bool undo(std::size_t from, std::size_t to, std::string& message) {
        std::string undoMessage;
        if (move(from, to, undoMessage)) {
            return true;
        }
        message += "\r\n" + undoMessage;
        return false;
    }

    FileSystem& fs_;
    std::array<fs::path, 3> paths_;
    std::array<Holder, 3> holders_{Open, Favorites, None};
};

std::string switchFailure(const std::string& reason) {
    return "Cannot switch to favorites.\r\n" + reason;
}

} // namespace

FavoritesOutcome addToFavorites(const Document& document, const fs::path& favoritesPath) {
    if (document.gameCopy().empty()) {
        return {};
    }
    FileSystem& fs = document.fileSystem();
    FileLock lock;
    if (std::string why = hold(fs, favoritesPath, lock); !why.empty()) {
        return failure(std::move(why));
    }
    std::string text;
    if (fileExists(favoritesPath, fs)) {
        ReadResult read = document.readDatabaseFile(favoritesPath);
        if (!read.ok) {
            return failure(readFailure(favoritesPath, read.error));
        }
        text = std::move(read.data);
        text.insert(newBlockPlace(text), document.gameCopy());
    } else {
        text = document.gameCopy();
        endLastLine(text);
        text += kClosingLine;
    }
    const SaveOutcome written = writeHeld(fs, favoritesPath, text, lock);
    return written.saved() ? FavoritesOutcome{} : failure(written.message());
}

SwitchOutcome switchToFavorites(Document& document, const fs::path& favoritesPath, const std::function<bool()>& save) {
    SwitchOutcome outcome;
    if (document.file().empty()) {
        return outcome;
    }
    if (document.modified() && !save()) {
        outcome.failed = true; // the save has told the user why
        return outcome;
    }
    const fs::path openPath = document.file();
    FileSystem& fs = document.fileSystem();
    auto reload = [&](const fs::path& path) {
        const LoadResult loaded = document.load(path);
        outcome.reloaded = loaded.ok;
        return loaded;
    };

    if (sameFile(openPath, favoritesPath)) {
        // Swapping a file with itself changes nothing.
        const LoadResult loaded = reload(openPath);
        if (!loaded.ok) {
            static_cast<FavoritesOutcome&>(outcome) = failure(readFailure(openPath, loaded.error));
        }
        return outcome;
    }
    // Both files are held while they are swapped, as a command that changes one of them holds it: its
    // result would otherwise go under the other's name.
    FileLock openLock;
    FileLock favoritesLock;
    if (std::string why = hold(fs, openPath, openLock);
        !why.empty() || !(why = hold(fs, favoritesPath, favoritesLock)).empty()) {
        static_cast<FavoritesOutcome&>(outcome) = failure(switchFailure(why));
        return outcome;
    }
    if (!fileExists(favoritesPath, fs)) {
        const SaveOutcome created = writeHeld(fs, favoritesPath, kClosingLine, favoritesLock);
        if (!created.saved()) {
            static_cast<FavoritesOutcome&>(outcome) = failure(switchFailure(created.message()));
            return outcome;
        }
        if (std::string why = hold(fs, favoritesPath, favoritesLock); !why.empty()) {
            static_cast<FavoritesOutcome&>(outcome) = failure(switchFailure(why));
            return outcome;
        }
    }

    std::string message;
    Swap swap(fs, openPath, favoritesPath);
    if (!swap.run(message)) {
        document.followFile(swap.placeOf(Swap::Open));
        static_cast<FavoritesOutcome&>(outcome) = failure(switchFailure(message));
        return outcome;
    }
    const LoadResult loaded = reload(openPath);
    if (loaded.ok) {
        return outcome;
    }
    // The favourites cannot be read: swap the files back, so the open text stays with its own file.
    message = readFailure(openPath, loaded.error);
    Swap back(fs, openPath, favoritesPath);
    back.run(message);
    document.followFile(back.placeOf(Swap::Favorites));
    static_cast<FavoritesOutcome&>(outcome) = failure(switchFailure(message));
    return outcome;
}

} // namespace kiv
