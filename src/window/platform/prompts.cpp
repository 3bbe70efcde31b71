/*
 * Turns the window's requests for messages, input and files into Qt's modal dialogs, and turns
 * what the user did back into plain answers. A message request is mapped to Qt's icon and buttons
 * on the way in, and the button clicked is mapped to an Answer on the way out. The open and save
 * dialogs share one translation of the filter text, and the save dialog also gets a composed
 * starting path. No state is kept between calls, so they may come in any order.
 */
#include "window/platform/prompts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace kiv {

namespace {

QMessageBox::StandardButton standardButton(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

// Takes the parts in pairs, a description and its patterns: "Text|*.txt;*.cht" becomes "Text
// (*.txt *.cht)", since Qt wants the patterns in parentheses with spaces between them. A
// description that has a "(" is kept as it stands.
QString qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // The bound i + 1 drops a last description that has no pattern part; an empty filter splits
    // into one empty part and so gives an empty text.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The description already names its patterns ("(*.inf)"); use the pattern part when it does not.
        const QString& description = parts.at(i);
        const QString& patterns = parts.at(i + 1);
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") +
                              QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

Answer QtPrompts::message(QWidget* owner, const MessageRequest& request) {
    QMessageBox box(boxIcon(request.icon), request.title,
                    QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::NoButton,
                    owner);
    // Messages quote names and paths from outside, which are never markup.
    box.setTextFormat(Qt::PlainText);
    if (request.buttons == MessageButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    } else if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Escape and the title bar's button then count as No, so exec returns No for them and they
        // do not reach the Ok at the end.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Captions belong to these buttons by position. Surplus captions are ignored, a button the box
    // does not have is skipped, and buttons without a caption keep the standard one.
    const QList<QMessageBox::StandardButton> order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    for (qsizetype i = 0; i < request.captions.size() && i < order.size(); ++i) {
        if (QAbstractButton* button = box.button(order.at(i))) {
            button->setText(request.captions.at(i));
        }
    }
    // A button the box does not have (Ok in a question, the request's preset) changes nothing
    // here, and Qt picks the default itself.
    box.setDefaultButton(standardButton(request.defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    // Closing a question box with Escape or the title bar's button is Cancel.
    return request.buttons == MessageButtons::YesNoCancel ? Answer::Cancel : Answer::Ok;
}

// A cancelled box and an accepted but empty field both give a text that is empty.
QString QtPrompts::input(QWidget* owner, const InputRequest& request) {
    bool accepted = false;
    const QString text =
        QInputDialog::getText(owner, request.title, request.prompt, QLineEdit::Normal, request.initial, &accepted);
    return accepted ? text : QString();
}

QString QtPrompts::openFile(QWidget* owner, const FileRequest& request) {
    // Only existing files can be chosen; no read-only box.
    return QFileDialog::getOpenFileName(owner, request.title, request.initialDirectory, qtNameFilters(request.filter));
}

QStringList QtPrompts::openFiles(QWidget* owner, const FileRequest& request) {
    return QFileDialog::getOpenFileNames(owner, request.title, request.initialDirectory, qtNameFilters(request.filter));
}

QString QtPrompts::chooseFolder(QWidget* owner, const FileRequest& request) {
    return QFileDialog::getExistingDirectory(owner, request.title, request.initialDirectory);
}

QString saveDialogStart(const FileRequest& request) {
    // A bare name equals its own last part: "cheats.txt" goes on to be joined to the folder, while
    // "D:/out/cheats.txt" differs from "cheats.txt" and is returned as it is.
    if (!request.fileName.isEmpty() && QFileInfo(request.fileName).fileName() != request.fileName) {
        return request.fileName;
    }
    // With one kind of separator, a single test finds a trailing one: on Windows "C:\Data\"
    // becomes "C:/Data/" and gets no second slash. An empty file name leaves the folder with its
    // separator at the end.
    const QString folder = QDir::fromNativeSeparators(request.initialDirectory);
    return QDir::toNativeSeparators(folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                                    request.fileName);
}

QString QtPrompts::saveFile(QWidget* owner, const FileRequest& request) {
    // The callers add the extension and then ask before they overwrite a file: the question of the dialog
    // itself would be about the name without it.
    return QFileDialog::getSaveFileName(owner, request.title, saveDialogStart(request), qtNameFilters(request.filter),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

} // namespace kiv
