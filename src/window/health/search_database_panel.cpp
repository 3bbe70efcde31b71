/*
 * Keeps a table of matching cheats in step with a text field and a mode box. An accepted edit or a
 * toggle runs the search, which either explains in the status line why nothing was searched, or
 * passes the query to searchAndCount, whose result carries the listed hits and the full total.
 * Choosing a row and pressing Close only emit signals, which leaves both actions to the owner. The
 * text is fetched from source_ at each search and not kept.
 */
#include "window/health/search_database_panel.h"

#include "base/text.h"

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
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Search Database");

// Fewer characters than this find too much to be of use while typing.
constexpr qsizetype kShortestText = 2;

} // namespace

// The widgets must exist before they are laid out and connected; the search at the end gives the
// empty field its placeholder and its status line.
SearchDatabasePanel::SearchDatabasePanel(Prompts& prompts, DatabaseTextSource source, QWidget* parent,
                                         std::size_t listedCheats)
    : QWidget(parent), prompts_(prompts), source_(std::move(source)), listedCheats_(listedCheats) {
    setObjectName(QStringLiteral("SearchDatabasePanel"));
    setWindowTitle(kCaption);
    createWidgets();
    layOutWidgets();
    connectSignals();
    search();
}

void SearchDatabasePanel::createWidgets() {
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
    // The status for a cut list is long; without wrapping, the label would hold the panel at least
    // as wide as that line.
    lblStatus->setWordWrap(true);
    btnClose = make(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    // Keeps Enter in the field from pressing Close if the panel stands inside a dialog, where push
    // buttons are auto-default.
    btnClose->setAutoDefault(false);

    setTabSequence({txtSearch, chkCodes, tblResults, btnClose});
    setAccessibleNames({
        {txtSearch, "Text to search for"},
        {chkCodes, "Search the code lines"},
        {tblResults, "Cheats found"},
        {btnClose, "Close"},
    });
}

void SearchDatabasePanel::layOutWidgets() {
    auto* field = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Find:"), this);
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
    // Widths are counted in average characters, so they follow the panel's font: at 7 pixels a
    // character, the game column gets 26 * 7 = 182 pixels.
    const int character = fontMetrics().averageCharWidth();
    tblResults->setColumnWidth(SearchHitsModel::GameColumn, 26 * character);
    tblResults->setColumnWidth(SearchHitsModel::CheatColumn, 22 * character);
}

void SearchDatabasePanel::connectSignals() {
    auto* guard = new TextGuard(txtSearch, [this](const QString& character) {
        prompts_.message(this, {kCaption, unstorableCharacterMessage(character)});
    });
    connect(guard, &TextGuard::accepted, this, &SearchDatabasePanel::search);
    connect(chkCodes, &QCheckBox::toggled, this, &SearchDatabasePanel::search);
    // Passed on as a signal rather than closing the panel here, since the owner may have to hide
    // what surrounds it.
    connect(btnClose, &QPushButton::clicked, this, &SearchDatabasePanel::closeRequested);
    connect(tblResults, &QTableView::activated, this, [this](const QModelIndex& index) {
        // No proxy model reorders the rows, so the view's row is the place in the hits.
        const SearchHit& hit = hits_->hits()[static_cast<std::size_t>(index.row())];
        emit cheatChosen(toQString(hit.key), toQString(hit.listedName));
    });
}

void SearchDatabasePanel::search() {
    const bool codes = chkCodes->isChecked();
    // Set before the early returns, so that the hint follows the mode even while the field is
    // empty, which is when it is seen.
    txtSearch->setPlaceholderText(codes ? QStringLiteral("Code digits, such as 800A1234")
                                        : QStringLiteral("Part of a cheat's name or comment"));
    if (txtSearch->text().size() < kShortestText) {
        showNoHits(codes ? QStringLiteral("Type at least two hex digits.")
                         : QStringLiteral("Type at least two characters."));
        return;
    }
    // The guard keeps characters out that the database cannot hold.
    const std::string text = toDatabaseBytes(txtSearch->text()).value_or(std::string());
    // The same text can be good in one mode and not in the other, which is why toggling the box
    // searches again.
    const std::optional<SearchQuery> query =
        searchQuery(text, codes ? SearchQuery::In::Codes : SearchQuery::In::NamesAndComments);
    if (!query) {
        showNoHits(codes ? QStringLiteral("Codes are searched for by hex digits (0-9, A-F); spaces are ignored.")
                         : QStringLiteral("Type at least two characters."));
        return;
    }
    // The limit is passed as it is, without one to spare, because the total comes back beside the
    // hits.
    showHits(searchAndCount(source_(), *query, listedCheats_));
}

void SearchDatabasePanel::searchAgain() {
    // The search goes in as a callback, so that the refill happens inside the helper that looks
    // after the table's place.
    refillInPlace(tblResults, [this] { search(); });
}

void SearchDatabasePanel::showHits(CountedHits found) {
    std::vector<SearchHit>& hits = found.hits;
    // With 2500 matches and 1000 hits returned, the list is cut and the status names both numbers;
    // with 40 of 40 it is not.
    const bool cut = found.total > hits.size();
    std::size_t games = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // Counts a game at each change of gameStart, which relies on the hits of a game standing
        // together: starts 0, 90, 90 give 2.
        games += i == 0 || hits[i].gameStart != hits[i - 1].gameStart;
    }
    // Read before the hits are moved into the model, since the message below still needs the
    // number.
    const std::size_t cheats = hits.size();
    hits_->setHits(std::move(hits));
    if (cut) {
        // The locale groups the digits, as 12,345 in English. Games are left out here: they were
        // counted over the listed hits only, not over the total.
        lblStatus->setText(QStringLiteral("%1 cheats found; the first %2 are listed: type more to narrow the search.")
                               .arg(QLocale().toString(static_cast<qulonglong>(found.total)))
                               .arg(QLocale().toString(static_cast<qulonglong>(cheats))));
    } else if (cheats == 0) {
        lblStatus->setText(QStringLiteral("No cheat found."));
    } else {
        lblStatus->setText(
            QStringLiteral("%1 in %2.").arg(toQString(counted(cheats, "cheat")), toQString(counted(games, "game"))));
    }
}

// Clears the old hits too, so that the status line and the table agree.
void SearchDatabasePanel::showNoHits(const QString& reason) {
    hits_->setHits({});
    lblStatus->setText(reason);
}

} // namespace kiv
