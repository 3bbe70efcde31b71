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

void TextHistory::push(HistoryStep step) {
    dropRedo();
    steps_.push_back(std::move(step));
    ++done_;
}

void TextHistory::amend(TextChange change) {
    dropRedo();
    if (done_ > 0) {
        steps_[done_ - 1].changes.push_back(std::move(change));
    }
}

const HistoryStep* TextHistory::undo(std::string& text) {
    if (done_ == 0) {
        return nullptr;
    }
    const HistoryStep& step = steps_[--done_];
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        undoChange(*change, text);
    }
    return &step;
}

const HistoryStep* TextHistory::redo(std::string& text) {
    if (done_ == steps_.size()) {
        return nullptr;
    }
    const HistoryStep& step = steps_[done_++];
    for (const TextChange& change : step.changes) {
        redoChange(change, text);
    }
    return &step;
}

std::size_t TextHistory::bytes() const {
    std::size_t total = 0;
    for (const HistoryStep& step : steps_) {
        total += step.bytes();
    }
    return total;
}

} // namespace kiv
