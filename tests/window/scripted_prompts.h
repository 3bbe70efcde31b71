#pragma once
// Prompts for tests: every message box and file dialog is recorded, and answered from a script
// (unscripted messages get their default answer, unscripted dialogs are cancelled).

#include "window/platform/prompts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace kiv::test {

struct RecordedMessage {
    MessageRequest request;
    Answer answer;
};

struct RecordedFileDialog {
    bool save = false;
    FileRequest request;
    enum class Kind { OneFile, SeveralFiles, Folder };
    Kind kind = Kind::OneFile;
};

class ScriptedPrompts : public Prompts {
public:
    std::deque<Answer> answers;
    std::deque<QString> files;         // answers of the open, save and folder dialogs, in order
    std::deque<QStringList> fileLists; // answers of the dialogs that open several files
    std::vector<RecordedMessage> messages;
    std::vector<RecordedFileDialog> dialogs;
    std::deque<QString> inputs; // answers of the input boxes; unscripted ones are cancelled
    std::vector<InputRequest> inputRequests;

    Answer message(QWidget*, const MessageRequest& request) override {
        Answer answer = request.defaultAnswer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        messages.push_back({request, answer});
        return answer;
    }
    QString openFile(QWidget*, const FileRequest& request) override { return fileAnswer(false, request); }
    QString saveFile(QWidget*, const FileRequest& request) override { return fileAnswer(true, request); }
    QStringList openFiles(QWidget*, const FileRequest& request) override {
        dialogs.push_back({false, request, RecordedFileDialog::Kind::SeveralFiles});
        if (fileLists.empty()) {
            return {};
        }
        QStringList answer = fileLists.front();
        fileLists.pop_front();
        return answer;
    }
    QString chooseFolder(QWidget*, const FileRequest& request) override {
        return fileAnswer(false, request, RecordedFileDialog::Kind::Folder);
    }
    QString input(QWidget*, const InputRequest& request) override {
        inputRequests.push_back(request);
        if (inputs.empty()) {
            return {};
        }
        QString answer = inputs.front();
        inputs.pop_front();
        return answer;
    }

    QStringList texts() const {
        QStringList all;
        for (const RecordedMessage& m : messages) {
            all << m.request.text;
        }
        return all;
    }
    void forget() {
        messages.clear();
        dialogs.clear();
        inputRequests.clear();
    }

private:
    QString fileAnswer(bool save, const FileRequest& request,
                       RecordedFileDialog::Kind kind = RecordedFileDialog::Kind::OneFile) {
        dialogs.push_back({save, request, kind});
        if (files.empty()) {
            return {};
        }
        QString answer = files.front();
        files.pop_front();
        return answer;
    }
};

} // namespace kiv::test
