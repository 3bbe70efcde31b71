#pragma once
// The report that ends an import or export of other emulators' cheat files: the summary line as kivdb
// prints it, and every note as a row of a table that can be sorted by any column and copied (Ctrl+C or
// Copy: the selected rows, or all of them, as tab-separated lines).

#include "interchange/formats/cheat_import.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace kiv {

class LossReportModel;

class CheatFilesReportDialog : public QDialog {
    Q_OBJECT
public:
    CheatFilesReportDialog(const QString& title, const QString& summary, const std::vector<ReportLine>& lines,
                           QWidget* owner);

    // Puts the selected rows, or every row when none is selected, on the clipboard.
    void copyRows();

private:
    LossReportModel* model_ = nullptr;
    QLabel* lblSummary = nullptr;
    QTableView* tblReport = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace kiv
