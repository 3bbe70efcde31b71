// File > Import Cheat Files...: the real dialogs over a document, the files in a temporary folder.

#include "held_file_system.h"
#include "modal_steps.h"
#include "scripted_prompts.h"
#include "window/cheat_files/cheat_file_game_dialog.h"
#include "window/cheat_files/cheat_files_report_dialog.h"
#include "window/cheat_files/cheat_source_model.h"
#include "window/cheat_files/import_cheat_files_dialog.h"
#include "window/platform/platform.h"
#include "window/widgets/progress_window.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace kiv {
namespace {

using test::control;
using test::ModalSteps;

// "Infinite Health" also stands in the DuckStation file with another value, and "Old Cheat" stands
// in none of the files. An import must therefore change the first and leave the second alone.
// Tests of a refused or cancelled import compare against this same text.
const std::string kDatabase = "#Alpha#SLUS-00001\r\n"
                              "\"Infinite Health\r\n80000000 0001\r\n"
                              "\"Old Cheat\r\n80000002 0002\r\n"
                              ".end\r\n";

// DuckStation's file of the game the database holds: one cheat replaced, one added.
const char* const kDuckStation = "; Alpha\n\n"
                                 "[Infinite Health]\nType = Gameshark\nActivation = EndFrame\n80000000 0063\n\n"
                                 "[Max Money]\nDescription = Keeps money at the top\nType = Gameshark\n"
                                 "Activation = EndFrame\n80000004 FFFF\n";
// libretro files keep no ID.
const char* const kLibretro = "cheats = 1\n\ncheat0_desc = \"Moon Jump\"\ncheat0_code = \"80000010+0001\"\n"
                              "cheat0_enable = false\n";
// PCSX files keep no game name.
const char* const kPcsx = "[Walk Through Walls]\n80000020 0001\n";

// Qt Test runs the test functions on one object, so they share the temporary folder, and files
// written by one test are still there for the next. The document and the dialog are made anew
// inside each test that needs them.
class ImportCheatFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // Both scripts the file dialogs (fileLists for several files, files for a folder) and records
    // the messages and dialogs that were shown. Answers must be set before the button that opens
    // the dialog is clicked.
    test::ScriptedPrompts prompts;

    // A file of the folder as the dialogs show it: with the system's separators.
    QString shown(const QString& name) const { return QDir::toNativeSeparators(folder.filePath(name)); }

    // Makes missing folders on the way, so a name such as "cheats/inner/SLUS-00004.cht" works. An
    // older file of that name is overwritten, which lets several tests write the same three files.
    // The size comes from the string and not from a closing zero, so null bytes are written too.
    QString write(const QString& name, const std::string& bytes) {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // The three files lack different things: the first gives name and ID, the second has a name
    // but no ID, the third has an ID in its file name but no game name. The order matters, since
    // the tests expect the questions and table rows in it.
    QStringList threeFiles() {
        return {write(QStringLiteral("SLUS-00001.cht"), kDuckStation),
                write(QStringLiteral("Beta Game (GameShark).cht"), kLibretro),
                write(QStringLiteral("SCUS-94900.cht"), kPcsx)};
    }
    // Gives the texts from the top row down, so that one comparison covers the number of rows,
    // their order and their content.
    static QStringList column(const QAbstractItemModel* model, int column) {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, column).data().toString();
        }
        return texts;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so answers left over and
    // messages recorded by one test do not reach the next.
    void init() { prompts = {}; }

    void importsTheChosenFilesAskingForWhatTheyLack() {
        Document document;
        // The text is set directly, without a database file on disk; only the cheat files are real
        // files.
        document.loadText(kDatabase, pathOf(folder.filePath(QStringLiteral("codelist.inf"))));
        ImportCheatFilesDialog dialog(document, prompts, nullptr);
        std::vector<GamesStoreResult> stored;
        connect(&dialog, &ImportCheatFilesDialog::stored, this,
                [&](const GamesStoreResult& r) { stored.push_back(r); });
        // The outer list has one entry per opening of the dialog, the inner one holds the files
        // chosen in it.
        prompts.fileLists = {threeFiles()};
        control<QPushButton>(&dialog, "btnAddFiles")->click();
        const QAbstractItemModel* files = control<QTableView>(&dialog, "tblFiles")->model();
        QCOMPARE(column(files, CheatSourceModel::FileColumn),
                 QStringList({QStringLiteral("SLUS-00001.cht"), QStringLiteral("Beta Game (GameShark).cht"),
                              QStringLiteral("SCUS-94900.cht")}));
        // The three names end alike in ".cht", so the format has to come from the content.
        QCOMPARE(column(files, CheatSourceModel::FormatColumn),
                 QStringList(
                     {QStringLiteral("DuckStation"), QStringLiteral("libretro (RetroArch)"), QStringLiteral("PCSX")}));

        QStringList asked;
        QString summary;
        QStringList reportRows;
        ModalSteps steps;
        // The steps are laid down before Import is clicked, because the click returns only when
        // the dialogs it opens are closed. Two questions are expected for three files: the
        // DuckStation file gives both name and ID and so raises none.
        steps
            .then<CheatFileGameDialog>([&](CheatFileGameDialog* question) {
                asked << control<QLabel>(question, "lblFile")->text() << control<QLineEdit>(question, "txtName")->text()
                      << control<QLineEdit>(question, "txtID")->text();
                // The spaces and small letters are deliberate: the ID must arrive in the database
                // as SLES-00002.
                control<QLineEdit>(question, "txtID")->setText(QStringLiteral(" sles-00002 "));
                control<QPushButton>(question, "btnOK")->click();
            })
            .then<CheatFileGameDialog>([&](CheatFileGameDialog* question) {
                // With no game name to offer, the question puts the ID SCUS-94900 into both
                // fields.
                asked << control<QLineEdit>(question, "txtName")->text()
                      << control<QLineEdit>(question, "txtID")->text();
                control<QPushButton>(question, "btnCancel")->click(); // leaves the file out
            })
            .then<CheatFilesReportDialog>([&](CheatFilesReportDialog* report) {
                summary = control<QLabel>(report, "lblSummary")->text();
                const QAbstractItemModel* rows = control<QTableView>(report, "tblReport")->model();
                // Reads the whole report, one string per row. Empty fields are kept, so a note
                // that belongs to no game or cheat starts with "||".
                for (int row = 0; row < rows->rowCount(); ++row) {
                    QStringList fields;
                    for (int c = 0; c < rows->columnCount(); ++c) {
                        fields << rows->index(row, c).data().toString();
                    }
                    reportRows << fields.join(QLatin1Char('|'));
                }
                control<QPushButton>(report, "btnClose")->click();
            });
        control<QPushButton>(&dialog, "btnImport")->click();
        // Checked before the results, so that a dialog that did not come as planned is named
        // first, and not only seen as a wrong text.
        QCOMPARE(steps.problems(), QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The first question gives three texts and the second two. The name "Beta Game" comes from
        // the file name without "(GameShark)", and the empty string is the ID that was missing.
        QCOMPARE(asked, QStringList({QStringLiteral("Beta Game (GameShark).cht does not give the game's name and ID. "
                                                    "Under which game do its cheats go? (Cancel leaves the file out.)"),
                                     QStringLiteral("Beta Game"), QString(), QStringLiteral("SCUS-94900"),
                                     QStringLiteral("SCUS-94900")}));
        // Infinite Health keeps its place and changes from 0001 to 0063. Max Money goes to the end
        // of the game, its description becoming a line that starts with a dot. The libretro code
        // 80000010+0001 is written with a space, and the new game stands before .end.
        const std::string imported = "#Alpha#SLUS-00001\r\n"
                                     "\"Infinite Health\r\n80000000 0063\r\n"
                                     "\"Old Cheat\r\n80000002 0002\r\n"
                                     "\"Max Money\r\n.Keeps money at the top\r\n80000004 FFFF\r\n"
                                     "#Beta Game#SLES-00002\r\n"
                                     "\"Moon Jump\r\n80000010 0001\r\n"
                                     ".end\r\n";
        QCOMPARE(document.text(), imported);
        QVERIFY(document.modified());
        // The 3 cheats are Infinite Health, Max Money and Moon Jump; the replaced one counts as
        // imported. The file left out is not among the 2 files but makes the 1 note.
        QCOMPARE(summary, QStringLiteral("3 cheats imported into 2 games from 2 files, 1 note"));
        QCOMPARE(reportRows, QStringList({QStringLiteral("||file-skipped|") + shown(QStringLiteral("SCUS-94900.cht")) +
                                          QStringLiteral(": left out: no game name and ID were given for it")}));
        // The signal comes once for the whole import and not once per file, and its list names the
        // two games that were changed or added.
        QCOMPARE(stored.size(), 1u);
        QCOMPARE(stored.front().games, std::vector<std::string>({"Alpha#SLUS-00001", "Beta Game#SLES-00002"}));

        // One step of the history: undone and made again as a whole.
        QCOMPARE(document.history().undoSteps(), 1u);
        QVERIFY(document.undo());
        QCOMPARE(document.text(), kDatabase);
        // Going back to the loaded text also takes back the modified mark.
        QVERIFY(!document.modified());
        QVERIFY(document.redo());
        QCOMPARE(document.text(), imported);
    }

    void refusesAnEmptyNameAndAsksNoMoreWhenTold() {
        Document document;
        document.loadText(kDatabase);
        ImportCheatFilesDialog dialog(document, prompts, nullptr);
        prompts.fileLists = {threeFiles()};
        control<QPushButton>(&dialog, "btnAddFiles")->click();

        QStringList details;
        ModalSteps steps;
        steps
            .then<CheatFileGameDialog>([&](CheatFileGameDialog* question) {
                // A name of spaces only counts as empty.
                control<QLineEdit>(question, "txtName")->setText(QStringLiteral("  "));
                control<QLineEdit>(question, "txtID")->setText(QStringLiteral("SLES-00002"));
                control<QPushButton>(question, "btnOK")->click();
                // A failed QVERIFY returns from this step only, not from the test function, but
                // the test is still marked as failed.
                QVERIFY(question->isVisible()); // refused: the question stays
                control<QLineEdit>(question, "txtName")->setText(QStringLiteral("Beta"));
                // Ticked together with the answer for the second file, so the third is not asked
                // about. That is why only the report follows in the steps.
                control<QCheckBox>(question, "chkAskNoMore")->setChecked(true);
                control<QPushButton>(question, "btnOK")->click();
            })
            .then<CheatFilesReportDialog>([&](CheatFilesReportDialog* report) {
                const QAbstractItemModel* rows = control<QTableView>(report, "tblReport")->model();
                for (int row = 0; row < rows->rowCount(); ++row) {
                    // Joins the third column, the kind of note, with the fourth, the detail. Only
                    // the part of the detail before the first ": " is kept, so the comparison does
                    // not hang on the wording after it.
                    details << rows->index(row, 2).data().toString() + QLatin1Char(' ') +
                                   rows->index(row, 3).data().toString().section(QStringLiteral(": "), 0, 0);
                }
                report->accept();
            });
        control<QPushButton>(&dialog, "btnImport")->click();
        QCOMPARE(steps.problems(), QString());
        // The one message is the refusal of the empty name.
        QCOMPARE(prompts.messages.size(), 1u);
        QCOMPARE(prompts.messages.front().request.title, QStringLiteral("Import Cheat Files"));
        // The PCSX file went under the name its ID gives, as the import gives it without a question.
        QCOMPARE(document.text(), "#Alpha#SLUS-00001\r\n"
                                  "\"Infinite Health\r\n80000000 0063\r\n"
                                  "\"Old Cheat\r\n80000002 0002\r\n"
                                  "\"Max Money\r\n.Keeps money at the top\r\n80000004 FFFF\r\n"
                                  "#Beta#SLES-00002\r\n"
                                  "\"Moon Jump\r\n80000010 0001\r\n"
                                  "#SCUS-94900#SCUS-94900\r\n"
                                  "\"Walk Through Walls\r\n80000020 0001\r\n"
                                  ".end\r\n");
        // Only the PCSX file leaves a note; the libretro file got its name and ID from the answer.
        QCOMPARE(details, QStringList({QStringLiteral("name-not-carried the file names no game")}));
    }

    // A file chosen by name that cannot be read ends the import before anything is asked or stored, as
    // kivdb import-cheats ends on it.
    void aChosenFileThatCannotBeReadImportsNothing() {
        Document document;
        document.loadText(kDatabase);
        ImportCheatFilesDialog dialog(document, prompts, nullptr);
        QStringList chosen = threeFiles();
        // A folder whose name ends in ".cht" stands in for the unreadable file: it exists and can
        // be chosen, but its content cannot be read as a file's, and no access rights have to be
        // changed for it.
        const QString unreadable = folder.filePath(QStringLiteral("a folder.cht"));
        QDir().mkpath(unreadable);
        chosen << unreadable;
        prompts.fileLists = {chosen};
        control<QPushButton>(&dialog, "btnAddFiles")->click();
        // Row 3 is the fourth file, added behind the three good ones. It is listed with its error
        // in place of a format and is not dropped.
        QVERIFY(control<QTableView>(&dialog, "tblFiles")
                    ->model()
                    ->index(3, CheatSourceModel::FormatColumn)
                    .data()
                    .toString()
                    .startsWith(QStringLiteral("cannot be read: ")));
        // Forgets what adding the files may have shown, so that the count below covers the import
        // alone.
        prompts.messages.clear();
        // No steps are laid down, since neither a question nor a report may open here.
        control<QPushButton>(&dialog, "btnImport")->click();
        QCOMPARE(prompts.messages.size(), 1u);
        const QString message = prompts.messages.front().request.text;
        // The path may be written with the system's separators or with "/"; the two differ only
        // where the system uses another separator.
        QVERIFY2(message.startsWith(QStringLiteral("cannot read ") + QDir::toNativeSeparators(unreadable)) ||
                     message.startsWith(QStringLiteral("cannot read ") + unreadable),
                 qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral("\r\nNothing was imported.")));
        // Rejected is also the result of a dialog that was never closed, so this shows only that
        // the import did not end as accepted. The text and the modified mark below show that
        // nothing was stored.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(document.text(), kDatabase);
        QVERIFY(!document.modified());
    }

#if !defined(_WIN32)
    // Looking at a pipe would hold the window until another program writes to it.
    void refusesAPipeWithoutWaitingOnIt() {
        Document document;
        document.loadText(kDatabase);
        ImportCheatFilesDialog dialog(document, prompts, nullptr);
        const QString pipe = folder.filePath(QStringLiteral("pipe.cht"));
        // A named pipe without a writer: opening it to read would block, so its kind has to be
        // seen before it is opened. If that check were missing, the test would hang at the click
        // on Add Files.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        prompts.fileLists = {{pipe}};
        control<QPushButton>(&dialog, "btnAddFiles")->click();
        QCOMPARE(control<QTableView>(&dialog, "tblFiles")
                     ->model()
                     ->index(0, CheatSourceModel::FormatColumn)
                     .data()
                     .toString(),
                 QStringLiteral("cannot be read: Not a regular file"));
        // The folder is shared by the tests, so the pipe is not left in it for the next one.
        QFile::remove(pipe);
    }
#endif

    // The bar and its text agree when the files are read, and the bar is full only once they are stored.
    void theProgressCountsTheStoreAfterTheFiles() {
        ProgressWindow progress(QStringLiteral("Import Cheat Files"), nullptr);
        const auto label = [](std::size_t done) { return QStringLiteral("Reading file %1 of 3").arg(done); };
        // The last argument adds one step for the storing that follows the files: 3 files and 1
        // step give a maximum of 4. After the run the bar stands at 3 of 4 while the text already
        // says file 3 of 3.
        QVERIFY(progress.runInBackground(
            3, label, [](FilesRun& run) { run.done = 3; }, 1));
        auto* bar = control<QProgressBar>(&progress, "barProgress");
        QCOMPARE(control<QLabel>(&progress, "lblProgress")->text(), QStringLiteral("Reading file 3 of 3"));
        QCOMPARE(bar->value(), 3);
        QCOMPARE(bar->maximum(), 4);
        // The text changes, but the bar does not move: a step is shown when it begins, not when it
        // is done.
        progress.showStep(QStringLiteral("Storing the cheats..."));
        QCOMPARE(bar->value(), 3);
        QCOMPARE(bar->maximum(), 4);
    }

    void deleteRemovesTheChosenFilesFromTheList() {
        Document document;
        document.loadText(kDatabase);
        ImportCheatFilesDialog dialog(document, prompts, nullptr);
        prompts.fileLists = {threeFiles()};
        control<QPushButton>(&dialog, "btnAddFiles")->click();
        auto* table = control<QTableView>(&dialog, "tblFiles");
        table->selectRow(0);
        // Adds row 2 to the selected row 0 and leaves row 1 out. Taking away row 0 moves the old
        // row 2 up to row 1, so a removal that ignored this shift would delete the wrong file or
        // leave one behind.
        table->selectionModel()->select(table->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialog.show();
        // A widget gets the keyboard focus only in an active window, so the dialog is shown and
        // waited for before setFocus().
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(column(table->model(), CheatSourceModel::FileColumn),
                 QStringList{QStringLiteral("Beta Game (GameShark).cht")});
    }

    void readsAFoldersCheatFilesInTheChosenFormat() {
        Document document;
        document.loadText(kDatabase);
        // Without "Type =" lines the file reads as PCSX, which keeps no game name; read as DuckStation, its
        // first comment line names the game.
        write(QStringLiteral("cheats/SLUS-00003.cht"), "; Gamma\n\n[Infinite Lives]\n80000030 0009\n");
        write(QStringLiteral("cheats/readme.txt"), "Dear user,\nhere are my codes.\n");
        // The length is given because the bytes end in two zeros, which a string made from the
        // literal alone would lose.
        write(QStringLiteral("cheats/picture.png"), std::string("\x89PNG\r\n\x1A\n\0\0", 10));
        // Lies one folder deeper and must not show up in the table: only the chosen folder itself
        // is read.
        write(QStringLiteral("cheats/inner/SLUS-00004.cht"), kPcsx);
        ImportCheatFilesDialog dialog(document, prompts, nullptr);
        prompts.files = {folder.filePath(QStringLiteral("cheats"))};
        control<QPushButton>(&dialog, "btnAddFolder")->click();
        QCOMPARE(prompts.dialogs.back().kind, test::RecordedFileDialog::Kind::Folder);
        const QAbstractItemModel* files = control<QTableView>(&dialog, "tblFiles")->model();
        QCOMPARE(column(files, CheatSourceModel::FileColumn),
                 QStringList(
                     {QStringLiteral("SLUS-00003.cht"), QStringLiteral("picture.png"), QStringLiteral("readme.txt")}));
        // Files of no known format stay in the table, marked as such, so the user can see them and
        // take them out.
        QCOMPARE(column(files, CheatSourceModel::FormatColumn),
                 QStringList(
                     {QStringLiteral("PCSX"), QStringLiteral("not a cheat file"), QStringLiteral("not a cheat file")}));
        auto* table = control<QTableView>(&dialog, "tblFiles");
        // Nothing is selected yet, so there is nothing to remove.
        QVERIFY(!control<QPushButton>(&dialog, "btnRemove")->isEnabled());
        // Row 1 is picture.png. The text file is left in on purpose, to see what the import says
        // about it.
        table->selectRow(1);
        control<QPushButton>(&dialog, "btnRemove")->click();
        QCOMPARE(column(files, CheatSourceModel::FileColumn),
                 QStringList({QStringLiteral("SLUS-00003.cht"), QStringLiteral("readme.txt")}));
        QCOMPARE(column(files, CheatSourceModel::FormatColumn),
                 QStringList({QStringLiteral("PCSX"), QStringLiteral("not a cheat file")}));
        auto* format = control<QComboBox>(&dialog, "cboFormat");
        // The table showed PCSX for the first file; the format chosen here overrides that for the
        // import.
        format->setCurrentIndex(format->findText(QStringLiteral("DuckStation")));

        QString summary;
        QStringList details;
        ModalSteps steps;
        // Only the report is expected: read as DuckStation, the file gives the name Gamma, and its
        // file name gives the ID, so no question is needed.
        steps.then<CheatFilesReportDialog>([&](CheatFilesReportDialog* report) {
            summary = control<QLabel>(report, "lblSummary")->text();
            const QAbstractItemModel* rows = control<QTableView>(report, "tblReport")->model();
            for (int row = 0; row < rows->rowCount(); ++row) {
                details << rows->index(row, 3).data().toString();
            }
            report->accept();
        });
        control<QPushButton>(&dialog, "btnImport")->click();
        QCOMPARE(steps.problems(), QString());
        // The new game goes behind Alpha and before .end, and the cheats already there are
        // unchanged.
        QCOMPARE(document.text(), "#Alpha#SLUS-00001\r\n"
                                  "\"Infinite Health\r\n80000000 0001\r\n"
                                  "\"Old Cheat\r\n80000002 0002\r\n"
                                  "#Gamma#SLUS-00003\r\n"
                                  "\"Infinite Lives\r\n80000030 0009\r\n"
                                  ".end\r\n");
        QCOMPARE(summary, QStringLiteral("1 cheat imported into 1 game from 1 file, 1 note"));
        // The text file is passed over with a note and does not stop the import, unlike a file
        // that cannot be read. The removed picture leaves no note.
        QCOMPARE(details, QStringList({shown(QStringLiteral("cheats/readme.txt")) +
                                       QStringLiteral(": not a cheat file of a known format")}));
    }

    void cancelLeavesTheDatabaseAsItWas_data() {
        QTest::addColumn<bool>("duringReading");
        QTest::newRow("Cancel while the files are read") << true;
        QTest::newRow("Stop Import at a question") << false;
    }
    void cancelLeavesTheDatabaseAsItWas() {
        QFETCH(bool, duringReading);
        const QStringList chosen = threeFiles();
        // Made before the document that uses it, so it is destroyed after it. The file named for
        // the first row is the last of the three chosen.
        test::HeldFileSystem held(duringReading ? "SCUS-94900.cht" : "");
        Document document(held);
        document.loadText(kDatabase);
        ImportCheatFilesDialog dialog(document, prompts, nullptr);
        prompts.fileLists = {chosen};
        control<QPushButton>(&dialog, "btnAddFiles")->click();
        ModalSteps steps;
        if (duringReading) {
            steps.then<ProgressWindow>([&](ProgressWindow* progress) {
                // Waits until the reading has come to the held file, so that Cancel falls into the
                // middle of the run.
                QTRY_VERIFY(held.reached());
                control<QPushButton>(progress, "btnCancel")->click();
                // Let go only after Cancel was pressed; the other way round, the run could finish
                // before the click.
                held.release();
            });
        } else {
            // btnStop ends the whole import, where btnCancel would only leave out this one file.
            // The DuckStation file, which needs no answer, must not be stored either.
            steps.then<CheatFileGameDialog>(
                [&](CheatFileGameDialog* question) { control<QPushButton>(question, "btnStop")->click(); });
        }
        control<QPushButton>(&dialog, "btnImport")->click();
        // Releasing a second time does no harm: it sets the same flag again and wakes whoever
        // still waits.
        held.release();
        QCOMPARE(steps.problems(), QString());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(document.text(), kDatabase);
        QVERIFY(!document.modified());
        // A cancelled import must not leave an empty step behind that Undo would then go through.
        QCOMPARE(document.history().undoSteps(), 0u);
    }
};

} // namespace
} // namespace kiv

// The test class lies in an unnamed namespace inside kiv, so it can be named as
// kiv::ImportCheatFilesTest in this file. The .moc file is included because the class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(kiv::ImportCheatFilesTest)
#include "import_cheat_files_test.moc"
