/*
 * Keeps the cheat names as rows of text and turns clicks and keys on them into signals, while the
 * receiver does the actual work. Names arrive as database bytes, are shown as QString and are
 * converted back when read, so the panel holds no second copy of them. The constructor must create
 * the controls first, because placing and connecting them use the pointers set there. The event
 * filter and the pressed handler share rowBeforePress_ to notice a click on the row that is
 * already selected.
 */
#include "window/panels/cheat_list_panel.h"

#include "window/panels/widget_factory.h"
#include "window/widgets/control_colours.h"
#include "window/widgets/database_text.h"
#include "window/widgets/keyboard_use.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace kiv {

CheatListPanel::CheatListPanel(QWidget* parent) : FramePanel(QStringLiteral("Cheats"), "frmCheats", parent) {
    createWidgets();
    layOutWidgets();
    connectSignals();
}

void CheatListPanel::createWidgets() {
    lstCheats = makeNamed<QListWidget>(this, "lstCheats");
    lstCheats->setUniformItemSizes(true);
    lstCheats->setSelectionMode(QAbstractItemView::SingleSelection);
    btnUpdate = makeNamed<QPushButton>(this, "btnUpdate", QStringLiteral("&Update"));
    btnRemove = makeNamed<QPushButton>(this, "btnRemove", QStringLiteral("&Remove"));
    btnAdd = makeNamed<QPushButton>(this, "btnAdd", QStringLiteral("&Add"));
    // These are the two buttons that showState marks.
    for (QPushButton* button : {btnUpdate, btnAdd}) {
        button->setAutoFillBackground(true);
    }
    setAccessibleNames({{lstCheats, "Cheats"}, {btnUpdate, "Update"}, {btnRemove, "Remove"}, {btnAdd, "Add"}});
}

void CheatListPanel::layOutWidgets() {
    // The designed bottom of the list, 270 + 3180 = 3450, is also the top of the buttons, so the
    // list is shortened below once the pixel places are known.
    anchors().place(lstCheats, {75, 270, 4020, 3180}, {0, 0, 1, 1});
    anchors().place(btnUpdate, {60, 3450, 885, 360}, {0, 1, 0, 0});
    anchors().place(btnRemove, {990, 3450, 885, 360}, {0, 1, 0, 0});
    anchors().place(btnAdd, {2970, 3450, 1110, 360}, {1, 1, 0, 0});
    // The buttons stand clear below the list.
    lstCheats->resize(lstCheats->width(), btnUpdate->y() - anchors().room() - lstCheats->y());
    anchors().keepGeometry(lstCheats);
    finishLayout(4200, 3900);
}

void CheatListPanel::connectSignals() {
    connect(lstCheats, &QListWidget::itemSelectionChanged, this, &CheatListPanel::cheatChosen);
    // A press on the selected row changes no selection, so itemSelectionChanged stays silent and
    // the choice is reported here. On another row the remembered row differs, so the choice is not
    // reported twice.
    connect(lstCheats, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (rowBeforePress_ == static_cast<std::size_t>(index.row())) {
            emit cheatChosen();
        }
    });
    connect(lstCheats, &QListWidget::itemDoubleClicked, this, &CheatListPanel::textEditorRequested);
    connect(btnAdd, &QPushButton::clicked, this, &CheatListPanel::addClicked);
    connect(btnUpdate, &QPushButton::clicked, this, &CheatListPanel::updateClicked);
    connect(btnRemove, &QPushButton::clicked, this, &CheatListPanel::removeClicked);
    // Mouse presses arrive at the viewport and key presses at the list itself, so both need the
    // filter.
    lstCheats->viewport()->installEventFilter(this);
    lstCheats->installEventFilter(this);
}

QList<QWidget*> CheatListPanel::tabOrder() const {
    return {lstCheats, btnUpdate, btnRemove, btnAdd};
}

void CheatListPanel::showNames(const std::vector<std::string>& names) {
    // Painting waits until the list is full again, so the emptied list is not drawn in between.
    lstCheats->setUpdatesEnabled(false);
    showProgress(names);
    lstCheats->setUpdatesEnabled(true);
    lstCheats->setToolTip(QString::number(names.size()) + QStringLiteral(" cheats listed"));
}

void CheatListPanel::showProgress(const std::vector<std::string>& names) {
    lstCheats->clear();
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names) {
        rows.append(toQString(name));
    }
    lstCheats->addItems(rows);
}

void CheatListPanel::clear() {
    lstCheats->clear();
    lstCheats->setToolTip({});
}

std::optional<std::size_t> CheatListPanel::selectedRow() const {
    const QList<QListWidgetItem*> selected = lstCheats->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(lstCheats->row(selected.first()));
}

std::string CheatListPanel::selectedName() const {
    const auto row = selectedRow();
    // A text that does not convert gives an empty string, the same answer as no selection.
    return row ? toDatabaseBytes(lstCheats->item(static_cast<int>(*row))->text()).value_or(std::string())
               : std::string();
}

std::vector<std::string> CheatListPanel::names() const {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(lstCheats->count()));
    for (int i = 0; i < lstCheats->count(); ++i) {
        // A name that does not convert still takes its place as an empty string, so index i here
        // stays row i of the list.
        names.push_back(toDatabaseBytes(lstCheats->item(i)->text()).value_or(std::string()));
    }
    return names;
}

std::optional<std::size_t> CheatListPanel::rowOfName(const std::string& name) const {
    // The comparison is made on the displayed text; of equal names the first row wins.
    const QString shown = toQString(name);
    for (int i = 0; i < lstCheats->count(); ++i) {
        if (lstCheats->item(i)->text() == shown) {
            return static_cast<std::size_t>(i);
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> CheatListPanel::rowListing(const std::string& name, std::optional<std::size_t> row) const {
    // With rows A, B, A, asking for A at row 2 gives 2, but at row 1 it gives 0, the first A. The
    // range is checked first because item() returns null past the end.
    if (row && *row < static_cast<std::size_t>(lstCheats->count()) &&
        lstCheats->item(static_cast<int>(*row))->text() == toQString(name)) {
        return row;
    }
    return rowOfName(name);
}

void CheatListPanel::selectRow(std::optional<std::size_t> row) {
    if (row) {
        lstCheats->setCurrentRow(static_cast<int>(*row));
    } else {
        lstCheats->clearSelection();
        // Clearing the selection alone would leave a current row behind.
        lstCheats->setCurrentItem(nullptr);
    }
}

void CheatListPanel::showState(const EditorState& state) {
    btnUpdate->setEnabled(state.updateEnabled());
    setMarked(btnUpdate, state.modified);
    const QString caption = state.adding() ? QStringLiteral("&Save") : QStringLiteral("&Add");
    btnAdd->setText(caption);
    // The accessible name follows the caption without its shortcut mark: "&Save" gives "Save". A
    // click emits addClicked under either caption.
    btnAdd->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    setMarked(btnAdd, state.adding());
    btnRemove->setEnabled(state.removeEnabled);
}

bool CheatListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == lstCheats->viewport()) {
        const bool left = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        // The filter runs before the list handles the press, so this is still the old selection.
        // Another button stores none, and the pressed handler then reports nothing.
        rowBeforePress_ = left ? selectedRow() : std::nullopt;
        return false;
    }
    if (event->type() != QEvent::KeyPress || watched != lstCheats) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is not in this mask, so Delete and Insert on the keypad work too.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
        return false;
    }
    switch (key->key()) {
    case Qt::Key_Delete:
        emit removeClicked();
        return true;
    case Qt::Key_Insert:
        emit addClicked();
        return true;
    case Qt::Key_F5:
        emit relistPressed();
        return true;
    default:
        return false;
    }
}

} // namespace kiv
