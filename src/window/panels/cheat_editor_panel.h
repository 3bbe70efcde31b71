#pragma once
// The "Cheat" frame: the fields of one game's name and ID and of one cheat. It shows what the window
// gives it, in the states the editor's state gives, and reports the user's changes; the window decides
// what they mean. Blocking its signals (QSignalBlocker) fills it without reporting anything.

#include "cheats/cheat_fields.h"
#include "cheats/cheat_validation.h"
#include "window/main/editor_state.h"
#include "window/panels/frame_panel.h"
#include "window/widgets/toggle_group.h"

#include <string>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kiv {

class CheatEditorPanel : public FramePanel {
    Q_OBJECT
public:
    explicit CheatEditorPanel(QWidget* parent);

    // Empties every field and unticks both check boxes.
    void clear();
    // The key's game name and ID (the ID in capitals).
    void showGame(const std::string& key);
    // The fields of a cheat entry.
    void showFields(const CheatFields& fields);
    // A game ID read from a disc, as if typed.
    void setGameId(const QString& id);
    CheatFields fields() const;
    // After a store the undo keys take the store back, not the typing in a field.
    void forgetFieldUndo();
    // The name, ID, description and comments as a check trimmed them.
    void writeBack(const CheatFields& fields);

    void showState(const EditorState& state);
    // The live check: the first failing rule's message on the line under the fields, and its field
    // marked; nothing for fields that pass.
    void showCheck(const CheatValidation& check);

    bool joker() const;
    bool only() const;
    bool codesHaveWildcard() const;
    bool extensionsEmpty() const;
    // "Normal" when neither direction is chosen; no direction.
    void ensureJokerDirection();
    void clearJokerDirection();
    void clearCodes();

    // Moves the focus to the field when it can take it.
    void focusField(CheatField field);

    QList<QWidget*> tabOrder() const;

signals:
    // The user changed the game name, ID, description, comments or extensions; `notEmpty`: the field
    // holds text now.
    void fieldEdited(bool notEmpty);
    void codesEdited(bool notEmpty);
    void jokerClicked();
    void onlyClicked();
    void getIdClicked();
    void characterRefused(const QString& character);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createWidgets();
    void layOutWidgets();
    void connectSignals();

    void upperCaseId();
    void keepIdWithinMaximum();
    void showCheckText();
    bool filterCodesKey(QKeyEvent* key);
    QWidget* widgetOf(CheatField field) const;

    QLabel* lblGameName = nullptr;
    QLineEdit* txtGameName = nullptr;
    QPushButton* btnGetID = nullptr;
    QLineEdit* txtID = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLabel* lblComments = nullptr;
    QLineEdit* txtComments = nullptr;
    QCheckBox* chkJoker = nullptr;
    ToggleGroup* optJoker = nullptr;
    QLabel* lblCodes = nullptr;
    QPlainTextEdit* txtCodes = nullptr;
    QLabel* lblExtensions = nullptr;
    QCheckBox* chkCodeExtensionsOnly = nullptr;
    QPlainTextEdit* txtExtensions = nullptr;
    QLabel* lblCheck = nullptr;
    int maxIdWidth_ = 0;
    QString checkMessage_;
    QWidget* marked_ = nullptr;
};

} // namespace kiv
