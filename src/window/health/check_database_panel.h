#pragma once
// Check Database: the validation of every cheat and the lint of the whole database, run together, with
// the findings in a table that can be filtered by rule and sorted; a double click or Enter asks the owner
// to select the game and the cheat. A panel the main window docks beside its lists, so that the user can
// fix one finding after another with the list open; the owner runs the check again after each change.

#include "window/widgets/database_text_source.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace kiv {

class CheckFindingsModel;
class DatTable;
class StatusLine;

class CheckDatabasePanel : public QWidget {
    Q_OBJECT
public:
    // `dat` gives the DAT the user chose (null when none): with it, the IDs and names of the games are
    // checked against its discs too, as kivdb lint --dat checks them.
    CheckDatabasePanel(DatabaseTextSource source, std::function<const DatTable*()> dat, QWidget* parent);
    ~CheckDatabasePanel() override;

    // Checks the database as it stands now, showing progress, and lists what was found.
    void runCheck();
    // The same once the text has changed: the chosen row and the scrolled place stay where the new list
    // still has them.
    void checkAgain();

signals:
    // The user chose a finding: select this game and cheat (an empty name for a finding about a game).
    // The rows, in the unfiltered game list and in the game's cheat list, tell a later block or entry of a
    // repeated name from the first; npos where the finding does not know them.
    void cheatChosen(const QString& key, const QString& listedName, std::size_t gameRow, std::size_t cheatRow);
    void closeRequested();

private:
    void createWidgets();
    void layOutWidgets();
    void connectSignals();

    void fillRuleFilter();
    void showChosenRule();
    QString summary() const;

    DatabaseTextSource source_;
    std::function<const DatTable*()> dat_;
    bool checkedWithDat_ = false;
    CheckFindingsModel* findings_ = nullptr;
    std::unique_ptr<StatusLine> status_;
    std::size_t cheatsChecked_ = 0;
    std::size_t gamesChecked_ = 0;
    std::size_t gamesWithLintFindings_ = 0;

    QComboBox* cboTarget = nullptr;
    QComboBox* cboRule = nullptr;
    QTableView* tblFindings = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace kiv
