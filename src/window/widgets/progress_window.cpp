/*
 * Runs work on a second thread while a local event loop keeps the dialog responsive, and polls the
 * work's count on a timer to move the bar. The widgets are touched only on the window's thread;
 * the FilesRun on the stack links both sides, carrying the count one way and the stop request the
 * other. Steps on the window's own thread have no running event loop to rely on, so they repaint
 * directly.
 */
#include "window/widgets/progress_window.h"

#include "window/widgets/database_text.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <thread>

namespace kiv {

namespace {

// How often the window looks at the work's count.
constexpr int kPollMs = 30;

int barValue(std::size_t count) {
    // Counts are size_t but the bar takes int, so larger values stop at INT_MAX.
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

} // namespace

ProgressWindow::ProgressWindow(const QString& title, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("formProgress"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setMinimumWidth(360);
    barProgress = new QProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress);
    layout->addWidget(barProgress);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);

    connect(btnCancel, &QPushButton::clicked, this, &ProgressWindow::reject);
}

void ProgressWindow::reject() {
    // Does not call QDialog::reject, so the window stays open until the work has noticed the
    // request; without a run, nothing happens.
    if (run_) {
        run_->stopped = true;
        btnCancel->setEnabled(false);
        lblProgress->setText(QStringLiteral("Cancelling..."));
    }
}

void ProgressWindow::showDone(std::size_t done, const std::function<QString(std::size_t)>& label) {
    barProgress->setValue(barValue(done));
    // Once stopped, the text stays at "Cancelling..." while the bar still follows the count.
    if (!run_ || !run_->stopped) {
        lblProgress->setText(label(done));
    }
}

bool ProgressWindow::runInBackground(std::size_t total, const std::function<QString(std::size_t)>& label,
                                     const std::function<void(FilesRun&)>& work, std::size_t stepsAfter) {
    FilesRun run;
    run_ = &run;
    // A range of 0 to 0 would turn the bar into a busy indicator. With 10 files and 2 later steps,
    // it stands at 10 of 12 when the work ends.
    barProgress->setRange(0, std::max(1, barValue(total + stepsAfter)));
    btnCancel->setEnabled(true);
    showDone(0, label);
    show();

    std::exception_ptr failure;
    std::atomic<bool> finished = false;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        showDone(run.done, label);
        // The flag is polled, so work that ends before the loop starts is still noticed at the
        // first tick.
        if (finished) {
            loop.quit();
        }
    });
    {
        // The jthread joins at the end of this block, so failure and run are read below only after
        // the worker is done.
        const std::jthread worker([&] {
            try {
                work(run);
            } catch (...) {
                // An exception leaving the thread function would end the program, so it is carried
                // over to the caller's thread.
                failure = std::current_exception();
            }
            finished = true;
        });
        poll.start();
        loop.exec();
    }
    // The count as the work left it: the bar and the text agree at the end.
    showDone(run.done, label);
    // Cleared before any rethrow, because run is about to go out of scope and reject would use the
    // pointer.
    run_ = nullptr;
    if (failure) {
        std::rethrow_exception(failure);
    }
    return !run.stopped;
}

void ProgressWindow::showStep(const QString& text) {
    btnCancel->setEnabled(false);
    lblProgress->setText(text);
    show();
    repaint();
}

Progress ProgressWindow::progressSink() {
    return [this](const std::string& text) {
        // A text that comes when no paint is due is dropped, not queued, so the last one may not
        // appear.
        if (throttle_.due()) {
            lblProgress->setText(toQString(text));
            lblProgress->repaint();
        }
    };
}

} // namespace kiv
