/*
 * Asks under which game the cheats of one file go. ask() fills the fields, runs the dialog and
 * returns what the button handlers left in choice_; after Import the checked texts are in name_
 * and id_. The same dialog can serve several files, since ask() sets the name, the ID and the
 * choice anew each time, while the tick box keeps its state between calls.
 */
#include "window/cheat_files/cheat_file_game_dialog.h"

#include "base/text.h"
#include "cheats/cheat_validation.h"
#include "interchange/page/import_dialog.h"
#include "window/widgets/database_text.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/text_guard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Import Cheat Files");

} // namespace

CheatFileGameDialog::CheatFileGameDialog(Prompts& prompts, QWidget* owner) : QDialog(owner), prompts_(prompts) {
    setObjectName(QStringLiteral("CheatFileGameDialog"));
    setWindowTitle(kCaption);
    setModal(true);

    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setTextFormat(Qt::PlainText); // a file's name is never markup
    lblFile->setWordWrap(true);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtID = new QLineEdit(this);
    txtID->setObjectName(QStringLiteral("txtID"));
    chkAskNoMore =
        new QCheckBox(QStringLiteral("&Ask no more: the other files go under the names and IDs they give"), this);
    chkAskNoMore->setObjectName(QStringLiteral("chkAskNoMore"));
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnStop = buttons->addButton(QStringLiteral("&Stop Import"), QDialogButtonBox::DestructiveRole);
    btnStop->setObjectName(QStringLiteral("btnStop"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Game &name:"), txtName);
    fields->addRow(QStringLiteral("Game &ID:"), txtID);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addLayout(fields);
    layout->addWidget(chkAskNoMore);
    layout->addWidget(buttons);
    setTabSequence({txtName, txtID, chkAskNoMore});
    // The buttons in the order the box shows them on this platform.
    QWidget* previous = chkAskNoMore;
    // The box's layout can also hold items that are not buttons, such as stretches; the cast gives
    // null for those and they are passed over.
    for (int i = 0; i < buttons->layout()->count(); ++i) {
        if (auto* button = qobject_cast<QPushButton*>(buttons->layout()->itemAt(i)->widget())) {
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
    setAccessibleNames({{txtName, "Game name"},
                        {txtID, "Game ID"},
                        {chkAskNoMore, "Ask no more"},
                        {btnOK, "OK"},
                        {btnCancel, "Cancel: leave the file out"},
                        {btnStop, "Stop the import"}});

    for (QLineEdit* field : {txtName, txtID}) {
        new TextGuard(field, [this](const QString& character) {
            prompts_.message(this, {kCaption, unstorableCharacterMessage(character)});
        });
    }
    // The buttons are connected one by one rather than through the box's accepted and rejected
    // signals, because a button with the destructive role sets off neither of them.
    connect(btnOK, &QPushButton::clicked, this, &CheatFileGameDialog::onOkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &CheatFileGameDialog::reject);
    connect(btnStop, &QPushButton::clicked, this, [this] {
        choice_ = Choice::Stop;
        // This closes through done() and not reject(), because reject() would set the choice back
        // to Skip and the stop would be lost.
        done(QDialog::Rejected);
    });
}

CheatFileGameDialog::Choice CheatFileGameDialog::ask(const QString& fileName, const std::string& name,
                                                     const std::string& id) {
    lblFile->setText(fileName + QStringLiteral(" does not give the game's name and ID. Under which game do its "
                                               "cheats go? (Cancel leaves the file out.)"));
    txtName->setText(toQString(name));
    txtID->setText(toQString(id));
    txtName->setFocus();
    txtName->selectAll();
    // Skip is the starting answer, so a choice left from an earlier file cannot be returned for
    // this one.
    choice_ = Choice::Skip;
    exec();
    return choice_;
}

bool CheatFileGameDialog::askNoMore() const {
    return chkAskNoMore->isChecked();
}

// Qt also comes here for the Escape key and the window's close button, so both leave the file out
// just as Cancel does.
void CheatFileGameDialog::reject() {
    choice_ = Choice::Skip;
    QDialog::reject();
}

// Checks the name first and then the ID. On a refusal the dialog stays open with the focus in the
// field at fault, and choice_, name_ and id_ are left as they were.
void CheatFileGameDialog::onOkClicked() {
    const auto refuse = [this](std::string_view message, QLineEdit* field) {
        prompts_.message(this, {kCaption, toQString(message)});
        field->setFocus();
    };
    // A text that toDatabaseBytes gives no value for is treated as empty. The trimmed text is
    // copied into a string at once, because the converted bytes it refers to are gone when the
    // statement ends.
    const std::string name(trimSpaces(toDatabaseBytes(txtName->text()).value_or(std::string())));
    if (const CheatValidation checked = validateGameName(name); !checked.ok()) {
        refuse(checked.message, txtName);
        return;
    }
    std::string id(trimSpaces(toDatabaseBytes(txtID->text()).value_or(std::string())));
    // Small letters become capitals by the same rule as in the page import's ID field. Beyond that
    // the ID only has to be non-empty: "abc-1" is taken as "ABC-1", with no test of region or
    // shape.
    std::transform(id.begin(), id.end(), id.begin(), typedIdCharacter);
    if (id.empty()) {
        refuse(kNoGameIdMessage, txtID);
        return;
    }
    // The results are stored only after both checks have passed, and before accept() ends exec()
    // and lets ask() return.
    name_ = name;
    id_ = id;
    choice_ = Choice::Import;
    accept();
}

} // namespace kiv
