/*
 * Lets the user tick which changes to take, either from a merge plan for the open database or from
 * the conflicts of a three-way merge. Each constructor prepares its changes, then creates, lays
 * out and connects the widgets and shows the rows; each step relies on the one before. The current
 * row of the list drives the side-by-side view, while ticks go into the changes model and come
 * back as the count label. mergeChosen applies a plan once; in a conflict review it does nothing,
 * and the answer is read through chosen().
 */
#include "window/merge/merge_review_dialog.h"

#include "base/text.h"
#include "database/layout.h"
#include "window/merge/block_diff_model.h"
#include "window/merge/merge_changes_model.h"
#include "window/panels/widget_factory.h"
#include "window/widgets/database_text.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/result_table.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace kiv {

namespace {

QString games(std::size_t count) {
    return toQString(counted(count, "game"));
}

QString conflictSummary(std::size_t conflicts, const QString& fileName) {
    return games(conflicts) + (conflicts == 1 ? QStringLiteral(" was") : QStringLiteral(" were")) +
           QStringLiteral(" changed both here and in ") + fileName +
           QStringLiteral(". Tick the games to take from the file on disk; the others keep your version. Every "
                          "other change of the file is merged.");
}

// Without changes, the number of unchanged games tells a file that holds no game from one whose
// games are all in the database already.
QString summaryOf(const MergePlan& plan) {
    if (plan.changes().empty()) {
        return plan.unchanged() == 0
                   ? QStringLiteral("The merged file holds no game: merging it changes nothing.")
                   : QStringLiteral("Nothing to merge: the database holds every game of the merged file already (") +
                         games(plan.unchanged()) + QStringLiteral(").");
    }
    return QStringLiteral("The merge adds ") + games(plan.additions()) + QStringLiteral(" and replaces ") +
           games(plan.replacements()) + QStringLiteral("; ") + games(plan.unchanged()) +
           QStringLiteral(" of the merged file stay as they are. Tick the games to merge.");
}

QString titleOf(const MergeChange& change) {
    if (change.headerLine().empty()) {
        return QStringLiteral("The lines outside the games");
    }
    const GameKey key = splitHeader(change.headerLine());
    // The ID follows in parentheses, and a game without one shows its name alone.
    return toQString(key.name) + (key.id.empty() ? QString() : QStringLiteral(" (") + toQString(key.id) + QChar(u')'));
}

// A table of uniform rows whose header does not light up with the selection.
void setUpTable(QTableView* table, int rowHeight) {
    setUpRowTable(table, rowHeight);
    table->horizontalHeader()->setHighlightSections(false);
}

} // namespace

// The plan is made from mergedText_, the member, because the parameter has been moved from by
// then. mergedText_ must therefore be declared before plan_: members are initialised in the order
// of their declaration.
MergeReviewDialog::MergeReviewDialog(Document& document, std::string mergedText, const Progress& progress,
                                     QWidget* owner)
    : QDialog(owner), document_(&document), mergedText_(std::move(mergedText)),
      plan_(document.mergePlan(mergedText_, progress)) {
    setObjectName(QStringLiteral("MergeReviewDialog"));
    setWindowTitle(QStringLiteral("Merge Database"));
    setModal(true);
    createWidgets(plan_.changes(), summaryOf(plan_));
    layOutWidgets();
    connectSignals();
    // The combo box took its first entry before its signal was connected, so the first filling has
    // to be asked for.
    showRows(0);
    // The keys work the list at once: arrows through the games, Space to tick or untick one.
    tblChanges->setFocus();
}

MergeReviewDialog::MergeReviewDialog(const ThreeWayMerge& merge, const QString& fileName, QWidget* owner)
    : QDialog(owner), fileName_(fileName) {
    setObjectName(QStringLiteral("MergeReviewDialog"));
    setWindowTitle(QStringLiteral("Merge Their Changes"));
    setModal(true);
    for (const MergeConflict& conflict : merge.conflicts()) {
        // Their version goes in as the block and ours as what it replaces, which puts your version
        // on the left of the side-by-side view.
        conflicts_.push_back({conflict.theirs, conflict.ours, 0});
    }
    // conflicts_ must be complete by now: the model keeps a span over it, which a later push_back
    // could leave dangling, and createWidgets tells the two kinds of review apart by whether it is
    // empty.
    createWidgets(conflicts_, conflictSummary(conflicts_.size(), fileName));
    layOutWidgets();
    connectSignals();
    // Every row is a conflict: nothing to narrow them to.
    cboShow->hide();
    // The label is a local of layOutWidgets, so it is found by its object name, and only after
    // that call.
    findChild<QLabel*>(QStringLiteral("lblShow"))->hide();
    showRows(0);
    tblChanges->setFocus();
}

MergeReviewDialog::~MergeReviewDialog() = default;

void MergeReviewDialog::createWidgets(std::span<const MergeChange> rows, const QString& summary) {
    // Conflicts start unticked and have labels of their own, so the model must know which kind of
    // rows it gets.
    changes_ = new MergeChangesModel(
        rows, conflicts_.empty() ? MergeChangesModel::Rows::Merge : MergeChangesModel::Rows::Conflicts, this);
    diff_ = new BlockDiffModel(this);

    lblSummary = makeNamed<QLabel>(this, "lblSummary", summary);
    lblSummary->setTextFormat(Qt::PlainText); // a file's name is never markup
    lblSummary->setWordWrap(true);
    cboShow = makeNamed<QComboBox>(this, "cboShow");
    // The order must match MergeChangesModel::Shown, because showRows casts the index to it: index
    // 1, "Games to add", is Additions.
    cboShow->addItems(
        {QStringLiteral("All changes"), QStringLiteral("Games to add"), QStringLiteral("Games to replace")});
    btnTickAll = makeNamed<QPushButton>(this, "btnTickAll", QStringLiteral("Tick &all"));
    btnTickNone = makeNamed<QPushButton>(this, "btnTickNone", QStringLiteral("Tick &none"));
    for (QPushButton* button : {btnTickAll, btnTickNone}) {
        // Otherwise the button would become the default one while it has the focus, and Enter
        // would press it instead of OK.
        button->setAutoDefault(false);
    }

    const int rowHeight = fontMetrics().height() + 4;
    tblChanges = makeNamed<QTableView>(this, "tblChanges");
    setUpTable(tblChanges, rowHeight);
    tblChanges->setModel(changes_);
    tblChanges->horizontalHeader()->setSectionResizeMode(MergeChangesModel::Game, QHeaderView::Stretch);
    // Widths are measured from sample texts, so they follow the dialog's font.
    tblChanges->setColumnWidth(MergeChangesModel::Id, fontMetrics().horizontalAdvance(QStringLiteral("SLUS-00000WW")));
    tblChanges->setColumnWidth(MergeChangesModel::Change, fontMetrics().horizontalAdvance(QStringLiteral("ReplaceWW")));
    lblTicked = makeNamed<QLabel>(this, "lblTicked");

    lblGame = makeNamed<QLabel>(this, "lblGame");
    lblGame->setTextFormat(Qt::PlainText); // a game's name is never markup
    lblGame->setWordWrap(true);
    tblDiff = makeNamed<QTableView>(this, "tblDiff");
    tblDiff->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The row height comes from the fixed font just set, not from the dialog's own.
    setUpTable(tblDiff, QFontMetrics(tblDiff->font()).height() + 2);
    tblDiff->setShowGrid(false);
    tblDiff->setModel(diff_);
    // Room for a line number of six digits; the two text columns stretch over what the number
    // columns leave.
    const int numberWidth = QFontMetrics(tblDiff->font()).horizontalAdvance(QStringLiteral("000000"));
    for (const int column : {BlockDiffModel::LeftNumber, BlockDiffModel::RightNumber}) {
        tblDiff->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        tblDiff->setColumnWidth(column, numberWidth);
    }
    for (const int column : {BlockDiffModel::LeftLine, BlockDiffModel::RightLine}) {
        tblDiff->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    }

    btnOK = makeNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel = makeNamed<QPushButton>(this, "btnCancel", QStringLiteral("Cancel"));
    btnCancel->setAutoDefault(false);

    setTabSequence({cboShow, btnTickAll, btnTickNone, tblChanges, tblDiff, btnOK, btnCancel});
    setAccessibleNames({
        {cboShow, "Show"},
        {btnTickAll, "Tick all games shown"},
        {btnTickNone, "Tick no game shown"},
        {tblChanges, "Games the merge adds or replaces"},
        {tblDiff, "The selected game in the open database beside the merged file"},
        {btnOK, "Merge the ticked games"},
        {btnCancel, "Cancel"},
    });
}

void MergeReviewDialog::layOutWidgets() {
    auto* showLabel = makeNamed<QLabel>(this, "lblShow", QStringLiteral("&Show:"));
    // The buddy makes the label's access key move the focus to the combo box.
    showLabel->setBuddy(cboShow);
    auto* tools = new QHBoxLayout;
    tools->addWidget(showLabel);
    tools->addWidget(cboShow);
    tools->addStretch();
    tools->addWidget(btnTickAll);
    tools->addWidget(btnTickNone);

    auto* listPart = new QWidget(this);
    auto* list = new QVBoxLayout(listPart);
    list->setContentsMargins(0, 0, 0, 0);
    list->addLayout(tools);
    list->addWidget(tblChanges);
    list->addWidget(lblTicked);

    auto* diffPart = new QWidget(this);
    auto* diff = new QVBoxLayout(diffPart);
    diff->setContentsMargins(0, 0, 0, 0);
    diff->addWidget(lblGame);
    diff->addWidget(tblDiff);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(listPart);
    splitter->addWidget(diffPart);
    splitter->setChildrenCollapsible(false);
    // Spare height is shared 2 to 3 between the list and the comparison, so 100 more pixels give
    // about 40 and 60.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(lblSummary);
    // The stretch gives spare height to the splitter; the summary and the buttons keep their own.
    page->addWidget(splitter, 1);
    page->addLayout(buttons);

    const QFontMetrics metrics = fontMetrics();
    // Measured in the font's units, about 140 characters by 42 lines, so the dialog grows with the
    // text size.
    resize(metrics.averageCharWidth() * 140, metrics.height() * 42);
}

void MergeReviewDialog::connectSignals() {
    connect(cboShow, &QComboBox::currentIndexChanged, this, &MergeReviewDialog::showRows);
    connect(btnTickAll, &QPushButton::clicked, this, [this] { changes_->tickShown(true); });
    connect(btnTickNone, &QPushButton::clicked, this, [this] { changes_->tickShown(false); });
    connect(changes_, &MergeChangesModel::tickedChanged, this, &MergeReviewDialog::showTicked);
    // The selection model exists only once setModel has run, and another setModel would bring a
    // new one without this connection.
    connect(tblChanges->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MergeReviewDialog::showChange);
    connect(btnOK, &QPushButton::clicked, this, &MergeReviewDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &MergeReviewDialog::reject);
    // The filter sees the table's keys before the table does, which eventFilter needs for Space.
    tblChanges->installEventFilter(this);
}

void MergeReviewDialog::showRows(int which) {
    changes_->show(static_cast<MergeChangesModel::Shown>(which));
    // A new set of rows has no current row: the first one is shown.
    if (changes_->rowCount() > 0) {
        // The reset left the table without a current index, so setting one counts as a change of
        // row and reaches showChange.
        tblChanges->setCurrentIndex(changes_->index(0, MergeChangesModel::Game));
    } else {
        // No row can become current here, so the comparison of the row shown before has to be
        // emptied directly.
        showChange({});
    }
    // Narrowing moves no tick, but the constructors also come through here, and no signal has
    // filled the label yet.
    showTicked();
}

// An invalid index, or a row that is not there, empties the view and its caption.
void MergeReviewDialog::showChange(const QModelIndex& current) {
    const MergeChange* change = current.isValid() ? changes_->changeOf(current.row()) : nullptr;
    if (change == nullptr) {
        diff_->clear();
        lblGame->clear();
        return;
    }
    diff_->setBlocks(change->replaced, change->block);
    // Read after setBlocks, which counts the differing rows anew for each pair of blocks.
    const std::size_t differing = diff_->differingRows();
    const QString lines = QString::number(differing) +
                          (differing == 1 ? QStringLiteral(" line differs") : QStringLiteral(" lines differ"));
    if (!conflicts_.empty()) {
        lblGame->setText(titleOf(*change) + QStringLiteral(": ") + lines +
                         QStringLiteral(" between your version, on the left, and ") + fileName_ +
                         QStringLiteral(" on disk, on the right."));
    } else if (change->adds()) {
        lblGame->setText(titleOf(*change) +
                         QStringLiteral(" is new to the database: its block in the merged file, on the right."));
    } else {
        lblGame->setText(titleOf(*change) + QStringLiteral(": ") + lines +
                         QStringLiteral(" between the open database, on the left, and the merged file."));
    }
}

// Both numbers cover all changes, not just the rows shown: with 3 of 5 ticked, narrowing to two
// rows still reads "3 of 5 ticked".
void MergeReviewDialog::showTicked() {
    lblTicked->setText(QString::number(changes_->ticked()) + QStringLiteral(" of ") +
                       QString::number(changes_->changes()) + QStringLiteral(" ticked"));
}

void MergeReviewDialog::toggleCurrentTick() {
    const QModelIndex current = tblChanges->currentIndex();
    if (!current.isValid()) {
        return;
    }
    // The current cell may be in any column, but the model takes ticks in the Game column only.
    const QModelIndex tick = changes_->index(current.row(), MergeChangesModel::Game);
    const bool ticked = changes_->data(tick, Qt::CheckStateRole).toInt() == Qt::Checked;
    // Going through setData keeps the count right and sends the signal that refreshes the label.
    changes_->setData(tick, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool MergeReviewDialog::eventFilter(QObject* watched, QEvent* event) {
    // Space ticks or unticks the current game whichever of its cells has the focus.
    if (watched == tblChanges && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggleCurrentTick();
        // The event ends here: on the Game cell the table would otherwise handle Space too and
        // turn the tick back.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// One entry per change in the order the model was given them, hidden rows included; for a
// conflict, true takes the game from the file on disk.
std::vector<bool> MergeReviewDialog::chosen() const {
    return changes_->chosen();
}

// Works once: a second call, or one on a conflict review, returns false and changes nothing.
// Otherwise the result is that of mergeDatabase.
bool MergeReviewDialog::mergeChosen() {
    if (mergeDone_ || document_ == nullptr) {
        return false;
    }
    // Set before the merge is tried, so a merge that fails cannot be repeated from this dialog.
    mergeDone_ = true;
    // A copy of the ticks, complete even when the list is narrowed to some of the changes.
    const std::vector<bool> ticks = changes_->chosen();
    // The rows and the side-by-side view are views into the texts the merge replaces.
    diff_->clear();
    changes_->clear();
    // The merged text is handed over here, so the views onto it must be gone by now.
    return document_->mergeDatabase(plan_, ticks, std::move(mergedText_));
}

} // namespace kiv
