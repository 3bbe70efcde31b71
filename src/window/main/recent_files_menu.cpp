#include "window/main/recent_files_menu.h"

#include <QFileInfo>

namespace kiv {

RecentFilesMenu::RecentFilesMenu(QWidget* parent) : QMenu(QStringLiteral("Recent &Files"), parent) {
    setObjectName(QStringLiteral("mnuFileRecent"));
    setEnabled(false);
}

void RecentFilesMenu::showFiles(const QStringList& paths) {
    clear();
    for (qsizetype i = 0; i < paths.size() && i < kCapacity; ++i) {
        const QString& path = paths.at(i);
        // The name with its number as the access key; "&" in a name is shown, not taken as one.
        const QString name = QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        item->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i + 1));
        item->setToolTip(path);
        item->setStatusTip(path);
        connect(item, &QAction::triggered, this, [this, path] { emit fileChosen(path); });
    }
    setToolTipsVisible(true);
    setEnabled(!paths.isEmpty());
}

} // namespace kiv
