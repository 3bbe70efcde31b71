// File > Export Cheats...: the real dialogs over a document, the files written into a temporary folder.

#include "held_file_system.h"
#include "modal_steps.h"
#include "scripted_prompts.h"
#include "window/cheat_files/cheat_files_report_dialog.h"
#include "window/cheat_files/export_cheats_dialog.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"
#include "window/widgets/progress_window.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace kiv {
namespace {

using test::control;
using test::ModalSteps;

// Two games with three cheats in all: Alpha has Infinite Health and Max Money, Beta has Moon Jump.
// The counts, rows and file contents expected below are worked out from this text, so a change
// here shifts them. Only Infinite Health has a comment line, which is why a format without
// comments reports a single comment-lost note.
const std::string kDatabase = "#Alpha#SLUS-00001\r\n"
                              "\"Infinite Health\r\n.Keeps health full\r\n80000000 0001\r\n"
                              "\"Max Money\r\n80000004 FFFF\r\n"
                              "#Beta#SLES-00002\r\n"
                              "\"Moon Jump\r\n80000010 0001\r\n"
                              ".end\r\n";

// The database exported, and settings of their own in which the dialogs remember the last export.
struct Remembering {
    // Declared before the settings because their initializer asks it for a path. Members are built
    // in this order and destroyed in reverse, so the settings are gone before the folder is
    // removed.
    QTemporaryDir folder;
    UserSettings settings{folder.filePath(QStringLiteral("settings.ini"))};
    Document document;
    explicit Remembering(const QString& databaseFolder) {
        // The path only says where the database is supposed to lie: the text comes from kDatabase,
        // and no codelist.inf is written.
        document.loadText(kDatabase, pathOf(databaseFolder + QStringLiteral("/codelist.inf")));
    }
};

// What the report window showed.
struct Shown {
    QString summary;
    // The fields are game, cheat, kind and text. A note on a whole file leaves the cheat empty, as
    // in "Beta#SLES-00002||file-exists|...", and one on the whole export leaves the game empty
    // too.
    QStringList rows; // the four fields joined by "|"
};

// Each test loads a Document from text, sets up an ExportCheatsDialog through its named controls
// and presses Export; exportNow() works the windows that follow and brings back what the report
// said, to be compared with the files on disk. Qt Test runs all the slots on one object, so the
// temporary folder outlives a single test. Only its "out" subfolder and the prompts are renewed by
// init(); whatever a test puts beside "out" stays for the later ones.
class ExportCheatsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // Stands in for the user at questions and file dialogs: a test sets the answers and the paths
    // to pick beforehand, and afterwards reads which messages and dialogs came up.
    test::ScriptedPrompts prompts;

    QString exportFolder() const { return folder.filePath(QStringLiteral("out")); }
    std::string contentOf(const char* name) const {
        // Read without text mode, so line ends are compared byte for byte. A file that cannot be
        // opened gives "<missing>" instead of an empty string, which keeps it apart from an empty
        // file when a comparison fails.
        QFile file(QDir(exportFolder()).filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    }
    void put(const char* name, const std::string& bytes) const {
        QFile file(QDir(exportFolder()).filePath(QLatin1String(name)));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // Plain files only, in name order: a subfolder of the export folder does not show up here,
    // which the tests with a folder named like a file and with a core's folder count on.
    QStringList exportedFiles() const { return QDir(exportFolder()).entryList(QDir::Files, QDir::Name); }
    static void choose(ExportCheatsDialog& dialog, const char* game, const char* format, bool replace) {
        control<QRadioButton>(&dialog, game)->setChecked(true);
        auto* formats = control<QComboBox>(&dialog, "cboFormat");
        // The format is looked up by the text the user sees. A text that is not in the list gives
        // index -1, which leaves no format selected, so it must match the entry exactly, including
        // case.
        formats->setCurrentIndex(formats->findText(QLatin1String(format)));
        control<QCheckBox>(&dialog, "chkReplace")->setChecked(replace);
    }
    // Clicks Export and reads the report; `before` acts first, on the progress window.
    static Shown exportNow(ExportCheatsDialog& dialog, QString& problems,
                           const std::function<void(ProgressWindow*)>& before = {}) {
        Shown shown;
        // The steps must be queued before Export is clicked: click() comes back only after the
        // progress and report windows have closed, so nothing after it could still act on them.
        ModalSteps steps;
        if (before) {
            steps.then<ProgressWindow>(before);
        }
        // Capturing by reference is fine because this runs inside the click() below, while shown
        // still exists.
        steps.then<CheatFilesReportDialog>([&](CheatFilesReportDialog* report) {
            shown.summary = control<QLabel>(report, "lblSummary")->text();
            const QAbstractItemModel* rows = control<QTableView>(report, "tblReport")->model();
            for (int row = 0; row < rows->rowCount(); ++row) {
                QStringList fields;
                for (int c = 0; c < rows->columnCount(); ++c) {
                    fields << rows->index(row, c).data().toString();
                }
                shown.rows << fields.join(QLatin1Char('|'));
            }
            // Closing the report is what lets the blocked click() return.
            report->accept();
        });
        control<QPushButton>(&dialog, "btnExport")->click();
        // Handed back for the caller to check, since QCOMPARE leaves its function with a bare
        // return and so cannot stand in one that returns a value.
        problems = steps.problems();
        return shown;
    }

private slots:
    void init() {
        // Drops answers left unused and messages recorded by the test before, so that each test
        // counts from nothing.
        prompts = {};
        // Removed and made again, so that every test starts with an export folder that exists and
        // is empty.
        QDir(exportFolder()).removeRecursively();
        QDir().mkpath(exportFolder());
    }

    void exportsTheSelectedGameWithItsEdits() {
        Document document;
        document.loadText(kDatabase, pathOf(folder.filePath(QStringLiteral("codelist.inf"))));
        // Checks Alpha out, which makes it the selected game the dialog offers. The edit that
        // follows replaces zero characters at the end of that copy, so it appends a third cheat.
        document.fillCheats("Alpha#SLUS-00001", 2);
        // An edit not yet checked in goes out too.
        document.replaceInCopy(document.gameCopy().size(), 0, "\"Edited\r\n80000008 0008\r\n");
        ExportCheatsDialog dialog(document, prompts, nullptr);
        QCOMPARE(control<QRadioButton>(&dialog, "optSelectedGame")->text(), QStringLiteral("&Selected game: Alpha"));
        QVERIFY(control<QRadioButton>(&dialog, "optSelectedGame")->isChecked());
        // With no earlier export to go by, the dialog starts in the folder of the database.
        QCOMPARE(control<QLineEdit>(&dialog, "txtFolder")->text(), QDir::toNativeSeparators(folder.path()));
        prompts.files = {exportFolder()};
        control<QPushButton>(&dialog, "btnBrowse")->click();
        QCOMPARE(prompts.dialogs.back().kind, test::RecordedFileDialog::Kind::Folder);
        QCOMPARE(control<QLineEdit>(&dialog, "txtFolder")->text(), QDir::toNativeSeparators(exportFolder()));
        choose(dialog, "optSelectedGame", "DuckStation", false);

        QString problems;
        const Shown shown = exportNow(dialog, problems);
        QCOMPARE(problems, QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Three cheats: the two Alpha has in the database and Edited, which exists only in the
        // checked-out copy. There are no notes because this format has a place for the game's name
        // and for the comment.
        QCOMPARE(shown.summary, QStringLiteral("3 cheats exported to 1 file, 0 notes"));
        QCOMPARE(shown.rows, QStringList());
        QCOMPARE(exportedFiles(), QStringList({QStringLiteral("SLUS-00001.cht")}));
        // The file is named after the game's code and uses bare line feeds although the database
        // has CRLF. A blank line stands between the cheats but not after the last.
        QCOMPARE(contentOf("SLUS-00001.cht"), "; Alpha\n\n"
                                              "[Infinite Health]\nDescription = Keeps health full\n"
                                              "Type = Gameshark\nActivation = EndFrame\n80000000 0001\n\n"
                                              "[Max Money]\nType = Gameshark\nActivation = EndFrame\n80000004 FFFF\n\n"
                                              "[Edited]\nType = Gameshark\nActivation = EndFrame\n80000008 0008\n");
        QCOMPARE(document.text(), kDatabase); // only read
    }

    // The selected game's name is shown as it is: an "&" in it is no access key.
    void theSelectedGameIsNamedAsItIs() {
        Document document;
        document.loadText("#Tom & Jerry#SLUS-00003\r\n\"Lives\r\n80000000 0001\r\n.end\r\n",
                          pathOf(folder.filePath(QStringLiteral("codelist.inf"))));
        document.fillCheats("Tom & Jerry#SLUS-00003", 1);
        ExportCheatsDialog dialog(document, prompts, nullptr);
        // As a button shows its text: "&&" is an "&", a single "&" marks the access key and is not shown.
        QString shown = control<QRadioButton>(&dialog, "optSelectedGame")->text();
        // Pairs are parked as \x01 first, since removing single ampersands at once would take the
        // game's own as well. "&Selected game: Tom && Jerry" becomes "&Selected game: Tom \x01
        // Jerry", loses its leading "&", and ends as "Selected game: Tom & Jerry".
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
        QCOMPARE(shown, QStringLiteral("Selected game: Tom & Jerry"));
        // And announced with it.
        QCOMPARE(control<QRadioButton>(&dialog, "optSelectedGame")->accessibleName(),
                 QStringLiteral("Export the selected game, Tom & Jerry"));
    }

    void exportsAllGamesKeepingFilesThatExistUnlessReplaced() {
        Document document;
        document.loadText(kDatabase);
        // Stands in the way of Beta's export, which takes this name from the game's code.
        put("SLES-00002.cht", "old\n");
        ExportCheatsDialog dialog(document, prompts, nullptr);
        QVERIFY(!control<QRadioButton>(&dialog, "optSelectedGame")->isEnabled()); // nothing checked out
        QVERIFY(control<QRadioButton>(&dialog, "optAllGames")->isChecked());
        control<QLineEdit>(&dialog, "txtFolder")->setText(exportFolder());
        choose(dialog, "optAllGames", "PCSX", false);

        QString problems;
        Shown shown = exportNow(dialog, problems);
        QCOMPARE(problems, QString());
        // In the system's form, because the report shows paths that way.
        const QString kept = QDir::toNativeSeparators(QDir(exportFolder()).filePath(QStringLiteral("SLES-00002.cht")));
        // The kept file lost nothing: its export's notes are not reported.
        QCOMPARE(shown.summary, QStringLiteral("2 cheats exported to 1 file, 3 notes"));
        QCOMPARE(shown.rows,
                 QStringList({
                     QStringLiteral("Alpha#SLUS-00001||name-not-carried|PCSX files keep no game name"),
                     QStringLiteral("Alpha#SLUS-00001|Infinite Health|comment-lost|Keeps health full"),
                     QStringLiteral("Beta#SLES-00002||file-exists|") + kept + QStringLiteral(" exists: kept"),
                 }));
        QCOMPARE(contentOf("SLUS-00001.cht"), "[Infinite Health]\n80000000 0001\n\n[Max Money]\n80000004 FFFF\n\n");
        QCOMPARE(contentOf("SLES-00002.cht"), "old\n");

        ExportCheatsDialog again(document, prompts, nullptr);
        control<QLineEdit>(&again, "txtFolder")->setText(exportFolder());
        choose(again, "optAllGames", "PCSX", true);
        shown = exportNow(again, problems);
        QCOMPARE(problems, QString());
        // Still three notes, but not the same ones: Alpha's two come again, and Beta, now written,
        // loses its name instead of reporting an existing file.
        QCOMPARE(shown.summary, QStringLiteral("3 cheats exported to 2 files, 3 notes"));
        QCOMPARE(contentOf("SLES-00002.cht"), "[Moon Jump]\n80000010 0001\n\n");
    }

    void cancelKeepsTheFilesWrittenAndSaysWhatWasNot() {
        // Holds the export when it gets to Alpha.cht, until release() is called. It is declared
        // before the document that works on it, so it is destroyed after it.
        test::HeldFileSystem held("Alpha.cht");
        Document document(held);
        document.loadText(kDatabase);
        ExportCheatsDialog dialog(document, prompts, nullptr);
        control<QLineEdit>(&dialog, "txtFolder")->setText(exportFolder());
        choose(dialog, "optAllGames", "libretro (RetroArch)", false);
        QString problems;
        const Shown shown = exportNow(dialog, problems, [&](ProgressWindow* progress) {
            // Cancel is pressed only once the export is known to be inside Alpha.cht, and the file
            // is released after that. The cancel therefore always falls between the two games:
            // Alpha is finished, Beta is not begun, whatever the speed of the machine.
            QTRY_VERIFY(held.reached());
            control<QPushButton>(progress, "btnCancel")->click();
            held.release();
        });
        // Needed when the wait above fails: QTRY_VERIFY then leaves the lambda before its own
        // release(), and the file would stay held.
        held.release();
        QCOMPARE(problems, QString());
        // This format names files after the game, Alpha.cht, not after its code as the other two
        // do.
        QCOMPARE(exportedFiles(), QStringList({QStringLiteral("Alpha.cht")}));
        QCOMPARE(shown.summary, QStringLiteral("2 cheats exported to 1 file, 3 notes"));
        QCOMPARE(shown.rows.back(), QStringLiteral("||file-skipped|the export stopped: 1 game not exported"));
    }

    // A file that cannot be written (here a folder has its name) is told and reported; the other games'
    // files are written.
    void aFileThatCannotBeWrittenIsToldAndTheOthersAreWritten() {
        Document document;
        document.loadText(kDatabase);
        // exportedFiles() lists no folders, so this one does not disturb the comparison below.
        QDir(exportFolder()).mkdir(QStringLiteral("SLUS-00001.cht"));
        ExportCheatsDialog dialog(document, prompts, nullptr);
        control<QLineEdit>(&dialog, "txtFolder")->setText(exportFolder());
        choose(dialog, "optAllGames", "PCSX", false);
        QString problems;
        const Shown shown = exportNow(dialog, problems);
        QCOMPARE(problems, QString());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("1 file could not be written (see the notes)")});
        QCOMPARE(exportedFiles(), QStringList{QStringLiteral("SLES-00002.cht")});
        // Looked for among the rows instead of comparing them all, since Beta's export adds notes
        // of its own.
        QVERIFY(shown.rows.contains(
            QStringLiteral("Alpha#SLUS-00001||file-skipped|") +
            QDir::toNativeSeparators(QDir(exportFolder()).filePath(QStringLiteral("SLUS-00001.cht"))) +
            QStringLiteral(" cannot be written: Is a directory")));
    }

    void aMissingFolderIsMadeWhenTheUserAgreesAndAFileIsRefused() {
        Document document;
        document.loadText(kDatabase);
        ExportCheatsDialog dialog(document, prompts, nullptr);
        const QString missing = folder.filePath(QStringLiteral("new/cheats"));
        control<QLineEdit>(&dialog, "txtFolder")->setText(missing);
        prompts.answers = {Answer::No};
        // Clicked directly instead of through exportNow(): after No there is neither a progress
        // window nor a report to wait for, and the dialog stays open for the second try.
        control<QPushButton>(&dialog, "btnExport")->click();
        QCOMPARE(
            prompts.texts(),
            QStringList({missing + QStringLiteral("\r\nThis folder does not exist.\r\nDo you want to create it?")}));
        QVERIFY(!QDir(missing).exists());

        choose(dialog, "optAllGames", "PCSX", false);
        prompts.answers = {Answer::Yes};
        QString problems;
        exportNow(dialog, problems);
        QCOMPARE(problems, QString());
        // Both levels of "new/cheats" were missing, so agreeing once has made the parent as well.
        QCOMPARE(QDir(missing).entryList(QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("SLES-00002.cht"), QStringLiteral("SLUS-00001.cht")}));

        prompts.forget();
        ExportCheatsDialog again(document, prompts, nullptr);
        // A path that exists but is a file is refused outright, with no offer to create a folder.
        put("file.cht", "x\n");
        control<QLineEdit>(&again, "txtFolder")->setText(QDir(exportFolder()).filePath(QStringLiteral("file.cht")));
        control<QPushButton>(&again, "btnExport")->click();
        QCOMPARE(prompts.texts(), QStringList({QDir(exportFolder()).filePath(QStringLiteral("file.cht")) +
                                               QStringLiteral(" is not a folder.")}));
        control<QLineEdit>(&again, "txtFolder")->clear();
        control<QPushButton>(&again, "btnExport")->click();
        QCOMPARE(prompts.texts().back(), QStringLiteral("Please choose the folder to export to."));
    }

    void theNextExportOffersTheLastFolderAndFormat() {
        Remembering r(folder.path());
        const Document& document = r.document;
        UserSettings& settings = r.settings;
        {
            // The inner scope destroys this dialog before the next is made, so only the settings
            // can carry its choices over.
            ExportCheatsDialog dialog(document, prompts, nullptr, nullptr, &settings);
            control<QLineEdit>(&dialog, "txtFolder")->setText(exportFolder());
            choose(dialog, "optAllGames", "libretro (RetroArch)", false);
            QString problems;
            exportNow(dialog, problems);
            QCOMPARE(problems, QString());
        }
        ExportCheatsDialog again(document, prompts, nullptr, nullptr, &settings);
        QCOMPARE(control<QLineEdit>(&again, "txtFolder")->text(), exportFolder());
        QCOMPARE(control<QComboBox>(&again, "cboFormat")->currentText(), QStringLiteral("libretro (RetroArch)"));
        // A cancelled export is remembered by nobody.
        control<QLineEdit>(&again, "txtFolder")->setText(folder.path());
        control<QPushButton>(&again, "btnCancel")->click();
        // A third dialog, made just to read its starting folder: it still shows the exported one
        // and not the folder typed before Cancel.
        QCOMPARE(ExportCheatsDialog(document, prompts, nullptr, nullptr, &settings)
                     .findChild<QLineEdit*>(QStringLiteral("txtFolder"))
                     ->text(),
                 exportFolder());
    }

    void libretroFilesGoIntoTheFolderOfTheRetroArchCore() {
        // As kivdb's --layout retroarch --core NAME: DIR/NAME/, made when missing, where RetroArch looks.
        Remembering r(folder.path());
        const Document& document = r.document;
        UserSettings& settings = r.settings;
        {
            ExportCheatsDialog dialog(document, prompts, nullptr, nullptr, &settings);
            control<QLineEdit>(&dialog, "txtFolder")->setText(exportFolder());
            auto* inCore = control<QCheckBox>(&dialog, "chkCoreFolder");
            auto* core = control<QComboBox>(&dialog, "cboCore");
            choose(dialog, "optAllGames", "DuckStation", false);
            // The core's controls open up in two stages: the check box only for the libretro
            // format, and the list of cores only once that box is ticked.
            QVERIFY(!inCore->isEnabled());
            choose(dialog, "optAllGames", "libretro (RetroArch)", false);
            QVERIFY(inCore->isEnabled() && !core->isEnabled());
            inCore->setChecked(true);
            QVERIFY(core->isEnabled());
            // Each of these would lead somewhere other than one folder directly inside the export
            // folder: "../Beetle PSX" beside it, the empty name and ".." to the folder itself or
            // its parent, "a/b" two levels down.
            for (const char* refused : {"../Beetle PSX", "", "a/b", ".."}) {
                core->setCurrentText(QLatin1String(refused));
                control<QPushButton>(&dialog, "btnExport")->click();
                QCOMPARE(prompts.texts().back(),
                         QStringLiteral("The core's name must be the name of one folder, such as \"Beetle PSX\"."));
            }
            QVERIFY(QDir(exportFolder()).isEmpty());
            // Where "../Beetle PSX" would have ended up: the parent of "out" is the temporary
            // folder.
            QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Beetle PSX"))));
            core->setCurrentText(QStringLiteral("PCSX-ReARMed"));
            QString problems;
            exportNow(dialog, problems);
            QCOMPARE(problems, QString());
        }
        // Nothing lies beside the core's folder; both files went into it.
        QCOMPARE(exportedFiles(), QStringList());
        QCOMPARE(QDir(exportFolder() + QStringLiteral("/PCSX-ReARMed")).entryList(QDir::Files),
                 QStringList({QStringLiteral("Alpha.cht"), QStringLiteral("Beta.cht")}));
        ExportCheatsDialog again(document, prompts, nullptr, nullptr, &settings);
        QVERIFY(control<QCheckBox>(&again, "chkCoreFolder")->isChecked());
        QCOMPARE(control<QComboBox>(&again, "cboCore")->currentText(), QStringLiteral("PCSX-ReARMed"));
    }
};

} // namespace
} // namespace kiv

// Supplies main() with an application object and runs the test slots. The moc file is included
// after it because a Q_OBJECT class defined in a .cpp needs its generated code in the same
// translation unit.
QTEST_MAIN(kiv::ExportCheatsTest)
#include "export_cheats_test.moc"
