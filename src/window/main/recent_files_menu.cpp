/*
 * Fills a submenu from a list of paths: showFiles cuts the list to kCapacity, has
 * distinguishingNames shorten what is left and rebuilds the items, which emit fileChosen with the
 * full path. The menu keeps no list of its own, so a changed list needs a new showFiles call.
 */
#include "window/main/recent_files_menu.h"

#include <QDir>

namespace kiv {

QStringList RecentFilesMenu::distinguishingNames(const QStringList& paths) {
    std::vector<QStringList> parts;
    for (const QString& path : paths) {
        parts.push_back(QDir::fromNativeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts));
    }
    // The last `length` parts of path i, or the whole path when it has fewer.
    const auto tail = [&](std::size_t i, qsizetype length) {
        return parts[i].mid(std::max<qsizetype>(0, parts[i].size() - length)).join(QLatin1Char('/'));
    };
    QStringList names;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        qsizetype length = 1;
        const auto shared = [&] {
            for (std::size_t j = 0; j < parts.size(); ++j) {
                if (j != i && tail(j, length) == tail(i, length)) {
                    return true;
                }
            }
            return false;
        };
        // "C:/a/cancel.inf" and "C:/b/cancel.inf" both stop at length 2, as "a/cancel.inf" and
        // "b/cancel.inf". Identical paths stop at their full length and keep equal names.
        while (length < parts[i].size() && shared()) {
            ++length;
        }
        names << QDir::toNativeSeparators(tail(i, length));
    }
    return names;
}

RecentFilesMenu::RecentFilesMenu(QWidget* parent) : QMenu(QStringLiteral("Recent &Files"), parent) {
    setObjectName(QStringLiteral("mnuFileRecent"));
    setEnabled(false);
}

void RecentFilesMenu::showFiles(const QStringList& paths) {
    clear();
    const QStringList shown = paths.mid(0, kCapacity);
    const QStringList names = distinguishingNames(shown);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString& path = shown.at(i);
        // The name with its number as the access key; "&" in a name is shown, not taken as one.
        const QString name = QString(names.at(i)).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        item->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i + 1));
        item->setToolTip(path);
        item->setStatusTip(path);
        // The lambda holds its own copy of the path, since `shown` is gone when the item is
        // chosen.
        connect(item, &QAction::triggered, this, [this, path] { emit fileChosen(path); });
    }
    setToolTipsVisible(true);
    setEnabled(!paths.isEmpty());
}

} // namespace kiv
