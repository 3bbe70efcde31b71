// Check Database and Search Database: panels over the whole database, docked beside the lists so that
// the editor stays in view; a finding chosen in them is selected in the window's lists, and what they
// show follows every change of the text.

#include "window/main/form_kiv_editor.h"

#include "window/health/check_database_panel.h"
#include "window/health/search_database_panel.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/widgets/database_text.h"

#include <QApplication>
#include <QDockWidget>
#include <QListView>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

namespace kiv {

namespace {

// The width a panel is docked at first, in characters of its font.
constexpr int kDockCharacters = 64;

} // namespace

DatabaseTextSource formKIVEditor::databaseText() {
    // The panels look at what the user sees: the edits of the checked-out game included.
    return [this]() -> const std::string& {
        document_.checkIn();
        return document_.text();
    };
}

QDockWidget* formKIVEditor::dockPanel(QWidget* panel, const char* name) {
    auto* dock = new QDockWidget(panel->windowTitle(), this);
    dock->setObjectName(QLatin1String(name));
    // Docked only: a floating panel could stand over the lists and the cheat fields.
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    dock->setWidget(panel);
    dock->hide();
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // Closed with the focus inside, the panel would hand it on to the next control: the docks' tab bar,
    // which goes too, or a region button.
    connect(dock, &QDockWidget::visibilityChanged, this, [this, dock](bool visible) {
        if (!visible && dock->isAncestorOf(QApplication::focusWidget())) {
            focusList();
        }
    });
    // The second panel shares the first one's place, as a tab.
    for (QDockWidget* other : findChildren<QDockWidget*>()) {
        if (other != dock && dockWidgetArea(other) == Qt::RightDockWidgetArea) {
            tabifyDockWidget(other, dock);
            break;
        }
    }
    if (!followAgain_) {
        followAgain_ = new QTimer(this);
        followAgain_->setSingleShot(true);
        followAgain_->setInterval(0);
        connect(followAgain_, &QTimer::timeout, this, &formKIVEditor::refreshPanels);
    }
    return dock;
}

void formKIVEditor::presentDock(QDockWidget* dock, QWidget* focus) {
    if (dock->isHidden()) {
        // The window grows by a panel that takes a side of its own, so that the lists and the fields keep
        // their room; one that shares its place with the other panel as a tab takes none.
        const Qt::DockWidgetArea area = dockWidgetArea(dock);
        bool sideTaken = false;
        for (QDockWidget* other : {checkDock_, searchDock_}) {
            sideTaken = sideTaken || (other && other != dock && other->isVisible() && dockWidgetArea(other) == area);
        }
        const int width = std::max(dock->widget()->fontMetrics().averageCharWidth() * kDockCharacters,
                                   dock->widget()->minimumSizeHint().width());
        dock->show();
        if (!sideTaken && area != Qt::BottomDockWidgetArea && !isMaximized() && !isFullScreen()) {
            // Within the screen, moved left as far as it needs: a panel beyond the screen's edge is not
            // seen at all (at 200 % a screen of 1920 pixels is 960 wide).
            const QRect room = screen()->availableGeometry();
            const int frame = frameGeometry().width() - this->width();
            const int grown = std::max(this->width(), std::min(this->width() + width, room.width() - frame));
            const int left = std::max(room.left(), std::min(pos().x(), room.right() + 1 - grown - frame));
            resize(grown, height());
            move(left, pos().y());
            resizeDocks({dock}, {width}, Qt::Horizontal);
        }
    }
    dock->raise();
    focus->setFocus();
}

void formKIVEditor::checkDatabase() {
    if (!checkPanel_) {
        checkPanel_ = new CheckDatabasePanel(
            databaseText(), [this] { return dat_.table(services_.prompts, this, caption_); }, this);
        checkDock_ = dockPanel(checkPanel_, "dockCheckDatabase");
        connect(checkPanel_, &CheckDatabasePanel::cheatChosen, this, &formKIVEditor::showChosen);
        connect(checkPanel_, &CheckDatabasePanel::closeRequested, checkDock_, &QDockWidget::close);
    }
    presentDock(checkDock_, checkPanel_->findChild<QWidget*>(QStringLiteral("tblFindings")));
    checkPanel_->runCheck();
}

void formKIVEditor::searchDatabase() {
    if (!searchPanel_) {
        searchPanel_ = new SearchDatabasePanel(services_.prompts, databaseText(), this);
        searchDock_ = dockPanel(searchPanel_, "dockSearchDatabase");
        connect(searchPanel_, &SearchDatabasePanel::cheatChosen, this,
                [this](const QString& key, const QString& listedName) {
                    showChosen(key, listedName, std::string::npos, std::string::npos);
                });
        connect(searchPanel_, &SearchDatabasePanel::closeRequested, searchDock_, &QDockWidget::close);
    } else if (searchDock_->isHidden()) {
        // The text may have changed while the list was closed.
        searchPanel_->searchAgain();
    }
    presentDock(searchDock_, searchPanel_->findChild<QWidget*>(QStringLiteral("txtSearch")));
}

void formKIVEditor::followText() {
    if (document_.revision() == seenRevision_) {
        return;
    }
    seenRevision_ = document_.revision();
    // Once the command that changed the text is done.
    if (followAgain_ && ((searchDock_ && searchDock_->isVisible()) || (checkDock_ && checkDock_->isVisible()))) {
        followAgain_->start();
    }
}

void formKIVEditor::refreshPanels() {
    if (searchDock_ && searchDock_->isVisible()) {
        searchPanel_->searchAgain();
    }
    if (checkDock_ && checkDock_->isVisible()) {
        checkPanel_->checkAgain();
    }
}

void formKIVEditor::showChosen(const QString& key, const QString& listedName, std::size_t gameRow,
                               std::size_t cheatRow) {
    if (!letFieldsGo()) {
        return;
    }
    // The dialogs list only texts of the database, which the codec always takes back.
    showFound(toDatabaseBytes(key).value_or(std::string()), toDatabaseBytes(listedName).value_or(std::string()),
              gameRow, cheatRow);
    activateWindow();
    focusFound();
}

void formKIVEditor::focusList() {
    games_->list()->setFocus();
    focusFound();
}

void formKIVEditor::focusFound() {
    // The arrows and the edits go on from what was found.
    if (cheats_->selectedRow()) {
        cheats_->list()->setFocus();
    } else if (games_->selectedRow()) {
        games_->list()->setFocus();
    }
}

void formKIVEditor::showFound(const std::string& key, const std::string& listedName, std::size_t gameRow,
                              std::size_t cheatRow) {
    std::optional<std::size_t> game = games_->rowOfKey(key);
    // A filtered list cannot tell which of the rows of a repeated header line is the found one.
    const bool repeated = game && games_->rowOfKey(key, *game + 1);
    if (!listFilter_.empty() && (!game || (repeated && gameRow != std::string::npos))) {
        games_->showAllGames();
        game = games_->rowOfKey(key);
    }
    // The row is checked against the key: the text may have changed since the dialog looked at it.
    if (listFilter_.empty() && gameRow < games_->rows().size() && games_->rows().row(gameRow).key() == key) {
        game = gameRow;
    }
    selectListed(game, listedName, cheatRow);
}

} // namespace kiv
