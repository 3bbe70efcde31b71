// Keyboard use of the dialogs and panels of the editor's own features: every control that takes the focus has a
// name for screen readers, every label's shortcut leads to a control, and Tab presses walk the controls
// in the order they are shown, rows from the top, each from the left, through every table and back to
// the first control.

#include "database/document.h"
#include "dialog_control.h"
#include "scripted_prompts.h"
#include "window/cheat_files/cheat_file_game_dialog.h"
#include "window/cheat_files/cheat_files_report_dialog.h"
#include "window/cheat_files/export_cheats_dialog.h"
#include "window/cheat_files/import_cheat_files_dialog.h"
#include "window/health/check_database_panel.h"
#include "window/health/search_database_panel.h"
#include "window/merge/merge_review_dialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kiv {
namespace {

// Beta has no cheats: the check finds it.
const std::string kDatabase = "#Alpha#SLUS-00001\r\n\"Infinite Health\r\n80000000 0001\r\n\"Cheat one\r\n"
                              "80000006 0004\r\n#Beta#SLES-00002\r\n.end\r\n";
// Against kDatabase this text gives Beta a cheat it does not have there and adds Gamma, a game
// kDatabase lacks, so the two differ both in a game they share and in a new one.
const std::string kMerged = "#Beta#SLES-00002\r\n\"Cheat one\r\n80000006 0005\r\n"
                            "#Gamma#SCUS-00003\r\n\"Lives\r\n80000008 0009\r\n.end\r\n";

// Tests the TabFocus bit instead of comparing the policy, because Qt::StrongFocus and
// Qt::WheelFocus contain that bit too. isVisible() is false until the window is shown, so this
// gives a useful answer only after keyboardFault has shown the dialog.
bool takesTabFocus(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisible() && widget->isEnabled();
}

// The position is mapped to the dialog because a control's own geometry is relative to its direct
// parent; controls in different group boxes could not be compared otherwise.
QRect placeIn(const QWidget* dialog, const QWidget* control) {
    return {control->mapTo(dialog, QPoint()), control->size()};
}

// Whether `next` comes after `previous` as the dialog is read: further right in the same row (the two
// overlap in height), or in a row below.
bool readAfter(const QRect& previous, const QRect& next) {
    // QRect::bottom() is the last row of pixels inside the rectangle, so controls that merely
    // touch are in different rows. A control 20 high at y 10 covers 10 to 29: one at y 30 is in
    // the row below, one at y 25 shares its row and then only the left edges decide.
    const bool sameRow = next.top() <= previous.bottom() && previous.top() <= next.bottom();
    return sameRow ? next.left() > previous.left() : next.top() > previous.top();
}

// Falls back to the class name so that a fault message still says something about a widget without
// an object name.
QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QLatin1String(widget->metaObject()->className()) : widget->objectName();
}

class DialogKeyboardTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    test::ScriptedPrompts prompts;
    Document document;
    std::string text = kDatabase;

    // The lambda hands out the member itself, so the test object must outlive the panels made with
    // it. The return type is spelled out because a deduced one would be std::string by value, a
    // copy.
    DatabaseTextSource source() {
        return [this]() -> const std::string& { return text; };
    }

    // What is wrong with the dialog's keyboard use; empty when nothing is.
    static QString keyboardFault(QWidget* dialog) {
        // The steps below depend on this order: takesTabFocus needs visible widgets, and
        // QApplication::focusWidget() gives a widget only while a window of the application is
        // active.
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            return QStringLiteral("not shown");
        }
        for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (takesTabFocus(widget) && widget->accessibleName().isEmpty()) {
                return nameOf(widget) + QStringLiteral(" has no name for screen readers");
            }
        }
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // "&&" is how Qt writes a plain ampersand, so it is taken out before looking for a
            // shortcut: "Codes && Cheats" has none, "&Name" has one and needs a buddy to send the
            // focus to.
            if (QString(label->text()).remove(QStringLiteral("&&")).contains(u'&') && !label->buddy()) {
                return label->text() + QStringLiteral(" has a shortcut that leads nowhere");
            }
        }
        // The walk begins at the control shown first, whatever a table's chosen row is.
        QWidget* first = nullptr;
        // A search for the minimum under readAfter: a widget replaces the candidate when the
        // candidate would be read after it.
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (takesTabFocus(widget) && (!first || readAfter(placeIn(dialog, widget), placeIn(dialog, first)))) {
                first = widget;
            }
        }
        if (auto* table = qobject_cast<QTableView*>(first)) {
            table->selectRow(0);
        }
        first->setFocus(Qt::TabFocusReason);
        QWidget* previous = first;
        // The limit ends a walk that never returns to the first control. With controls A, B and C
        // the walk goes A to B, B to C and C to A, three presses, and ends without a fault.
        for (int presses = 1; presses <= 40; ++presses) {
            QTest::keyClick(previous, Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            // A view that uses Tab to step through its own cells keeps the focus, which shows here
            // as the same widget twice.
            if (next == previous) {
                return QStringLiteral("Tab stays in ") + nameOf(previous);
            }
            // This must come before the order check, since the step from the last control back to
            // the first goes backwards by design.
            if (next == first) {
                return {};
            }
            if (auto* table = qobject_cast<QTableView*>(next)) {
                table->selectRow(0);
            }
            if (!readAfter(placeIn(dialog, previous), placeIn(dialog, next))) {
                return QStringLiteral("Tab goes back from ") + nameOf(previous) + QStringLiteral(" to ") + nameOf(next);
            }
            previous = next;
        }
        return QStringLiteral("Tab does not come back to ") + nameOf(first);
    }

private slots:
    void init() {
        // Runs before each data row, so answers queued and messages recorded for one dialog do not
        // reach the next.
        prompts = {};
        document.loadText(kDatabase, "codelist.inf");
    }

    void everyDialogNamesItsControlsAndTabsThroughThemAsShown_data() {
        QTest::addColumn<QString>("dialog");
        // Each name is also a key of the map in the test function; make.at() throws for a name
        // that has no entry there.
        for (const char* name :
             {"ImportCheatFilesDialog", "CheatFileGameDialog", "CheatFilesReportDialog", "ExportCheatsDialog",
              "CheckDatabasePanel", "SearchDatabasePanel", "MergeReviewDialog"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void everyDialogNamesItsControlsAndTabsThroughThemAsShown() {
        QFETCH(QString, dialog);
        // The map holds factories, not dialogs, so a row builds just the one it looks up.
        const std::map<QString, std::function<std::unique_ptr<QWidget>()>> make = {
            {QStringLiteral("ImportCheatFilesDialog"),
             [this] {
                 auto files = std::make_unique<ImportCheatFilesDialog>(document, prompts, nullptr);
                 // One file listed and chosen, so that Remove and Import take the focus too.
                 const QString file = folder.filePath(QStringLiteral("a.cht"));
                 QFile written(file);
                 written.open(QIODevice::WriteOnly);
                 written.write("[Walk Through Walls]\n80000020 0001\n");
                 // Closing writes the buffered bytes to disk before the dialog is given the file.
                 written.close();
                 // The answer has to be queued before the click, which asks for the files at once.
                 prompts.fileLists = {{file}};
                 test::control<QPushButton>(files.get(), "btnAddFiles")->click();
                 test::control<QTableView>(files.get(), "tblFiles")->selectRow(0);
                 return files;
             }},
            {QStringLiteral("CheatFileGameDialog"),
             [this] { return std::make_unique<CheatFileGameDialog>(prompts, nullptr); }},
            {QStringLiteral("CheatFilesReportDialog"),
             [] {
                 const std::vector<ReportLine> lines = {{"Alpha#SLUS-00001", {0, "Max", LossKind::CommentLost, "x"}},
                                                        {"Beta#SLES-00002", {0, "Min", LossKind::AuthorLost, "y"}}};
                 return std::make_unique<CheatFilesReportDialog>(QStringLiteral("Import Cheat Files"),
                                                                 QStringLiteral("2 notes"), lines, nullptr);
             }},
            {QStringLiteral("ExportCheatsDialog"),
             [this] { return std::make_unique<ExportCheatsDialog>(document, prompts, nullptr); }},
            {QStringLiteral("CheckDatabasePanel"),
             [this] {
                 auto check = std::make_unique<CheckDatabasePanel>(source(), nullptr, nullptr);
                 test::control<QPushButton>(check.get(), "btnRun")->click();
                 return check;
             }},
            {QStringLiteral("SearchDatabasePanel"),
             [this] {
                 auto search = std::make_unique<SearchDatabasePanel>(prompts, source(), nullptr);
                 // kDatabase has a cheat named "Cheat one", so the typed text has something to
                 // match.
                 QTest::keyClicks(test::control<QLineEdit>(search.get(), "txtSearch"), QStringLiteral("Cheat"));
                 return search;
             }},
            {QStringLiteral("MergeReviewDialog"),
             [this] { return std::make_unique<MergeReviewDialog>(document, kMerged, Progress{}, nullptr); }},
        };
        // Declared as a local so that the dialog is destroyed before the document, prompts and
        // text it was made with, which are members of the test object.
        const std::unique_ptr<QWidget> shown = make.at(dialog)();
        const QString fault = keyboardFault(shown.get());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

} // namespace
} // namespace kiv

QTEST_MAIN(kiv::DialogKeyboardTest)
#include "dialog_keyboard_test.moc"
