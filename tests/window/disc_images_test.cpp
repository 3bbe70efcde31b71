// Disc images and the DAT in the real main window: Tools > Choose DAT File..., Tools > Identify Disc
// Image..., the "Game ID:" button's disc image, and the cheat file import using the DAT.

#include "modal_steps.h"
#include "scripted_prompts.h"
#include "support/disc_images.h"
#include "window/panels/cheat_editor_panel.h"
#include "window/cheat_files/cheat_files_report_dialog.h"
#include "window/cheat_files/import_cheat_files_dialog.h"
#include "window/main/form_kiv_editor.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace kiv {
namespace {

using test::control;
using test::ModalSteps;

const QByteArray kDatabase = "#Metal Gear Solid#SLUS-00594\r\n\"Infinite Ammo\r\n80000000 0001\r\n.end\r\n";

const QByteArray kDat = "game ( name \"Metal Gear Solid (USA) (Disc 1)\" serial \"SLUS-00594\" )\n"
                        "game ( name \"Crash Bandicoot (USA)\" serial \"SCUS-94900\" )\n";

class NoDrives final : public DiscDrives {
public:
    std::vector<std::filesystem::path> systemCnfFiles() override { return {}; }
};

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QByteArray discImage(std::string_view executable) {
    const std::string raw = test::rawImage(test::isoImage({{"SYSTEM.CNF;1", test::systemCnfText(executable)}}), 2);
    return QByteArray(raw.data(), static_cast<qsizetype>(raw.size()));
}

class DiscImagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<UserSettings> settings;
    std::unique_ptr<formKIVEditor> window;
    NoDrives drives;

    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }
    template <typename T> T* child(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found) {
            qFatal("no child %s", name);
        }
        return found;
    }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }
    QString selectedGame() {
        const QModelIndex current = child<QListView>("lstGames")->currentIndex();
        return current.isValid() ? current.data().toString() : QString();
    }
    void chooseDat() {
        prompts->files = {path("psx.dat")};
        trigger("mnuToolsChooseDat");
        prompts->forget();
    }

private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        prompts = std::make_unique<test::ScriptedPrompts>();
        settings = std::make_unique<UserSettings>(path("settings.ini"));
        settings->setDisclaimerShown();
        writeFile(path("codelist.inf"), kDatabase);
        writeFile(path("psx.dat"), kDat);
        writeFile(path("mgs.bin"), discImage("SLUS_005.94"));
        writeFile(path("crash.bin"), discImage("SCUS_949.00"));
        EditorServices services{*prompts, *settings, pathOf(folder->path()), realFileSystem(), {}, drives};
        window = std::make_unique<formKIVEditor>(services);
        window->start();
        prompts->forget();
    }
    void cleanup() {
        window.reset();
        folder.reset();
    }

    void theDatIsChosenOnceAndKept() {
        writeFile(path("broken.dat"), "game ( name \"open\n)\n");
        prompts->files = {path("broken.dat")};
        trigger("mnuToolsChooseDat");
        QCOMPARE(prompts->messages.back().request.icon, MessageIcon::Error);
        QVERIFY(prompts->texts().back().contains(QStringLiteral("line 1: a quote that is not closed on its line")));
        QVERIFY(settings->datFile().isEmpty());

        prompts->files = {path("psx.dat")};
        trigger("mnuToolsChooseDat");
        QCOMPARE(prompts->texts().back(), QStringLiteral("psx.dat lists 2 discs. It names discs from now on."));
        QCOMPARE(settings->datFile(), path("psx.dat"));
        QCOMPARE(prompts->dialogs.back().request.filter,
                 QStringLiteral("DAT Files (*.dat;*.xml)|*.dat;*.xml|All files (*.*)|*.*"));
    }

    void identifyingAnImageSelectsItsGameOrOffersToAddIt() {
        chooseDat();
        prompts->files = {path("mgs.bin")};
        trigger("mnuToolsIdentifyDiscImage");
        QVERIFY(prompts->messages.empty());
        QCOMPARE(selectedGame(), QStringLiteral("Metal Gear Solid"));

        // Not in the database: adding it is offered under the DAT's name, and the editor is set for it.
        prompts->files = {path("crash.bin")};
        prompts->answers = {Answer::Yes};
        trigger("mnuToolsIdentifyDiscImage");
        QCOMPARE(prompts->texts().back(),
                 QStringLiteral("Crash Bandicoot (USA) (SCUS-94900) is not in the database.\r\nAdd it?"));
        QCOMPARE(child<QLineEdit>("txtGameName")->text(), QStringLiteral("Crash Bandicoot (USA)"));
        QCOMPARE(child<QLineEdit>("txtID")->text(), QStringLiteral("SCUS-94900"));
        QCOMPARE(child<QPushButton>("btnAdd")->text(), QStringLiteral("&Save"));

        writeFile(path("broken.bin"), discImage("SLUS_005.94").left(17 * 2352));
        prompts->files = {path("broken.bin")};
        trigger("mnuToolsIdentifyDiscImage");
        QCOMPARE(prompts->messages.back().request.icon, MessageIcon::Error);
        QVERIFY(prompts->texts().back().startsWith(QStringLiteral("No game ID found in broken.bin: ")));
    }

    void theGameIdButtonReadsAnImageWhenNoDriveHoldsADisc() {
        child<QListView>("lstGames")->setCurrentIndex(child<QListView>("lstGames")->model()->index(0, 0));
        prompts->files = {path("crash.bin")};
        child<QPushButton>("btnGetID")->click();
        QCOMPARE(prompts->dialogs.back().request.filter.section(QLatin1Char('|'), 0, 0),
                 QStringLiteral("Disc Images (*.cue;*.chd;*.pbp;*.iso;*.bin;*.img;*.m3u)"));
        QCOMPARE(child<QLineEdit>("txtID")->text(), QStringLiteral("SCUS-94900"));
        // Cancelled, nothing changes and nothing is said.
        child<QPushButton>("btnGetID")->click();
        QCOMPARE(child<QLineEdit>("txtID")->text(), QStringLiteral("SCUS-94900"));
        QVERIFY(prompts->messages.empty());
    }

    void theCheatFileImportUsesTheDat() {
        chooseDat();
        writeFile(path("Crash Bandicoot (USA) (GameShark).cht"),
                  "cheats = 1\n\ncheat0_desc = \"Infinite Lives\"\ncheat0_code = \"8005DF0A+0000\"\n");
        ModalSteps steps;
        steps
            .then<ImportCheatFilesDialog>([&](ImportCheatFilesDialog* dialog) {
                prompts->fileLists = {{path("Crash Bandicoot (USA) (GameShark).cht")}};
                control<QPushButton>(dialog, "btnAddFiles")->click();
                // The import opens its report: it runs once this step is done, so that the next one sees it.
                QTimer::singleShot(0, control<QPushButton>(dialog, "btnImport"), &QPushButton::click);
            })
            .then<CheatFilesReportDialog>([&](CheatFilesReportDialog* report) { report->accept(); });
        trigger("mnuFileImportCheatFiles");
        QCOMPARE(steps.problems(), QString());
        QVERIFY(window->document().text().find("#Crash Bandicoot (USA)#SCUS-94900\r\n") != std::string::npos);
    }
};

} // namespace
} // namespace kiv

QTEST_MAIN(kiv::DiscImagesTest)
#include "disc_images_test.moc"
