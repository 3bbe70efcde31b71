// Names and texts from a database or a file are shown as they are: a game or cheat name that looks like
// markup ("<b>", "<br>", as converted web pages leave them) is not rendered as rich text, which would
// hide its tags and show another name than the one acted on.

#include "editor_fixture.h"
#include "merge_review_answer.h"
#include "modal_dialog.h"
#include "window/cheat_files/cheat_file_game_dialog.h"
#include "window/merge/merge_review_dialog.h"
#include "window/platform/prompts.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

const QString kMarkupName = QStringLiteral("<b>Bold</b> Racer");

// The text as the label shows it: what selecting all of it gives.
QString shownText(QLabel* label) {
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendEvent(label, &selectAll);
    return label->selectedText();
}

} // namespace

class PlainTextTest : public QObject {
    Q_OBJECT
private slots:
    void aMessageShowsItsTextAsItIs() {
        QtPrompts prompts;
        const QString text = QStringLiteral("Do you want to delete '") + kMarkupName + QStringLiteral("#SLUS-00001'?");
        QString shown;
        whenModal<QMessageBox>([&shown](QMessageBox* box) {
            shown = shownText(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
            box->reject();
        });
        prompts.message(
            nullptr, {QStringLiteral("KIV"), text, MessageIcon::Question, MessageButtons::YesNoCancel, Answer::Cancel});
        QCOMPARE(shown, text);
    }

    void theMergeReviewNamesTheGameAsItIs() {
        EditorFixture f;
        f.start(crlf("#<b>Bold</b> Racer#SLUS-00001\n\"Lives\n80000000 0001\n.end\n"));
        f.prompts.files = {
            f.writeFile("other.inf", crlf("#<b>Bold</b> Racer#SLUS-00001\n\"Lives\n80000000 0002\n.end\n"))};
        QString shown;
        answerMergeReview("btnCancel", [&shown](MergeReviewDialog* review) {
            shown = shownText(review->findChild<QLabel*>(QStringLiteral("lblGame")));
        });
        f.get<QAction>("mnuFileMerge")->trigger();
        QVERIFY2(shown.startsWith(kMarkupName), qPrintable(shown));
    }

    void theFileQuestionNamesTheFileAsItIs() {
        ScriptedPrompts prompts;
        CheatFileGameDialog question(prompts, nullptr);
        whenModal<CheatFileGameDialog>([](CheatFileGameDialog* dialog) { dialog->reject(); });
        question.ask(kMarkupName + QStringLiteral(".cht"), "Game", "SLUS-00001");
        const QString shown = shownText(question.findChild<QLabel*>(QStringLiteral("lblFile")));
        QVERIFY2(shown.startsWith(kMarkupName + QStringLiteral(".cht does not")), qPrintable(shown));
    }
};

QTEST_MAIN(PlainTextTest)

#include "plain_text_test.moc"
