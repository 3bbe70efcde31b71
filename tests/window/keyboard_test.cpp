// Keyboard use of the main window: Tab order, access letters, menu shortcuts and accessible names.

#include "editor_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

// Two games in two regions: choosing PAL leaves just "Virus-Z" and choosing JAP leaves an empty
// list, which the arrow key test relies on. Index 0 is "Demo Game". The text has no ".end" line,
// and the saving test counts on that.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n");

// Tests one bit instead of comparing the whole policy, because Qt::StrongFocus and Qt::WheelFocus
// contain the Tab bit as well.
bool takesTabFocus(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

// Drives the real window by key events and checks what a keyboard or screen reader user would
// meet: where the focus lands, what is chosen, what is asked and what is announced. Qt Test runs
// each private slot as a test, and a slot ending in _data fills the rows for the slot of the same
// name without that ending. Every test builds its own fixture on kDatabase, so no selection or
// mode carries over from one to the next.
class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void tabWalksTheControlsInLayoutOrder() {
        EditorFixture f;
        f.start(kDatabase);
        // Each group of option buttons is one Tab stop: the button down ("All" once the list is filled), or
        // else the first.
        const QStringList layoutOrder = {QStringLiteral("opGameList3"),
                                         QStringLiteral("lstGames"),
                                         QStringLiteral("txtFind"),
                                         QStringLiteral("btnFind"),
                                         QStringLiteral("lstCheats"),
                                         QStringLiteral("btnUpdate"),
                                         QStringLiteral("btnRemove"),
                                         QStringLiteral("btnAdd"),
                                         QStringLiteral("txtGameName"),
                                         QStringLiteral("btnGetID"),
                                         QStringLiteral("txtID"),
                                         QStringLiteral("txtDescription"),
                                         QStringLiteral("txtComments"),
                                         QStringLiteral("chkJoker"),
                                         QStringLiteral("optJoker0"),
                                         QStringLiteral("txtCodes"),
                                         QStringLiteral("chkCodeExtensionsOnly"),
                                         QStringLiteral("txtExtensions")};
        // The focus chain, whatever is enabled at the moment.
        QWidget* first = f.button("opGameList3");
        QStringList chain;
        // The bound lets one name more than expected in, 19 against 18, so a surplus Tab stop
        // shows up as a difference instead of being cut off.
        for (QWidget* widget = first; chain.size() <= layoutOrder.size();) {
            // isVisibleTo asks whether the widget would show along with the window, so the result
            // doesn't hang on the window being on screen already.
            if (takesTabFocus(widget) && f.window->isAncestorOf(widget) && widget->isVisibleTo(f.window.get())) {
                chain << widget->objectName();
            }
            // The step comes before the comparison with the start; the other way round the loop
            // would end on its first widget.
            widget = widget->nextInFocusChain();
            if (widget == first) {
                break;
            }
        }
        QCOMPARE(chain, layoutOrder);

        // Real Tab presses through the editor in the adding mode skip what is disabled there.
        f.window->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the key presses below go to whatever it returns.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.selectGame(0);
        f.button("btnAdd")->click();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.line("txtGameName")));
        QStringList tabbed;
        // Nine stops follow txtGameName in layoutOrder. optJoker0 is disabled here and drops out,
        // which leaves eight presses.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(tabbed,
                 QStringList({QStringLiteral("btnGetID"), QStringLiteral("txtID"), QStringLiteral("txtDescription"),
                              QStringLiteral("txtComments"), QStringLiteral("chkJoker"), QStringLiteral("txtCodes"),
                              QStringLiteral("chkCodeExtensionsOnly"), QStringLiteral("txtExtensions")}));
    }

    void everyInteractiveWidgetHasAnAccessibleName() {
        EditorFixture f;
        f.start(kDatabase);
        // Collects all offenders before comparing, so one failure lists them together; the class
        // name identifies a widget that has no object name either.
        QStringList unnamed;
        for (const QWidget* widget : f.window->findChildren<QWidget*>()) {
            if (takesTabFocus(widget) && widget->accessibleName().isEmpty()) {
                unnamed << widget->objectName() + QLatin1Char('/') + QLatin1String(widget->metaObject()->className());
            }
        }
        QCOMPARE(unnamed, QStringList());
        // The labels are not among the Tab stops, so the loop above doesn't cover them and they
        // are checked one by one.
        QVERIFY(!f.get<QLabel>("lblCredits")->accessibleName().isEmpty()); // a click on it opens a page
        QCOMPARE(f.get<QLabel>("Image1")->accessibleName(), QStringLiteral("KIV Cheat Database Editor logo"));
        // Add's name follows its caption into the adding mode and back.
        f.selectGame(0);
        f.button("btnAdd")->click();
        QCOMPARE(f.button("btnAdd")->accessibleName(), QStringLiteral("Save"));
        // Choosing another game is what ends the adding mode here.
        f.selectGame(1);
        QCOMPARE(f.button("btnAdd")->accessibleName(), QStringLiteral("Add"));
    }

    void theArrowKeysMoveThroughAnOptionGroupAndChoose() {
        EditorFixture f;
        f.start(kDatabase);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.button("opGameList3")->setFocus();
        QTest::keyClick(f.button("opGameList3"), Qt::Key_Left); // JAP
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.button("opGameList2")));
        QVERIFY(f.button("opGameList2")->isChecked() && !f.button("opGameList3")->isChecked());
        QCOMPARE(f.gameNames(), QStringList());
        QTest::keyClick(f.button("opGameList2"), Qt::Key_Up); // PAL
        QCOMPARE(f.gameNames(), QStringList{QStringLiteral("Virus-Z")});
        // The Tab stop moves along with the choice: the checked button takes Tab focus and the one
        // just left gives it up. That keeps the group a single stop.
        QVERIFY(takesTabFocus(f.button("opGameList1")) && !takesTabFocus(f.button("opGameList2")));
        // keyClick delivers to the widget it is given, not to the focus, so each press names the
        // button the previous one should have reached: 1 to 2, then 2 to 3.
        QTest::keyClick(f.button("opGameList1"), Qt::Key_Right);
        QTest::keyClick(f.button("opGameList2"), Qt::Key_Right); // and on to All
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.button("opGameList3")));

        // Normal and Reversed of a joker cheat.
        f.button("opGameList3")->click();
        f.selectGame(0);
        f.selectCheat(0);
        // The two options are disabled until the joker box is ticked, and a disabled widget can't
        // take the focus.
        f.check("chkJoker")->click();
        f.button("optJoker0")->setFocus();
        QTest::keyClick(f.button("optJoker0"), Qt::Key_Right);
        QVERIFY(f.button("optJoker1")->isChecked() && !f.button("optJoker0")->isChecked());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.button("optJoker1")));
    }

    void optionButtonsAreAnnouncedAsOptionsThatChooseWhenPressed() {
        EditorFixture f;
        f.start(kDatabase);
        // Qt owns the returned interface and keeps it in its cache; the test must not delete it.
        QAccessibleInterface* pal = QAccessible::queryAccessibleInterface(f.button("opGameList1"));
        QVERIFY(pal);
        QCOMPARE(pal->role(), QAccessible::RadioButton);
        QVERIFY(pal->state().checkable && !pal->state().checked);
        QAccessibleActionInterface* actions = pal->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(pal->state().checked);
        QVERIFY(!f.button("opGameList3")->isChecked());
        // The filtered list shows that the action does the work of a real choice and doesn't
        // merely set the mark.
        QCOMPARE(f.gameNames(), QStringList{QStringLiteral("Virus-Z")});
        QCOMPARE(QAccessible::queryAccessibleInterface(f.button("optJoker1"))->role(), QAccessible::RadioButton);
    }

    void accessLettersPressTheButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("letter");
        // Find answers to N, since Alt+F belongs to the File menu.
        QTest::newRow("Find") << QStringLiteral("btnFind") << int(Qt::Key_N);
        QTest::newRow("Update") << QStringLiteral("btnUpdate") << int(Qt::Key_U);
        QTest::newRow("Remove") << QStringLiteral("btnRemove") << int(Qt::Key_R);
        QTest::newRow("Add") << QStringLiteral("btnAdd") << int(Qt::Key_A);
    }
    void accessLettersPressTheButtons() {
        QFETCH(QString, button);
        QFETCH(int, letter);
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        // The spy has to be connected before the key is sent, or the click could go uncounted.
        QSignalSpy pressed(f.button(button.toLatin1().constData()), &QPushButton::clicked);
        // The key goes to the cheat list, so the press must reach the button as a shortcut of the
        // window.
        QTest::keyClick(f.cheats(), static_cast<Qt::Key>(letter), Qt::AltModifier);
        QTRY_COMPARE(pressed.count(), 1); // a shortcut presses the button in view, for a moment
    }

    void menuShortcutsRunTheirCommands_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("asked"); // the title of the dialog, or the text of the message
        QTest::newRow("Open") << QKeySequence(Qt::CTRL | Qt::Key_O) << QStringLiteral("Open Cheat Database");
        QTest::newRow("Import") << QKeySequence(Qt::CTRL | Qt::Key_G) << QStringLiteral("Import Codes from Web Page");
        QTest::newRow("Merge") << QKeySequence(Qt::CTRL | Qt::Key_M) << QStringLiteral("Merge KIV cheat databases");
        QTest::newRow("Export") << QKeySequence(Qt::CTRL | Qt::Key_E) << QStringLiteral("Save Cheat File");
        QTest::newRow("Delete Game") << QKeySequence(Qt::SHIFT | Qt::Key_Delete)
                                     << QStringLiteral("Do you want to delete 'Demo Game#SLUS-00000'?");
        QTest::newRow("Find Cheat") << QKeySequence(Qt::CTRL | Qt::Key_F) << QStringLiteral("Find Cheat");
    }
    void menuShortcutsRunTheirCommands() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, asked);
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        emit f.get<QMenu>("mnuFile")->aboutToShow(); // the export item follows the checked-out game
        // Drops whatever was recorded during the start and selection, leaving only what the
        // shortcut brings up.
        f.prompts.forget();
        QTest::keySequence(f.games(), keys);
        // A command may ask through a message, a file dialog or an input box. All three are
        // gathered into one list, so a second, unexpected prompt fails the test too.
        QStringList prompted = f.prompts.texts();
        for (const RecordedFileDialog& dialog : f.prompts.dialogs) {
            prompted << dialog.request.title;
        }
        for (const InputRequest& input : f.prompts.inputRequests) {
            prompted << input.title;
        }
        QCOMPARE(prompted, QStringList{asked});
    }

    void ctrlSSavesTheOpenDatabase() {
        EditorFixture f;
        f.start(kDatabase);
        QTest::keyClick(f.games(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(f.prompts.dialogs.empty());
        // Compares the whole file, line ends included; the ".end" line is added by saving.
        QCOMPARE(f.readFile(f.path("codelist.inf")), kDatabase + crlf(".end\n"));
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file, not in a header.
QTEST_MAIN(KeyboardTest)

#include "keyboard_test.moc"
