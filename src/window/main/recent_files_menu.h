#pragma once
// File > Recent Files: the databases opened or saved last, the newest first, each under an access
// number and as much of its path as tells it from the others (two "cancel.inf" show their folders),
// the whole path as its tooltip; choosing one asks the window to open it.

#include <QMenu>
#include <QStringList>

namespace kiv {

class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentFilesMenu(QWidget* parent);

    // How many files the menu holds at most.
    static constexpr qsizetype kCapacity = 8;

    void showFiles(const QStringList& paths);

    // For each path, its shortest tail of names that no other path ends with.
    static QStringList distinguishingNames(const QStringList& paths);

signals:
    void fileChosen(const QString& path);
};

} // namespace kiv
