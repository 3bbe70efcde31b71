#pragma once
// The question an import of other emulators' cheat files asks about a file whose game lacks its name or
// ID: under which game its cheats go. The fields start with what the file suggests.

#include "window/platform/prompts.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kiv {

class CheatFileGameDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Import, Skip, Stop };

    CheatFileGameDialog(Prompts& prompts, QWidget* owner);

    // Asks about the file with the name and ID it suggests (Windows-1252; either may be empty).
    Choice ask(const QString& fileName, const std::string& name, const std::string& id);

    // After Import: the name and ID given, checked as the editor checks a game's name and ID.
    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    // The user asked to be asked no more: the other files go under the names and IDs they suggest.
    bool askNoMore() const;

    void reject() override; // Escape and Cancel: the file is left out

private:
    void onOkClicked();

    Prompts& prompts_;
    Choice choice_ = Choice::Skip;
    std::string name_;
    std::string id_;

    QLabel* lblFile = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtID = nullptr;
    QCheckBox* chkAskNoMore = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnStop = nullptr;
};

} // namespace kiv
