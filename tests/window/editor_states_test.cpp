// The cheat editor as a whole: after each user event every control of the "Cheat" and "Cheats" frames
// must show the state the editor is in (enabled, ticked, text, caption, colour, the modified mark).
// Each row drives the real window and compares a snapshot of all controls with the expected one.

#include "editor_fixture.h"
#include "window/widgets/control_colours.h"

#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace kiv;
using namespace kiv::test;

namespace {

// One cheat for each kind of entry the editor shows differently: a comment, wildcards with
// extensions, an extension group (&), a reversed and a normal joker (the byte A7 with R or N),
// extensions without a wildcard, and a name with no codes. The rows click games and cheats by
// position, so an entry added or moved here shifts their numbers, and kDemoCheats has to follow.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n"
                                   "\"Infinite Health\n.Keep it full\n80012345 03E7\n"
                                   "\"Level Select\n300A0000 00??\n$01 Forest\n$02 Cave\n"
                                   "&Worlds\n$01 One\n$02 Two\n"
                                   "\xA7R Joker Move\nD0012345 ????\n"
                                   "\xA7N Joker Jump\nD0012346 ????\n"
                                   "\"No Wildcard\n80000000 0001\n$01 Stale\n"
                                   "\"Bare\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n.end\n");

// The names of Demo Game's cheats in file order, joined as take() joins them; position 0 is
// Infinite Health and 6 is Bare.
const std::string kDemoCheats = "Infinite Health|Level Select|Worlds|Joker Move|Joker Jump|No Wildcard|Bare";

// CE A9 is the UTF-8 form of U+03A9, the character the last rows insert. Messages are compared as
// UTF-8, so it is written as bytes here.
const char* const kOmegaRefused = "The character \"\xCE\xA9\" cannot be stored in the cheat database.\r\n"
                                  "The database holds only the characters of the Windows-1252 character set.";

// The state of one control, written as letters: e/d enabled or disabled, w/f window or button-face
// colour, 1/0 ticked or down, g green; then ":" and the text it shows, if any.
using Snapshot = std::map<std::string, std::string>;

// isEnabled() is also false when a parent is disabled, so a frame switched off as a whole shows as
// "d" in its controls.
std::string enabled(const QWidget* w) {
    return w->isEnabled() ? "e" : "d";
}
std::string colour(const QWidget* w) {
    return hasEditableColour(w) ? "w" : "f";
}
std::string ticked(const QAbstractButton* b) {
    return b->isChecked() ? "1" : "0";
}
// "f" here means an unmarked button, so Update reads "ef" when it can be pressed and "eg" when
// there is also a typed change to store.
std::string mark(const QPushButton* b) {
    return isMarked(b) ? "g" : "f";
}

// `credits` is what the status line showed at start: the credit line.
Snapshot take(const EditorFixture& f, const QString& credits) {
    Snapshot s;
    // Name and ID are recorded without a colour letter, so their states read "e:Demo Game" where
    // the fields below read "ew:Infinite Health".
    for (const char* name : {"txtGameName", "txtID"}) {
        s[name] = enabled(f.line(name)) + ":" + f.line(name)->text().toStdString();
    }
    for (const char* name : {"txtDescription", "txtComments"}) {
        s[name] = enabled(f.line(name)) + colour(f.line(name)) + ":" + f.line(name)->text().toStdString();
    }
    // toPlainText() separates lines with a bare \n, which is why expected texts have \n although
    // the database text has \r\n.
    for (const char* name : {"txtCodes", "txtExtensions"}) {
        s[name] = enabled(f.multi(name)) + colour(f.multi(name)) + ":" + f.multi(name)->toPlainText().toStdString();
    }
    s["btnGetID"] = enabled(f.button("btnGetID"));
    for (const char* name : {"chkJoker", "chkCodeExtensionsOnly"}) {
        s[name] = enabled(f.check(name)) + ticked(f.check(name));
    }
    // The joker options are push buttons that stay down, so they are fetched as buttons and not as
    // check boxes.
    for (const char* name : {"optJoker0", "optJoker1"}) {
        s[name] = enabled(f.button(name)) + ticked(f.button(name));
    }
    s["btnUpdate"] = enabled(f.button("btnUpdate")) + mark(f.button("btnUpdate"));
    // Add has no letter for enabled; its mark and its caption tell whether the editor is in adding
    // mode.
    s["btnAdd"] = mark(f.button("btnAdd")) + ":" + f.button("btnAdd")->text().toStdString();
    s["btnRemove"] = enabled(f.button("btnRemove"));
    // This is the current row, -1 for none. It can stay on a cheat while the editor shows
    // something else, as the rows "add from cheat editing" and "remove answered no" expect.
    s["lstCheats"] = std::to_string(f.cheats()->currentRow()) + ":" + f.cheatNames().join(u'|').toStdString();
    // The window's own focusWidget() remembers its focused child even while the window is not
    // active, so the rows need no activation.
    s["focus"] = f.window->focusWidget() ? f.window->focusWidget()->objectName().toStdString() : std::string();
    // The credit line is folded into one word so that the rows do not depend on its text.
    s["status"] = f.status() == credits ? "credits" : f.status().toStdString();
    s["lstGames"] = std::to_string(f.selectedGame()) + ":" + f.gameNames().join(u'|').toStdString();
    return s;
}

// The expected states, as the editor's states table gives them; rows then override single controls.
struct Expect {
    // Only the controls entered here are compared. idle() and the states built on it leave out
    // "lstGames", and "focus" is entered only by adding() and by single rows, so a row that cares
    // about either has to set it.
    Snapshot s;
    // A later value replaces an earlier one for the same control, so the helpers below start from
    // a general state and override it. The reference returned by a chain is copied into an Expect
    // before the temporary it belongs to is gone.
    Expect& set(const char* control, const std::string& state) {
        s[control] = state;
        return *this;
    }
    Expect& list(int selected, const std::string& names) {
        return set("lstCheats", std::to_string(selected) + ":" + names);
    }
    Expect& focus(const std::string& control) { return set("focus", control); }
};

// Idle: everything disabled and empty, Update disabled, Add captioned "&Add", Remove enabled.
Expect idle() {
    // This is the state with a game's cheats still listed and none selected. Rows in which no game
    // is open, or in which the list was just refilled, override Remove to "d".
    Expect e;
    e.set("txtGameName", "d:").set("txtID", "d:").set("btnGetID", "d");
    for (const char* field : {"txtDescription", "txtComments", "txtCodes", "txtExtensions"}) {
        e.set(field, "df:");
    }
    e.set("chkJoker", "d0").set("chkCodeExtensionsOnly", "d0").set("optJoker0", "d0").set("optJoker1", "d0");
    e.set("btnUpdate", "df").set("btnAdd", "f:&Add").set("btnRemove", "e").set("status", "credits");
    return e.list(-1, kDemoCheats);
}

// Update can be pressed before anything was changed; only its mark, "eg", tells that there is a
// change. The cheat fields keep their idle state.
Expect gameEditing(const std::string& name = "Demo Game", const std::string& id = "SLUS-00000") {
    return idle()
        .set("txtGameName", "e:" + name)
        .set("txtID", "e:" + id)
        .set("btnGetID", "e")
        .set("btnUpdate", "ef")
        .set("btnRemove", "d");
}

Expect cheatEditing(int row, const std::string& description, const std::string& codes, const std::string& extensions) {
    return idle()
        .set("txtGameName", "d:Demo Game")
        .set("txtID", "d:SLUS-00000")
        .set("txtDescription", "ew:" + description)
        .set("txtComments", "ew:")
        .set("txtCodes", "ew:" + codes)
        .set("txtExtensions", (codes.find('?') != std::string::npos ? "ew:" : "df:") + extensions)
        .set("chkJoker", "e0")
        .set("chkCodeExtensionsOnly", "e0")
        .set("btnUpdate", "ef")
        .list(row, kDemoCheats);
}
// A stored cheat's codes are shown with a line end after each line, the last included. Text typed
// at the end therefore starts a new line.
Expect infiniteHealth() {
    return cheatEditing(0, "Infinite Health", "80012345 03E7\n", "").set("txtComments", "ew:Keep it full");
}
Expect levelSelect() {
    return cheatEditing(1, "Level Select", "300A0000 00??\n", "$01 Forest\n$02 Cave\n");
}

// Adding mode: every field enabled, the cheat fields empty, Update disabled, "&Save" on green.
Expect adding() {
    // Built from an empty cheat, then overridden: the extensions are open although there are no
    // codes yet, and name and ID can be edited because the cheat may go into another game.
    return cheatEditing(-1, "", "", "")
        .set("txtGameName", "e:Demo Game")
        .set("txtID", "e:SLUS-00000")
        .set("btnGetID", "e")
        .set("txtExtensions", "ew:")
        .set("btnUpdate", "df")
        .set("btnAdd", "g:&Save")
        .set("btnRemove", "d")
        .set("status", "Adding new cheat")
        .focus("txtGameName");
}

// After Save stored the plain cheat "New One": still adding, the cheat listed last.
Expect storedNewOne() {
    // The codes have no line end because the field keeps what was typed and is not filled again
    // from the database. The plain code has no wildcard, so the extensions are disabled. The focus
    // stays expected on txtGameName, where adding mode put it.
    return adding()
        .set("txtDescription", "ew:New One")
        .set("txtCodes", "ew:80000000 0001")
        .set("txtExtensions", "df:")
        .set("status", "credits")
        .list(-1, kDemoCheats + "|New One");
}

// Keys typed at the end of the field's text.
void type(QLineEdit* field, const char* keys) {
    // end(false) moves the cursor without selecting, so the keys are added instead of replacing
    // the text. They are sent straight to the field, which need not have the focus.
    field->end(false);
    QTest::keyClicks(field, QString::fromUtf8(keys));
}
void type(QPlainTextEdit* field, const char* keys) {
    // When the text ends with a line end, its end is an empty last line: "$03 Sea" typed after
    // "$02 Cave\n" becomes a line of its own.
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QString::fromUtf8(keys));
}
// The texts are set, not typed, so the key filter of the codes field plays no part. Name and ID
// are left alone: unless a row changes them, the cheat goes to the game they show.
void newCheat(const EditorFixture& f, const char* description, const char* codes) {
    f.line("txtDescription")->setText(QString::fromUtf8(description));
    f.multi("txtCodes")->setPlainText(QString::fromUtf8(codes));
}

// With no cheat selected, Update applies to the game itself.
void rename(const EditorFixture& f, const char* name) {
    f.clickGame(0);
    f.line("txtGameName")->setText(QString::fromUtf8(name));
    f.button("btnUpdate")->click();
}

// A row gets a window already started on kDatabase, runs its events and is then compared once.
// `messages` must list the prompts in order and in full; left out, it means that none may appear.
struct Row {
    const char* name;
    std::function<void(EditorFixture&)> events;
    Expect expected;
    std::vector<std::string> messages = {};
};

// Called once to name the rows and again by each test run to fetch one by its index, so it has to
// build the same list in the same order each time. The lambdas capture nothing and depend only on
// the fixture they are given.
std::vector<Row> rows() {
    return {
        {"loaded", [](EditorFixture&) {}, idle().set("btnRemove", "d").list(-1, "")},
        {"game clicked", [](EditorFixture& f) { f.clickGame(0); }, gameEditing()},
        {"game name typed",
         [](EditorFixture& f) {
             f.clickGame(0);
             type(f.line("txtGameName"), "x");
         },
         gameEditing("Demo Gamex").set("btnUpdate", "eg")},
        {"game name emptied",
         [](EditorFixture& f) {
             f.clickGame(0);
             // Emptying a field leaves the mark off: Update is still expected as "ef", while a
             // single typed letter in the row above gives "eg".
             f.line("txtGameName")->clear();
         },
         gameEditing("")},
        {"ID typed in capitals, ten at most",
         [](EditorFixture& f) {
             f.clickGame(0);
             // The stored ID already has ten characters, so the field is emptied to make room. Of
             // the eleven keys that follow the last is dropped: "sles-123456" becomes
             // "SLES-12345".
             f.line("txtID")->clear();
             type(f.line("txtID"), "sles-123456");
         },
         gameEditing("Demo Game", "SLES-12345").set("btnUpdate", "eg")},
        // Typed changes dropped when asked (the store question itself is tested on its own).
        {"selected game clicked again",
         [](EditorFixture& f) {
             f.clickGame(0);
             type(f.line("txtGameName"), "x");
             // Answers are queued before the event that asks. The click is a real mouse click,
             // since setting the current row to the one already current would cause nothing.
             f.prompts.answers = {Answer::No};
             f.clickGame(0);
         },
         gameEditing(),
         {"Store the changes to 'Demo Game'?"}},
        // What a click on each kind of entry shows.
        {"plain cheat, no wildcard",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
         },
         infiniteHealth()},
        {"plain cheat, wildcards",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
         },
         levelSelect()},
        {"extension group",
         [](EditorFixture& f) {
             f.clickGame(0);
             // A group has no codes of its own: the codes field is closed, the box for extensions
             // only is ticked, and the focus goes to the one field that matters.
             f.clickCheat(2);
         },
         cheatEditing(2, "Worlds", "", "$01 One\n$02 Two\n")
             .set("txtCodes", "df:")
             .set("txtExtensions", "ew:$01 One\n$02 Two\n")
             .set("chkCodeExtensionsOnly", "e1")
             .focus("txtExtensions")},
        {"joker, reversed",
         [](EditorFixture& f) {
             f.clickGame(0);
             // The R after the A7 byte makes this joker reversed, so the second option is down. A
             // joker's extensions stay closed despite its wildcards.
             f.clickCheat(3);
         },
         cheatEditing(3, "Joker Move", "D0012345 ????\n", "")
             .set("txtExtensions", "df:")
             .set("chkJoker", "e1")
             .set("optJoker0", "e0")
             .set("optJoker1", "e1")},
        {"joker, normal",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(4);
         },
         cheatEditing(4, "Joker Jump", "D0012346 ????\n", "")
             .set("txtExtensions", "df:")
             .set("chkJoker", "e1")
             .set("optJoker0", "e1")
             .set("optJoker1", "e0")},
        {"extensions kept without wildcard",
         [](EditorFixture& f) {
             f.clickGame(0);
             // The stored extension is still shown although the field is disabled, so text that no
             // wildcard uses is not lost from view.
             f.clickCheat(5);
         },
         cheatEditing(5, "No Wildcard", "80000000 0001\n", "$01 Stale\n")},
        {"entry without codes",
         [](EditorFixture& f) {
             f.clickGame(0);
             // With no codes stored, the extensions are open, unlike for a cheat whose codes
             // merely lack a wildcard.
             f.clickCheat(6);
         },
         cheatEditing(6, "Bare", "", "").set("txtExtensions", "ew:")},
        {"selected cheat clicked again",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             type(f.line("txtDescription"), "x");
             f.prompts.answers = {Answer::No};
             f.clickCheat(0);
         },
         infiniteHealth(),
         {"Store the changes to 'Infinite Health'?"}},
        // Reactions of the fields and check boxes.
        {"description typed",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             type(f.line("txtDescription"), "!");
         },
         infiniteHealth().set("txtDescription", "ew:Infinite Health!").set("btnUpdate", "eg")},
        {"description emptied",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             f.line("txtDescription")->clear();
         },
         infiniteHealth().set("txtDescription", "ew:")},
        {"comments typed",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             type(f.line("txtComments"), "!");
         },
         infiniteHealth().set("txtComments", "ew:Keep it full!").set("btnUpdate", "eg")},
        {"extensions typed",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             type(f.multi("txtExtensions"), "$03 Sea");
         },
         levelSelect().set("txtExtensions", "ew:$01 Forest\n$02 Cave\n$03 Sea").set("btnUpdate", "eg")},
        {"codes typed through the key filter",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(6);
             // Letters turn into capitals, and g and the hyphen are not accepted: of "a g-? 1f"
             // there remain A, space, ?, space, 1 and F.
             type(f.multi("txtCodes"), "a g-? 1f");
         },
         cheatEditing(6, "Bare", "A ? 1F", "").set("btnUpdate", "eg")},
        {"wildcard removed from the codes",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             // Taking the wildcard away closes the extensions but keeps their text, so putting a ?
             // back does not mean typing them again.
             f.multi("txtCodes")->setPlainText(QString::fromUtf8("300A0000 0011"));
         },
         levelSelect()
             .set("txtCodes", "ew:300A0000 0011")
             .set("txtExtensions", "df:$01 Forest\n$02 Cave\n")
             .set("btnUpdate", "eg")},
        {"joker ticked",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             // Ticking the joker box always starts with the first option, Normal, down, and counts
             // as a change.
             f.check("chkJoker")->click();
         },
         infiniteHealth().set("chkJoker", "e1").set("optJoker0", "e1").set("optJoker1", "e0").set("btnUpdate", "eg")},
        {"joker unticked",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(3);
             f.check("chkJoker")->click();
         },
         cheatEditing(3, "Joker Move", "D0012345 ????\n", "").set("btnUpdate", "eg")},
        {"joker unticked, codes without wildcard",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             // Ticking and unticking is no full return: the extensions end up open although the
             // codes have no wildcard. The rule is applied again only when the codes change, as
             // the row "codes changed after the joker was unticked" shows.
             f.check("chkJoker")->click();
             f.check("chkJoker")->click();
         },
         infiniteHealth().set("txtExtensions", "ew:").set("btnUpdate", "eg")},
        {"reversed chosen",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(4);
             // Unlike the joker box, the choice between the two options sets no mark: Update stays
             // "ef".
             f.button("optJoker1")->click();
         },
         cheatEditing(4, "Joker Jump", "D0012346 ????\n", "")
             .set("txtExtensions", "df:")
             .set("chkJoker", "e1")
             .set("optJoker0", "e0")
             .set("optJoker1", "e1")},
        {"only ticked",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             // The box empties and closes the codes and moves the focus to the extensions, again
             // without a mark.
             f.check("chkCodeExtensionsOnly")->click();
         },
         levelSelect().set("txtCodes", "df:").set("chkCodeExtensionsOnly", "e1").focus("txtExtensions")},
        {"only ticked and unticked",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             f.check("chkCodeExtensionsOnly")->click();
             // Unticking opens the codes field but does not bring the codes back; they were
             // emptied by the first click.
             f.check("chkCodeExtensionsOnly")->click();
         },
         levelSelect().set("txtCodes", "ew:").focus("txtCodes")},
        {"only unticked with no extensions",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             f.check("chkCodeExtensionsOnly")->click();
             // Infinite Health has no extensions, so that field stays closed after the unticking,
             // while Level Select's stays open in the row above.
             f.check("chkCodeExtensionsOnly")->click();
         },
         infiniteHealth().set("txtCodes", "ew:").focus("txtCodes")},
        // The Add command and Save.
        {"add from game editing",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
         },
         adding()},
        {"add from cheat editing",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             // The fields are emptied for the new cheat, but the list keeps Level Select as its
             // current row.
             f.button("btnAdd")->click();
         },
         adding().list(1, kDemoCheats)},
        {"insert in the cheat list",
         [](EditorFixture& f) {
             f.clickGame(0);
             // Insert in the list does what the Add button does, with the same result as the first
             // row of this group.
             QTest::keyClick(f.cheats(), Qt::Key_Insert);
         },
         adding()},
        {"typing in adding mode sets no mark",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             // The mark belongs to Update, which is disabled while adding, so typing leaves it at
             // "df".
             type(f.line("txtDescription"), "New");
         },
         adding().set("txtDescription", "ew:New")},
        {"save fails validation",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             // The codes are filled and the description is not, so the check stops at the
             // description and puts the focus there. The status still says that a cheat is being
             // added, since nothing was stored.
             f.multi("txtCodes")->setPlainText(QString::fromUtf8("80000000 0001"));
             f.button("btnAdd")->click();
         },
         adding().set("txtCodes", "ew:80000000 0001").set("txtExtensions", "df:").focus("txtDescription"),
         {"You should provide a cheat description."}},
        {"save stores and stays in adding mode",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             // The spaces around the name are expected to be gone both from the field and from the
             // list.
             newCheat(f, "  New One ", "80000000 0001");
             f.button("btnAdd")->click();
         },
         storedNewOne()},
        {"save twice stores once",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             newCheat(f, "New One", "80000000 0001");
             f.button("btnAdd")->click();
             // The fields still hold the stored cheat and adding mode goes on, so a second press
             // could add it again. The list must show "New One" once, and no message appears.
             f.button("btnAdd")->click();
         },
         storedNewOne()},
        {"save under a new game",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.line("txtGameName")->setText(QString::fromUtf8("Zed Game"));
             f.line("txtID")->setText(QString::fromUtf8("slus-99999")); // shown in capitals
             newCheat(f, "New One", "80000000 0001");
             // Storing into a game that did not exist leaves adding mode: the new game is listed
             // at row 2, selected, and open for editing with its one cheat.
             f.button("btnAdd")->click();
         },
         gameEditing("Zed Game", "SLUS-99999").list(-1, "New One").set("lstGames", "2:Demo Game|Virus-Z|Zed Game")},
        {"save under another game, then a cheat clicked",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.line("txtGameName")->setText(QString::fromUtf8("Virus-Z"));
             f.line("txtID")->setText(QString::fromUtf8("SLES-00000"));
             // The cheat goes into the existing Virus-Z, so the game list keeps two rows. If the
             // selection had stayed on Demo Game, the click on row 0 would show Infinite Health
             // instead of Max Money.
             newCheat(f, "New One", "80000000 0001");
             f.button("btnAdd")->click();
             f.clickCheat(0); // the list selected the game the cheat went into
         },
         cheatEditing(0, "Max Money", "80020000 FFFF\n", "")
             .set("txtGameName", "d:Virus-Z")
             .set("txtID", "d:SLES-00000")
             .set("lstGames", "1:Demo Game|Virus-Z")
             .list(0, "Max Money|New One")},
        // The Update command.
        {"update with a cheat",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             f.line("txtDescription")->setText(QString::fromUtf8("  Infinite Life "));
             // A successful Update closes the cheat: the list is filled again with the trimmed
             // name, nothing is selected and Remove is disabled.
             f.button("btnUpdate")->click();
         },
         idle()
             .set("btnRemove", "d")
             .list(-1, "Infinite Life|Level Select|Worlds|Joker Move|Joker Jump|No Wildcard|Bare")},
        {"update fails validation",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             // The value has three digits where four are needed. Setting the codes marks the
             // change, as in "wildcard removed from the codes", yet "ef" is expected here: the
             // refused Update takes the mark away and keeps the text.
             f.multi("txtCodes")->setPlainText(QString::fromUtf8("80012345 03E"));
             f.button("btnUpdate")->click();
         },
         infiniteHealth().set("txtCodes", "ew:80012345 03E").focus("txtCodes"),
         {"The game shark codes should be valid hex codes.\r\nThe values should be in the format ???????? ????"}},
        {"update without a cheat and without a change",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnUpdate")->click();
         },
         gameEditing()},
        {"update without a cheat renames", [](EditorFixture& f) { rename(f, "Demo Two"); }, gameEditing("Demo Two")},
        {"rename refused",
         [](EditorFixture& f) { rename(f, "Demo\tTwo"); },
         gameEditing("Demo\tTwo").focus("txtGameName"),
         {"Invalid characters in game name.\r\nDo not include # or tabs"}},
        // Remove, F5.
        {"remove answered yes",
         [](EditorFixture& f) {
             // Remove asks before it acts, so the answer has to be there before the button is
             // pressed.
             f.prompts.answers = {Answer::Yes};
             f.clickGame(0);
             f.clickCheat(1);
             f.button("btnRemove")->click();
         },
         idle().list(-1, "Infinite Health|Worlds|Joker Move|Joker Jump|No Wildcard|Bare"),
         {"Do you want to remove the selected cheat?"}},
        {"remove answered no",
         [](EditorFixture& f) {
             f.prompts.answers = {Answer::No};
             f.clickGame(0);
             f.clickCheat(1);
             f.button("btnRemove")->click();
         },
         idle().list(1, kDemoCheats), // the selection stays: only the editor is reset
         {"Do you want to remove the selected cheat?"}},
        {"delete in the cheat list",
         [](EditorFixture& f) {
             // Cancel counts as No: the cheat stays listed and selected, and only the editor is
             // reset.
             f.prompts.answers = {Answer::Cancel};
             f.clickGame(0);
             f.clickCheat(1);
             QTest::keyClick(f.cheats(), Qt::Key_Delete);
         },
         idle().list(1, kDemoCheats),
         {"Do you want to remove the selected cheat?"}},
        {"F5 in the cheat list",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             type(f.line("txtDescription"), "!");
             // F5 fills the list again and so drops its selection, but leaves the typed text and
             // its mark alone and asks nothing.
             QTest::keyClick(f.cheats(), Qt::Key_F5);
         },
         infiniteHealth()
             .set("txtDescription", "ew:Infinite Health!")
             .set("btnUpdate", "eg")
             .set("btnRemove", "d")
             .list(-1, kDemoCheats)},

        // Sequences across states.
        {"group, then a plain cheat",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(2);
             // The plain cheat has to undo what the group did: the codes open again and the box is
             // unticked.
             f.clickCheat(1);
         },
         levelSelect()},
        {"group, then the game",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(2);
             // Nothing was typed, so the change of state asks no question.
             f.clickGame(0);
         },
         gameEditing()},
        {"joker, then add",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(3);
             // A new cheat does not inherit the joker: the box is unticked and both options are up
             // and disabled, as adding() has them.
             f.button("btnAdd")->click();
         },
         adding().list(3, kDemoCheats)},
        {"adding mode, then the game",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.clickGame(0);
         },
         gameEditing()},
        {"another game clicked",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             type(f.line("txtDescription"), "!");
             f.prompts.answers = {Answer::No};
             // The question names the cheat being edited, not the game it belongs to.
             f.clickGame(1);
         },
         gameEditing("Virus-Z", "SLES-00000").list(-1, "Max Money"),
         {"Store the changes to 'Infinite Health'?"}},
        {"joker ticked in adding mode",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.check("chkJoker")->click();
         },
         adding().set("chkJoker", "e1").set("optJoker0", "e1").set("optJoker1", "e0").set("txtExtensions", "df:")},
        {"group saved in adding mode",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.line("txtDescription")->setText(QString::fromUtf8("Areas"));
             // Ticking the box closes the codes, so the group can be saved without any. After Save
             // the box stays ticked and the focus stays in the extensions.
             f.check("chkCodeExtensionsOnly")->click();
             f.multi("txtExtensions")->setPlainText(QString::fromUtf8("$01 One"));
             f.button("btnAdd")->click();
         },
         adding()
             .set("txtDescription", "ew:Areas")
             .set("txtCodes", "df:")
             .set("txtExtensions", "ew:$01 One")
             .set("chkCodeExtensionsOnly", "e1")
             .set("status", "credits")
             .focus("txtExtensions")
             .list(-1, kDemoCheats + "|Areas")},
        {"pasted codes are not filtered",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(6);
             // Inserting text stands for a paste. The filter works on key presses, so "zz-1"
             // arrives unchanged; the bad codes are left for Update to refuse.
             f.multi("txtCodes")->insertPlainText(QString::fromUtf8("zz-1"));
         },
         cheatEditing(6, "Bare", "zz-1", "").set("btnUpdate", "eg")},
        {"F5 in adding mode",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             type(f.line("txtDescription"), "New");
             // The typed description survives and adding goes on, but the status line returns to
             // the credits.
             QTest::keyClick(f.cheats(), Qt::Key_F5);
         },
         adding().set("txtDescription", "ew:New").set("status", "credits")},
        {"delete in adding mode",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             // While adding there is no cheat to remove, so Delete leaves adding mode without the
             // question.
             QTest::keyClick(f.cheats(), Qt::Key_Delete);
         },
         idle()},
        {"insert in adding mode saves",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             newCheat(f, "New One", "80000000 0001");
             // Insert follows the Add button here too: pressed while adding, it saves.
             QTest::keyClick(f.cheats(), Qt::Key_Insert);
         },
         storedNewOne()},
        {"save with a mismatched extension",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             newCheat(f, "New One", "800123?? 00FF");
             // The code has two wildcards and "$A" fills only one, so the extension does not fit
             // and the focus goes to it.
             f.multi("txtExtensions")->setPlainText(QString::fromUtf8("$A Ten"));
             f.button("btnAdd")->click();
         },
         adding()
             .set("txtDescription", "ew:New One")
             .set("txtCodes", "ew:800123?? 00FF")
             .set("txtExtensions", "ew:$A Ten")
             .focus("txtExtensions"),
         {"The code extension '$A Ten' does not match with the number of wild cards in the Game Shark code.\r\n"
          "The value should be in the format $xxxxx description"}},
        {"update with a missing group leaves the focus",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             f.multi("txtExtensions")->setPlainText(QString::fromUtf8("%Nowhere"));
             // The focus is put elsewhere on purpose: unlike other refusals, a missing group must
             // not move it.
             f.line("txtComments")->setFocus();
             f.button("btnUpdate")->click();
         },
         levelSelect().set("txtExtensions", "ew:%Nowhere").focus("txtComments"),
         {"The code extension group '%Nowhere' does not exists."}},
        {"rename to an empty name refused",
         [](EditorFixture& f) {
             f.clickGame(0);
             type(f.line("txtGameName"), "x"); // the mark, then nothing left
             f.line("txtGameName")->clear();
             f.button("btnUpdate")->click();
         },
         gameEditing("").focus("txtGameName").set("lstGames", "0:Demo Game|Virus-Z"),
         {"You should provide the name of the game."}},
        {"rename in letter case only", [](EditorFixture& f) { rename(f, "DEMO game"); },
         gameEditing("DEMO game").set("lstGames", "0:DEMO game|Virus-Z")},
        {"add with no game selected", [](EditorFixture& f) { f.button("btnAdd")->click(); },
         adding().set("txtGameName", "e:").set("txtID", "e:").list(-1, "")},
        {"group, then add",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(2);
             f.button("btnAdd")->click();
         },
         adding().list(2, kDemoCheats)},
        {"adding mode, then a cheat",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.clickCheat(1);
         },
         levelSelect()},
        {"joker unticked and ticked again selects Normal",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(3);
             f.check("chkJoker")->click();
             // The cheat was reversed, but unticking drops that choice, so ticking again gives
             // Normal.
             f.check("chkJoker")->click();
         },
         cheatEditing(3, "Joker Move", "D0012345 ????\n", "")
             .set("txtExtensions", "df:")
             .set("chkJoker", "e1")
             .set("optJoker0", "e1")
             .set("optJoker1", "e0")
             .set("btnUpdate", "eg")},
        {"only ticked on a joker",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(3);
             // The two boxes do not exclude each other: the joker box and its reversed option stay
             // as they were while the codes are emptied.
             f.check("chkCodeExtensionsOnly")->click();
         },
         cheatEditing(3, "Joker Move", "", "")
             .set("txtCodes", "df:")
             .set("txtExtensions", "ew:")
             .set("chkJoker", "e1")
             .set("chkCodeExtensionsOnly", "e1")
             .set("optJoker0", "e0")
             .set("optJoker1", "e1")
             .focus("txtExtensions")},
        {"codes changed after the joker was unticked",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             f.check("chkJoker")->click();
             f.check("chkJoker")->click();
             // The codes end with a line end, so the 1 stands on a new line. The change also
             // closes the extensions that the unticking had opened.
             type(f.multi("txtCodes"), "1");
         },
         infiniteHealth().set("txtCodes", "ew:80012345 03E7\n1").set("btnUpdate", "eg")},
        {"codes emptied",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             // Emptied codes count as codes without a wildcard and close the extensions, unlike an
             // entry loaded without codes. As with the other fields, emptying sets no mark.
             f.multi("txtCodes")->clear();
         },
         levelSelect().set("txtCodes", "ew:").set("txtExtensions", "df:$01 Forest\n$02 Cave\n")},
        {"delete in the cheat list with no cheat selected",
         [](EditorFixture& f) {
             f.clickGame(0);
             // With no cheat to remove there is nothing to confirm, but the editor is still reset.
             QTest::keyClick(f.cheats(), Qt::Key_Delete);
         },
         idle()},
        {"update of an unchanged cheat",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(1);
             f.button("btnUpdate")->click();
         },
         idle().set("btnRemove", "d")},
        {"save trims the game name",
         [](EditorFixture& f) {
             f.clickGame(1);
             f.button("btnAdd")->click();
             // Game 1 is selected, yet the trimmed name and the ID are Demo Game's, so the cheat
             // must be stored there and that game shown. Untrimmed, the name would match no game.
             f.line("txtGameName")->setText(QString::fromUtf8("  Demo Game "));
             f.line("txtID")->setText(QString::fromUtf8("SLUS-00000"));
             newCheat(f, "New One", "80000000 0001");
             f.button("btnAdd")->click();
         },
         storedNewOne()},

        {"save with a blank name",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.line("txtGameName")->setText(QString::fromUtf8("   "));
             // setText puts in twelve characters and they are expected to stay: the limit of ten
             // applies to typed keys.
             f.line("txtID")->setText(QString::fromUtf8(" SLUS-00000 ")); // after the failing rule: kept
             f.button("btnAdd")->click();
         },
         adding().set("txtGameName", "e:").set("txtID", "e: SLUS-00000 "),
         {"You should provide the name of the game."}},
        {"save with a bad ID",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.line("txtID")->setText(QString::fromUtf8("SLUS-0001 "));
             f.button("btnAdd")->click();
         },
         adding().set("txtID", "e:SLUS-0001").focus("txtID"),
         {"The game id is invalid. It should have the format Szxx-0000.\r\nWhere z is L or C, and xx is: \r\n"
          "US for NTSC (US and Canada)\r\nES for PAL (Europe)\r\nPS for JAP (Japan)"}},
        {"arrow key in the cheat list",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             // Moving through the list by keyboard has to open a cheat just as a click does.
             QTest::keyClick(f.cheats(), Qt::Key_Down);
         },
         levelSelect()},
        {"F5 with no game checked out", [](EditorFixture& f) { QTest::keyClick(f.cheats(), Qt::Key_F5); },
         idle().set("btnRemove", "d").list(-1, "")},

        {"region pressed in adding mode",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.button("btnAdd")->click();
             // The region hides Demo Game, the game being added to, so the selection is lost and
             // adding mode ends.
             f.button("opGameList1")->click();
         },
         idle().set("btnRemove", "d").list(-1, "").set("lstGames", "-1:Virus-Z")},
        {"save under a new game the region hides",
         [](EditorFixture& f) {
             f.button("opGameList1")->click();
             // Demo Game is hidden by the region, so row 0 is Virus-Z here.
             f.clickGame(0);
             f.button("btnAdd")->click();
             f.line("txtGameName")->setText(QString::fromUtf8("Zed Game"));
             f.line("txtID")->setText(QString::fromUtf8("SLUS-99999"));
             newCheat(f, "New One", "80000000 0001");
             f.button("btnAdd")->click();
         },
         // Behind every header, the new game goes in at the list's own row count.
         gameEditing("Zed Game", "SLUS-99999").list(-1, "New One").set("lstGames", "1:Virus-Z|Zed Game")},
        {"save under a new game beyond the listed rows",
         [](EditorFixture& f) {
             f.button("opGameList2")->click(); // no game listed
             f.button("btnAdd")->click();
             f.line("txtGameName")->setText(QString::fromUtf8("Middle Game"));
             f.line("txtID")->setText(QString::fromUtf8("SLUS-99999"));
             newCheat(f, "New One", "80000000 0001");
             // The cheat is stored, as the list with "New One" shows, but the game list stays
             // empty and has no row to select, so the editor becomes idle instead of opening the
             // new game.
             f.button("btnAdd")->click();
         },
         idle().set("btnRemove", "d").list(-1, "New One").set("lstGames", "-1:")},
        {"rename keeps the fields as they stand", [](EditorFixture& f) { rename(f, "Demo Game 2 "); },
         gameEditing("Demo Game 2 ").set("lstGames", "0:Demo Game 2 |Virus-Z")},
        {"rename with the mark but the same key",
         [](EditorFixture& f) {
             f.clickGame(0);
             type(f.line("txtGameName"), "x");
             // The text is back to what it was, but the mark remains, so Update does run. It finds
             // the same name and ID, changes nothing, says nothing and clears the mark.
             QTest::keyClick(f.line("txtGameName"), Qt::Key_Backspace);
             f.button("btnUpdate")->click();
         },
         gameEditing().set("lstGames", "0:Demo Game|Virus-Z")},

        {"update fails on the game's own ID, the focus stays",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.line("txtID")->setText(QString::fromUtf8("SLUS-1")); // the rename checks no ID
             f.button("btnUpdate")->click();
             // The cheat opens under the game renamed to SLUS-1, so the next Update checks that ID
             // and refuses it. txtID is disabled while a cheat is edited and cannot take the
             // focus, which is expected to stay in the comments.
             f.clickCheat(0);
             f.line("txtComments")->setFocus();
             f.button("btnUpdate")->click();
         },
         infiniteHealth().set("txtID", "d:SLUS-1").focus("txtComments"),
         {"The game id is invalid. It should have the format Szxx-0000.\r\nWhere z is L or C, and xx is: \r\n"
          "US for NTSC (US and Canada)\r\nES for PAL (Europe)\r\nPS for JAP (Japan)"}},

        {"a character the database cannot hold is refused",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             // The refused character leaves no trace: text and mark are expected as they were
             // before the insertion.
             f.line("txtDescription")->insert(QString(QChar(0x03A9)));
         },
         infiniteHealth(),
         {kOmegaRefused}},
        {"a character the database cannot hold is refused in the codes",
         [](EditorFixture& f) {
             f.clickGame(0);
             f.clickCheat(0);
             f.multi("txtCodes")->insertPlainText(QString(QChar(0x03A9)) + QStringLiteral("??"));
         },
         infiniteHealth(),
         {kOmegaRefused}},
        {"a key beyond the ID's ten characters changes nothing",
         [](EditorFixture& f) {
             f.clickGame(0);
             // The ID is full with ten characters, so the key is dropped and must not set the mark
             // either.
             type(f.line("txtID"), "1");
         },
         gameEditing()},
    };
}

} // namespace

class EditorStatesTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlShowsTheEditorsState_data() {
        QTest::addColumn<int>("row");
        const std::vector<Row> all = rows();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // The data column holds just the index; the name serves to pick out a row on the
            // command line and in reports.
            QTest::newRow(all[i].name) << static_cast<int>(i);
        }
    }
    void everyControlShowsTheEditorsState() {
        QFETCH(int, row);
        // A copy is needed: at() refers into the temporary vector that rows() returns, which is
        // gone at the end of this statement.
        const Row r = rows().at(static_cast<std::size_t>(row));
        EditorFixture f;
        f.start(kDatabase);
        // Read before the events, because they may change the status line.
        const QString credits = f.status();
        r.events(f);
        const Snapshot actual = take(f, credits);
        std::string wrong;
        // at() throws for a name that take() does not record, so a misspelt control in a row fails
        // instead of being passed over. All differences are gathered first, so that one run shows
        // the whole wrong state.
        for (const auto& [control, state] : r.expected.s) {
            if (actual.at(control) != state) {
                wrong += "\n   " + control + ": expected \"" + state + "\", shows \"" + actual.at(control) + '"';
            }
        }
        QVERIFY2(wrong.empty(), wrong.c_str());
        std::vector<std::string> messages;
        for (const QString& text : f.prompts.texts()) {
            messages.push_back(text.toStdString());
        }
        // Number, order and wording must agree, so an unexpected prompt fails the row even when
        // every control is right; the failure prints what was really shown.
        QVERIFY2(messages == r.messages, f.prompts.texts().join(QStringLiteral("\n---\n")).toUtf8().constData());
    }
};

// Creates the QApplication that the widgets need and runs the test class once for all rows.
QTEST_MAIN(EditorStatesTest)

#include "editor_states_test.moc"
