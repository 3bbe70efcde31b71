// The window's layout: fixed size, every caption readable, no control over another.

#include "editor_fixture.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

QString captionOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text().remove(QLatin1Char('&'));
    }
    return {};
}

// What a control covers: neighbouring toggle buttons share their border pixel, as designed, and a
// label's box may reach under the field below it while its text may not.
QRect footprint(const QWidget* control) {
    if (qobject_cast<const QLabel*>(control)) {
        return {control->x() + 1, control->y(), control->width() - 2, control->fontMetrics().height()};
    }
    return control->geometry().adjusted(1, 1, -1, -1);
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowHasAFixedSizeAndItsCaption() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("codelist.inf[*] - ") + mainCaption());
        QVERIFY(mainCaption().startsWith(QStringLiteral("KIV Cheat Database Editor 1.61")));
        QVERIFY(!(f.window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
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
                 QStringLiteral("&Open|Ctrl+O/&Save|Ctrl+S/Save &As...|/-/&Import from HTML...|Ctrl+G/"
                                "&Merge Database...|Ctrl+M/&Export to ePSXe...|Ctrl+E/-/E&xit|"));
        QCOMPARE(f.get<QMenu>("mnuEdit")->title(), QStringLiteral("&Edit"));
        QCOMPARE(
            items("mnuEdit"),
            QStringLiteral(
                "&Undo|Ctrl+Z/&Redo|Ctrl+Y/-/Game &Info...|Ctrl+I/&Games Reviews...|Ctrl+R/-/&Find Cheat...|Ctrl+F/"
                "Find &Next|F3/-/&Delete Game|Shift+Del/&Text Editor|Ctrl+T/-/"
                "S&ort Games|/-/&Add to Favorites|Ctrl+A/&Switch to Favorites|Ctrl+L"));
        QCOMPARE(items("mnuHelp"), QStringLiteral("KIV Home Page|/Game Shark Code Creator Club Home Page|/"
                                                  "GameBuster's Paradise|/-/Virtual Game Station Home Page|/"
                                                  "Bleem! Home Page|/-/&About|"));
    }

    void everyCaptionFitsAndNoControlCoversAnother() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        for (QGroupBox* frame : f.window->findChildren<QGroupBox*>()) {
            const QList<QWidget*> controls = frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget* control : controls) {
                const QString caption = captionOf(control);
                if (!caption.isEmpty()) {
                    const int needed = control->fontMetrics().horizontalAdvance(caption);
                    QVERIFY2(needed <= control->contentsRect().width(), qPrintable(control->objectName()));
                }
                QVERIFY2(frame->rect().contains(control->geometry()), qPrintable(control->objectName()));
                for (QWidget* other : controls) {
                    if (other != control && !other->isHidden() && !control->isHidden()) {
                        QVERIFY2(!footprint(control).intersects(footprint(other)),
                                 qPrintable(control->objectName() + QLatin1Char('/') + other->objectName()));
                    }
                }
            }
        }
    }
};

QTEST_MAIN(LayoutTest)

#include "layout_test.moc"
