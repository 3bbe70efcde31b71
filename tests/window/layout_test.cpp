// The window's layout: the designed size that grows, every caption readable with room to its edges, no
// control over another or over its frame's edge; the import dialog's captions and ID whole.

#include "editor_fixture.h"

#include "window/html_import/form_import_html.h"
#include "window/widgets/option_button.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QStyleOptionFrame>
#include <QTest>

#include <cmath>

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

// What a control shows: a label's box may reach under the field below it while its text may not.
QRect shownArea(const QWidget* control) {
    if (qobject_cast<const QLabel*>(control)) {
        return {control->x(), control->y(), control->width(), control->fontMetrics().height()};
    }
    return control->geometry();
}

// What a control covers: neighbouring controls may share their border pixel, as the toggles do.
QRect footprint(const QWidget* control) {
    return qobject_cast<const QLabel*>(control) ? shownArea(control).adjusted(1, 0, -1, 0)
                                                : shownArea(control).adjusted(1, 1, -1, -1);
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

// The first row below the top edge that the style paints for the frame: the frame is painted alone and
// read down a column right of its caption, where the edge is what stands out from the frame's inside and
// from what is around it (a soft edge at a high scale fades into both).
int rowBelowPaintedEdge(QGroupBox* frame) {
    const qreal ratio = frame->devicePixelRatioF();
    QImage image((QSizeF(frame->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    frame->render(&image, {}, {}, QWidget::DrawWindowBackground);
    const int x = image.width() * 3 / 4;
    const int outside = qGray(image.pixel(x, 0));
    const int inside = qGray(image.pixel(x, image.height() / 2));
    constexpr int kVisible = 6; // grey levels
    int edge = -1;
    for (int y = 0; y < image.height() / 2; ++y) {
        const int grey = qGray(image.pixel(x, y));
        if (std::abs(grey - outside) > kVisible && std::abs(grey - inside) > kVisible) {
            edge = y;
        }
    }
    return static_cast<int>(std::ceil((edge + 1) / ratio));
}

// Two captions in one row read apart: the left one's text ends two spaces before the other begins.
QString captionsRunTogether(const QWidget* left, const QWidget* right) {
    const auto* first = qobject_cast<const QLabel*>(left);
    const auto* second = qobject_cast<const QLabel*>(right);
    if (!first || !second || first->text().isEmpty() || second->text().isEmpty() || first->x() >= second->x() ||
        shownArea(first).bottom() < second->y() || shownArea(second).bottom() < first->y()) {
        return {};
    }
    const int end = first->x() + first->fontMetrics().horizontalAdvance(first->text() + QStringLiteral("  "));
    return end <= second->x() ? QString() : first->objectName() + QStringLiteral(" runs into ") + second->objectName();
}

// Controls designed to stand against each other: the region toggles in a row on the list they filter,
// the find box and its button, the typed title's option over its frame's corner.
bool designedTogether(const QWidget* a, const QWidget* b) {
    const auto isToggle = [](const QWidget* w) { return qobject_cast<const OptionButton*>(w) != nullptr; };
    const auto named = [](const QWidget* w, const char* name) { return w->objectName() == QLatin1String(name); };
    const auto isPlainFrame = [](const QWidget* w) { return w->metaObject() == &QFrame::staticMetaObject; };
    const auto either = [&](auto one, auto other) { return (one(a) && other(b)) || (one(b) && other(a)); };
    const auto is = [&](const char* name) { return [named, name](const QWidget* w) { return named(w, name); }; };
    return either(isToggle, isToggle) || either(isToggle, is("lstGames")) || either(is("txtFind"), is("btnFind")) ||
           either(is("optGameTitle1"), isPlainFrame);
}

// What is wrong with the controls that `container` holds: a caption cut off or touching its button's
// edges, a control beyond `area` or above `firstRow`, controls covering each other or captions running
// together, a button without a free pixel to what stands around it. Empty when nothing is.
QString layoutFault(const QWidget* container, const QRect& area, int firstRow) {
    const QList<QWidget*> controls = container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* control : controls) {
        const QString name = control->objectName();
        if (const QString fault = captionFault(control); !fault.isEmpty()) {
            return name + fault;
        }
        if (!area.contains(control->geometry())) {
            return name + QStringLiteral(" beyond the room it may take");
        }
        if (control->y() < firstRow) {
            return name + QStringLiteral(" on the frame's edge");
        }
        for (const QWidget* other : controls) {
            if (other == control || other->isHidden() || control->isHidden() || designedTogether(control, other)) {
                continue;
            }
            if (footprint(control).intersects(footprint(other))) {
                return name + QStringLiteral(" covers ") + other->objectName();
            }
            if (const QString together = captionsRunTogether(control, other); !together.isEmpty()) {
                return together;
            }
            if (qobject_cast<const QPushButton*>(control) &&
                control->geometry().adjusted(-1, -1, 1, 1).intersects(shownArea(other))) {
                return name + QStringLiteral(" touches ") + other->objectName();
            }
        }
    }
    return {};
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
    void theWindowGrowsFromItsDesignedSizeAndRemembersIt() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        const QSize designed = f.window->size();
        QCOMPARE(f.window->minimumSize(), designed);
        QVERIFY(f.window->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(mainCaption().startsWith(QStringLiteral("KIV Cheat Database Editor 1.61")));
        const auto sizes = [&](const char* const* names, std::size_t count) {
            std::vector<QSize> all;
            for (std::size_t i = 0; i < count; ++i) {
                all.push_back(f.get<QWidget>(names[i])->size());
            }
            return all;
        };
        const char* const growing[] = {"lstGames", "lstCheats", "txtCodes", "txtExtensions"};
        const char* const kept[] = {"btnUpdate", "btnAdd", "opGameList0", "chkJoker", "lblCredits"};
        const std::vector<QSize> before = sizes(growing, std::size(growing));
        const std::vector<QSize> keptBefore = sizes(kept, std::size(kept));
        const QPoint creditsBefore = f.get<QWidget>("lblCredits")->pos();

        f.window->resize(designed + QSize(300, 200));
        const std::vector<QSize> after = sizes(growing, std::size(growing));
        for (std::size_t i = 0; i < after.size(); ++i) {
            QVERIFY2(after[i].width() > before[i].width() && after[i].height() > before[i].height(), growing[i]);
        }
        const std::vector<QSize> keptAfter = sizes(kept, std::size(kept));
        for (std::size_t i = 0; i + 1 < keptAfter.size(); ++i) {
            QCOMPARE(keptAfter[i], keptBefore[i]);
        }
        QCOMPARE(f.get<QWidget>("lblCredits")->y(), creditsBefore.y() + 200); // the status line stays at the foot

        // The next start has the size and place the window had when it closed.
        f.window->move(40, 30);
        const QSize closedSize = f.window->size();
        const QPoint closedAt = f.window->pos();
        QVERIFY(f.window->close());
        f.startWithoutDatabase();
        QCOMPARE(f.window->size(), closedSize);
        QCOMPARE(f.window->pos(), closedAt);
    }

    // The one-line fields take their share of a wider window, the ID up to what an ID needs; a text longer
    // than its field shows its start, also once the field has the focus.
    void theCheatFieldsGrowWithTheWindowAndShowTheStartOfALongText() {
        EditorFixture f;
        const std::string description = "Start of the description " + std::string(300, 'x');
        f.start(crlf("#Demo#SLUS-00000\n\"" + description + "\n80012345 03E7\n.end\n"));
        const char* const fields[] = {"txtGameName", "txtID", "txtDescription", "txtComments", "txtExtensions"};
        const auto widths = [&] {
            std::vector<int> all;
            for (const char* name : fields) {
                all.push_back(f.get<QWidget>(name)->width());
            }
            return all;
        };
        const std::vector<int> designed = widths();
        f.window->resize(f.window->size() + QSize(300, 0));
        const std::vector<int> wider = widths();
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            QVERIFY2(wider[i] > designed[i], fields[i]);
        }
        f.window->resize(f.window->size() + QSize(1200, 0));
        const std::vector<int> widest = widths();
        // The ID stops at its maximum, the others go on growing; the description gains about as much as
        // the extensions.
        for (const std::size_t i : {0, 2, 3, 4}) {
            QVERIFY2(widest[i] > wider[i], fields[i]);
        }
        QVERIFY(widest[1] < 2 * designed[1]);
        f.window->resize(f.window->size() + QSize(600, 0));
        QCOMPARE(f.line("txtID")->width(), widest[1]);
        QVERIFY(2 * (widest[2] - designed[2]) >= widest[4] - designed[4]);
        const QString fault = layoutFault(f.get<QWidget>("frmCheat"), f.get<QWidget>("frmCheat")->contentsRect(), 0);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        f.window->resize(f.window->minimumSize());
        f.clickGame(0);
        f.selectCheat(0);
        QLineEdit* shown = f.line("txtDescription");
        QCOMPARE(shown->cursorPosition(), 0);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        shown->setFocus();
        QTRY_COMPARE(shown->selectedText(), shown->text());
        QCOMPARE(shown->cursorPosition(), 0);
    }

    void theMenusHoldTheirItemsInOrderWithTheirShortcuts() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        const auto items = [&](const char* menu) {
            QStringList shown;
            for (const QAction* action : f.get<QMenu>(menu)->actions()) {
                shown << (action->isSeparator() ? QStringLiteral("-")
                                                : action->text() + QLatin1Char('|') + action->shortcut().toString());
            }
            return shown.join(QLatin1Char('/'));
        };
        QCOMPARE(f.get<QMenu>("mnuFile")->title(), QStringLiteral("&File"));
        QCOMPARE(items("mnuFile"),
                 QStringLiteral("&New|Ctrl+N/&Open|Ctrl+O/&Save|Ctrl+S/Save &As...|/-/&Import from HTML...|Ctrl+G/"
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
        QTest::newRow("designed size") << QSize();
        QTest::newRow("larger") << QSize(400, 300);
        QTest::newRow("much wider") << QSize(1400, 0);
    }
    void everyCaptionFitsAndNoControlCoversAnother() {
        QFETCH(QSize, extra);
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        f.window->resize(f.window->size() + extra);
        for (QGroupBox* frame : f.window->findChildren<QGroupBox*>()) {
            // A free row between the painted edge and the controls.
            const QString fault = layoutFault(frame, frame->contentsRect(), rowBelowPaintedEdge(frame) + 1);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void theImportDialogShowsEveryCaptionAndAWholeIdClearOfItsEdges() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        NoDrives drives;
        formImportHTML dialog(f.prompts, drives, realFileSystem(), f.window.get());
        dialog.fill({false, "Title", "Typed", "Cheats", "SLUS-00000", false});
        constexpr int kToTheEdge = 4;
        QString fault =
            layoutFault(&dialog, dialog.rect().adjusted(kToTheEdge, kToTheEdge, -kToTheEdge, -kToTheEdge), kToTheEdge);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const auto* frame = dialog.findChild<QLineEdit*>(QStringLiteral("txtCategory"))->parentWidget();
        fault = layoutFault(frame, frame->contentsRect(), frame->contentsRect().top());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        auto* id = dialog.findChild<QLineEdit*>(QStringLiteral("txtID"));
        QStyleOptionFrame option;
        option.initFrom(id);
        const QRect textArea = id->style()->subElementRect(QStyle::SE_LineEditContents, &option, id);
        QVERIFY(id->fontMetrics().horizontalAdvance(id->text()) < textArea.width() - 4);
        QVERIFY(dialog.rect().contains(id->geometry()));
    }
};

// Creates the QApplication that fonts, styles and widgets depend on.
QTEST_MAIN(LayoutTest)

#include "layout_test.moc"
