/*
 * Turns the region buttons, the find box and the game list into signals, and shows the rows it is
 * handed. A region button or Find passes through chooseFilter, which emits filterChosen and then
 * notes which button is down. Typing in the find box only moves the selection within the rows
 * already listed. The selection lives in the view's selection model, and the key and name are
 * looked up from its row when asked for. The model must be set before the signals are connected,
 * because the selection model used there comes with it.
 */
#include "window/panels/game_list_panel.h"

#include "window/panels/widget_factory.h"
#include "window/widgets/database_text.h"
#include "window/widgets/field_undo.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/text_guard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <iterator>

namespace kiv {

GameListPanel::GameListPanel(QWidget* parent) : FramePanel(QStringLiteral("Game"), "frmGames", parent) {
    createWidgets();
    layOutWidgets();
    connectSignals();
}

void GameListPanel::createWidgets() {
    opGameList = new ToggleGroup(this);
    // The order counts: a button's index picks the entry of kRegionFilters, and showAllGames
    // relies on "All" being last.
    opGameList->add(makeToggle(this, "opGameList0", "NTSC"));
    opGameList->add(makeToggle(this, "opGameList1", "PAL"));
    opGameList->add(makeToggle(this, "opGameList2", "JAP"));
    opGameList->add(makeToggle(this, "opGameList3", "All"));
    lstGames = makeNamed<QListView>(this, "lstGames");
    games = new GameListModel(this);
    lstGames->setModel(games);
    lstGames->setUniformItemSizes(true);
    lstGames->setSelectionMode(QAbstractItemView::SingleSelection);
    lstGames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstGames->setContextMenuPolicy(Qt::CustomContextMenu);
    txtFind = makeNamed<QLineEdit>(this, "txtFind");
    btnFind = makeNamed<QPushButton>(this, "btnFind", QStringLiteral("Fi&nd"));
    btnFind->setAutoDefault(false);

    setAccessibleNames({
        {opGameList->button(0), "NTSC games"},
        {opGameList->button(1), "PAL games"},
        {opGameList->button(2), "JAP games"},
        {opGameList->button(3), "All games"},
        {lstGames, "Games"},
        {txtFind, "Find game"},
        {btnFind, "Find"},
    });
}

void GameListPanel::layOutWidgets() {
    // The buttons start 825 twips apart but are 840 wide, so neighbours overlap by 15: the first
    // ends at 930, the second starts at 915.
    const int toggleLefts[] = {90, 915, 1740, 2565};
    for (std::size_t i = 0; i < 4; ++i) {
        anchors().place(opGameList->button(i), {toggleLefts[i], 330, 840, 315});
    }
    anchors().place(lstGames, {90, 630, 3330, 2790}, {0, 0, 1, 1});
    anchors().place(txtFind, {105, 3495, 2610, 300}, {0, 1, 1, 0});
    anchors().place(btnFind, {2715, 3480, 675, 315}, {1, 1, 0, 0});
    finishLayout(3585, 3915);
}

void GameListPanel::connectSignals() {
    connect(opGameList, &ToggleGroup::selectedChanged, this,
            [this](std::size_t index) { chooseFilter(std::string(kRegionFilters[index])); });
    connect(btnFind, &QPushButton::clicked, this, &GameListPanel::findClicked);
    auto* findGuard = new TextGuard(txtFind, [this](const QString& character) { emit characterRefused(character); });
    connect(findGuard, &TextGuard::accepted, this, &GameListPanel::typeAhead);
    new FieldUndo(txtFind);
    // The connection belongs to the present selection model; setting another model on the view
    // would need it made again.
    connect(lstGames->selectionModel(), &QItemSelectionModel::selectionChanged, this, &GameListPanel::gameChosen);
    // Choosing the selected row again sends no selectionChanged, so that press is reported here,
    // from the row the event filter remembered.
    connect(lstGames, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (rowBeforePress_ == static_cast<std::size_t>(index.row())) {
            emit gameChosen();
        }
    });
    connect(lstGames, &QListView::doubleClicked, this, &GameListPanel::textEditorRequested);
    // The position comes in the viewport's coordinates, so the viewport maps it to the screen.
    connect(lstGames, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { emit menuRequested(lstGames->viewport()->mapToGlobal(at)); });
    for (QObject* watched : std::initializer_list<QObject*>{lstGames->viewport(), lstGames, txtFind}) {
        watched->installEventFilter(this);
    }
}

QList<QWidget*> GameListPanel::tabOrder() const {
    return {opGameList->button(0),
            opGameList->button(1),
            opGameList->button(2),
            opGameList->button(3),
            lstGames,
            txtFind,
            btnFind};
}

void GameListPanel::showListing(GameListing listing) {
    // The tooltip is read before the rows are moved out of the listing. The model reset then drops
    // the selection without selectionChanged, so gameChosen is not emitted.
    const QString tooltip = toQString(listing.tooltip());
    games->setRows(std::move(listing.rows));
    lstGames->setToolTip(tooltip);
}

// Passing the last row found plus one continues to the next row with the same key; a start past
// the end finds none.
std::optional<std::size_t> GameListPanel::rowOfKey(const std::string& key, std::size_t from) const {
    for (std::size_t row = from; row < games->size(); ++row) {
        if (games->row(row).key() == key) {
            return row;
        }
    }
    return std::nullopt;
}

void GameListPanel::insertGame(std::size_t row, GameRow game) {
    games->insertGame(row, std::move(game));
    lstGames->setToolTip(QString::number(games->size()) + QStringLiteral(" games listed"));
}

std::optional<std::size_t> GameListPanel::selectedRow() const {
    const QModelIndexList selected = lstGames->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(selected.first().row());
}

std::string GameListPanel::selectedKey() const {
    const auto row = selectedRow();
    return row ? games->row(*row).key() : std::string("#");
}

std::string GameListPanel::selectedName() const {
    const auto row = selectedRow();
    return row ? games->row(*row).name : std::string();
}

void GameListPanel::selectRow(std::optional<std::size_t> row) {
    if (!row) {
        lstGames->selectionModel()->clearSelection();
        // NoUpdate drops the current row without touching the selection, which is already cleared.
        lstGames->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = games->index(static_cast<int>(*row));
    // Selecting the row that is already selected changes nothing, so gameChosen is not emitted for
    // it.
    lstGames->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    lstGames->scrollTo(index);
}

void GameListPanel::showAllGames() {
    txtFind->clear();
    // Chosen anew, so that the list is filled again even when "All" was down. "All" is the last button.
    opGameList->clear();
    opGameList->select(std::size(kRegionFilters) - 1);
}

void GameListPanel::revertFilterChoice() {
    // Without the blocker, selecting the old button would run chooseFilter again.
    const QSignalBlocker quiet(opGameList);
    if (listedRegion_) {
        opGameList->select(*listedRegion_);
    } else {
        opGameList->clear();
    }
}

void GameListPanel::chooseFilter(const std::string& filter) {
    // A directly connected slot runs inside this emit, so revertFilterChoice still finds the old
    // listedRegion_. With PAL (1) listed and JAP (2) pressed, a revert selects 1 again, and 1 is
    // stored below.
    emit filterChosen(filter);
    // The buttons show the choice, or the filter kept when the window reverted it.
    listedRegion_ = opGameList->selected();
}

void GameListPanel::findClicked() {
    // With no region button down, listedRegion_ ends up as none, unless the choice is reverted.
    opGameList->clear();
    chooseFilter(toDatabaseBytes(txtFind->text()).value_or(std::string()));
}

void GameListPanel::typeAhead() {
    const std::optional<std::string> prefix = toDatabaseBytes(txtFind->text());
    // An empty box or a text that does not convert leaves the selection alone, while a prefix
    // without a match clears it. The colour then follows the selection: blue with a game selected,
    // red without.
    if (prefix && !prefix->empty()) {
        selectRow(games->typeAhead(*prefix));
    }
    QPalette colours = txtFind->palette();
    colours.setColor(QPalette::Text, selectedRow() ? Qt::blue : Qt::red);
    txtFind->setPalette(colours);
}

// Going down from no selection starts at row 0 and stops at the last row. Going up from row 0, or
// from no selection, leaves nothing selected.
void GameListPanel::moveSelection(int step) {
    const auto row = selectedRow();
    if (step > 0) {
        const std::size_t next = row ? *row + 1 : 0;
        if (next < games->size()) {
            selectRow(next);
        }
        return;
    }
    if (row && *row > 0) {
        selectRow(*row - 1);
    } else {
        selectRow(std::nullopt);
    }
}

bool GameListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == lstGames->viewport()) {
        // Only the left button selects; the right one opens the pop-up menu and leaves the editor alone.
        const bool left = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        rowBeforePress_ = left ? selectedRow() : std::nullopt;
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched == txtFind) {
        // After the click that gave the focus has placed the cursor.
        QMetaObject::invokeMethod(txtFind, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
        return false;
    }
    // Only the list reports Delete; in the find box the key still edits the text.
    if (watched == lstGames && key->key() == Qt::Key_Delete) {
        emit deletePressed();
        return true;
    }
    if (watched != txtFind) {
        return false;
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        findClicked();
        return true;
    case Qt::Key_Up:
    // The page keys move by one row, just as the arrows do.
    case Qt::Key_PageUp:
        moveSelection(-1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        moveSelection(1);
        return true;
    default:
        return false;
    }
}

} // namespace kiv
