/*
 * Keeps the steps in one list that `done_` cuts in two: the steps before it stand in the text,
 * those from it on are undone and wait for a redo. Undo and redo change the text first and move
 * that border only afterwards, while push and amend first cut off the undone part. `saved_` is a
 * position of the same border, so it has to be moved or cleared whenever steps leave the list.
 */
#include "database/text_history.h"

namespace kiv {

std::string StepName::text() const {
    return subject.empty() ? action : action + " " + subject;
}

std::size_t HistoryStep::bytes() const {
    std::size_t total = sizeof(*this) + name.action.capacity() + name.subject.capacity() + before.gameKey.capacity() +
                        before.cheatName.capacity() + after.gameKey.capacity() + after.cheatName.capacity();
    for (const TextChange& change : changes) {
        total += bytesOf(change);
    }
    // Only the reserved but unused slots are added here; the used ones are left to bytesOf.
    return total + (changes.capacity() - changes.size()) * sizeof(TextChange);
}

void TextHistory::clear() {
    steps_.clear();
    done_ = 0;
    saved_ = 0;
}

void TextHistory::dropRedo() {
    steps_.resize(done_);
    if (saved_ && *saved_ > done_) {
        saved_.reset(); // the saved text can no longer be reached
    }
}

void TextHistory::push(HistoryStep step) noexcept {
    dropRedo();
    // prepareStep must have made the room: push is noexcept, so an allocation that failed here
    // would end the program.
    steps_.push_back(std::move(step));
    ++done_;
}

void TextHistory::prepareAmend() {
    if (done_ > 0) {
        steps_[done_ - 1].changes.reserve(steps_[done_ - 1].changes.size() + 1);
    }
}

void TextHistory::amend(TextChange change) noexcept {
    dropRedo();
    if (done_ > 0) {
        steps_[done_ - 1].changes.push_back(std::move(change));
    }
}

const HistoryStep* TextHistory::undo(std::string& text) {
    if (done_ == 0) {
        return nullptr;
    }
    std::vector<TextChange>& changes = steps_[done_ - 1].changes;
    std::size_t undone = 0;
    try {
        for (; undone < changes.size(); ++undone) {
            undoChange(changes[changes.size() - 1 - undone], text);
        }
    } catch (...) {
        // The last change undone is made again first: of three changes, when the third undo fails,
        // `undone` is 2, so changes[1] and then changes[2] are redone.
        for (; undone > 0; --undone) {
            redoChange(changes[changes.size() - undone], text);
        }
        throw;
    }
    return &steps_[--done_];
}

const HistoryStep* TextHistory::redo(std::string& text) {
    if (done_ == steps_.size()) {
        return nullptr;
    }
    std::vector<TextChange>& changes = steps_[done_].changes;
    std::size_t redone = 0;
    try {
        for (; redone < changes.size(); ++redone) {
            redoChange(changes[redone], text);
        }
    } catch (...) {
        for (; redone > 0; --redone) {
            undoChange(changes[redone - 1], text);
        }
        throw;
    }
    return &steps_[done_++];
}

std::size_t TextHistory::keepWithin(std::size_t budget) {
    std::size_t total = bytes();
    std::size_t forgotten = 0;
    while (total > budget && forgotten + 1 < done_) {
        total -= steps_[forgotten].bytes();
        ++forgotten;
    }
    if (forgotten == 0) {
        return 0;
    }
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(forgotten));
    done_ -= forgotten;
    // With two steps forgotten, a saved point of 2 becomes 0, the new start, and 3 becomes 1; a
    // saved point of 0 or 1 lies before the new start and is cleared.
    if (saved_ && *saved_ < forgotten) {
        saved_.reset();
    } else if (saved_) {
        *saved_ -= forgotten;
    }
    return forgotten;
}

std::size_t TextHistory::bytes() const {
    std::size_t total = 0;
    for (const HistoryStep& step : steps_) {
        total += step.bytes();
    }
    return total;
}

} // namespace kiv
