// Typed changes of a cheat's fields are never dropped in silence: leaving the cheat (another row,
// another game, a filter, Undo, Open, Exit, the favourites switch) asks "Store the changes to X?".
// Store stores them as Update or Add does, Discard drops them, Cancel stays where the user was.

#include "editor_fixture.h"

#include <QAction>
#include <QTest>

#include <functional>

using namespace kiv;
using namespace kiv::test;

namespace {

const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n"
                                   "\"Infinite Health\n80012345 03E7\n"
                                   "\"Max Ammo\n80012346 0063\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n.end\n");

const QString kTyped = QStringLiteral("Infinite Health!");

void trigger(const EditorFixture& f, const char* item) {
    f.get<QAction>(item)->trigger();
}

// A stored step (Max Ammo renamed), then the first cheat's description typed and not stored.
void typeIntoFirstCheat(EditorFixture& f) {
    f.clickGame(0);
    f.clickCheat(1);
    f.line("txtDescription")->setText(QStringLiteral("More Ammo"));
    f.button("btnUpdate")->click();
    f.clickCheat(0);
    QTest::keyClick(f.line("txtDescription"), Qt::Key_End);
    QTest::keyClicks(f.line("txtDescription"), QStringLiteral("!"));
}

// What leaving does, and whether it went on; the bytes where the result of the store lands.
struct Leaving {
    std::function<void(EditorFixture&)> leave;
    std::function<bool(EditorFixture&)> wentOn;
    std::function<std::string(EditorFixture&)> bytes;
};

std::string documentText(EditorFixture& f) {
    return f.text();
}

std::string savedDatabase(EditorFixture& f) {
    return f.readFile(f.path("codelist.inf"));
}

} // namespace

Q_DECLARE_METATYPE(Leaving)

class TypedEditsTest : public QObject {
    Q_OBJECT
private slots:
    void leavingAsksToStoreTheTypedChanges_data() {
        QTest::addColumn<Leaving>("leaving");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("stored"); // the bytes hold the typed description
        QTest::addColumn<bool>("wentOn");
        const Leaving otherRow{
            [](EditorFixture& f) { f.clickCheat(1); },
            [](EditorFixture& f) { return f.line("txtDescription")->text() == QStringLiteral("More Ammo"); },
            documentText};
        const Leaving otherGame{
            [](EditorFixture& f) { f.clickGame(1); },
            [](EditorFixture& f) { return f.line("txtGameName")->text() == QStringLiteral("Virus-Z"); }, documentText};
        const Leaving filter{[](EditorFixture& f) { f.button("opGameList1")->click(); },
                             [](EditorFixture& f) { return f.gameNames() == QStringList{QStringLiteral("Virus-Z")}; },
                             documentText};
        const Leaving undo{[](EditorFixture& f) { trigger(f, "mnuEditUndo"); },
                           [](EditorFixture& f) { return f.text().find("More Ammo") == std::string::npos; },
                           documentText};
        // Open and Exit then ask to save, answered Yes.
        const Leaving open{[](EditorFixture& f) {
                               f.prompts.answers.push_back(Answer::Yes);
                               f.prompts.files = {f.writeFile("other.inf", crlf("#Other#SLUS-00009\n.end\n"))};
                               trigger(f, "mnuFileOpen");
                           },
                           [](EditorFixture& f) { return f.gameNames() == QStringList{QStringLiteral("Other")}; },
                           savedDatabase};
        const Leaving exit{[](EditorFixture& f) {
                               f.prompts.answers.push_back(Answer::Yes);
                               trigger(f, "mnuFileExit");
                           },
                           [](EditorFixture& f) { return !f.window->isVisible(); }, savedDatabase};
        // The switch saves first; the saved database is the favourites file then.
        const Leaving favourites{
            [](EditorFixture& f) { trigger(f, "mnuEditSwitchToFavorites"); },
            [](EditorFixture& f) { return f.gameNames().isEmpty(); },
            [](EditorFixture& f) {
                return f.readFile(f.path(QFile::exists(f.path("favorites.inf")) ? "favorites.inf" : "codelist.inf"));
            }};
        const std::pair<const char*, Leaving> leavings[] = {{"another row", otherRow},
                                                            {"another game", otherGame},
                                                            {"a region", filter},
                                                            {"Undo", undo},
                                                            {"Open", open},
                                                            {"Exit", exit},
                                                            {"favourites", favourites}};
        for (const auto& [name, leaving] : leavings) {
            // A stored change is not undone at once: it is the step done last now.
            const bool storeGoesOn = std::string_view(name) != "Undo";
            QTest::addRow("%s, Store", name) << leaving << Answer::Yes << true << storeGoesOn;
            QTest::addRow("%s, Discard", name) << leaving << Answer::No << false << true;
            QTest::addRow("%s, Cancel", name) << leaving << Answer::Cancel << false << false;
        }
    }
    void leavingAsksToStoreTheTypedChanges() {
        QFETCH(Leaving, leaving);
        QFETCH(Answer, answer);
        QFETCH(bool, stored);
        QFETCH(bool, wentOn);
        EditorFixture f;
        f.start(kDatabase);
        typeIntoFirstCheat(f);
        f.prompts.forget();
        f.prompts.answers = {answer};
        leaving.leave(f);
        QCOMPARE(f.prompts.messages.at(0).request.text, QStringLiteral("Store the changes to 'Infinite Health'?"));
        QCOMPARE(f.prompts.messages.at(0).request.captions,
                 QStringList({QStringLiteral("&Store"), QStringLiteral("&Discard"), QStringLiteral("Cancel")}));
        const std::string bytes = leaving.bytes(f);
        QCOMPARE(bytes.find(kTyped.toStdString()) != std::string::npos, stored);
        QVERIFY(bytes.find("\"Infinite Health\r\n") != std::string::npos || stored);
        QCOMPARE(leaving.wentOn(f), wentOn);
        if (answer == Answer::Cancel) {
            // Where the user was: the cheat with the typed text, its row selected, nothing else asked.
            QCOMPARE(f.prompts.messages.size(), std::size_t{1});
            QCOMPARE(f.line("txtDescription")->text(), kTyped);
            QCOMPARE(f.selectedGame(), 0);
            QCOMPARE(f.cheats()->currentRow(), 0);
            QVERIFY(f.button("opGameList3")->isChecked());
        }
    }

    // Store is Update or Add: the same check first, which can refuse the fields and keep the user there.
    void storeChecksAndStoresAsUpdateOrAddDo_data() {
        QTest::addColumn<std::function<void(EditorFixture&)>>("type");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored"); // a line the text holds afterwards
        QTest::addColumn<QString>("shownGame");
        using Type = std::function<void(EditorFixture&)>;
        QTest::newRow("a new cheat") << Type([](EditorFixture& f) {
            f.clickGame(0);
            f.button("btnAdd")->click();
            f.line("txtDescription")->setText(QStringLiteral("New Cheat"));
            f.multi("txtCodes")->setPlainText(QStringLiteral("80000000 0001"));
        }) << QStringList{QStringLiteral("Store the changes to the new cheat?")}
                                     << QStringLiteral("\"New Cheat") << QStringLiteral("Virus-Z");
        QTest::newRow("the game's name") << Type([](EditorFixture& f) {
            f.clickGame(0);
            f.line("txtGameName")->setText(QStringLiteral("Demo Game 2"));
        }) << QStringList{QStringLiteral("Store the changes to 'Demo Game'?")}
                                         << QStringLiteral("#Demo Game 2#SLUS-00000") << QStringLiteral("Virus-Z");
        QTest::newRow("codes the check refuses")
            << Type([](EditorFixture& f) {
                   f.clickGame(0);
                   f.clickCheat(0);
                   f.multi("txtCodes")->setPlainText(QStringLiteral("80012345 03E"));
               })
            << QStringList{QStringLiteral("Store the changes to 'Infinite Health'?"),
                           QStringLiteral("The game shark codes should be valid hex codes.\r\n"
                                          "The values should be in the format ???????? ????")}
            << QStringLiteral("80012345 03E7") << QStringLiteral("Demo Game");
    }
    void storeChecksAndStoresAsUpdateOrAddDo() {
        QFETCH(std::function<void(EditorFixture&)>, type);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        QFETCH(QString, shownGame);
        EditorFixture f;
        f.start(kDatabase);
        type(f);
        f.prompts.answers = {Answer::Yes};
        f.clickGame(1);
        QCOMPARE(f.prompts.texts(), messages);
        QVERIFY(f.text().find(stored.toStdString() + "\r\n") != std::string::npos);
        QCOMPARE(f.line("txtGameName")->text(), shownGame);
        QCOMPARE(f.gameNames().at(f.selectedGame()), shownGame);
    }
};

QTEST_MAIN(TypedEditsTest)

#include "typed_edits_test.moc"
