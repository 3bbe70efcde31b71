/*
 * Runs the database check and shows its findings in a table, with one box for the emulator target
 * and one for the kind of finding. A check pulls the text and the optional DAT from two functions
 * given by the owner, hands the result to the findings model, rebuilds the kind box with fresh
 * counts and then writes the summary line. Choosing another target runs the whole check again,
 * while choosing a kind only filters what the model already holds. The panel changes nothing in
 * the database: it reports an activated finding, and the wish to close, through signals.
 */
#include "window/health/check_database_panel.h"

#include "base/text.h"

#include "database/database_check.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/dat_disc_names.h"
#include "window/cheat_files/cheat_format_titles.h"
#include "window/health/check_findings_model.h"
#include "window/widgets/busy_cursor.h"
#include "window/widgets/database_text.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/result_table.h"
#include "window/widgets/status_line.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kiv {

// `source` and `dat` are stored and called anew at each check, so what they capture must outlive
// the panel. createWidgets has to come first, since the other two steps use its pointers.
// Connecting last means that filling the boxes does not set off a check; the first one is left to
// the caller.
CheckDatabasePanel::CheckDatabasePanel(DatabaseTextSource source, std::function<const DatTable*()> dat, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), dat_(std::move(dat)) {
    setObjectName(QStringLiteral("CheckDatabasePanel"));
    setWindowTitle(QStringLiteral("Check Database"));
    createWidgets();
    layOutWidgets();
    connectSignals();
}

// Defined here because the header only declares StatusLine, and the unique_ptr needs the complete
// type to delete it.
CheckDatabasePanel::~CheckDatabasePanel() = default;

void CheckDatabasePanel::createWidgets() {
    const auto make = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    cboTarget = make(new QComboBox(this), "cboTarget");
    cboTarget->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Carries no item data, which is how runCheck recognises that no target is chosen.
    cboTarget->addItem(QStringLiteral("None"));
    for (const CheatFormat format : writtenFormats()) {
        // Titled as Export Cheats titles them.
        cboTarget->addItem(cheatFormatTitle(format), static_cast<int>(format));
    }
    cboRule = make(new QComboBox(this), "cboRule");
    cboRule->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    findings_ = new CheckFindingsModel(this);
    tblFindings = make(new QTableView(this), "tblFindings");
    setUpResultTable(tblFindings);
    // The model must be set before layOutWidgets sets the column widths, because a header without
    // columns ignores them. The view does not own the model; the panel does, as its parent.
    tblFindings->setModel(findings_);
    // Unsorted at first: the order of the report, game by game.
    makeSortable(tblFindings);
    lblStatus = make(new QLabel(this), "lblStatus");
    lblStatus->setWordWrap(true);
    status_ = std::make_unique<StatusLine>(lblStatus, QString());
    btnRun = make(new QPushButton(QStringLiteral("Check &Again"), this), "btnRun");
    btnClose = make(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    // In a QDialog an auto-default button would take the Enter key, which is meant to activate a
    // finding in the table.
    btnRun->setAutoDefault(false);
    btnClose->setAutoDefault(false);

    setTabSequence({cboTarget, cboRule, tblFindings, btnRun, btnClose});
    setAccessibleNames({
        {cboTarget, "Emulator whose code types are checked"},
        {cboRule, "Rule of the findings shown"},
        {tblFindings, "Findings"},
        {btnRun, "Check Again"},
        {btnClose, "Close"},
    });
}

void CheckDatabasePanel::layOutWidgets() {
    // One choice a row, so that the panel fits beside the lists.
    auto* choices = new QFormLayout;
    auto* targetLabel = new QLabel(QStringLiteral("Emulator &target:"), this);
    targetLabel->setBuddy(cboTarget);
    auto* ruleLabel = new QLabel(QStringLiteral("&Show:"), this);
    ruleLabel->setBuddy(cboRule);
    choices->addRow(targetLabel, cboTarget);
    choices->addRow(ruleLabel, cboRule);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRun);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    // The stretch factor of 1 gives spare height to the table, not to the rows around it.
    layout->addWidget(tblFindings, 1);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    const int character = fontMetrics().averageCharWidth();
    // Widths follow the font: with an average character of 7 pixels this column gets 18 * 7 = 126.
    tblFindings->setColumnWidth(CheckFindingsModel::RuleColumn, 18 * character);
    tblFindings->setColumnWidth(CheckFindingsModel::GameColumn, 24 * character);
    tblFindings->setColumnWidth(CheckFindingsModel::CheatColumn, 20 * character);
}

void CheckDatabasePanel::connectSignals() {
    connect(btnRun, &QPushButton::clicked, this, &CheckDatabasePanel::runCheck);
    connect(btnClose, &QPushButton::clicked, this, &CheckDatabasePanel::closeRequested);
    // Another target changes what the lint looks for.
    connect(cboTarget, &QComboBox::currentIndexChanged, this, &CheckDatabasePanel::runCheck);
    connect(cboRule, &QComboBox::currentIndexChanged, this, &CheckDatabasePanel::showChosenRule);
    connect(tblFindings, &QTableView::activated, this, [this](const QModelIndex& index) {
        // The view's row is used directly on findings_, which holds as long as the view shows that
        // model itself; a proxy model in between would need its rows mapped first.
        const int row = index.row();
        emit cheatChosen(toQString(findings_->key(row)), toQString(findings_->listedName(row)), findings_->gameRow(row),
                         findings_->cheatRow(row));
    });
}

void CheckDatabasePanel::runCheck() {
    BusyCursor busy;
    LintOptions options;
    if (const QVariant target = cboTarget->currentData(); target.isValid()) {
        options.target = cheatFileWriter(static_cast<CheatFormat>(target.toInt())).target;
    }
    // An empty function and a null result both mean that there is no DAT, and the disc names are
    // then left out.
    const DatTable* dat = dat_ ? dat_() : nullptr;
    if (dat) {
        options.discNames = datDiscNames(*dat);
    }
    // Must be set before fillRuleFilter, which leaves out the kinds that were not checked.
    checkedWithDat_ = dat != nullptr;
    const std::string& text = source_();
    DatabaseCheck check =
        checkDatabase(text, options, [this](const std::string& progress) { status_->progress(progress); });
    // The counts for the summary are copied out first, because `check` is moved into the model
    // below.
    cheatsChecked_ = check.cheats.cheats;
    gamesChecked_ = check.cheats.games;
    gamesWithLintFindings_ = check.lint.gamesWithFindings();
    findings_->setCheck(std::move(check));
    fillRuleFilter();
    status_->show(summary());
}

void CheckDatabasePanel::checkAgain() {
    refillInPlace(tblFindings, [this] { runCheck(); });
}

// One entry per kind of finding with its count; the kind chosen before stays chosen.
void CheckDatabasePanel::fillRuleFilter() {
    // Read before clear(), which would lose the choice.
    const QVariant chosen = cboRule->currentData();
    {
        // clear, addItem and setCurrentIndex would each emit currentIndexChanged and filter by a
        // half-filled box. With the signals blocked, showChosenRule is called once, after the
        // block.
        const QSignalBlocker quiet(cboRule);
        cboRule->clear();
        cboRule->addItem(QStringLiteral("All findings (%1)").arg(findings_->total()));
        for (int kind = 0; kind < CheckFindingsModel::kindCount(); ++kind) {
            if (!CheckFindingsModel::kindChecked(kind, checkedWithDat_)) {
                continue;
            }
            // The kind is stored as item data because skipped kinds shift the positions: if kind 1
            // was not checked, kind 2 stands at index 2, right after "All findings" and kind 0.
            cboRule->addItem(QStringLiteral("%1 (%2)")
                                 .arg(toQString(CheckFindingsModel::kindName(kind)))
                                 .arg(findings_->count(kind)),
                             kind);
        }
        // findData gives -1 when the earlier kind is no longer listed, and max turns that into 0,
        // "All findings".
        cboRule->setCurrentIndex(std::max(0, cboRule->findData(chosen)));
    }
    showChosenRule();
}

void CheckDatabasePanel::showChosenRule() {
    const QVariant kind = cboRule->currentData();
    // "All findings" has no item data, so it becomes nullopt, which means no filter.
    findings_->setKindFilter(kind.isValid() ? std::optional<int>(kind.toInt()) : std::nullopt);
}

QString CheckDatabasePanel::summary() const {
    // The total includes the invalid cheats, so they are taken off: 12 findings with 3 invalid
    // cheats leave 9 for the lint.
    const std::size_t lintFindings = findings_->total() - findings_->count(CheckFindingsModel::kInvalidCheat);
    return QStringLiteral("%1 in %2 checked: %3 invalid; %4 in %5.")
        .arg(toQString(counted(cheatsChecked_, "cheat")), toQString(counted(gamesChecked_, "game")))
        .arg(findings_->count(CheckFindingsModel::kInvalidCheat))
        .arg(toQString(counted(lintFindings, "lint finding")), toQString(counted(gamesWithLintFindings_, "game")));
}

} // namespace kiv
