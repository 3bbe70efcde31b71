#pragma once
// The window of a long run over many files: how far it has got, and Cancel. The files are read or
// written on another thread, so the window answers the user however long one file takes; the work
// that changes the document runs on the window's thread as a step that cannot be cancelled.

#include "database/progress.h"
#include "interchange/formats/cheat_import.h"
#include "window/widgets/status_line.h"

#include <QDialog>

#include <cstddef>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kiv {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(const QString& title, QWidget* owner);

    // Runs `work` on another thread while the window shows `label(done)` and a bar up to `total`, where
    // `done` is what the work counts in its run; Cancel stops the run, and `work` is to end soon after.
    // The bar holds room for `stepsAfter` steps that follow (showStep), so that it is full only when
    // they are done too. Returns when the work has ended: true when it was not cancelled. What the work
    // throws is thrown here again.
    bool runInBackground(std::size_t total, const std::function<QString(std::size_t done)>& label,
                         const std::function<void(FilesRun& run)>& work, std::size_t stepsAfter = 0);

    // A step on this thread that cannot be cancelled: the text is shown, Cancel disabled, and the bar
    // moves on by the steps done before it.
    void showStep(const QString& text);
    // The core's progress texts during such a step, shown a few dozen times a second at most.
    Progress progressSink();

    // Escape and the close box cancel, as Cancel does.
    void reject() override;

private:
    void showDone(std::size_t done, const std::function<QString(std::size_t)>& label);

    QLabel* lblProgress = nullptr;
    QProgressBar* barProgress = nullptr;
    QPushButton* btnCancel = nullptr;
    FilesRun* run_ = nullptr; // the run in progress
    PaintThrottle throttle_;
};

} // namespace kiv
