#pragma once
// The undo history of a document: the steps done since it was loaded, each the changes of the text that
// one user action made, and how far back they have been undone.

#include "database/text_change.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

// What a step is called in the menu: an action ("Delete Game") and what it acted on (the game's name).
struct StepName {
    std::string action;
    std::string subject; // may be empty
    // action + " " + subject, or the action alone.
    std::string text() const;
};

// What to show once a step is undone or redone: the game to select, by key, and the cheat, by its listed
// name, in that game. Either may be empty, and either may no longer be in the text.
struct StepPlace {
    std::string gameKey;
    std::string cheatName;
};

struct HistoryStep {
    StepName name;
    StepPlace before; // shown after the undo
    StepPlace after;  // shown after the redo
    std::vector<TextChange> changes;

    std::size_t bytes() const;
};

class TextHistory {
public:
    // A new history, whose start is the saved text.
    void clear();

    // Makes room for the next push, so that it cannot fail.
    void prepareStep() { steps_.reserve(done_ + 1); }
    // A step done: the steps undone before it can no longer be redone.
    void push(HistoryStep step) noexcept;
    // A change made outside any step (the closing line of a save, a check-in of edits made outside one)
    // joins the step done last, or the start; the steps undone can no longer be redone.
    void amend(TextChange change) noexcept;
    // Makes room for the next amend, so that it cannot fail.
    void prepareAmend();

    const HistoryStep* nextUndo() const { return done_ > 0 ? &steps_[done_ - 1] : nullptr; }
    const HistoryStep* nextRedo() const { return done_ < steps_.size() ? &steps_[done_] : nullptr; }
    std::size_t undoSteps() const { return done_; }
    std::size_t redoSteps() const { return steps_.size() - done_; }

    // Takes the last step done back from `text`, or makes the next undone step again on it; the step,
    // or nothing when there is none. Should one of its changes run out of memory, those already made
    // are taken back and the history stays where it was.
    const HistoryStep* undo(std::string& text);
    const HistoryStep* redo(std::string& text);

    // The text now is the saved one; atSaved tells whether the undos and redos since came back to it.
    void markSaved() { saved_ = done_; }
    // No step is the saved text any more: another program replaced the file.
    void forgetSaved() { saved_.reset(); }
    bool atSaved() const { return saved_ == done_; }

    // The memory the steps hold.
    std::size_t bytes() const;
    // Forgets the oldest steps done until the steps hold at most `budget` bytes, but never the last
    // step done nor those undone; a saved point among the forgotten steps can no longer be reached.
    // The number of steps forgotten.
    std::size_t keepWithin(std::size_t budget);

private:
    void dropRedo();

    std::vector<HistoryStep> steps_;
    std::size_t done_ = 0;
    std::optional<std::size_t> saved_ = 0;
};

} // namespace kiv
