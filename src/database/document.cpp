/*
 * Holds a database text and a copy of the checked-out game's block, and keeps both in step with
 * the undo history and the file on disk. Edits in the copy reach the text through checkIn, which
 * listing, sorting, merging, undoing and saving call first. Text edits go through replaceText or
 * rewriteText, which record them in the open step or else amend the history. A digest of the text
 * as loaded or saved may still be read from it on another thread, so that is settled before the
 * text changes. File stamps show whether another program changed the file.
 */
#include "database/document.h"

#include "base/path_text.h"
#include "base/text_case.h"
#include "database/cheat_listing.h"
#include "database/layout.h"
#include "database/new_game.h"

#include <algorithm>

namespace kiv {

std::string SaveOutcome::message() const {
    switch (status) {
    case Status::Saved:
        return {};
    case Status::CannotReplace:
        return "Cannot replace " + utf8FromPath(name) + (reason.empty() ? "" : "\r\n" + reason);
    case Status::ChangedOnDisk:
        return utf8FromPath(name) + " was changed by another program since it was opened.";
    case Status::CouldNotSave:
        break;
    }
    std::string text = utf8FromPath(name) + " couldn't be saved.";
    if (!reason.empty()) {
        text += "\r\n" + reason;
    }
    return text;
}

// Speaks only for a save that succeeded; a failed one is told by message().
std::string SaveOutcome::warning() const {
    if (!saved() || notDurable.empty()) {
        return {};
    }
    return utf8FromPath(name) +
           " was saved, but may not survive a power cut: its folder could not be flushed to disk.\r\n" + notDurable;
}

// Appends instead of replacing an extension: "games.txt" becomes "games.txt.inf", while
// "GAMES.INF" stays as it is.
std::filesystem::path databaseFileName(std::filesystem::path chosen) {
    if (!endsWithNoCase(utf8FromPath(chosen), ".inf")) {
        chosen += ".inf";
    }
    return chosen;
}

SaveOutcome outcomeOfWrite(const std::filesystem::path& target, const WriteResult& written, FileSystem& fs) {
    SaveOutcome outcome;
    outcome.name = target;
    switch (written.status) {
    case WriteResult::Status::Written:
    case WriteResult::Status::WrittenNotDurable:
        // A write reported as done counts as saved only when the file is there afterwards.
        outcome.status = fileExists(target, fs) ? SaveOutcome::Status::Saved : SaveOutcome::Status::CouldNotSave;
        if (written.status == WriteResult::Status::WrittenNotDurable) {
            outcome.notDurable = written.error;
        }
        break;
    case WriteResult::Status::ReadOnlyTarget:
        outcome.status = SaveOutcome::Status::CannotReplace;
        outcome.reason = written.error;
        break;
    case WriteResult::Status::Failed:
        outcome.status = SaveOutcome::Status::CouldNotSave;
        outcome.reason = written.error;
        break;
    }
    return outcome;
}

// A running computation cannot be copied, so the copy waits for the other's result and takes that.
BaseDigest::BaseDigest(const BaseDigest& other) {
    other.wait();
    digest_ = other.digest_;
}

BaseDigest& BaseDigest::operator=(const BaseDigest& other) {
    if (this != &other) {
        // The own computation ends first, or its result would later overwrite the digest copied
        // here.
        settle();
        other.wait();
        digest_ = other.digest_;
    }
    return *this;
}

// The thread reads through the view, so the caller's text must neither change nor go away until
// settle, wait or digest has returned.
void BaseDigest::start(std::string_view text) {
    settle();
    try {
        pending_ = std::async(std::launch::async, [text] { return TextDigest::of(text); });
    } catch (const std::system_error&) {
        digest_ = TextDigest::of(text); // no thread: here and now
    }
}

void BaseDigest::set(TextDigest digest) {
    settle();
    digest_ = std::move(digest);
}

void BaseDigest::wait() const {
    if (pending_.valid()) {
        // Taking the result leaves `pending_` invalid, so later waits return at once.
        digest_ = pending_.get();
    }
}

void BaseDigest::settle() {
    wait();
}

const TextDigest& BaseDigest::digest() {
    wait();
    return digest_;
}

// Load, reload and theirChanges all read through here, so refusals, comparisons and digests see
// the file in the same form.
ReadResult Document::readDatabaseFile(const std::filesystem::path& path) const {
    ReadResult read = fs_.readWholeFile(path);
    if (read.ok) {
        completeClosingLine(read.data);
    }
    return read;
}

// On a read error or a refusal the document stays as it was; the third value of the result tells a
// refusal from a read error.
LoadResult Document::load(const std::filesystem::path& path, const TextRefusal& refusal) {
    // Taken before the read: a change while it reads makes the next save ask, never miss it.
    const std::optional<FileStamp> stamp = fs_.stampOf(path);
    ReadResult read = readDatabaseFile(path);
    if (!read.ok) {
        return {false, read.error};
    }
    if (std::optional<std::string> refused = refusal ? refusal(read.data) : std::nullopt) {
        return {false, std::move(*refused), true};
    }
    loadText(std::move(read.data), path);
    // Set after loadText, which clears the stamp.
    diskStamp_ = stamp;
    return {true, {}};
}

void Document::loadText(std::string text, std::filesystem::path file) {
    // The digest thread may still be reading the old text, which the next line replaces.
    base_.settle();
    text_ = std::move(text);
    // Started on the member and not on the argument, because the view must stay good after this
    // call.
    base_.start(text_);
    ++revision_;
    file_ = std::move(file);
    modified_ = false;
    setCopy({});
    selectedGame_.clear();
    diskStamp_.reset();
    // The recorded changes hold positions in the old text and mean nothing in the new one.
    history_.clear();
}

// Steps nest: only the outermost one names the history entry and sets its places, inner ones just
// raise the count. So a merge that calls another merge method is undone as one step.
EditStep::EditStep(Document& document, StepName name, StepPlace before) : document_(document) {
    if (document_.openSteps_ == 0) {
        document_.history_.prepareStep();
        document_.openStep_ = {std::move(name), before, before, {}};
    }
    // Counted last: if anything above throws, the destructor does not run and no step may stay
    // open.
    ++document_.openSteps_;
}

EditStep::~EditStep() {
    document_.closeStep();
}

// Sets the place of the outermost step, even when called on a nested one; the last call wins.
void EditStep::placeAfter(StepPlace after) {
    document_.openStep_.after = std::move(after);
}

void EditStep::rename(StepName name) {
    document_.openStep_.name = std::move(name);
}

void Document::closeStep() noexcept {
    try {
        // Done while the step still counts as open, so edits made in the copy become changes of
        // this step.
        checkIn();
    } catch (...) {
        // Out of memory: the edits stay in the copy, and the next check-in puts them in the text.
    }
    // A step that changed nothing is not pushed, so undo does not stop at it.
    if (--openSteps_ == 0 && !openStep_.changes.empty()) {
        history_.push(std::move(openStep_));
    }
}

// Does whatever may need memory for the next record, which is noexcept and runs when the text has
// already changed. Must come before each change of the text that is recorded.
void Document::prepareRecord() {
    base_.settle(); // it reads the text as loaded or saved
    if (openSteps_ > 0) {
        openStep_.changes.reserve(openStep_.changes.size() + 1);
    } else {
        history_.prepareAmend();
    }
}

void Document::record(TextChange change) noexcept {
    if (openSteps_ > 0) {
        openStep_.changes.push_back(std::move(change));
    } else {
        history_.amend(std::move(change));
    }
}

void Document::replaceText(std::size_t position, std::size_t removedLength, std::string_view inserted) {
    // Only the bytes that differ are replaced, so that the history keeps the edit and not a whole block
    // that a check-in or an apply puts back.
    const std::string_view removed = std::string_view(text_).substr(position, removedLength);
    // Replacing "ABCD" by "ABXD" gives a head of 2 and a tail of 1, so only "C" gives way to "X",
    // at position + 2.
    const std::size_t head = static_cast<std::size_t>(
        std::mismatch(removed.begin(), removed.end(), inserted.begin(), inserted.end()).first - removed.begin());
    std::size_t tail = 0;
    // The tail may not reach into the head: for "AA" replaced by "AAA" the head is 2, nothing
    // removed is left to compare, and one "A" is inserted behind it.
    while (tail < removed.size() - head && tail < inserted.size() - head &&
           removed[removed.size() - 1 - tail] == inserted[inserted.size() - 1 - tail]) {
        ++tail;
    }
    position += head;
    removedLength -= head + tail;
    inserted = inserted.substr(head, inserted.size() - head - tail);
    // Equal bytes leave the revision and the history untouched.
    if (removedLength == 0 && inserted.empty()) {
        return;
    }
    // Whatever can run out of memory comes before the text changes, so a failure leaves text and
    // history as they were.
    TextReplace change{position, text_.substr(position, removedLength), std::string(inserted)};
    prepareRecord();
    text_.replace(position, removedLength, change.inserted);
    ++revision_;
    // Moved away only now, since the replacement above reads its bytes from `change`.
    record(std::move(change));
}

std::optional<ShownStep> Document::undo() {
    return moveInHistory(true);
}

std::optional<ShownStep> Document::redo() {
    return moveInHistory(false);
}

std::optional<ShownStep> Document::moveInHistory(bool back) {
    // Edits still in the copy join the history first, so an undo starts from what the user sees.
    checkIn();
    base_.settle();
    const HistoryStep* step = back ? history_.undo(text_) : history_.redo(text_);
    if (!step) {
        return std::nullopt;
    }
    ++revision_;
    // The block copied out may no longer match the text; without this a later check-in could write
    // the old copy over the restored one.
    dropCheckOut();
    // Stepping back or forward to the saved state makes the document unmodified again.
    modified_ = !history_.atSaved();
    return ShownStep{step->name, back ? step->before : step->after};
}

// Marks only the copy as edited. updateGame writes the copy back only when `modified_` is set as
// well, which is left to the caller.
void Document::replaceInCopy(std::size_t position, std::size_t removedLength, std::string_view inserted) {
    gameCopy_.replace(position, removedLength, inserted);
    copyEdited_ = true;
}

// Edits not yet checked in are lost here, so callers that want them check in first.
void Document::dropCheckOut(std::string selection) {
    setCopy({});
    selectedGame_ = std::move(selection);
}

void Document::rewriteText(const PiecedText& text) {
    TextRewrite change = TextRewrite::of(text_, text.pieces());
    // Joined before the text is touched, because the pieces may point into it; running out of
    // memory here leaves the text unchanged.
    std::string rewritten = text.joined();
    prepareRecord();
    std::swap(text_, rewritten);
    ++revision_;
    record(std::move(change));
    // After the swap this is the old text, no longer needed since the change has been recorded.
    release(std::move(rewritten));
}

// Frees a large text on another thread so that the caller need not wait for it. Below 8 MiB of
// capacity it is freed right here.
void Document::release(std::string&& text) noexcept {
    constexpr std::size_t kWorthAThread = std::size_t{8} << 20;
    std::string gone = std::move(text);
    if (gone.capacity() < kWorthAThread) {
        return;
    }
    try {
        // Destroying a future of std::async waits for its thread, so only finished ones are
        // removed.
        std::erase_if(releasing_.pending, [](const std::future<void>& release) {
            return release.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        // Room is made before the thread starts, so that adding its future cannot fail and wait
        // for the release after all.
        releasing_.pending.reserve(releasing_.pending.size() + 1);
        releasing_.pending.push_back(
            std::async(std::launch::async, [gone = std::move(gone)]() mutable { std::string().swap(gone); }));
    } catch (...) {
        // No thread: the text goes here, when `gone` does.
    }
}

GameListing Document::fillGames(std::string_view filter, const Progress& progress) {
    checkIn(progress);
    setCopy({});
    return listGames(text_, filter, progress);
}

CheckOut Document::fillCheats(const std::string& key, std::size_t listRows, const Progress& progress) {
    // Must come before the selection changes, or the old game's edits would be written into the
    // block of `key`.
    checkIn(progress);
    selectedGame_ = key;
    CheckOut result;
    const std::size_t start = findGameBlock(text_, key);
    if (start != npos) {
        const std::string_view block = std::string_view(text_).substr(start, blockEnd(text_, start) - start);
        result.existed = true;
        result.cheats = listCheatNames(block, progress);
        setCopy(block);
        return result;
    }
    const NewGamePlace place = placeNewGame(text_, key);
    // The row for the game list: with three header lines before its place the new game gets row 3,
    // and at the end it goes behind the rows already listed.
    newGameRow_ = place.atEnd ? listRows : place.headersBefore;
    const NewGameHeader header = newGameHeader(text_, key, place);
    // A new game starts with an empty copy; its header line goes straight into the text.
    setCopy({});
    replaceText(header.position, 0, header.bytes);
    return result;
}

// Writes the copy back in place of the block of `key`. Does nothing unless both the document and
// the copy were edited, so merely selecting games never touches the text.
void Document::updateGame(const std::string& key, const Progress& progress) {
    if (key.empty() || !modified_ || !copyEdited_) {
        return;
    }
    // An edited last line without its line end would swallow the header line of the next game.
    if (!gameCopy_.empty() && !endsWithCrLf(gameCopy_)) {
        replaceInCopy(gameCopy_.size(), 0, kCrLf);
    }
    const std::size_t start = findGameBlock(text_, key);
    if (start == npos) {
        // The game is gone: its block goes in front of the games but behind the leading lines, which in
        // front of them would become lines of this block and be dropped by its next check-in.
        std::size_t firstGame = findLineStartingWith(text_, '#');
        // Without a game in the text the block goes before the closing line, and without that line
        // at the very end, after a CR LF if the last line lacks one.
        if (firstGame == npos) {
            firstGame = closingLineStart(text_);
        }
        std::string block;
        if (firstGame == npos) {
            firstGame = text_.size();
            if (!text_.empty() && !endsWithCrLf(text_)) {
                block.append(kCrLf);
            }
        }
        block.append(gameCopy_);
        replaceText(firstGame, 0, block);
        // Skips a CR LF put before the copy: a 100-byte text without a final line end and a
        // 40-byte copy give 100 + 42 - 40 = 102, where the block starts.
        followCheckedInBlock(firstGame + block.size() - gameCopy_.size());
        return;
    }
    const std::size_t end = blockEnd(text_, start);
    if (progress) {
        progress("Updating game " + key);
    }
    if (std::string_view(text_).substr(start, end - start) != gameCopy_) {
        replaceText(start, end - start, gameCopy_);
        modified_ = true;
        // The copy is read back from the text, because the edited lines may have moved the point
        // where the block ends.
        followCheckedInBlock(start);
    }
    copyEdited_ = false;
}

void Document::checkIn(const Progress& progress) {
    if (isCheckedOut()) {
        updateGame(selectedGame_, progress);
    }
}

// Lists from the copy, so edits not yet checked in are included.
std::vector<std::string> Document::listCheats(const Progress& progress) const {
    return listCheatNames(gameCopy_, progress);
}

bool Document::removeGame(const std::string& key, std::string_view name, const Progress& progress) {
    EditStep step(*this, {"Delete Game", std::string(name)}, {key, {}});
    step.placeAfter({});
    // Edits of another game are kept by checking them in; those of the game being removed are not
    // worth writing back.
    if (isCheckedOut() && findGameBlock(text_, selectedGame_) != findGameBlock(text_, key)) {
        checkIn(progress);
    }
    // Looked up again, since the check-in may have moved the block.
    const std::size_t start = findGameBlock(text_, key);
    if (start == npos) {
        return false;
    }
    if (progress) {
        progress("Removing game " + std::string(name));
    }
    std::size_t end = blockEnd(text_, start);
    // At the end of the text the cut takes an unterminated last line with it, but never the closing
    // line or a header line.
    if (end == endOfLastLine(text_) && end < text_.size() && text_[end] != '#') {
        end = text_.size();
    }
    // Emptied before the step closes: its check-in would otherwise find the game gone and put an
    // edited copy back.
    setCopy({});
    replaceText(start, end - start, {});
    modified_ = true;
    return true;
}

PiecedText Document::sortedText(const SortStep& step) {
    checkIn();
    setCopy({});
    // The sort visits the games in text order and leaves the last one as the selected game.
    std::string_view last;
    PiecedText sorted = kiv::sortGames(text_, [&](std::size_t row, std::string_view block) {
        last = block;
        if (step) {
            step(row, block);
        }
    });
    if (!last.empty()) {
        // The key is taken from the header line, the first line of the last block visited. A text
        // without games leaves the selection alone.
        selectedGame_ = gameKey(last.substr(0, findCrLf(last, 0)));
    }
    return sorted;
}

bool Document::sortGames(const SortStep& step) {
    EditStep sorting(*this, {"Sort Games", {}}, {});
    const PiecedText sorted = sortedText(step);
    // A text already in order is not rewritten, and false tells the caller so.
    if (sorted.equals(text_)) {
        return false;
    }
    rewriteText(sorted);
    modified_ = true;
    return true;
}

// The copy is checked in and then dropped, so that no later check-in alters the text the plan was
// made from.
MergePlan Document::mergePlan(std::string_view otherText, const Progress& progress) {
    checkIn(progress);
    setCopy({});
    return planMerge(text_, otherText, progress);
}

std::optional<PiecedText> Document::mergedWith(std::string_view otherText, const Progress& progress) {
    return applyMerge(mergePlan(otherText, progress));
}

bool Document::mergeDatabase(std::string mergedText, const Progress& progress) {
    EditStep step(*this, {"Merge Database", {}}, {});
    const MergePlan plan = mergePlan(mergedText, progress);
    // Takes every change of the plan. The move only passes a reference, so the merged text stays
    // in place while the plan is applied, until the other overload releases it.
    return mergeDatabase(plan, std::vector<bool>(plan.changes().size(), true), std::move(mergedText));
}

bool Document::mergeDatabase(const MergePlan& plan, const std::vector<bool>& chosen, std::string&& mergedText) {
    EditStep step(*this, {"Merge Database", {}}, {});
    const std::optional<PiecedText> merged = applyMerge(plan, chosen);
    // With nothing to apply, the text, the modified mark and `mergedText` stay as they were.
    if (!merged) {
        return false;
    }
    rewriteText(*merged);
    // What the text took of the merged file is in it now, and the history needs none of it.
    release(std::move(mergedText));
    modified_ = true;
    return true;
}

void Document::followCheckedInBlock(std::size_t start) {
    setCopy(std::string_view(text_).substr(start, blockEnd(text_, start) - start));
}

// Whatever replaces the copy also clears its edited mark, so a fresh copy is not written back.
// `block` may be a view into the text.
void Document::setCopy(std::string_view block) {
    gameCopy_.assign(block);
    copyEdited_ = false;
}

// Searches for the selected game on each call, because edits elsewhere move the block; empty when
// the text does not hold it.
std::string_view Document::checkedOutBlock() const {
    const std::size_t start = findGameBlock(text_, selectedGame_);
    if (start == npos) {
        return {};
    }
    return std::string_view(text_).substr(start, blockEnd(text_, start) - start);
}

SaveOutcome Document::writeDatabase(const std::filesystem::path& target, const Progress& progress) {
    checkIn(progress);
    // Closing gives an unterminated last line its CR LF, which makes it a line of the last block: the
    // checked-out copy of that block takes it too, or the next check-in would drop it.
    const bool copyInStep = isCheckedOut() && checkedOutBlock() == gameCopy_;
    replaceText(text_.size(), 0, closingSuffix(text_));
    if (copyInStep) {
        setCopy(checkedOutBlock());
    }
    PiecedText text;
    text.append(text_);
    return writeDatabase(target, std::move(text), progress);
}

// Holds for the write that follows: saveDatabase sets it under its lock and clears it right after.
void Document::expectAt(std::filesystem::path target, ExpectedTarget expected) {
    expectedPath_ = std::move(target);
    expected_ = expected;
}

void closeWrittenText(PiecedText& text) {
    // Closed as closeText closes a text, without joining the pieces.
    const std::string tail = text.tail(kClosingLine.size() + kCrLf.size());
    if (!isClosed(tail)) {
        // A last line without its line end gets one first; an empty text takes the closing line
        // alone.
        if (!tail.empty() && !endsWithCrLf(tail)) {
            text.append(kCrLf);
        }
        text.append(kClosingLine);
    }
}

// Writes the pieces given and leaves the document's own text alone, so a sorted or merged text can
// be written without becoming the open one.
SaveOutcome Document::writeDatabase(const std::filesystem::path& target, PiecedText text, const Progress& progress) {
    closeWrittenText(text);
    if (progress) {
        progress("Saving database, please wait...");
    }
    // The expectation counts only for the path it was set for; other targets get a default one.
    const ExpectedTarget expected = target == expectedPath_ ? expected_ : ExpectedTarget{};
    return outcomeOfWrite(target, fs_.replaceFileWithPieces(target, text.pieces(), expected), fs_);
}

bool Document::isOpenFile(const std::filesystem::path& path, const std::optional<FileStamp>& now) const {
    std::error_code ignored;
    // Compares spellings without looking at the disk: "db/../a.inf" and "a.inf" come out the same.
    const auto spelled = [&](const std::filesystem::path& p) {
        return std::filesystem::absolute(p, ignored).lexically_normal();
    };
    if (file_.empty()) {
        return false;
    }
    if (spelled(path) == spelled(file_)) {
        return true;
    }
    // Another spelling of the file loaded or saved, or of the file that has the open file's name now.
    const std::optional<FileStamp> open = fs_.stampOf(file_);
    return now && ((diskStamp_ && now->id() == diskStamp_->id()) || (open && open->id() == now->id()));
}

SaveOutcome Document::saveDatabase(const std::filesystem::path& name, const Progress& progress, SaveChoice choice) {
    SaveOutcome outcome;
    outcome.name = name;
    // Taken before the stamp is read and held until the method returns, so the comparison and the
    // write happen under the same lock.
    const LockResult lock = fs_.lockForChange(name, kSaveLockWait);
    if (!lock.ok) {
        outcome.reason = lock.error;
        return outcome;
    }
    const std::optional<FileStamp> now = fs_.stampOf(name);
    // Asks only when the open file itself is being saved and its stamp differs from the one known.
    // Saving under another name, or when the file is gone, goes ahead.
    if (choice == SaveChoice::AskIfChanged && diskStamp_ && isOpenFile(name, now) && now && *now != *diskStamp_) {
        outcome.status = SaveOutcome::Status::ChangedOnDisk;
        return outcome;
    }
    expectAt(name, ExpectedTarget::heldBy(lock.lock));
    outcome = writeDatabase(name, progress);
    expectAt({}, {});
    // A failed save leaves the modified mark, the file name and the stamp alone, so it can simply
    // be tried again.
    if (outcome.saved()) {
        modified_ = false;
        file_ = name;
        // Read anew after the write, or the document's own save would look like a change by
        // another program.
        diskStamp_ = fs_.stampOf(name);
        history_.markSaved();
        base_.start(text_);
    }
    return outcome;
}

bool Document::changedOnDisk() const {
    if (!diskStamp_ || file_.empty()) {
        return false;
    }
    const std::optional<FileStamp> now = fs_.stampOf(file_);
    // A file that is missing or gives no stamp counts as not changed.
    return now && *now != *diskStamp_;
}

// Makes `text`, as read from the file under `stamp`, the state the document is compared with from
// now on.
void Document::basedOn(std::string_view text, std::optional<FileStamp> stamp) {
    diskStamp_ = stamp;
    base_.set(TextDigest::of(text));
    modified_ = text_ != text;
    if (modified_) {
        // The file's content is no state of the history, so no undo or redo may clear the modified
        // mark.
        history_.forgetSaved();
    } else {
        history_.markSaved();
    }
}

LoadResult Document::reload(const TextRefusal& refusal) {
    // Taken before the read, as loading takes it.
    const std::optional<FileStamp> stamp = fs_.stampOf(file_);
    ReadResult read = readDatabaseFile(file_);
    if (!read.ok) {
        return {false, read.error};
    }
    if (std::optional<std::string> refused = refusal ? refusal(read.data) : std::nullopt) {
        return {false, std::move(*refused), true};
    }
    {
        // The inner scope closes this step before basedOn runs, so the saved mark is set on the
        // history that already includes the reload.
        EditStep step(*this, {"Reload", {}}, {selectedGame_, {}});
        checkIn();
        setCopy({});
        const PiecedText reloaded = reusingUnits(read.data, text_);
        if (!reloaded.equals(text_)) {
            rewriteText(reloaded);
        }
    }
    basedOn(read.data, stamp);
    // Released last: the pieces above may point into it, and basedOn still reads it.
    release(std::move(read.data));
    return {true, {}};
}

// Gathers what a merge with the file needs: the file's text and stamp, the digest of the common
// base and the document's text with its edits checked in. The document keeps its old base until
// mergeTheirChanges, so giving up in between loses nothing.
std::optional<TheirChanges> Document::theirChanges(std::string& error, const TextRefusal& refusal) {
    const std::optional<FileStamp> stamp = fs_.stampOf(file_);
    ReadResult read = readDatabaseFile(file_);
    if (!read.ok) {
        error = read.error;
        return std::nullopt;
    }
    if (std::optional<std::string> refused = refusal ? refusal(read.data) : std::nullopt) {
        error = std::move(*refused);
        return std::nullopt;
    }
    checkIn();
    setCopy({});
    return TheirChanges(std::make_unique<const std::string>(std::move(read.data)), stamp, base_.digest(), text_);
}

// Returns whether the text changed. The document is based on their version even when it did not,
// so the next save does not ask about that version again.
bool Document::mergeTheirChanges(TheirChanges&& changes, const std::vector<bool>& takeTheirs) {
    bool changed = false;
    {
        EditStep step(*this, {"Merge Their Changes", {}}, {});
        const PiecedText merged = changes.merge().text(takeTheirs);
        if (!merged.equals(text_)) {
            rewriteText(merged);
            changed = true;
        }
    }
    // Takes the stamp from when their text was read, not the present one, so a still later change
    // by another program is noticed.
    basedOn(changes.text(), changes.stamp_);
    return changed;
}

} // namespace kiv
