#pragma once
// The merge review: what merging a database file will do, shown before anything changes. It lists the
// games the merge adds and the games it replaces, each with a tick (all ticked at first), shows the
// selected game's block in the open database beside its block in the merged file with the differing
// lines marked, and says how many games stay unchanged. OK merges the ticked games, Cancel nothing.
//
// The same review shows the conflicts of merging another program's changes of the open file: the games
// both changed, the document's version beside the file's, none ticked at first; a ticked one takes the
// file's version.

#include "database/document.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace kiv {

class BlockDiffModel;
class MergeChangesModel;

class MergeReviewDialog : public QDialog {
    Q_OBJECT
public:
    // Works out what merging `mergedText` into the document does (the document checks the edited game
    // in first, and nothing stays checked out). The dialog keeps the text; the document's text must not
    // change while the dialog is open.
    MergeReviewDialog(Document& document, std::string mergedText, const Progress& progress, QWidget* owner);
    // The conflicts of `merge`, which must outlive the dialog; `fileName` names the file on disk.
    MergeReviewDialog(const ThreeWayMerge& merge, const QString& fileName, QWidget* owner);
    ~MergeReviewDialog() override;

    const MergePlan& plan() const { return plan_; }
    // One entry per change of the plan: whether it is ticked.
    std::vector<bool> chosen() const;

    // After OK: merges the ticked games as one step of the document's history; true when that changed the
    // text. The dialog shows nothing afterwards and cannot merge again. Only for a review of Merge
    // Database.
    bool mergeChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets(std::span<const MergeChange> rows, const QString& summary);
    void layOutWidgets();
    void connectSignals();

    void showRows(int which);
    void showChange(const QModelIndex& current);
    void showTicked();
    void toggleCurrentTick();

    Document* document_ = nullptr;
    std::string mergedText_;
    MergePlan plan_;
    // A review of conflicts: the file on disk's name, and the rows, each theirs in place of `block`.
    QString fileName_;
    std::vector<MergeChange> conflicts_;
    bool mergeDone_ = false;

    MergeChangesModel* changes_ = nullptr;
    BlockDiffModel* diff_ = nullptr;
    QLabel* lblSummary = nullptr;
    QComboBox* cboShow = nullptr;
    QPushButton* btnTickAll = nullptr;
    QPushButton* btnTickNone = nullptr;
    QTableView* tblChanges = nullptr;
    QLabel* lblTicked = nullptr;
    QLabel* lblGame = nullptr;
    QTableView* tblDiff = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kiv
