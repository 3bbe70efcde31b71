// The window's layout: the designed size that grows, every caption readable with room to its edges, no
// control over another or over its frame's edge; the import dialog's captions and ID whole.

#include "editor_fixture.h"

#include "window/form_import_html.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

// Measures the laid-out window and the import dialog in the font and style in use, so the tests
// compare real pixel sizes and not design figures. The text taken here feeds captionFault, which
// answers with an empty string when a caption fits and otherwise with words to put after the
// control's name; footprint and contentTop give the rectangles and the upper limit for the checks
// on overlap and frames. The fit test applies all of them to each group box at two window sizes,
// while the dialog test uses captionFault alone. The remaining tests resize and reopen the window
// and spell out its menus.
QString captionOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // The ampersand marks the access letter and is not drawn, so "&Add" is measured as "Add".
        return button->text().remove(QLatin1Char('&'));
    }
    return {};
}

// What a control covers: neighbouring toggle buttons share their border pixel, as designed, and a
// label's box may reach under the field below it while its text may not.
QRect footprint(const QWidget* control) {
    if (qobject_cast<const QLabel*>(control)) {
        // One pixel is taken off each side, and the height is cut to one line of text. A label at
        // (10, 20) of 100 by 30 with a 13 pixel font covers (11, 20), 98 by 13.
        return {control->x() + 1, control->y(), control->width() - 2, control->fontMetrics().height()};
    }
    // Shrinking both rectangles forgives small overlaps. Buttons spanning columns 0 to 20 and 20
    // to 40 become 1 to 19 and 21 to 39 and pass; spans of 0 to 20 and 18 to 38 still meet in
    // column 19 and fail.
    return control->geometry().adjusted(1, 1, -1, -1);
}

// The room a button's caption keeps to the button's edges.
constexpr int kCaptionMargin = 4;

// What is wrong with how a caption shows: cut off, or touching its button's edges.
QString captionFault(const QWidget* control) {
    const QString caption = captionOf(control);
    // Lists, text fields and other controls without a caption end here and count as faultless.
    if (caption.isEmpty()) {
        return {};
    }
    const int needed = control->fontMetrics().horizontalAdvance(caption);
    // Must come before the QAbstractButton test, since a push button is one of those too and would
    // otherwise be judged by its size hint, without the margin.
    if (qobject_cast<const QPushButton*>(control)) {
        // The margin counts on both sides: a caption 40 pixels wide needs a button of at least 48.
        return needed + 2 * kCaptionMargin <= control->width() ? QString() : QStringLiteral(" touches its edges");
    }
    if (qobject_cast<const QAbstractButton*>(control)) { // a check box or option: the mark before the text
        // The size hint already includes the mark and the gap beside it, which the width of the
        // text alone would miss.
        return control->sizeHint().width() <= control->width() ? QString() : QStringLiteral(" is cut off");
    }
    // contentsRect leaves out the label's frame and margins, where no text is drawn.
    return needed <= control->contentsRect().width() ? QString() : QStringLiteral(" is cut off");
}

// Where a frame's controls may stand: below its top edge and its caption.
int contentTop(const QGroupBox* frame) {
    // The option is filled by hand because QGroupBox keeps its own initStyleOption protected. The
    // title and the sub-controls have to be set, since the style works out the caption's rectangle
    // from them.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QStyle* style = frame->style();
    // QRect's bottom() is the last row still inside, so one is added to get the first free row: a
    // frame top at 6 and a caption ending at 12 give 13.
    return std::max(style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame).top(),
                    style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame).bottom()) +
           1;
}

// Reports no discs, so the dialog test does not depend on the drives of the machine it runs on.
class NoDrives final : public DiscDrives {
public:
    std::vector<std::filesystem::path> systemCnfFiles() override { return {}; }
};

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Takes sizes before and after one resize and compares them name by name, then closes the
    // window and starts again to see the geometry restored.
    void theWindowGrowsFromItsDesignedSizeAndRemembersIt() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        const QSize designed = f.window->size();
        QCOMPARE(f.window->minimumSize(), designed);
        QVERIFY(f.window->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(mainCaption().startsWith(QStringLiteral("KIV Cheat Database Editor 1.61")));
        // Returns the sizes in the order of the names, so an index means the same control before
        // and after the resize.
        const auto sizes = [&](const char* const* names, std::size_t count) {
            std::vector<QSize> all;
            for (std::size_t i = 0; i < count; ++i) {
                all.push_back(f.get<QWidget>(names[i])->size());
            }
            return all;
        };
        const char* const growing[] = {"lstGames", "lstCheats", "txtCodes", "txtExtensions"};
        // lblCredits has to stay last: the comparison of kept sizes leaves out the final entry.
        const char* const kept[] = {"txtGameName", "txtID",       "txtDescription", "btnUpdate",
                                    "btnAdd",      "opGameList0", "chkJoker",       "lblCredits"};
        const std::vector<QSize> before = sizes(growing, std::size(growing));
        const std::vector<QSize> keptBefore = sizes(kept, std::size(kept));
        const QPoint creditsBefore = f.get<QWidget>("lblCredits")->pos();

        f.window->resize(designed + QSize(300, 200));
        const std::vector<QSize> after = sizes(growing, std::size(growing));
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Both directions must grow strictly. A control that only gets wider fails, and the
            // message names it.
            QVERIFY2(after[i].width() > before[i].width() && after[i].height() > before[i].height(), growing[i]);
        }
        const std::vector<QSize> keptAfter = sizes(kept, std::size(kept));
        // Stops one short, at index 6 of 0 to 7, because the credits label is checked by its
        // position and not by its size.
        for (std::size_t i = 0; i + 1 < keptAfter.size(); ++i) {
            QCOMPARE(keptAfter[i], keptBefore[i]);
        }
        QCOMPARE(f.get<QWidget>("lblCredits")->y(), creditsBefore.y() + 200); // the status line stays at the foot

        // The next start has the size and place the window had when it closed.
        f.window->move(40, 30);
        // Size and place are read back instead of reusing the numbers asked for, since the window
        // system may adjust them.
        const QSize closedSize = f.window->size();
        const QPoint closedAt = f.window->pos();
        QVERIFY(f.window->close());
        // f.window is the newly started window from here on. The closed one was 300 by 200 larger
        // than designed, so a start at the default size would not pass.
        f.startWithoutDatabase();
        QCOMPARE(f.window->size(), closedSize);
        QCOMPARE(f.window->pos(), closedAt);
    }

    // Flattens each menu into one string, so a missing, added or reordered item shows up in a
    // single comparison.
    void theMenusHoldTheirItemsInOrderWithTheirShortcuts() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        const auto items = [&](const char* menu) {
            QStringList shown;
            for (const QAction* action : f.get<QMenu>(menu)->actions()) {
                // An item is its text, a bar and its shortcut, with nothing after the bar if it
                // has none. The ampersands stay in, so access letters are checked too, and
                // toString gives the portable form, "Ctrl+O" on every platform.
                shown << (action->isSeparator() ? QStringLiteral("-")
                                                : action->text() + QLatin1Char('|') + action->shortcut().toString());
            }
            return shown.join(QLatin1Char('/'));
        };
        QCOMPARE(f.get<QMenu>("mnuFile")->title(), QStringLiteral("&File"));
        QCOMPARE(items("mnuFile"),
                 QStringLiteral("&Open|Ctrl+O/&Save|Ctrl+S/Save &As...|/-/&Import from HTML...|Ctrl+G/"
                                "&Merge Database...|Ctrl+M/&Export to ePSXe...|Ctrl+E/Import &Cheat Files...|/"
                                "Export Chea&ts...|/-/Recent &Files|/-/E&xit|"));
        QCOMPARE(f.get<QMenu>("mnuEdit")->title(), QStringLiteral("&Edit"));
        QCOMPARE(
            items("mnuEdit"),
            QStringLiteral(
                "&Undo|Ctrl+Z/&Redo|Ctrl+Y/-/Game &Info...|Ctrl+I/&Games Reviews...|Ctrl+R/-/&Find Cheat...|Ctrl+F/"
                "Find &Next|F3/Searc&h Database...|Ctrl+Shift+F/-/&Delete Game|Shift+Del/&Text Editor|Ctrl+T/-/"
                "S&ort Games|/Check Data&base...|/-/&Add to Favorites|Ctrl+A/&Switch to Favorites|Ctrl+L"));
        QCOMPARE(items("mnuHelp"), QStringLiteral("KIV Home Page|/Game Shark Code Creator Club Home Page|/"
                                                  "GameBuster's Paradise|/-/Virtual Game Station Home Page|/"
                                                  "Bleem! Home Page|/-/&About|"));
    }

    void everyCaptionFitsAndNoControlCoversAnother_data() {
        QTest::addColumn<QSize>("extra");
        // A default QSize is -1 by -1, so this row asks for one pixel less each way. The window's
        // minimum size, which equals the designed size, holds it there.
        QTest::newRow("designed size") << QSize();
        QTest::newRow("larger") << QSize(400, 300);
    }
    void everyCaptionFitsAndNoControlCoversAnother() {
        QFETCH(QSize, extra);
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        f.window->resize(f.window->size() + extra);
        for (QGroupBox* frame : f.window->findChildren<QGroupBox*>()) {
            // Direct children only: their geometry is relative to this frame, so it can be
            // compared with the frame's rectangle and with each other. Controls of a nested frame
            // are measured when the outer loop reaches that frame.
            const QList<QWidget*> controls = frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget* control : controls) {
                const QString name = control->objectName();
                const QString fault = captionFault(control);
                QVERIFY2(fault.isEmpty(), qPrintable(name + fault));
                QVERIFY2(frame->rect().contains(control->geometry()), qPrintable(name));
                QVERIFY2(control->y() >= contentTop(frame), qPrintable(name + QStringLiteral(" on the frame's edge")));
                for (QWidget* other : controls) {
                    // Hidden controls may share a place with others, so they are left out of the
                    // overlap check, though not of the checks above.
                    if (other != control && !other->isHidden() && !control->isHidden()) {
                        QVERIFY2(!footprint(control).intersects(footprint(other)),
                                 qPrintable(name + QLatin1Char('/') + other->objectName()));
                    }
                }
            }
        }
    }

    void theImportDialogShowsEveryCaptionAndAWholeId() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        // Declared before the dialog so that it outlives it. The dialog in turn goes before the
        // fixture, so its parent window never tries to delete an object on the stack.
        NoDrives drives;
        formImportHTML dialog(f.prompts, drives, realFileSystem(), f.window.get());
        dialog.fill({false, "Title", "Typed", "Cheats", "SLUS-00000", false});
        // Takes in descendants at every depth, unlike the frame test, because only each control's
        // own caption and width matter here.
        for (QWidget* control : dialog.findChildren<QWidget*>()) {
            const QString fault = captionFault(control);
            QVERIFY2(fault.isEmpty(), qPrintable(control->objectName() + fault));
        }
        auto* id = dialog.findChild<QLineEdit*>(QStringLiteral("txtID"));
        QStyleOptionFrame option;
        option.initFrom(id);
        const QRect textArea = id->style()->subElementRect(QStyle::SE_LineEditContents, &option, id);
        // Keeps 4 pixels spare beyond the text: an ID 70 pixels wide needs an area of at least 75.
        QVERIFY(id->fontMetrics().horizontalAdvance(id->text()) < textArea.width() - 4);
        QVERIFY(dialog.rect().contains(id->geometry()));
    }
};

// Creates the QApplication that fonts, styles and widgets depend on.
QTEST_MAIN(LayoutTest)

#include "layout_test.moc"
