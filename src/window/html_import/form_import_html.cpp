/*
 * A modal dialog that gathers a title, a category and a game ID for an import. Two options choose
 * between the page's title and a typed title with its category, and only the fields of the chosen
 * one can be edited. Accept sends all fields through acceptImportDialog, which either yields the
 * settings or names the field to correct; Cancel clears the settings. The game ID can be typed or
 * read from a disc or a disc image. Places are designed in twips and then adjusted to the measured
 * controls.
 */
#include "window/html_import/form_import_html.h"

#include "window/discs/disc_dat.h"
#include "window/panels/anchored_layout.h"
#include "window/widgets/control_colours.h"
#include "window/widgets/database_text.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/text_guard.h"
#include "window/widgets/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Import Game Shark Codes from HTML");

// A text that cannot be converted gives empty bytes and no error here; the guards on the fields
// are what tells the user about such characters.
std::string bytesOf(const QLineEdit* field) {
    return toDatabaseBytes(field->text()).value_or(std::string());
}

} // namespace

formImportHTML::formImportHTML(Prompts& prompts, DiscDrives& drives, FileSystem& fileSystem, QWidget* owner)
    : QDialog(owner), prompts_(prompts), drives_(drives), fileSystem_(fileSystem) {
    setObjectName(QStringLiteral("formImportHTML"));
    setWindowTitle(kCaption);
    // A fixed tool window without minimise, maximise or close box: Accept and Cancel close it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    createWidgets();
    layOutWidgets();
    connectSignals();
    // Opening: no results yet, the page title mode.
    optGameTitle[0]->setChecked(true);
    // Called by hand, because setChecked does not emit clicked, the signal that this handler is
    // connected to.
    onGameTitleClicked(0);
}

void formImportHTML::createWidgets() {
    const auto make = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    optGameTitle[0] = make(new QRadioButton(QStringLiteral("Game Title:"), this), "optGameTitle0");
    txtGameTitle[0] = make(new QLineEdit(this), "txtGameTitle0");
    btnGetID = make(new QPushButton(QStringLiteral("Game ID:"), this), "btnGetID");
    txtID = make(new QLineEdit(this), "txtID");
    // The limit also holds for setText, so an ID that comes from fill or from a disc is cut after
    // ten characters.
    txtID->setMaxLength(10);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame_ = frame;
    txtGameTitle[1] = make(new QLineEdit(frame), "txtGameTitle1");
    // No pointer is kept: layOutWidgets finds this label as the only QLabel in the frame, so a
    // second one there would need another way to tell them apart.
    new QLabel(QStringLiteral("Category:"), frame);
    txtCategory = make(new QLineEdit(frame), "txtCategory");
    // Drawn over the frame's top left corner, where a frame's caption would stand.
    optGameTitle[1] = make(new QRadioButton(QStringLiteral("Game Title:"), this), "optGameTitle1");
    chkAllowWildcards = make(new QCheckBox(QStringLiteral("&Allow Wildcards"), this), "chkAllowWildcards");
    btnOK = make(new QPushButton(QStringLiteral("Accept"), this), "btnOK");
    // Enter in a field presses Accept. The other two buttons have auto-default off, so that they
    // do not take over this role when they get the focus.
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    btnCancel = make(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    btnCancel->setAutoDefault(false);
    btnGetID->setAutoDefault(false);
    auto* group = new QButtonGroup(this);
    group->addButton(optGameTitle[0], 0);
    group->addButton(optGameTitle[1], 1);

    // Tab follows the layout: the typed title's option stands above the fields of its frame.
    setTabSequence({optGameTitle[0], txtGameTitle[0], btnGetID, txtID, optGameTitle[1], txtGameTitle[1], txtCategory,
                    chkAllowWildcards, btnOK, btnCancel});
    setAccessibleNames({
        {optGameTitle[0], "Game title from the page"},
        {txtGameTitle[0], "Game title from the page"},
        {btnGetID, "Read the game ID from the disc"},
        {txtID, "Game ID"},
        {optGameTitle[1], "Typed game title and category"},
        {txtGameTitle[1], "Typed game title"},
        {txtCategory, "Category"},
        {chkAllowWildcards, "Allow Wildcards"},
        {btnOK, "Accept"},
        {btnCancel, "Cancel"},
    });
}

// Designed places are in twips, 1440 to the inch, so at 96 dpi 15 twips are one pixel and the left
// margin of 105 is 7 pixels. The steps build on each other: later ones measure controls that
// earlier ones have placed.
void formImportHTML::layOutWidgets() {
    const qreal dpi = logicalDpiY();
    // A control keeps its designed place; an option or check box whose caption needs more room grows.
    const auto place = [dpi](QWidget* widget, TwipsRect rect) {
        QRect pixels = twipsToPixels(rect, dpi);
        // A push button is a QAbstractButton too, so it is excluded by name and keeps its designed
        // width.
        if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QPushButton*>(widget)) {
            pixels.setWidth(std::max(pixels.width(), widget->sizeHint().width()));
        }
        widget->setGeometry(pixels);
    };
    place(optGameTitle[0], {105, 150, 2670, 195});
    place(txtGameTitle[0], {360, 360, 3120, 300});
    place(btnGetID, {3555, 90, 1065, 285});
    place(txtID, {3540, 345, 1095, 330});
    widenForGameId(txtID, txtGameTitle[0]);
    // The fields of the first row stand clear below the Game ID button.
    const int room = twipsToPixels(kRoomTwips, dpi);
    // QRect's bottom is the last pixel inside, hence the + 1. At 96 dpi the designed button ends
    // before pixel 25 and the ID field starts at 23, so the fields move down by 2 pixels and the
    // room.
    const int lower = btnGetID->geometry().bottom() + 1 + room - txtID->y();
    for (QLineEdit* field : {txtID, txtGameTitle[0]}) {
        // Both fields move by the same distance, which keeps the row level, and a negative
        // distance does not pull them up.
        field->move(field->x(), field->y() + std::max(0, lower));
    }
    place(frame_, {360, 780, 4305, 1320});
    // The two fields and the label are children of the frame, so their places count from its
    // corner and not from the dialog's.
    place(txtGameTitle[1], {105, 285, 4110, 285});
    place(frame_->findChild<QLabel*>(), {105, 660, 2355, 210});
    place(txtCategory, {105, 885, 4080, 330});
    place(optGameTitle[1], {105, 795, 1230, 225});
    // The option is a sibling of the frame and overlaps it: it has to stand on top to be seen and
    // clicked, and its filled background covers the frame's line behind the caption.
    optGameTitle[1]->raise();
    optGameTitle[1]->setAutoFillBackground(true);
    place(chkAllowWildcards, {345, 2310, 1560, 240});
    place(btnOK, {2445, 2250, 1065, 360});
    place(btnCancel, {3570, 2250, 1110, 360});
    // The inner size that holds the buttons at the foot, within the dialog's outer width, and the room
    // at the right that the controls keep at the left.
    QSize inner = twipsToPixels(TwipsRect{0, 0, 4680, 2685}, dpi).size();
    for (const QWidget* control : std::initializer_list<const QWidget*>{txtID, btnCancel}) {
        // At 96 dpi Cancel ends at pixel 312, and the margin of 7 makes the inner width at least
        // 319, above the designed 312. The ID field counts as well, in case it reaches further
        // right.
        inner.setWidth(std::max(inner.width(), control->geometry().right() + 1 + optGameTitle[0]->x()));
    }
    setFixedSize(inner);
    if (QWidget* owner = parentWidget()) {
        // Comes after setFixedSize, since the dialog's own centre depends on its final size.
        move(owner->geometry().center() - rect().center());
    }
}

void formImportHTML::connectSignals() {
    for (QLineEdit* field : {txtGameTitle[0], txtGameTitle[1], txtCategory, txtID}) {
        new TextGuard(field, [this](const QString& character) {
            prompts_.message(this, {kCaption, unstorableCharacterMessage(character)});
        });
        // The filter lets eventFilter see focus and keys before the field itself does.
        field->installEventFilter(this);
    }
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value, as the loop variable is gone when the click comes. The
        // clicked signal fires for the chosen option only, where toggled would also fire for the
        // one switched off.
        connect(optGameTitle[i], &QRadioButton::clicked, this, [this, i] { onGameTitleClicked(i); });
    }
    connect(btnOK, &QPushButton::clicked, this, &formImportHTML::onOkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &formImportHTML::reject);
    connect(btnGetID, &QPushButton::clicked, this, &formImportHTML::onGetIdClicked);
}

// Sets the four texts only; the chosen option and the wildcard box stay as they are.
void formImportHTML::fill(const ImportDialogFields& fields) {
    txtGameTitle[0]->setText(toQString(fields.pageTitle));
    txtGameTitle[1]->setText(toQString(fields.typedTitle));
    txtCategory->setText(toQString(fields.category));
    txtID->setText(toQString(fields.gameId));
}

// Index 1 is the typed title. Disabling keeps the text of the other mode, so switching back and
// forth loses nothing.
void formImportHTML::onGameTitleClicked(int index) {
    const bool typed = index == 1;
    txtGameTitle[0]->setEnabled(!typed);
    setEditableColour(txtGameTitle[0], !typed);
    for (QLineEdit* field : {txtGameTitle[1], txtCategory}) {
        field->setEnabled(typed);
        setEditableColour(field, typed);
    }
}

// Returning false lets the field handle the event as usual; true means that it was dealt with
// here.
bool formImportHTML::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) {
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (field == txtID && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only a single small letter a to z is replaced. The insert goes through the field, so it
        // overwrites a selection and respects the length limit, and returning true stops the
        // original letter from being added as well.
        if (typed.size() == 1 && typed.at(0) >= QLatin1Char('a') && typed.at(0) <= QLatin1Char('z')) {
            txtID->insert(QString(QLatin1Char(typedIdCharacter(static_cast<char>(typed.at(0).unicode())))));
            return true;
        }
    }
    return false;
}

// Reads the fields of both modes, also the disabled ones; typedTitleMode tells which title counts.
ImportDialogFields formImportHTML::fields() const {
    ImportDialogFields fields;
    fields.typedTitleMode = optGameTitle[1]->isChecked();
    fields.pageTitle = bytesOf(txtGameTitle[0]);
    fields.typedTitle = bytesOf(txtGameTitle[1]);
    fields.category = bytesOf(txtCategory);
    fields.gameId = bytesOf(txtID);
    fields.allowWildcards = chkAllowWildcards->isChecked();
    return fields;
}

QLineEdit* formImportHTML::fieldOf(ImportDialogField field) const {
    switch (field) {
    case ImportDialogField::PageTitle:
        return txtGameTitle[0];
    case ImportDialogField::TypedTitle:
        return txtGameTitle[1];
    case ImportDialogField::Category:
        return txtCategory;
    // Leaves the switch for the return at the end, so that every path gives a field and the caller
    // can set the focus without a null test.
    case ImportDialogField::GameId:
        break;
    }
    return txtID;
}

void formImportHTML::onOkClicked() {
    const ImportDialogAccept checked = acceptImportDialog(fields());
    // The checks trim some fields in place; the others keep their text.
    fill(checked.fields);
    // The texts are written back before this test, so the user sees the trimmed fields even when
    // one is refused. The dialog then stays open with the focus on the field at fault.
    if (checked.failure) {
        prompts_.message(this, {kCaption, toQString(checked.failure->message)});
        fieldOf(checked.failure->focus)->setFocus();
        return;
    }
    // Stored before accept, which ends the dialog and lets the caller go on.
    settings_ = checked.settings;
    accept();
}

// Escape comes through here too, as QDialog maps it to reject. Settings of an earlier accepted run
// are cleared, so they cannot pass for the result of a cancelled one.
void formImportHTML::reject() {
    settings_ = {};
    QDialog::reject();
}

void formImportHTML::onGetIdClicked() {
    // The drives are asked first, and the question for an image comes only when they give no ID.
    std::string id = getId(drives_, fileSystem_);
    if (id.empty()) {
        // No drive holds a disc: the ID may come from a disc image instead.
        const std::optional<DiscImageId> found =
            askDiscImageId(prompts_, this, QStringLiteral("Game ID from a Disc Image"), nullptr);
        // No value means that there is no image to report on, so nothing is shown; an error text
        // is shown as a message.
        if (found && !found->error.isEmpty()) {
            prompts_.message(this, {kCaption, found->error, MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
        }
        id = found ? found->id : std::string();
    }
    // An empty ID leaves the field alone, so a failed or abandoned attempt does not erase what was
    // typed.
    if (!id.empty()) {
        txtID->setText(toQString(id));
    }
}

} // namespace kiv
