// The open file changed by another program (kivdb here), through the real file watch and window: the bar
// says so; Merge Their Changes takes their games and keeps ours, the games both changed chosen in the
// merge review; Reload takes the file; each is one step that Undo takes back; a dismissed bar comes back
// as the question at Save.

#include "editor_fixture.h"
#include "merge_review_answer.h"
#include "support/kivdb_run.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

const std::string kDatabase = crlf("#Alpha#SLUS-00001\n\"Health\n80000000 0001\n"
                                   "#Beta#SLUS-00002\n\"Money\n80000002 0002\n.end\n");

class DiskChange {
public:
    EditorFixture f;
    std::string file;

    DiskChange() {
        f.start(kDatabase);
        file = f.path("codelist.inf").toStdString();
    }
    QWidget* bar() const { return f.get<QWidget>("barChangedOnDisk"); }
    void click(const char* name) const { f.button(name)->click(); }
    void trigger(const char* item) const { f.get<QAction>(item)->trigger(); }

    // Ours: Alpha's cheat renamed and stored.
    void renameOurCheat(const char* description) {
        f.clickGame(0);
        f.clickCheat(0);
        f.line("txtDescription")->setText(QString::fromLatin1(description));
        click("btnUpdate");
    }
    // Theirs: a cheat added to a game with kivdb, which replaces the file.
    void kivdbAdds(const char* name, const char* id, const char* description) const {
        const KivdbOutcome added = runKivdb(
            {"add", file, "--name", name, "--id", id, "--description", description, "--code", "80000010 0001"});
        QCOMPARE(added.status, 0);
    }
    std::string undoName() const { return f.window->document().history().nextUndo()->name.text(); }
};

} // namespace

class DiskChangeTest : public QObject {
    Q_OBJECT
private slots:
    void mergeTakesTheirGamesAndKeepsOursAsOneStep() {
        DiskChange d;
        d.renameOurCheat("Full Health");
        const std::string ours = d.f.text();
        QVERIFY(!d.bar()->isVisible());
        d.kivdbAdds("Beta", "SLUS-00002", "Their Cheat");
        QTRY_VERIFY(d.bar()->isVisible());
        QCOMPARE(d.f.get<QLabel>("lblDiskChange")->text(),
                 QStringLiteral("codelist.inf was changed by another program:"));

        d.click("btnMergeTheirs");
        QVERIFY(!d.bar()->isVisible());
        QVERIFY(d.f.text().find("\"Full Health\r\n") != std::string::npos);
        QVERIFY(d.f.text().find("\"Their Cheat\r\n") != std::string::npos);
        QCOMPARE(d.undoName(), std::string("Merge Their Changes"));
        QVERIFY(d.f.window->isWindowModified()); // the file lacks our change
        d.trigger("mnuEditUndo");
        QCOMPARE(d.f.text(), ours);
        QVERIFY(d.f.prompts.messages.empty());

        // Saved, the file holds both; our own save shows no bar.
        d.trigger("mnuEditRedo");
        d.trigger("mnuFileSave");
        QVERIFY(d.f.readFile(d.f.path("codelist.inf")).find("\"Their Cheat\r\n") != std::string::npos);
        QTest::qWait(400);
        QVERIFY(!d.bar()->isVisible());
    }

    void aGameBothChangedIsChosenInTheReview_data() {
        QTest::addColumn<bool>("takeTheirs");
        QTest::addColumn<QString>("button");
        QTest::newRow("theirs ticked") << true << QStringLiteral("btnOK");
        QTest::newRow("ours kept") << false << QStringLiteral("btnOK");
        QTest::newRow("review cancelled") << false << QStringLiteral("btnCancel");
    }
    void aGameBothChangedIsChosenInTheReview() {
        QFETCH(bool, takeTheirs);
        QFETCH(QString, button);
        DiskChange d;
        d.renameOurCheat("Full Health");
        d.kivdbAdds("Alpha", "SLUS-00001", "Their Cheat");
        QTRY_VERIFY(d.bar()->isVisible());
        QStringList rows;
        const QByteArray pressed = button.toLatin1();
        answerMergeReview(pressed.constData(), [&](MergeReviewDialog* review) {
            const QAbstractItemModel* model = review->findChild<QTableView*>(QStringLiteral("tblChanges"))->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                rows << model->index(row, 0).data().toString() + QLatin1Char('|') +
                            model->index(row, 2).data().toString();
            }
            if (takeTheirs) {
                QVERIFY(const_cast<QAbstractItemModel*>(model)->setData(model->index(0, 0), Qt::Checked,
                                                                        Qt::CheckStateRole));
            }
        });
        d.click("btnMergeTheirs");
        QCOMPARE(rows, QStringList{QStringLiteral("Alpha|Changed on both")});
        const bool merged = button == QLatin1String("btnOK");
        QCOMPARE(d.bar()->isVisible(), !merged);
        QCOMPARE(d.f.text().find("\"Their Cheat\r\n") != std::string::npos, takeTheirs);
        QCOMPARE(d.f.text().find("\"Full Health\r\n") != std::string::npos, !takeTheirs);
        // Keeping ours changes nothing: no step.
        QCOMPARE(QString::fromStdString(d.undoName()),
                 takeTheirs ? QStringLiteral("Merge Their Changes") : QStringLiteral("Update Cheat Health"));
    }

    void aChangeWhileTheReviewIsOpenKeepsTheBar() {
        // The merge takes the file as it was read; a second change while the user chose is still to come.
        DiskChange d;
        d.renameOurCheat("Full Health");
        d.kivdbAdds("Alpha", "SLUS-00001", "Their Cheat");
        QTRY_VERIFY(d.bar()->isVisible());
        answerMergeReview("btnOK", [&](MergeReviewDialog*) {
            d.kivdbAdds("Beta", "SLUS-00002", "Their Second Cheat");
            QTest::qWait(400); // the watch's pause
        });
        d.click("btnMergeTheirs");
        QVERIFY(d.f.text().find("\"Their Second Cheat\r\n") == std::string::npos);
        QVERIFY(d.bar()->isVisible());
        d.click("btnMergeTheirs");
        QVERIFY(d.f.text().find("\"Their Second Cheat\r\n") != std::string::npos);
        QVERIFY(!d.bar()->isVisible());
    }

    void aDismissedBarComesBackOnlyForAnotherChange() {
        DiskChange d;
        d.kivdbAdds("Beta", "SLUS-00002", "Their Cheat");
        QTRY_VERIFY(d.bar()->isVisible());
        d.click("btnDismiss");
        // Another file of the folder written (here by Add to Favorites) is no change of the database.
        d.f.clickGame(0);
        d.trigger("mnuEditAddToFavorites");
        QVERIFY(QFile::exists(d.f.path("favorites.inf")));
        QTest::qWait(400);
        QVERIFY(!d.bar()->isVisible());
        d.kivdbAdds("Beta", "SLUS-00002", "Their Second Cheat");
        QTRY_VERIFY(d.bar()->isVisible());
    }

    void theBarsButtonsLeaveTheFocusOnTheList_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("cheatSelected");
        for (const char* button : {"btnReload", "btnMergeTheirs", "btnDismiss"}) {
            QTest::addRow("%s", button) << QString::fromLatin1(button) << false;
            QTest::addRow("%s, a cheat selected", button) << QString::fromLatin1(button) << true;
        }
    }
    void theBarsButtonsLeaveTheFocusOnTheList() {
        // Hidden with the focus on its button, the bar handed the focus on to a region button.
        QFETCH(QString, button);
        QFETCH(bool, cheatSelected);
        DiskChange d;
        d.f.activate();
        if (cheatSelected) {
            d.f.clickGame(1);
            d.f.clickCheat(0);
        }
        d.kivdbAdds("Gamma", "SLUS-00003", "Their Cheat");
        QTRY_VERIFY(d.bar()->isVisible());
        QPushButton* pressed = d.f.button(button.toLatin1().constData());
        pressed->setFocus();
        QTest::keyClick(pressed, Qt::Key_Space);
        QVERIFY(!d.bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(),
                 cheatSelected ? static_cast<QWidget*>(d.f.cheats()) : static_cast<QWidget*>(d.f.games()));
    }

    void reloadTakesTheFileAsAStepThatUndoTakesBack() {
        DiskChange d;
        d.renameOurCheat("Full Health");
        const std::string ours = d.f.text();
        d.kivdbAdds("Gamma", "SLUS-00003", "Their Cheat");
        QTRY_VERIFY(d.bar()->isVisible());
        d.click("btnReload");
        QVERIFY(!d.bar()->isVisible());
        QCOMPARE(d.f.text(), d.f.readFile(d.f.path("codelist.inf")));
        QVERIFY(!d.f.window->isWindowModified());
        QCOMPARE(d.f.gameNames(),
                 QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        QCOMPARE(d.undoName(), std::string("Reload"));
        d.trigger("mnuEditUndo");
        QCOMPARE(d.f.text(), ours);
        QVERIFY(d.f.window->isWindowModified());
    }

    void aDismissedChangeIsAskedAboutAtSave() {
        DiskChange d;
        d.renameOurCheat("Full Health");
        d.kivdbAdds("Beta", "SLUS-00002", "Their Cheat");
        QTRY_VERIFY(d.bar()->isVisible());
        d.click("btnDismiss");
        QVERIFY(!d.bar()->isVisible());

        // Cancel saves nothing and shows the bar again; Merge Their Changes merges, then saves.
        d.f.prompts.answers = {Answer::Cancel};
        d.trigger("mnuFileSave");
        QVERIFY(d.bar()->isVisible());
        QVERIFY(d.f.readFile(d.f.path("codelist.inf")).find("\"Full Health\r\n") == std::string::npos);
        d.f.prompts.answers = {Answer::Yes};
        d.trigger("mnuFileSave");
        QCOMPARE(d.f.prompts.texts().size(), 2);
        const std::string saved = d.f.readFile(d.f.path("codelist.inf"));
        QVERIFY(saved.find("\"Full Health\r\n") != std::string::npos);
        QVERIFY(saved.find("\"Their Cheat\r\n") != std::string::npos);
        QVERIFY(!d.f.window->isWindowModified());
        QVERIFY(!d.bar()->isVisible());
    }
};

QTEST_MAIN(DiskChangeTest)

#include "disk_change_test.moc"
