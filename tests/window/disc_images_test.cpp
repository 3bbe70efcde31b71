// Disc images and the DAT in the real main window: Tools > Choose DAT File..., Tools > Identify Disc
// Image..., the "Game ID:" button's disc image, and the cheat file import using the DAT.

#include "editor_fixture.h"
#include "modal_steps.h"
#include "support/disc_images.h"
#include "window/cheat_files/cheat_files_report_dialog.h"
#include "window/cheat_files/import_cheat_files_dialog.h"
#include "window/main/form_kiv_editor.h"
#include "window/panels/cheat_editor_panel.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace kiv {
namespace {

using test::control;
using test::ModalSteps;

// Only one game, so mgs.bin names a disc the database has and crash.bin one it lacks.
const std::string kDatabase = "#Metal Gear Solid#SLUS-00594\r\n\"Infinite Ammo\r\n80000000 0001\r\n.end\r\n";

// The first entry has the ID of the game in kDatabase under a longer name, which is the single
// difference checkDatabaseUsesTheDat expects. The second is in no database entry, so its name can
// come only from here.
const QByteArray kDat = "game ( name \"Metal Gear Solid (USA) (Disc 1)\" serial \"SLUS-00594\" )\n"
                        "game ( name \"Crash Bandicoot (USA)\" serial \"SCUS-94900\" )\n";

// Builds a file system whose one file is the SYSTEM.CNF naming the executable, then turns it into
// a raw image. The size is passed along because a QByteArray made from a bare pointer would end at
// the first zero byte.
QByteArray discImage(std::string_view executable) {
    const std::string raw = test::rawImage(test::isoImage({{"SYSTEM.CNF;1", test::systemCnfText(executable)}}), 2);
    return QByteArray(raw.data(), static_cast<qsizetype>(raw.size()));
}

// The window's own CD-ROM drives are asked first: the machines that run the tests have no PlayStation
// disc in one.
class DiscImagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EditorFixture> f;

    // These helpers go through the fixture, so they work only between init and cleanup.
    QString path(const char* name) const { return f->path(name); }
    void write(const char* name, const QByteArray& bytes) { f->writeFile(name, bytes.toStdString()); }
    void trigger(const char* action) { f->get<QAction>(action)->trigger(); }
    // No selection is row -1, which must not reach at(); it becomes an empty string, so a
    // comparison with a game name fails cleanly.
    QString selectedGame() const {
        const int row = f->selectedGame();
        return row < 0 ? QString() : f->gameNames().at(row);
    }
    // Choosing the DAT reports a message of its own. It is forgotten here so that a test can
    // afterwards check that nothing more was said.
    void chooseDat() {
        f->prompts.files = {path("psx.dat")};
        trigger("mnuToolsChooseDat");
        f->prompts.forget();
    }

private slots:
    void init() {
        // The fixture comes first because write() puts files into its folder. A new one for each
        // test also means new settings, so a DAT chosen in one test is unknown in the next.
        f = std::make_unique<test::EditorFixture>();
        write("psx.dat", kDat);
        write("mgs.bin", discImage("SLUS_005.94"));
        write("crash.bin", discImage("SCUS_949.00"));
        f->start(kDatabase);
        f->prompts.forget();
    }
    void cleanup() { f.reset(); }

    void theDatIsChosenOnceAndKept() {
        write("broken.dat", "game ( name \"open\n)\n");
        f->prompts.files = {path("broken.dat")};
        trigger("mnuToolsChooseDat");
        QCOMPARE(f->prompts.messages.back().request.icon, MessageIcon::Error);
        QVERIFY(f->prompts.texts().back().contains(QStringLiteral("line 1: a quote that is not closed on its line")));
        // A DAT that cannot be read must not be remembered: the setting is written only by the
        // successful choice below.
        QVERIFY(f->settings->datFile().isEmpty());

        f->prompts.files = {path("psx.dat")};
        trigger("mnuToolsChooseDat");
        QCOMPARE(f->prompts.texts().back(), QStringLiteral("psx.dat lists 2 discs. It names discs from now on."));
        QCOMPARE(f->settings->datFile(), path("psx.dat"));
        QCOMPARE(f->prompts.dialogs.back().request.filter,
                 QStringLiteral("DAT Files (*.dat;*.xml)|*.dat;*.xml|All files (*.*)|*.*"));
    }

    void identifyingAnImageSelectsItsGameOrOffersToAddIt() {
        chooseDat();
        f->prompts.files = {path("mgs.bin")};
        trigger("mnuToolsIdentifyDiscImage");
        // A disc whose game is in the database is simply selected, without a message. SLUS_005.94
        // on the disc matches SLUS-00594 in the database: the underscore stands for the hyphen and
        // the dot drops out.
        QVERIFY(f->prompts.messages.empty());
        QCOMPARE(selectedGame(), QStringLiteral("Metal Gear Solid"));

        // Not in the database: adding it is offered under the DAT's name, and the editor is set for it.
        f->prompts.files = {path("crash.bin")};
        f->prompts.answers = {Answer::Yes};
        trigger("mnuToolsIdentifyDiscImage");
        QCOMPARE(f->prompts.texts().back(),
                 QStringLiteral("Crash Bandicoot (USA) (SCUS-94900) is not in the database.\r\nAdd it?"));
        QCOMPARE(f->line("txtGameName")->text(), QStringLiteral("Crash Bandicoot (USA)"));
        QCOMPARE(f->line("txtID")->text(), QStringLiteral("SCUS-94900"));
        // The caption "&Save" shows that the editor is in adding mode: the game is prepared there
        // and not yet stored.
        QCOMPARE(f->button("btnAdd")->text(), QStringLiteral("&Save"));

        // 17 raw sectors of 2352 bytes, 39984 in all, are sectors 0 to 16. ISO 9660 puts the first
        // volume descriptor in sector 16, so the image still begins like a disc but has lost what
        // follows.
        write("broken.bin", discImage("SLUS_005.94").left(17 * 2352));
        f->prompts.files = {path("broken.bin")};
        trigger("mnuToolsIdentifyDiscImage");
        QCOMPARE(f->prompts.messages.back().request.icon, MessageIcon::Error);
        // Only the beginning is compared, since the reason after the colon depends on how the
        // reading failed.
        QVERIFY(f->prompts.texts().back().startsWith(QStringLiteral("No game ID found in broken.bin: ")));
    }

    void aFileThatIsNoImageIsReadAsASystemCnf() {
        // As kivdb discid reads it: a SYSTEM.CNF chosen among all files gives its boot line's ID.
        chooseDat();
        write("SYSTEM.CNF", "BOOT = cdrom:\\SCUS_949.00;1\r\nTCB = 4\r\n");
        f->prompts.files = {path("SYSTEM.CNF")};
        f->prompts.answers = {Answer::Yes};
        trigger("mnuToolsIdentifyDiscImage");
        QCOMPARE(f->prompts.texts().back(),
                 QStringLiteral("Crash Bandicoot (USA) (SCUS-94900) is not in the database.\r\nAdd it?"));
        // Neither an image nor a text with a BOOT line, so both ways of reading it come to
        // nothing.
        write("notes.txt", "no boot line\r\n");
        f->prompts.files = {path("notes.txt")};
        trigger("mnuToolsIdentifyDiscImage");
        QCOMPARE(f->prompts.messages.back().request.icon, MessageIcon::Error);
        QVERIFY(f->prompts.texts().back().startsWith(QStringLiteral("No game ID found in notes.txt: ")));
    }

    void theGameIdButtonReadsAnImageWhenNoDriveHoldsADisc() {
        // Selecting a game makes its ID editable and so enables btnGetID; click() on a disabled
        // button would do nothing.
        f->selectGame(0);
        f->prompts.files = {path("crash.bin")};
        f->button("btnGetID")->click();
        // The filter alternates descriptions and patterns between bars; section 0 is the first
        // description, the kinds of image offered by default.
        QCOMPARE(f->prompts.dialogs.back().request.filter.section(QLatin1Char('|'), 0, 0),
                 QStringLiteral("Disc Images (*.cue;*.chd;*.pbp;*.iso;*.bin;*.img;*.m3u)"));
        QCOMPARE(f->line("txtID")->text(), QStringLiteral("SCUS-94900"));
        // Cancelled, nothing changes and nothing is said.
        f->button("btnGetID")->click();
        QCOMPARE(f->line("txtID")->text(), QStringLiteral("SCUS-94900"));
        QVERIFY(f->prompts.messages.empty());
    }

    void checkDatabaseUsesTheDat() {
        chooseDat();
        trigger("mnuEditCheckDatabase");
        auto* findings = f->window->findChild<QTableView*>(QStringLiteral("tblFindings"));
        QVERIFY(findings);
        // The only finding is the name: the database says "Metal Gear Solid", the DAT "Metal Gear
        // Solid (USA) (Disc 1)" for the same ID.
        QCOMPARE(findings->model()->rowCount(), 1);
        QCOMPARE(findings->model()->index(0, 0).data().toString(), QStringLiteral("name-differs"));
    }

    void theCheatFileImportUsesTheDat() {
        chooseDat();
        // The cheat file has no game ID inside. Its name without "(GameShark)" is the DAT's "Crash
        // Bandicoot (USA)", and from there comes the SCUS-94900 checked at the end.
        write("Crash Bandicoot (USA) (GameShark).cht",
              "cheats = 1\n\ncheat0_desc = \"Infinite Lives\"\ncheat0_code = \"8005DF0A+0000\"\n");
        // The steps are set up before the menu item is triggered, because trigger() does not
        // return until the modal import dialog is closed.
        ModalSteps steps;
        steps
            .then<ImportCheatFilesDialog>([&](ImportCheatFilesDialog* dialog) {
                f->prompts.fileLists = {{path("Crash Bandicoot (USA) (GameShark).cht")}};
                control<QPushButton>(dialog, "btnAddFiles")->click();
                // The import opens its report: it runs once this step is done, so that the next one sees it.
                QTimer::singleShot(0, control<QPushButton>(dialog, "btnImport"), &QPushButton::click);
            })
            .then<CheatFilesReportDialog>([&](CheatFilesReportDialog* report) { report->accept(); });
        trigger("mnuFileImportCheatFiles");
        QCOMPARE(steps.problems(), QString());
        QVERIFY(f->text().find("#Crash Bandicoot (USA)#SCUS-94900\r\n") != std::string::npos);
    }
};

} // namespace
} // namespace kiv

QTEST_MAIN(kiv::DiscImagesTest)
#include "disc_images_test.moc"
