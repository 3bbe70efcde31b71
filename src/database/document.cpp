#include "database/document.h"

#include "base/text_case.h"
#include "database/cheat_listing.h"
#include "database/layout.h"
#include "database/merge.h"
#include "database/new_game.h"

namespace kiv {

std::string SaveOutcome::message() const {
    switch (status) {
    case Status::Saved:
        return {};
    case Status::CannotReplace:
        return "Cannot replace " + name.string();
    case Status::ChangedOnDisk:
        return name.string() + " was changed by another program since it was opened.";
    case Status::CouldNotSave:
        break;
    }
    std::string text = name.string() + " couldn't be saved.";
    if (!reason.empty()) {
        text += "\r\n" + reason;
    }
    return text;
}

std::string SaveOutcome::warning() const {
    if (!saved() || notDurable.empty()) {
        return {};
    }
    return name.string() + " was saved, but may not survive a power cut: its folder could not be flushed to disk.\r\n" +
           notDurable;
}

SaveOutcome outcomeOfWrite(const std::filesystem::path& target, const WriteResult& written, FileSystem& fs) {
    SaveOutcome outcome;
    outcome.name = target;
    switch (written.status) {
    case WriteResult::Status::Written:
    case WriteResult::Status::WrittenNotDurable:
        outcome.status = FileExists(target, fs) ? SaveOutcome::Status::Saved : SaveOutcome::Status::CouldNotSave;
        if (written.status == WriteResult::Status::WrittenNotDurable) {
            outcome.notDurable = written.error;
        }
        break;
    case WriteResult::Status::ReadOnlyTarget:
        outcome.status = SaveOutcome::Status::CannotReplace;
        break;
    case WriteResult::Status::Failed:
        outcome.status = SaveOutcome::Status::CouldNotSave;
        outcome.reason = written.error;
        break;
    }
    return outcome;
}

ReadResult Document::readDatabaseFile(const std::filesystem::path& path) const {
    ReadResult read = fs_.readWholeFile(path);
    if (read.ok) {
        completeClosingLine(read.data);
    }
    return read;
}

LoadResult Document::load(const std::filesystem::path& path) {
    // Taken before the read: a change while it reads makes the next save ask, never miss it.
    const std::optional<FileStamp> stamp = fs_.stampOf(path);
    ReadResult read = readDatabaseFile(path);
    if (!read.ok) {
        return {false, read.error};
    }
    dbcontent = std::move(read.data);
    dbfile = path;
    diskStamp_ = stamp;
    DataChanged = false;
    gamecontent.clear();
    selectedgame.clear();
    return {true, {}};
}

GameListing Document::FillGames(std::string_view filter, const Progress& progress) {
    checkIn(progress);
    gamecontent.clear();
    return listGames(dbcontent, filter, progress);
}

CheckOut Document::FillCheats(const std::string& key, std::size_t listRows, const Progress& progress) {
    checkIn(progress);
    selectedgame = key;
    CheckOut result;
    const std::size_t start = findGameBlock(dbcontent, key);
    if (start != npos) {
        const std::string_view block = std::string_view(dbcontent).substr(start, blockEnd(dbcontent, start) - start);
        result.existed = true;
        result.cheats = listCheatNames(block, progress);
        gamecontent.assign(block);
        return result;
    }
    const NewGamePlace place = placeNewGame(dbcontent, key);
    gameindex = place.atEnd ? listRows : place.headersBefore;
    insertNewGame(dbcontent, key, place);
    gamecontent.clear();
    return result;
}

void Document::UpdateGame(const std::string& key, const Progress& progress) {
    if (key.empty() || !DataChanged) {
        return;
    }
    // An edited last line without its line end would swallow the header line of the next game.
    endLastLine(gamecontent);
    const std::size_t start = findGameBlock(dbcontent, key);
    if (start == npos) {
        // The game is gone: its block goes in front of the games but behind the leading lines, which in
        // front of them would become lines of this block and be dropped by its next check-in.
        std::size_t firstGame = findLineStartingWith(dbcontent, '#');
        if (firstGame == npos) {
            firstGame = closingLineStart(dbcontent);
        }
        if (firstGame == npos) {
            endLastLine(dbcontent);
            firstGame = dbcontent.size();
        }
        dbcontent.insert(firstGame, gamecontent);
        return;
    }
    const std::size_t end = blockEnd(dbcontent, start);
    if (progress) {
        progress("Updating game " + key);
    }
    if (std::string_view(dbcontent).substr(start, end - start) != gamecontent) {
        dbcontent.replace(start, end - start, gamecontent);
        DataChanged = true;
    }
}

void Document::checkIn(const Progress& progress) {
    if (isCheckedOut()) {
        UpdateGame(selectedgame, progress);
    }
}

std::vector<std::string> Document::ListCheats(const Progress& progress) const {
    return listCheatNames(gamecontent, progress);
}

bool Document::RemoveGame(const std::string& key, std::string_view name, const Progress& progress) {
    if (isCheckedOut() && findGameBlock(dbcontent, selectedgame) != findGameBlock(dbcontent, key)) {
        checkIn(progress);
    }
    const std::size_t start = findGameBlock(dbcontent, key);
    if (start == npos) {
        return false;
    }
    if (progress) {
        progress("Removing game " + std::string(name));
    }
    std::size_t end = blockEnd(dbcontent, start);
    // At the end of the text the cut takes an unterminated last line with it, but never the closing
    // line or a header line.
    if (end == endOfLastLine(dbcontent) && end < dbcontent.size() && dbcontent[end] != '#') {
        end = dbcontent.size();
    }
    dbcontent.erase(start, end - start);
    gamecontent.clear();
    DataChanged = true;
    return true;
}

PiecedText Document::sortedText(const SortStep& step) {
    checkIn();
    gamecontent.clear();
    return sortGames(dbcontent, [&](std::size_t row, std::string_view block) {
        selectedgame = gameKey(block.substr(0, findCrLf(block, 0)));
        if (step) {
            step(row, block);
        }
    });
}

bool Document::SortGames(const SortStep& step) {
    const PiecedText sorted = sortedText(step);
    if (sorted.equals(dbcontent)) {
        return false;
    }
    dbcontent = sorted.joined();
    DataChanged = true;
    return true;
}

std::optional<PiecedText> Document::mergedWith(std::string_view otherText, const Progress& progress) {
    checkIn(progress);
    gamecontent.clear();
    return mergeDatabases(dbcontent, otherText, progress);
}

bool Document::MergeDatabase(std::string mergedText, const Progress& progress) {
    const std::optional<PiecedText> merged = mergedWith(mergedText, progress);
    if (!merged) {
        return false;
    }
    dbcontent = merged->joined();
    DataChanged = true;
    return true;
}

std::string_view Document::checkedOutBlock() const {
    const std::size_t start = findGameBlock(dbcontent, selectedgame);
    if (start == npos) {
        return {};
    }
    return std::string_view(dbcontent).substr(start, blockEnd(dbcontent, start) - start);
}

SaveOutcome Document::writeDatabase(const std::filesystem::path& target, const Progress& progress) {
    checkIn(progress);
    // Closing gives an unterminated last line its CR LF, which makes it a line of the last block: the
    // checked-out copy of that block takes it too, or the next check-in would drop it.
    const bool copyInStep = isCheckedOut() && checkedOutBlock() == gamecontent;
    closeText(dbcontent);
    if (copyInStep) {
        gamecontent.assign(checkedOutBlock());
    }
    PiecedText text;
    text.append(dbcontent);
    return writeDatabase(target, std::move(text), progress);
}

SaveOutcome Document::writeDatabase(const std::filesystem::path& target, PiecedText text, const Progress& progress) {
    // Closed as closeText closes a text: the closing line, after a CR LF when the last line has none.
    const std::string tail = text.tail(kClosingLine.size() + kCrLf.size());
    if (!isClosed(tail)) {
        if (!tail.empty() && !endsWithCrLf(tail)) {
            text.append(kCrLf);
        }
        text.append(kClosingLine);
    }
    if (progress) {
        progress("Saving database, please wait...");
    }
    return outcomeOfWrite(target, fs_.replaceFileWithPieces(target, text.pieces()), fs_);
}

SaveOutcome Document::SaveDatabase(std::filesystem::path name, const Progress& progress, SaveChoice choice) {
    if (!endsWithNoCase(name.string(), ".inf")) {
        name += ".inf";
    }
    SaveOutcome outcome;
    outcome.name = name;
    const LockResult lock = fs_.lockForChange(name, kSaveLockWait);
    if (!lock.ok) {
        outcome.reason = lock.error;
        return outcome;
    }
    if (choice == SaveChoice::AskIfChanged && diskStamp_ && name == dbfile) {
        const std::optional<FileStamp> now = fs_.stampOf(name);
        if (now && *now != *diskStamp_) {
            outcome.status = SaveOutcome::Status::ChangedOnDisk;
            return outcome;
        }
    }
    outcome = writeDatabase(name, progress);
    if (outcome.saved()) {
        DataChanged = false;
        dbfile = name;
        diskStamp_ = fs_.stampOf(name);
    }
    return outcome;
}

} // namespace kiv
