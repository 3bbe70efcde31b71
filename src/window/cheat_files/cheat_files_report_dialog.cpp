/*
 * Shows the lines of a finished import or export in a modal table under a summary, and puts them
 * on the clipboard as text. The lines go into a LossReportModel, which feeds the table and also
 * writes the text that is copied. The Copy button and the Ctrl+C action both end in copyRows,
 * which turns the table's selection into row numbers for the model.
 */
#include "window/cheat_files/cheat_files_report_dialog.h"

#include "window/cheat_files/loss_report_model.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/result_table.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kiv {

CheatFilesReportDialog::CheatFilesReportDialog(const QString& title, const QString& summary,
                                               const std::vector<ReportLine>& lines, QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("CheatFilesReportDialog"));
    setWindowTitle(title);
    setModal(true);
    setSizeGripEnabled(true);

    model_ = new LossReportModel(lines, this);
    lblSummary = new QLabel(summary, this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tblReport = new QTableView(this);
    tblReport->setObjectName(QStringLiteral("tblReport"));
    tblReport->setModel(model_);
    // Rows of one height and columns of set widths: nothing is measured over all the rows.
    setUpResultTable(tblReport);
    // Set after setUpResultTable so that this mode is the one that stands: Ctrl and Shift can then
    // pick several rows to copy.
    tblReport->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The three widths take 560 of the 860 pixels the dialog opens with.
    tblReport->setColumnWidth(LossReportModel::KeyColumn, 220);
    tblReport->setColumnWidth(LossReportModel::CheatColumn, 200);
    tblReport->setColumnWidth(LossReportModel::KindColumn, 140);
    // The report's own order until a column is sorted.
    makeSortable(tblReport);
    btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    // The action is in no menu and exists for its shortcut, which works wherever the focus is in
    // the dialog. Without it the table's own Ctrl+C would copy just the current cell.
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(tblReport);
    layout->addLayout(buttons);
    resize(860, 480);
    setTabSequence({tblReport, btnCopy, btnClose});
    setAccessibleNames({{tblReport, "Report"}, {btnCopy, "Copy the selected rows, or all"}, {btnClose, "Close"}});

    connect(copy, &QAction::triggered, this, &CheatFilesReportDialog::copyRows);
    connect(btnCopy, &QPushButton::clicked, this, &CheatFilesReportDialog::copyRows);
    connect(btnClose, &QPushButton::clicked, this, &CheatFilesReportDialog::accept);
}

// selectedRows lists a row only when all its columns are selected, so a few single cells count as
// no selection and the whole report is copied.
void CheatFilesReportDialog::copyRows() {
    std::vector<int> rows;
    for (const QModelIndex& index : tblReport->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // The row numbers go to the model unmapped, which is right as long as no proxy model stands
    // between it and the table.
    QApplication::clipboard()->setText(rows.empty() ? model_->allLines() : model_->linesOf(std::move(rows)));
}

} // namespace kiv
