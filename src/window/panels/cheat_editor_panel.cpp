#include "window/panels/cheat_editor_panel.h"

#include "base/text_case.h"
#include "window/panels/widget_factory.h"
#include "window/widgets/control_colours.h"
#include "window/widgets/database_text.h"
#include "window/widgets/field_undo.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/text_guard.h"
#include "window/widgets/typed_length_limit.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kiv {

namespace {

// Multi-line fields hold CR LF lines in the database and "\n" lines in the widget.
QString fieldText(const std::string& lines) {
    return toQString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The guards of the fields keep every character storable.
std::string bytesOf(const QString& text) {
    return toDatabaseBytes(text).value_or(std::string());
}

std::string fieldBytes(const QLineEdit* field) {
    return bytesOf(field->text());
}

std::string fieldBytes(const QPlainTextEdit* field) {
    return bytesOf(field->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// A text longer than its field shows its start, where a name or description says what it is.
void showText(QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setCursorPosition(0);
}

void writeBackField(QLineEdit* field, const std::string& value) {
    const QString text = toQString(value);
    if (field->text() != text) {
        showText(field, text);
    }
}

// Selects the whole text with the cursor at its start, so that a long text stays shown from its start.
void selectFromStart(QLineEdit* field) {
    const qsizetype length = field->text().size();
    field->setSelection(static_cast<int>(length), -static_cast<int>(length));
}

// Of the room the frame has beyond its designed width: the name, ID, description and comments take
// two fifths, the codes one fifth and the extensions the rest.
constexpr double kFieldsShare = 0.4;
constexpr double kCodesShare = 0.2;
// Of the fields' share, the ID's, up to kIdGrowth times its designed width: an ID has ten characters.
constexpr double kIdShare = 0.1;
constexpr double kIdGrowth = 1.5;

// The lines of the live check under the fields.
constexpr int kCheckLines = 2;

// The text as it fits into `lines` lines of `width` pixels, wrapped at words as a label wraps it:
// whole, or with its middle left out.
QString fitIntoLines(const QString& text, const QFontMetrics& metrics, int width, int lines) {
    const auto fits = [&](const QString& shown) {
        const QRect room(0, 0, width, lines * metrics.lineSpacing() * 4);
        return metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, shown).height() <=
               lines * metrics.lineSpacing();
    };
    if (width <= 0 || fits(text)) {
        return text;
    }
    for (int budget = lines * width; budget > 0; budget -= metrics.averageCharWidth()) {
        if (QString shown = metrics.elidedText(text, Qt::ElideMiddle, budget); fits(shown)) {
            return shown;
        }
    }
    return {};
}

// The room a button keeps between its caption and its edges.
constexpr int kCaptionMargin = 6;

// The live check's message and the text of the field it names.
const QColor kCheckRed{192, 0, 0};

void markText(QWidget* field, bool marked) {
    QPalette palette = field->palette();
    const QColor colour = marked ? kCheckRed : QApplication::palette().color(QPalette::Active, QPalette::Text);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, colour);
    }
    field->setPalette(palette);
}

void enable(QWidget* field, bool enabled) {
    field->setEnabled(enabled);
    setEditableColour(field, enabled);
}

} // namespace

CheatEditorPanel::CheatEditorPanel(QWidget* parent) : FramePanel(QStringLiteral("Cheat"), "frmCheat", parent) {
    createWidgets();
    layOutWidgets();
    connectSignals();
    showState(EditorState::reset(EditorMode::Idle));
}

void CheatEditorPanel::createWidgets() {
    lblGameName = makeNamed<QLabel>(this, "lblGameName", QStringLiteral("Game:"));
    txtGameName = makeNamed<QLineEdit>(this, "txtGameName");
    btnGetID = makeNamed<QPushButton>(this, "btnGetID", QStringLiteral("Game ID:"));
    txtID = makeNamed<QLineEdit>(this, "txtID");
    new TypedLengthLimit(txtID, 10);
    txtID->setToolTip(
        QStringLiteral("Format: Szxx-00000 where z=L or C and xx=ES for PAL, US for NTSC and PS for JAP"));
    lblDescription = makeNamed<QLabel>(this, "lblDescription", QStringLiteral("Description:"));
    txtDescription = makeNamed<QLineEdit>(this, "txtDescription");
    txtDescription->setToolTip(QStringLiteral("Use \\ to separate levels on cheat description"));
    lblComments = makeNamed<QLabel>(this, "lblComments", QStringLiteral("Comments:"));
    txtComments = makeNamed<QLineEdit>(this, "txtComments");
    chkJoker = makeNamed<QCheckBox>(this, "chkJoker", QStringLiteral("Joker Command"));
    optJoker = new ToggleGroup(this);
    optJoker->add(makeToggle(this, "optJoker0", "Normal"));
    optJoker->add(makeToggle(this, "optJoker1", "Reversed"));
    lblCodes = makeNamed<QLabel>(this, "lblCodes", QStringLiteral("Game Shark Codes"));
    txtCodes = makeNamed<QPlainTextEdit>(this, "txtCodes");
    lblExtensions = makeNamed<QLabel>(this, "lblExtensions", QStringLiteral("Code Extensions"));
    chkCodeExtensionsOnly = makeNamed<QCheckBox>(this, "chkCodeExtensionsOnly", QStringLiteral("Only"));
    chkCodeExtensionsOnly->setLayoutDirection(Qt::RightToLeft); // the caption stands left of the box
    txtExtensions = makeNamed<QPlainTextEdit>(this, "txtExtensions");
    txtExtensions->setToolTip(QStringLiteral("Use: ?000-000 for Range or $000 description"));
    for (QPlainTextEdit* field : {txtCodes, txtExtensions}) {
        field->setLineWrapMode(QPlainTextEdit::NoWrap);
        field->setTabChangesFocus(true);
    }
    lblCheck = makeNamed<QLabel>(this, "lblCheck");
    lblCheck->setWordWrap(true);
    lblCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCheck->setAccessibleName(QStringLiteral("Check of the fields"));
    QPalette checkColours = lblCheck->palette();
    checkColours.setColor(QPalette::WindowText, kCheckRed);
    lblCheck->setPalette(checkColours);
    // Caption labels stand above their fields, their text at the top as designed.
    for (QLabel* label : {lblGameName, lblDescription, lblComments, lblCodes, lblExtensions}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    setAccessibleNames({
        {txtGameName, "Game name"},
        {btnGetID, "Read the game ID from the disc"},
        {txtID, "Game ID"},
        {txtDescription, "Description"},
        {txtComments, "Comments"},
        {chkJoker, "Joker Command"},
        {optJoker->button(0), "Joker direction Normal"},
        {optJoker->button(1), "Joker direction Reversed"},
        {txtCodes, "Game Shark Codes"},
        {chkCodeExtensionsOnly, "Only code extensions"},
        {txtExtensions, "Code Extensions"},
    });
}

void CheatEditorPanel::layOutWidgets() {
    AnchoredLayout& l = anchors();
    // The name and ID share the fields' room; the ID, with its button, moves along as the name grows.
    constexpr double nameShare = kFieldsShare - kIdShare;
    l.place(lblGameName, {135, 240, 915, 270});
    l.place(txtGameName, {120, 420, 2370, 315}, {0, 0, nameShare, 0});
    l.place(btnGetID, {2580, 150, 990, 285}, {nameShare, 0, 0, 0});
    l.place(txtID, {2565, 420, 1005, 315}, {nameShare, 0, kIdShare, 0});
    widenForGameId(txtID, txtGameName);
    l.keepGeometry(txtID);
    l.keepGeometry(txtGameName);
    maxIdWidth_ = static_cast<int>(txtID->width() * kIdGrowth);
    // The button stands clear above the ID field; finishing the frame keeps it clear of the edge.
    btnGetID->move(btnGetID->x(), txtID->y() - l.room() - btnGetID->height());
    l.keepGeometry(btnGetID);
    l.place(lblDescription, {135, 795, 915, 270});
    l.place(txtDescription, {120, 975, 3450, 315}, {0, 0, kFieldsShare, 0});
    l.place(lblComments, {105, 1320, 915, 270});
    l.place(txtComments, {105, 1500, 3450, 315}, {0, 0, kFieldsShare, 0});
    l.place(chkJoker, {90, 1935, 1485, 195});
    l.place(optJoker->button(0), {1620, 1890, 630, 300});
    l.place(optJoker->button(1), {2295, 1890, 840, 300});
    // A caption keeps some room to the edges of its button.
    for (std::size_t i = 0; i < 2; ++i) {
        QPushButton* button = optJoker->button(i);
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 2 * kCaptionMargin;
        if (button->width() < needed) {
            button->resize(needed, button->height());
            l.keepGeometry(button);
        }
    }
    l.keepRightOf(chkJoker, {optJoker->button(0), optJoker->button(1)});
    l.keepRightOf(optJoker->button(0), {optJoker->button(1)});
    // The code fields take the rest of the width and all of the height beyond the designed size.
    constexpr double extensionsStart = kFieldsShare + kCodesShare;
    l.place(lblCodes, {3720, 240, 1440, 225}, {kFieldsShare, 0, 0, 0});
    l.place(txtCodes, {3705, 465, 1515, 1710}, {kFieldsShare, 0, kCodesShare, 1});
    l.place(lblExtensions, {5295, 240, 1440, 225}, {extensionsStart, 0, 0, 0});
    l.place(chkCodeExtensionsOnly, {7035, 255, 675, 195}, {1, 0, 0, 0});
    l.place(txtExtensions, {5280, 465, 2445, 1710}, {extensionsStart, 0, 1 - extensionsStart, 1});
    // A caption wider than its field widens the field, and the extensions give way, so that the two
    // captions read apart, each over its own field.
    const QFontMetrics metrics = lblCodes->fontMetrics();
    const int shift =
        lblCodes->x() + metrics.horizontalAdvance(lblCodes->text() + QStringLiteral("   ")) - lblExtensions->x();
    if (shift > 0) {
        txtCodes->resize(txtCodes->width() + shift, txtCodes->height());
        txtExtensions->setGeometry(txtExtensions->geometry().adjusted(shift, 0, 0, 0));
        lblExtensions->move(lblExtensions->x() + shift, lblExtensions->y());
        for (QWidget* moved : std::initializer_list<QWidget*>{txtCodes, txtExtensions, lblExtensions}) {
            l.keepGeometry(moved);
        }
    }

    l.place(lblCheck, {120, 2205, 7620, kCheckLines * 255}, {0, 1, 1, 0});

    l.keepAbove(lblGameName, txtGameName);
    l.keepAbove(lblDescription, txtDescription);
    l.keepAbove(lblComments, txtComments);
    l.keepAbove(lblCodes, txtCodes);
    l.keepAbove(lblExtensions, txtExtensions);
    finishLayout(7860, 2550 + (kCheckLines - 1) * 255);
}

void CheatEditorPanel::connectSignals() {
    // The reactions hear a field's changes through its guard: a refused character changes nothing.
    const auto guard = [this](auto* field) {
        return new TextGuard(field, [this](const QString& character) { emit characterRefused(character); });
    };
    const auto reportEdit = [this](const QString& text) { emit fieldEdited(!text.isEmpty()); };
    for (QLineEdit* field : {txtGameName, txtDescription, txtComments}) {
        connect(guard(field), &TextGuard::accepted, this, reportEdit);
    }
    connect(guard(txtExtensions), &TextGuard::accepted, this, reportEdit);
    connect(guard(txtID), &TextGuard::accepted, this, [this, reportEdit](const QString& text) {
        reportEdit(text);
        upperCaseId();
    });
    connect(guard(txtCodes), &TextGuard::accepted, this,
            [this](const QString& text) { emit codesEdited(!text.isEmpty()); });
    connect(chkJoker, &QCheckBox::clicked, this, &CheatEditorPanel::jokerClicked);
    connect(chkCodeExtensionsOnly, &QCheckBox::clicked, this, &CheatEditorPanel::onlyClicked);
    connect(btnGetID, &QPushButton::clicked, this, &CheatEditorPanel::getIdClicked);
    for (QWidget* watched :
         std::initializer_list<QWidget*>{txtCodes, txtGameName, txtID, txtDescription, txtComments}) {
        watched->installEventFilter(this);
    }
    for (QLineEdit* field : {txtGameName, txtID, txtDescription, txtComments}) {
        new FieldUndo(field);
    }
    new FieldUndo(txtCodes);
    new FieldUndo(txtExtensions);
}

QList<QWidget*> CheatEditorPanel::tabOrder() const {
    return {txtGameName,
            btnGetID,
            txtID,
            txtDescription,
            txtComments,
            chkJoker,
            optJoker->button(0),
            optJoker->button(1),
            txtCodes,
            chkCodeExtensionsOnly,
            txtExtensions};
}

void CheatEditorPanel::clear() {
    chkCodeExtensionsOnly->setChecked(false);
    for (QLineEdit* field : {txtGameName, txtID, txtDescription, txtComments}) {
        field->setText(QString()); // unlike clear(), leaves nothing to undo
    }
    txtCodes->clear();
    txtExtensions->clear();
    chkJoker->setChecked(false);
    optJoker->clear();
}

void CheatEditorPanel::showGame(const std::string& key) {
    CheatFields shown;
    kiv::showGame(shown, key);
    showText(txtGameName, toQString(shown.gameName));
    showText(txtID, toQString(shown.gameId));
}

void CheatEditorPanel::showFields(const CheatFields& fields) {
    showText(txtGameName, toQString(fields.gameName));
    showText(txtID, toQString(fields.gameId));
    chkCodeExtensionsOnly->setChecked(fields.only);
    chkJoker->setChecked(fields.joker);
    if (fields.joker) {
        optJoker->select(fields.reversed ? 1 : 0);
    }
    showText(txtDescription, toQString(fields.description));
    showText(txtComments, toQString(fields.comments));
    txtExtensions->setPlainText(fieldText(fields.extensions));
    txtCodes->setPlainText(fieldText(fields.codes));
}

void CheatEditorPanel::forgetFieldUndo() {
    for (QLineEdit* field : {txtGameName, txtID, txtDescription, txtComments}) {
        kiv::forgetFieldUndo(field);
    }
    kiv::forgetFieldUndo(txtCodes);
    kiv::forgetFieldUndo(txtExtensions);
}

void CheatEditorPanel::setGameId(const QString& id) {
    txtID->setText(id);
}

CheatFields CheatEditorPanel::fields() const {
    CheatFields fields;
    fields.gameName = fieldBytes(txtGameName);
    fields.gameId = fieldBytes(txtID);
    fields.description = fieldBytes(txtDescription);
    fields.comments = fieldBytes(txtComments);
    fields.codes = fieldBytes(txtCodes);
    fields.extensions = fieldBytes(txtExtensions);
    fields.joker = chkJoker->isChecked();
    fields.reversed = optJoker->selected() == std::optional<std::size_t>(1);
    fields.only = chkCodeExtensionsOnly->isChecked();
    return fields;
}

void CheatEditorPanel::writeBack(const CheatFields& fields) {
    writeBackField(txtGameName, fields.gameName);
    writeBackField(txtID, fields.gameId);
    writeBackField(txtDescription, fields.description);
    writeBackField(txtComments, fields.comments);
}

void CheatEditorPanel::showState(const EditorState& state) {
    const bool game = state.gameFieldsEnabled();
    for (QWidget* field : std::initializer_list<QWidget*>{txtGameName, txtID, btnGetID}) {
        field->setEnabled(game);
    }
    const bool cheat = state.cheatFieldsEnabled();
    chkJoker->setEnabled(cheat);
    chkCodeExtensionsOnly->setEnabled(cheat);
    enable(txtDescription, cheat);
    enable(txtComments, cheat);
    enable(txtCodes, cheat && !only());
    enable(txtExtensions, cheat && state.extensionsOpen);
    optJoker->setEnabled(cheat && joker());
}

void CheatEditorPanel::showCheck(const CheatValidation& check) {
    // The message's lines read on as one text; what a line quotes keeps its spaces.
    QStringList lines = toQString(check.message).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString& line : lines) {
        line = line.trimmed();
    }
    checkMessage_ = lines.join(QLatin1Char(' '));
    showCheckText();
    // The one rule that leaves the focus where it is, a missing extension group, is about the extensions.
    QWidget* field =
        check.ok() ? nullptr : widgetOf(check.focus == CheatField::None ? CheatField::Extensions : check.focus);
    if (field != marked_) {
        if (marked_) {
            markText(marked_, false);
        }
        if (field) {
            markText(field, true);
        }
        marked_ = field;
    }
}

void CheatEditorPanel::showCheckText() {
    // A message longer than the lines loses its middle, so that the rule's end (the format it wants)
    // stays; the whole message is the tooltip and what assistive technology reads.
    const QString shown = fitIntoLines(checkMessage_, lblCheck->fontMetrics(), lblCheck->width(), kCheckLines);
    lblCheck->setText(shown);
    lblCheck->setToolTip(shown == checkMessage_ ? QString() : checkMessage_);
    lblCheck->setAccessibleDescription(checkMessage_);
}

bool CheatEditorPanel::joker() const {
    return chkJoker->isChecked();
}

bool CheatEditorPanel::only() const {
    return chkCodeExtensionsOnly->isChecked();
}

bool CheatEditorPanel::codesHaveWildcard() const {
    return txtCodes->toPlainText().contains(QLatin1Char('?'));
}

bool CheatEditorPanel::extensionsEmpty() const {
    return txtExtensions->toPlainText().isEmpty();
}

void CheatEditorPanel::ensureJokerDirection() {
    if (!optJoker->selected()) {
        optJoker->select(0);
    }
}

void CheatEditorPanel::clearJokerDirection() {
    optJoker->clear();
}

void CheatEditorPanel::clearCodes() {
    txtCodes->clear();
}

QWidget* CheatEditorPanel::widgetOf(CheatField field) const {
    switch (field) {
    case CheatField::GameName:
        return txtGameName;
    case CheatField::GameId:
        return txtID;
    case CheatField::Description:
        return txtDescription;
    case CheatField::Comments:
        return txtComments;
    case CheatField::Codes:
        return txtCodes;
    case CheatField::Extensions:
        return txtExtensions;
    case CheatField::None:
        break;
    }
    return nullptr;
}

void CheatEditorPanel::focusField(CheatField field) {
    if (QWidget* widget = widgetOf(field); widget && widget->isEnabled()) {
        widget->setFocus();
    }
}

void CheatEditorPanel::upperCaseId() {
    const std::optional<std::string> id = toDatabaseBytes(txtID->text());
    if (id && toUpper(*id) != *id) {
        const int cursor = txtID->cursorPosition();
        txtID->setText(toQString(toUpper(*id)));
        txtID->setCursorPosition(cursor);
    }
}

bool CheatEditorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            // After the click that gave the focus has placed the cursor.
            QMetaObject::invokeMethod(
                field, [field] { selectFromStart(field); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched == txtCodes) {
        return filterCodesKey(static_cast<QKeyEvent*>(event));
    }
    return false;
}

bool CheatEditorPanel::filterCodesKey(QKeyEvent* key) {
    const QString typed = key->text();
    if (typed.isEmpty()) {
        return false;
    }
    QString kept;
    for (QChar c : typed) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = c.toUpper();
        }
        const bool hexDigit =
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (c.unicode() < 32 || c == QLatin1Char(' ') || c == QLatin1Char('?') || hexDigit) {
            kept.append(c);
        }
    }
    if (kept == typed) {
        return false; // the edit handles the key as usual
    }
    if (!kept.isEmpty()) {
        txtCodes->insertPlainText(kept);
    }
    return true;
}

void CheatEditorPanel::resizeEvent(QResizeEvent* event) {
    FramePanel::resizeEvent(event);
    keepIdWithinMaximum();
    showCheckText();
}

void CheatEditorPanel::keepIdWithinMaximum() {
    // The width the ID cannot use goes to the name; the ID keeps its right edge, the button its place
    // over the ID.
    const int excess = txtID->width() - maxIdWidth_;
    if (excess <= 0) {
        return;
    }
    txtID->setGeometry(txtID->x() + excess, txtID->y(), maxIdWidth_, txtID->height());
    btnGetID->move(btnGetID->x() + excess, btnGetID->y());
    txtGameName->resize(txtGameName->width() + excess, txtGameName->height());
}

} // namespace kiv
