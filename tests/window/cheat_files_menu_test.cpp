// File > Import Cheat Files... and File > Export Cheats... through the real main window: the imported
// games listed and the first one shown, the import one step that Edit > Undo takes back; the export of
// the game selected in the window.

#include "editor_fixture.h"
#include "modal_steps.h"
#include "window/cheat_files/cheat_files_report_dialog.h"
#include "window/cheat_files/export_cheats_dialog.h"
#include "window/cheat_files/import_cheat_files_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTimer>

using namespace kiv;
using namespace kiv::test;

namespace {

// The IDs matter here: Beta's SLES is what the PAL filter keeps, and an exported file takes its
// name from the ID.
const std::string kDatabase = crlf("#Alpha#SLUS-00001\n"
                                   "\"Infinite Health\n80000000 0001\n"
                                   "#Beta#SLES-00002\n"
                                   "\"Max Money\n80000004 FFFF\n"
                                   ".end\n");

// DuckStation files: a new game, then a cheat for one the database holds.
const char* const kNewGame = "; Gamma\n\n[Moon Jump]\nType = Gameshark\nActivation = EndFrame\n80000010 0001\n";
// The text gives only the game's name; the ID comes from the name the file is written under, which
// is how this cheat finds the Alpha already listed.
const char* const kKnownGame = "; Alpha\n\n[Walk Through Walls]\nType = Gameshark\nActivation = EndFrame\n"
                               "80000020 0001\n";

// Clicks a dialog's button once the step that found the dialog has returned: the click runs the work and
// the dialogs that follow it.
void clickLater(QWidget* dialog, const char* button) {
    // The button is the timer's receiver, so the click is dropped if the dialog is destroyed
    // before the event loop gets to it.
    QTimer::singleShot(0, control<QPushButton>(dialog, button), &QPushButton::click);
}

} // namespace

// The steps are set up before the menu action is triggered, since trigger() returns only when the
// dialogs are closed again. What they found is checked after that.
class CheatFilesMenuTest : public QObject {
    Q_OBJECT
private slots:
    void anImportIsListedShownAndUndoneAsOneStep() {
        EditorFixture f;
        f.start(kDatabase);
        // The filter hides both games the import touches, so showing the result requires the
        // window to change it.
        f.button("opGameList1")->click(); // PAL: Beta alone
        // Gamma's file comes first, so Gamma is the game to be shown afterwards, although Alpha
        // stands before it in the list. The files are queued as the answer to the one file prompt
        // that btnAddFiles opens.
        f.prompts.fileLists = {{f.writeFile("SLUS-00003.cht", kNewGame), f.writeFile("SLUS-00001.cht", kKnownGame)}};
        QString summary;
        ModalSteps steps;
        steps
            .then<ImportCheatFilesDialog>([](ImportCheatFilesDialog* dialog) {
                // Clicked directly, because the file prompt is answered from the queue. Import
                // opens the report dialog and therefore has to wait until this step has returned.
                control<QPushButton>(dialog, "btnAddFiles")->click();
                clickLater(dialog, "btnImport");
            })
            .then<CheatFilesReportDialog>([&](CheatFilesReportDialog* report) {
                // Copied out before accept(), as the report is not there to be read once the
                // action has finished.
                summary = control<QLabel>(report, "lblSummary")->text();
                report->accept();
            });
        f.get<QAction>("mnuFileImportCheatFiles")->trigger();
        QCOMPARE(steps.problems(), QString());
        QCOMPARE(summary, QStringLiteral("2 cheats imported into 2 games from 2 files, 0 notes"));

        // The first game stored is selected and checked out; the filter hid it, so every game is listed.
        QCOMPARE(f.gameNames(),
                 QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        QVERIFY(f.button("opGameList3")->isChecked());
        QCOMPARE(f.selectedGame(), 2);
        QCOMPARE(f.cheatNames(), QStringList({QStringLiteral("Moon Jump")}));
        QCOMPARE(f.window->document().selectedGame(), "Gamma#SLUS-00003");
        const std::string imported = f.text();
        // Walk Through Walls goes behind Alpha's own cheat, and Gamma is placed before the closing
        // .end. The Type and Activation lines of the files do not enter the database.
        QCOMPARE(imported, crlf("#Alpha#SLUS-00001\n"
                                "\"Infinite Health\n80000000 0001\n"
                                "\"Walk Through Walls\n80000020 0001\n"
                                "#Beta#SLES-00002\n"
                                "\"Max Money\n80000004 FFFF\n"
                                "#Gamma#SLUS-00003\n"
                                "\"Moon Jump\n80000010 0001\n"
                                ".end\n"));
        QVERIFY(f.window->isWindowModified());

        auto* undo = f.get<QAction>("mnuEditUndo");
        QCOMPARE(undo->text(), QStringLiteral("&Undo Import Cheat Files"));
        // One undo must take back both files' cheats and the new game together. The modified flag
        // is cleared and no further undo is left, so the import was a single step.
        undo->trigger();
        QCOMPARE(f.text(), kDatabase);
        QVERIFY(!f.window->isWindowModified());
        QCOMPARE(f.gameNames(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(f.get<QAction>("mnuEditRedo")->text(), QStringLiteral("&Redo Import Cheat Files"));
        f.get<QAction>("mnuEditRedo")->trigger();
        // Redo must give the same text as the import itself, down to the order of the games.
        QCOMPARE(f.text(), imported);
    }

    void aCancelledImportLeavesTheWindowAsItWas() {
        EditorFixture f;
        f.start(kDatabase);
        // Row 1 is chosen so that a jump back to the first game would be noticed after the cancel.
        f.clickGame(1);
        ModalSteps steps;
        steps.then<ImportCheatFilesDialog>([](ImportCheatFilesDialog* dialog) { clickLater(dialog, "btnCancel"); });
        f.get<QAction>("mnuFileImportCheatFiles")->trigger();
        QCOMPARE(steps.problems(), QString());
        QCOMPARE(f.text(), kDatabase);
        QCOMPARE(f.selectedGame(), 1);
        QCOMPARE(f.cheatNames(), QStringList({QStringLiteral("Max Money")}));
        QVERIFY(!f.get<QAction>("mnuEditUndo")->isEnabled());
    }

    void theGameSelectedInTheWindowIsExported() {
        EditorFixture f;
        f.start(kDatabase);
        f.clickGame(1);
        const QString folder = f.path("out");
        QDir().mkpath(folder);
        ModalSteps steps;
        steps
            .then<ExportCheatsDialog>([&](ExportCheatsDialog* dialog) {
                // The dialog must offer the game clicked in the window and have it chosen already,
                // without the test picking it.
                QCOMPARE(control<QRadioButton>(dialog, "optSelectedGame")->text(),
                         QStringLiteral("&Selected game: Beta"));
                QVERIFY(control<QRadioButton>(dialog, "optSelectedGame")->isChecked());
                auto* formats = control<QComboBox>(dialog, "cboFormat");
                // Found by its text, so the test does not depend on the order of the formats in
                // the box.
                formats->setCurrentIndex(formats->findText(QStringLiteral("DuckStation")));
                control<QLineEdit>(dialog, "txtFolder")->setText(folder);
                // Comes last, so that the format and the folder are in place when the export runs.
                clickLater(dialog, "btnExport");
            })
            .then<CheatFilesReportDialog>([](CheatFilesReportDialog* report) { report->accept(); });
        f.get<QAction>("mnuFileExportCheats")->trigger();
        QCOMPARE(steps.problems(), QString());
        // Exactly one file, named after Beta's ID: Alpha, which was not selected, must not be
        // exported.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("SLES-00002.cht")}));
        // The lines end in a bare \n here, unlike the database, whose text is built through
        // crlf().
        QCOMPARE(f.readFile(QDir(folder).filePath(QStringLiteral("SLES-00002.cht"))),
                 "; Beta\n\n[Max Money]\nType = Gameshark\nActivation = EndFrame\n80000004 FFFF\n");
        // An export only reads, so the database text must be the same as before it.
        QCOMPARE(f.text(), kDatabase);
    }
};

QTEST_MAIN(CheatFilesMenuTest)
#include "cheat_files_menu_test.moc"
