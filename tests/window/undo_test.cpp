// Undo and redo through the real window: every kind of step is named in the Edit menu, Ctrl+Z gives the
// text back byte for byte and shows where the step happened, Ctrl+Y makes it again; the keys undo a
// field's typing while the field has some; the modified mark and the close question follow the history.

#include "editor_fixture.h"
#include "merge_review_answer.h"
#include "modal_dialog.h"
#include "window/html_import/form_import_html.h"
#include "window/text_editor/form_cheat_text_editor.h"

#include <QAction>
#include <QTest>

#include <functional>

using namespace kiv;
using namespace kiv::test;

namespace {

// The games are deliberately out of alphabetical order (Demo Game, Virus-Z, Alpha), so that Sort
// Games has something to change. Each has a different ID prefix, which lets a region filter leave
// a single one in the list. The steps address games and cheats by their row here, so reordering
// this text breaks them.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n"
                                   "\"Infinite Health\n80012345 03E7\n"
                                   "\"Level Select\n300A0000 00??\n$01 Forest\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n"
                                   "#Alpha#SLPS-00001\n\"Calm\n30030000 0001\n.end\n");

// The first click on btnAdd only opens the fields for a new entry, and the second one stores it.
// Name and ID decide which step results: "Demo Game" with SLUS-00000 is already in the database
// and gains a cheat, while "Zed" with SLUS-99999 adds a game together with its first cheat.
void saveNewCheat(EditorFixture& f, const char* name, const char* id) {
    f.clickGame(0);
    f.button("btnAdd")->click();
    f.line("txtGameName")->setText(QString::fromUtf8(name));
    f.line("txtID")->setText(QString::fromUtf8(id));
    f.line("txtDescription")->setText(QStringLiteral("New One"));
    f.multi("txtCodes")->setPlainText(QStringLiteral("80000000 0001"));
    f.button("btnAdd")->click();
}

// Where the window stands: the selected game, the selected cheat, and what the editor edits.
std::string where(const EditorFixture& f) {
    // With nothing selected the part stays empty but its slash remains, so "Demo Game//game" means
    // a game without a selected cheat and "//idle" means no selection at all.
    const QList<QListWidgetItem*> cheat = f.cheats()->selectedItems();
    // The description field is asked first, so a window with both fields enabled counts as editing
    // a cheat.
    const std::string editing = f.line("txtDescription")->isEnabled() ? "cheat"
                                : f.line("txtGameName")->isEnabled()  ? "game"
                                                                      : "idle";
    return (f.selectedGame() < 0 ? std::string() : f.gameNames().at(f.selectedGame()).toStdString()) + "/" +
           (cheat.isEmpty() ? std::string() : cheat.first()->text().toStdString()) + "/" + editing;
}

// One row of the table: the test runs act on a freshly loaded database, then compares where() with
// afterUndo and afterRedo.
struct Step {
    // Also used as the test row's tag, and it must match the menu text after "&Undo " and "&Redo "
    // exactly.
    const char* name; // the step's name in the menu
    std::function<void(EditorFixture&)> act;
    std::string afterUndo; // where the window stands after Ctrl+Z
    std::string afterRedo; // and after Ctrl+Y
};

// Builds a new table on every call. The data function and the test each call it and share only an
// index, so the order must be the same each time.
std::vector<Step> steps() {
    return {
        {"Add Cheat New One", [](EditorFixture& f) { saveNewCheat(f, "Demo Game", "SLUS-00000"); }, "Demo Game//game",
         "Demo Game/New One/cheat"},
        {"Add Game Zed", [](EditorFixture& f) { saveNewCheat(f, "Zed", "SLUS-99999"); }, "//idle", "Zed/New One/cheat"},
        {"Update Cheat Infinite Health",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             f.line("txtDescription")->setText(QStringLiteral("Infinite Life"));
             f.button("btnUpdate")->click();
         },
         "Demo Game/Infinite Health/cheat", "Demo Game/Infinite Life/cheat"},
        {"Remove Cheat Level Select",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             // The answer has to be waiting before the click, because the question is asked while
             // the click is still being handled.
             f.prompts.answers = {Answer::Yes};
             f.button("btnRemove")->click();
         },
         "Demo Game/Level Select/cheat", "Demo Game//game"},
        {"Rename Game Demo Game",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.line("txtGameName")->setText(QStringLiteral("Demo Two"));
             f.button("btnUpdate")->click();
         },
         "Demo Game//game", "Demo Two//game"},
        {"Delete Game Virus-Z",
         [](EditorFixture& f) {
             f.clickGame(1);
             f.prompts.answers = {Answer::Yes};
             QTest::keyClick(f.games(), Qt::Key_Delete);
         },
         "Virus-Z//game", "//idle"},
        {"Sort Games",
         [](EditorFixture& f) {
             f.prompts.answers = {Answer::Yes};
             f.get<QAction>("mnuEditSortGames")->trigger();
         },
         "//idle", "//idle"},
        {"Merge Database",
         [](EditorFixture& f) {
             // Beta has an ID that the loaded database lacks, so the merge is sure to change the
             // text.
             f.prompts.files = {f.writeFile("other.inf", crlf("#Beta#SLUS-00002\n\"Lives\n80000000 0009\n.end\n"))};
             // Arranged before the trigger, since the review dialog opens inside trigger() and
             // would otherwise wait for a user.
             answerMergeReview("btnOK");
             f.get<QAction>("mnuFileMerge")->trigger();
         },
         "//idle", "//idle"},
        {"Import from HTML Gamma",
         [](EditorFixture& f) {
             f.prompts.files = {f.writeFile("page.htm",
                                            "<html><img src=\"t.gif\"><BR>Gamma<BR>\n<table><tr><td>Ammo</td>"
                                            "<td>80010000 0001</td></tr></table></html>")};
             // The page gives a game name but no ID, so the dialog's ID field is filled in before
             // OK.
             whenModal<formImportHTML>([](formImportHTML* dialog) {
                 dialog->findChild<QLineEdit*>(QStringLiteral("txtID"))->setText(QStringLiteral("SCUS-00003"));
                 dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
             });
             f.get<QAction>("mnuFileImport")->trigger();
         },
         "//idle", "Gamma//game"},
        {"Edit Game Text Demo Game",
         [](EditorFixture& f) {
             f.clickGame(0);
             whenModal<formCheatTextEditor>([&f](formCheatTextEditor* editor) {
                 editor->findChild<QPlainTextEdit*>(QStringLiteral("txtCheat"))
                     ->setPlainText(QStringLiteral("#Demo Game#SLUS-00000\n\"Only One\n80000000 0001\n"));
                 // Rejecting the editor with changed text raises a question, and Yes keeps the new
                 // text. The step is therefore recorded although the dialog was not accepted.
                 f.prompts.answers = {Answer::Yes};
                 editor->reject();
             });
             f.get<QAction>("mnuEditTextEditor")->trigger();
         },
         "Demo Game//game", "Demo Game//game"},
    };
}

} // namespace

// Every test function builds its own EditorFixture, so no history, selection or queued answer
// passes from one to the next.
class UndoTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds this function by the _data suffix and runs the test of the same name once for
    // each row added here.
    void everyStepIsUndoneAndRedoneWhereItHappened_data() {
        QTest::addColumn<int>("row");
        const std::vector<Step> all = steps();
        for (std::size_t i = 0; i < all.size(); ++i) {
            QTest::newRow(all[i].name) << static_cast<int>(i);
        }
    }
    void everyStepIsUndoneAndRedoneWhereItHappened() {
        QFETCH(int, row);
        // Copied by value on purpose: steps() returns a temporary, and a reference into it would
        // dangle after this line.
        const Step step = steps().at(static_cast<std::size_t>(row));
        EditorFixture f;
        f.start(kDatabase);
        QAction* undo = f.get<QAction>("mnuEditUndo");
        QAction* redo = f.get<QAction>("mnuEditRedo");
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));

        step.act(f);
        // The keys are the window's shortcuts: they reach it when it is active again after a dialog.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        const std::string done = f.text();
        // Guards against an action that silently did nothing, since the comparison after Ctrl+Z
        // would then pass without proving anything.
        QVERIFY(done != kDatabase);
        QCOMPARE(undo->text(), QStringLiteral("&Undo ") + QLatin1String(step.name));
        QVERIFY(undo->isEnabled() && f.window->isWindowModified());

        QTest::keyClick(f.games(), Qt::Key_Z, Qt::ControlModifier);
        // Latin-1 turns each byte into one character, so equal strings here mean equal bytes.
        QCOMPARE(QString::fromLatin1(f.text()), QString::fromLatin1(kDatabase));
        // Going back to the loaded text must clear the modified state, not count as one more
        // change.
        QVERIFY(!f.window->document().modified() && !f.window->isWindowModified());
        QCOMPARE(where(f), step.afterUndo);
        QCOMPARE(redo->text(), QStringLiteral("&Redo ") + QLatin1String(step.name));
        // One Ctrl+Z has emptied the history, so each action is a single step. For "Add Game Zed"
        // the game and its cheat disappear together.
        QVERIFY(!undo->isEnabled());

        // Sent to the cheat list this time, so the shortcuts are shown to work from either list.
        QTest::keyClick(f.cheats(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.text(), done);
        QVERIFY(f.window->document().modified() && f.window->isWindowModified());
        QCOMPARE(where(f), step.afterRedo);
        QVERIFY(!redo->isEnabled());
    }

    // A step is shown where it happened also when the list's region or Find filter hides that game:
    // the list then shows every game, as a double click in the search results does.
    void theStepsGameIsShownWhenTheFilterHidesIt() {
        EditorFixture f;
        f.start(kDatabase);
        f.clickGame(0);
        f.clickCheat(0);
        f.line("txtDescription")->setText(QStringLiteral("Infinite Life"));
        f.button("btnUpdate")->click();
        // This filter leaves only Virus-Z, which hides the game whose cheat was just updated.
        f.get<QPushButton>("opGameList1")->click();
        QCOMPARE(f.gameNames(), QStringList{QStringLiteral("Virus-Z")});

        QTest::keyClick(f.games(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(where(f), std::string("Demo Game/Infinite Health/cheat"));
        QCOMPARE(f.gameNames().size(), 3);
        // The undo has to move the filter button as well, so that the checked button agrees with
        // the three games listed.
        QVERIFY(f.get<QPushButton>("opGameList3")->isChecked());

        f.line("txtFind")->setText(QStringLiteral("Alpha"));
        f.button("btnFind")->click();
        QTest::keyClick(f.games(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(where(f), std::string("Demo Game/Infinite Life/cheat"));
        // The redo also empties the Find field, because "Alpha" would otherwise stand above a list
        // that no longer obeys it.
        QVERIFY(f.line("txtFind")->text().isEmpty());
    }

    void ctrlShiftZRedoesAndANewStepEndsTheRedo() {
        EditorFixture f;
        f.start(kDatabase);
        saveNewCheat(f, "Demo Game", "SLUS-00000");
        const std::string done = f.text();
        QTest::keyClick(f.games(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(f.games(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.text(), done);
        // Undone once more so that a redo is available; without this the later check that Redo is
        // disabled would prove nothing.
        QTest::keyClick(f.games(), Qt::Key_Z, Qt::ControlModifier);
        f.clickGame(1);
        f.prompts.answers = {Answer::Yes};
        f.get<QAction>("mnuEditDeleteGame")->trigger();
        QVERIFY(!f.get<QAction>("mnuEditRedo")->isEnabled());
        QCOMPARE(f.get<QAction>("mnuEditUndo")->text(), QStringLiteral("&Undo Delete Game Virus-Z"));
    }

    void theKeysUndoAFieldsTypingFirstAndTheStoreAfterIt() {
        EditorFixture f;
        f.start(kDatabase);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.clickGame(0);
        f.button("btnAdd")->click();
        QLineEdit* description = f.line("txtDescription");
        description->setFocus();
        QTest::keyClicks(description, QStringLiteral("New One"));
        QTest::keyClick(description, Qt::Key_Z, Qt::ControlModifier);
        // "New One" has 7 characters, and the check only asks for fewer, because how much typing
        // one undo takes back is up to QLineEdit.
        QVERIFY(description->text().size() < 7); // the field's own undo
        QCOMPARE(f.text(), kDatabase);
        // setText() clears a QLineEdit's own undo history, unlike typed keys, so the last Ctrl+Z
        // below finds nothing to undo in the field.
        description->setText(QStringLiteral("New One"));
        f.multi("txtCodes")->setPlainText(QStringLiteral("80000000 0001"));
        QTest::keyClick(description, Qt::Key_S, Qt::AltModifier); // Save, the focus stays in the field
        // Retries for a while, as the save may finish only after keyClick() has returned.
        QTRY_VERIFY(f.text() != kDatabase);
        // The focus must still be here, or the next Ctrl+Z would not show that the field passes
        // the key on. The cast gives QCOMPARE the same type on both sides.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(description));
        QTest::keyClick(description, Qt::Key_Z, Qt::ControlModifier); // nothing of its own: the store
        QCOMPARE(f.text(), kDatabase);
    }

    void theCloseQuestionComesOnlyWhenTheTextDiffersFromTheSavedOne() {
        EditorFixture f;
        f.start(kDatabase);
        saveNewCheat(f, "Demo Game", "SLUS-00000");
        f.get<QAction>("mnuEditUndo")->trigger();
        // Drops what was recorded so far, so that the exact comparison below sees only what
        // close() asks.
        f.prompts.forget();
        f.get<QAction>("mnuEditRedo")->trigger();
        // Cancel makes close() return false and keeps the window open, which the second half of
        // the test needs.
        f.prompts.answers = {Answer::Cancel};
        QVERIFY(!f.window->close());
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Do you want to save the changes?")});
        f.get<QAction>("mnuEditUndo")->trigger();
        f.prompts.forget();
        // After the undo the text equals the saved one again, so the window closes without a
        // question.
        QVERIFY(f.window->close());
        QVERIFY(f.prompts.messages.empty());
    }

    void theTitleNamesTheFileWithTheModifiedMark() {
        EditorFixture f;
        f.start(kDatabase);
        // windowTitle() returns Qt's "[*]" placeholder as it stands, whether or not the window is
        // modified, so the mark itself is checked through isWindowModified().
        QCOMPARE(f.window->windowTitle(), QStringLiteral("codelist.inf[*] - ") + mainCaption());
        QVERIFY(!f.window->isWindowModified());
        saveNewCheat(f, "Demo Game", "SLUS-00000");
        QVERIFY(f.window->isWindowModified());
        f.prompts.files = {f.path("renamed.inf")};
        // Saving under a new name must both change the title and clear the mark, with the added
        // cheat still in the text.
        f.get<QAction>("mnuFileSaveAs")->trigger();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("renamed.inf[*] - ") + mainCaption());
        QVERIFY(!f.window->isWindowModified());
    }
};

// The tests drive real widgets, so they need the QApplication that QTEST_MAIN creates. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(UndoTest)

#include "undo_test.moc"
