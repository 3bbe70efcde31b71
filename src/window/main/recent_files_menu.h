#pragma once
// File > Recent Files: the databases opened or saved last, the newest first, each under an access
// number; choosing one asks the window to open it.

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

signals:
    void fileChosen(const QString& path);
};

} // namespace kiv
