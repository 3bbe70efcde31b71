#pragma once
// Tells when the file at a path may have been changed by another program. The file and its folder are
// both watched: a program that writes a new file and renames it over the old one replaces the watched
// file, which a watch of the file alone loses. A burst of notices (a file written in several pieces)
// comes as one, once the writer has paused for a moment.

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace kiv {

class FileWatch : public QObject {
    Q_OBJECT
public:
    explicit FileWatch(QObject* parent);

    // Watches this file from now on; an empty path watches nothing.
    void watch(const QString& path);

signals:
    void changed();

private:
    void noticed();

    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* pause_ = nullptr;
    QString path_;
};

} // namespace kiv
