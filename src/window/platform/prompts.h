#pragma once
// Every message box, input box and file dialog of the window goes through this interface, so that
// tests can answer them and read back what was asked.

#include <QString>
#include <QStringList>

class QWidget;

namespace kiv {

enum class MessageIcon { Information, Question, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString title;
    QString text; // lines joined by CR LF, as the database's messages are
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    Answer defaultAnswer = Answer::Ok;
    // Captions of the buttons in their order (Yes, No, Cancel), with their access letters, where a
    // question's answers read better as what they do ("&Store", "&Discard"); empty: the standard ones.
    QStringList captions = {};
};

// A file dialog. `filter` is the "description|pattern|..." text of the database's dialogs.
struct FileRequest {
    QString filter;
    QString title;
    QString initialDirectory;
    QString fileName; // save dialogs only: the name the dialog starts with
};

// An input box: one line of text.
struct InputRequest {
    QString title;
    QString prompt;
    QString initial; // the text the field starts with
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer message(QWidget* owner, const MessageRequest& request) = 0;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString openFile(QWidget* owner, const FileRequest& request) = 0;
    virtual QString saveFile(QWidget* owner, const FileRequest& request) = 0;
    // Several existing files at once; none when the user cancelled. `fileName` is not used.
    virtual QStringList openFiles(QWidget* owner, const FileRequest& request) = 0;
    // An existing folder, or an empty text when the user cancelled. Only `title` and `initialDirectory`
    // are used.
    virtual QString chooseFolder(QWidget* owner, const FileRequest& request) = 0;
    // The text entered; a cancelled box answers an empty text.
    virtual QString input(QWidget* owner, const InputRequest& request) = 0;
};

// The real dialogs: QMessageBox and QFileDialog.
class QtPrompts : public Prompts {
public:
    Answer message(QWidget* owner, const MessageRequest& request) override;
    QString openFile(QWidget* owner, const FileRequest& request) override;
    QString saveFile(QWidget* owner, const FileRequest& request) override;
    QStringList openFiles(QWidget* owner, const FileRequest& request) override;
    QString chooseFolder(QWidget* owner, const FileRequest& request) override;
    QString input(QWidget* owner, const InputRequest& request) override;
};

// "KIV Database File (*.inf)|*.inf|All files (*.*)|*.*" as the name filters of a Qt file dialog.
QString qtNameFilters(const QString& filter);

// Where a save dialog starts: the request's file name when it names a folder too (in either separator on
// Windows), else that name in the request's starting folder.
QString saveDialogStart(const FileRequest& request);

} // namespace kiv
