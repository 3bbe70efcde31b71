/*
 * A modeless search window that refills a results table on each accepted edit of the text and each
 * toggle of the code option. The search turns the field into a query and ends in one of two
 * places: showNoHits with a reason, or showHits with the list. Activating a row emits the game key
 * and listed name and does not itself close the window. The database text is asked of source_ at
 * each search, so searchAgain brings the list up to date after an edit.
 */
#include "window/health/search_database_dialog.h"

#include "database/cheat_search.h"
#include "window/health/search_hits_model.h"
#include "window/widgets/database_text.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/result_table.h"
#include "window/widgets/text_guard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Search Database");

// Fewer characters than this find too much to be of use while typing.
constexpr qsizetype kShortestText = 2;

} // namespace

// The order of the calls matters: the layout and the connections use the widgets that
// createWidgets makes, and the first search sets the placeholder and the status line for the empty
// field.
SearchDatabaseDialog::SearchDatabaseDialog(Prompts& prompts, DatabaseTextSource source, QWidget* owner,
                                           std::size_t listedCheats)
    : QDialog(owner), prompts_(prompts), source_(std::move(source)), listedCheats_(listedCheats) {
    setObjectName(QStringLiteral("SearchDatabaseDialog"));
    setWindowTitle(kCaption);
    setModal(false);
    createWidgets();
    layOutWidgets();
    connectSignals();
    search();
}

void SearchDatabaseDialog::createWidgets() {
    const auto make = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    txtSearch = make(new QLineEdit(this), "txtSearch");
    txtSearch->setClearButtonEnabled(true);
    chkCodes = make(new QCheckBox(QStringLiteral("&Codes"), this), "chkCodes");
    hits_ = new SearchHitsModel(this);
    tblResults = make(new QTableView(this), "tblResults");
    setUpResultTable(tblResults);
    tblResults->setModel(hits_);
    lblStatus = make(new QLabel(this), "lblStatus");
    btnClose = make(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    // Push buttons in a dialog are auto-default, so without this Enter in the search field could
    // press Close.
    btnClose->setAutoDefault(false);

    setTabSequence({txtSearch, chkCodes, tblResults, btnClose});
    setAccessibleNames({
        {txtSearch, "Text to search for"},
        {chkCodes, "Search the code lines"},
        {tblResults, "Cheats found"},
        {btnClose, "Close"},
    });
}

void SearchDatabaseDialog::layOutWidgets() {
    auto* field = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Find:"), this);
    // The buddy makes Alt+F in the label put the focus in the field.
    label->setBuddy(txtSearch);
    field->addWidget(label);
    field->addWidget(txtSearch, 1);
    field->addWidget(chkCodes);

    auto* foot = new QHBoxLayout;
    foot->addWidget(lblStatus, 1);
    foot->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addWidget(tblResults, 1);
    layout->addLayout(foot);
    tblResults->setColumnWidth(SearchHitsModel::GameColumn, 260);
    tblResults->setColumnWidth(SearchHitsModel::CheatColumn, 220);
    resize(800, 450);
}

void SearchDatabaseDialog::connectSignals() {
    auto* guard = new TextGuard(txtSearch, [this](const QString& character) {
        prompts_.message(this, {kCaption, unstorableCharacterMessage(character)});
    });
    // Searching starts from the guard's signal and not from the field's own textChanged, so the
    // guard decides which edits count.
    connect(guard, &TextGuard::accepted, this, &SearchDatabaseDialog::search);
    connect(chkCodes, &QCheckBox::toggled, this, &SearchDatabaseDialog::search);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(tblResults, &QTableView::activated, this, [this](const QModelIndex& index) {
        // The table shows the model directly, with no sorting proxy between, so the view's row is
        // also the index into the hits.
        const SearchHit& hit = hits_->hits()[static_cast<std::size_t>(index.row())];
        emit cheatChosen(toQString(hit.key), toQString(hit.listedName));
    });
}

void SearchDatabaseDialog::search() {
    const bool codes = chkCodes->isChecked();
    txtSearch->setPlaceholderText(codes ? QStringLiteral("Code digits, such as 800A1234")
                                        : QStringLiteral("Part of a cheat's name or comment"));
    // An empty field or a single character stops here, before the database text is asked for; "ab"
    // goes on.
    if (txtSearch->text().size() < kShortestText) {
        showNoHits(codes ? QStringLiteral("Type at least two hex digits.")
                         : QStringLiteral("Type at least two characters."));
        return;
    }
    // The guard keeps characters out that the database cannot hold.
    const std::string text = toDatabaseBytes(txtSearch->text()).value_or(std::string());
    const std::optional<SearchQuery> query =
        searchQuery(text, codes ? SearchQuery::In::Codes : SearchQuery::In::NamesAndComments);
    // A text that is long enough can still give no query, so this is a second test and not a
    // repeat of the length test.
    if (!query) {
        showNoHits(codes ? QStringLiteral("Codes are searched for by hex digits (0-9, A-F); spaces are ignored.")
                         : QStringLiteral("Type at least two characters."));
        return;
    }
    // One more than is listed tells whether the list was cut.
    showHits(searchCheats(source_(), *query, listedCheats_ + 1));
}

// The chosen cell and the scrolled place are read before the search, since the model reset drops
// the current cell.
void SearchDatabaseDialog::searchAgain() {
    const QModelIndex chosen = tblResults->currentIndex();
    const int scrolled = tblResults->verticalScrollBar()->value();
    search();
    // The choice comes back by row number, not by cheat: after an edit, the same row may hold
    // another cheat. A row past the new end is not chosen again.
    if (chosen.isValid() && chosen.row() < hits_->rowCount()) {
        tblResults->setCurrentIndex(hits_->index(chosen.row(), chosen.column()));
    }
    // Set last, because choosing a cell can scroll the table; the bar limits the value to its
    // range if the list became shorter.
    tblResults->verticalScrollBar()->setValue(scrolled);
}

void SearchDatabaseDialog::showHits(std::vector<SearchHit> hits) {
    // With a limit of 1000 the search asks for 1001 hits. Getting 1001 means that more exist than
    // are listed; the extra one is dropped, and the true total stays unknown, so the status gives
    // only the listed number.
    const bool cut = hits.size() > listedCheats_;
    if (cut) {
        hits.resize(listedCheats_);
    }
    std::size_t games = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // Hits of one game stand together, so a game is counted where its start differs from that
        // of the hit before: starts 0, 0, 90 give 2 games.
        games += i == 0 || hits[i].gameStart != hits[i - 1].gameStart;
    }
    // Taken before the move below, after which the vector must not be relied on for its size.
    const std::size_t cheats = hits.size();
    hits_->setHits(std::move(hits));
    if (cut) {
        lblStatus->setText(
            QStringLiteral("Only the first %1 cheats found are listed: type more to narrow the search.").arg(cheats));
    } else if (cheats == 0) {
        lblStatus->setText(QStringLiteral("No cheat found."));
    } else {
        lblStatus->setText(QStringLiteral("%1 cheats in %2 games.").arg(cheats).arg(games));
    }
}

// Empties the table as well, so that hits of an earlier text do not stand beside the reason.
void SearchDatabaseDialog::showNoHits(const QString& reason) {
    hits_->setHits({});
    lblStatus->setText(reason);
}

} // namespace kiv
