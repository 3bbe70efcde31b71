#include "window/platform/file_watch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace kiv {

namespace {

// How long the file must stay as it is before a change is reported.
constexpr int kPauseMilliseconds = 200;

} // namespace

FileWatch::FileWatch(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), pause_(new QTimer(this)) {
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMilliseconds);
    connect(pause_, &QTimer::timeout, this, &FileWatch::changed);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::noticed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::noticed);
}

void FileWatch::watch(const QString& path) {
    pause_->stop();
    if (const QStringList watched = watcher_->files() + watcher_->directories(); !watched.isEmpty()) {
        watcher_->removePaths(watched);
    }
    path_ = path;
    if (path_.isEmpty()) {
        return;
    }
    watcher_->addPath(QFileInfo(path_).absolutePath());
    watcher_->addPath(path_);
}

void FileWatch::noticed() {
    // A file replaced by another is no longer the one watched: the new one is watched from now on.
    if (!watcher_->files().contains(path_) && QFileInfo::exists(path_)) {
        watcher_->addPath(path_);
    }
    pause_->start();
}

} // namespace kiv
