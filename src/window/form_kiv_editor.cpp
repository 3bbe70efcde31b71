/*
 * Runs the editor's main window: it builds the controls, turns their signals and keys into the
 * editor's commands, and asks about unsaved changes before closing. Text fields report through
 * guards, which turn away characters that cannot be stored. The event filter notes the selected
 * row before a mouse press, and the press handlers compare against it to notice a click on the row
 * already selected. selectionReactions_ switches the reactions to both lists on and off.
 */
#include "window/form_kiv_editor.h"

#include "window/program_icon.h"
#include "window/text_guard.h"
#include "window/user_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <new>

namespace kiv {

namespace {

const QString kCreditLine =
    QStringLiteral("Editor by its contributors. [kiv] and its trademark belong to the [kiv]-Team.");

const QString kDisclaimer = QStringLiteral("VERY IMPORTANT: (Please read)\r\n"
                                           "This program is intended only for users\r\n"
                                           "who know how the Game Shark codes work,\r\n"
                                           "any change that you make to the [kiv] Database\r\n"
                                           "is your own responsibility and it could crash [kiv].\r\n"
                                           "\r\n"
                                           "If [kiv] crashes after changing the cheat database,\r\n"
                                           "please contact me not the [kiv]-Team.");

} // namespace

QString mainCaption() {
    return QStringLiteral("[kiv] Cheat Database Editor 1.61 - community edition");
}

formKIVEditor::formKIVEditor(EditorServices services, QWidget* parent)
    : QMainWindow(parent), services_(services), document_(services.fileSystem), caption_(mainCaption()) {
    setObjectName(QStringLiteral("formKIVEditor"));
    setWindowTitle(caption_);
    setWindowIcon(programIcon());
    // A fixed single border: no minimise or maximise button, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    createWidgets();
    layOutWidgets();
    setUpKeyboardUse();
    createMenus();
    connectSignals();
    connectTools();
    // Needs lblCredits, which createWidgets() has to make first.
    status_ = std::make_unique<StatusLine>(lblCredits, kCreditLine);
    // The size hint is right only once the layout and the menus are in place.
    setFixedSize(sizeHint());
    if (const QScreen* screen = this->screen()) {
        // Centres the window without its frame: 800 x 600 on a free area of 1920 x 1040 goes to
        // 560, 220.
        move(screen->availableGeometry().center() - rect().center());
    }
}

formKIVEditor::~formKIVEditor() = default;

void formKIVEditor::connectSignals() {
    // The text reactions hear a field's changes through its guard: a refused character changes nothing.
    const auto guard = [this](auto* field) {
        // The field is the guard's first argument and the lambda its answer to a refused
        // character, so each guarded field ends in the same message.
        return new TextGuard(field, [this](const QString& character) { refuseCharacter(character); });
    };

    connect(opGameList, &ToggleGroup::selectedChanged, this, &formKIVEditor::regionSelected);
    connect(btnFind, &QPushButton::clicked, this, &formKIVEditor::findClicked);
    connect(guard(txtFind), &TextGuard::accepted, this, &formKIVEditor::typeAhead);
    // While selectionReactions_ is false, a change of the selection does not run gameSelected().
    connect(lstGames->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectionReactions_) {
            gameSelected();
        }
    });
    // Pressing the selected row changes no selection, so the handler above stays silent and this
    // one steps in. With row 4 selected, a press on 4 matches here; a press on 7 does not, and is
    // left to selectionChanged, so gameSelected() runs once either way.
    connect(lstGames, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (selectionReactions_ && gameRowBeforePress_ == static_cast<std::size_t>(index.row())) {
            gameSelected();
        }
    });
    // The same for the cheats: a press on the selected cheat loads it again.
    connect(lstCheats, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (selectionReactions_ && cheatRowBeforePress_ == index.row()) {
            cheatSelected();
        }
    });
    connect(lstGames, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuEdit->popup(lstGames->viewport()->mapToGlobal(at)); });
    // Worked out each time the menu opens, so the entry needs no update whenever the game's text
    // changes.
    connect(mnuFile, &QMenu::aboutToShow, this,
            [this] { mnuFileExportToePSXe->setEnabled(!document_.gamecontent().empty()); });

    connect(lstCheats, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectionReactions_) {
            cheatSelected();
        }
    });
    connect(btnAdd, &QPushButton::clicked, this, &formKIVEditor::AddCommand);
    connect(btnUpdate, &QPushButton::clicked, this, &formKIVEditor::UpdateCommand);
    connect(btnRemove, &QPushButton::clicked, this, &formKIVEditor::RemoveCommand);

    const auto markWhenNotEmpty = [this](const QString& text) { markModified(!text.isEmpty()); };
    for (QLineEdit* field : {txtGameName, txtDescription, txtComments}) {
        connect(guard(field), &TextGuard::accepted, this, markWhenNotEmpty);
    }
    connect(guard(txtExtensions), &TextGuard::accepted, this, markWhenNotEmpty);
    connect(guard(txtID), &TextGuard::accepted, this, &formKIVEditor::gameIdChanged);
    connect(guard(txtCodes), &TextGuard::accepted, this, &formKIVEditor::codesChanged);
    connect(chkJoker, &QCheckBox::clicked, this, &formKIVEditor::jokerClicked);
    connect(chkCodeExtensionsOnly, &QCheckBox::clicked, this, &formKIVEditor::onlyClicked);

    // Item views receive mouse presses on their viewport but keys on the view itself, so both are
    // watched for each list.
    for (QObject* watched :
         std::initializer_list<QObject*>{lstGames->viewport(), lstCheats->viewport(), lstGames, lstCheats, txtFind,
                                         txtCodes, txtGameName, txtID, txtDescription, txtComments}) {
        watched->installEventFilter(this);
    }
}

void formKIVEditor::start(const std::filesystem::path& file) {
    if (services_.settings.disclaimerDue()) {
        inform(kDisclaimer);
        // Noted after the message has been answered, so a program ended before that shows it
        // again.
        services_.settings.setDisclaimerShown();
    }
    status_->showCredits();
    // Without a file on the command, codelist.inf in the program's directory is opened.
    OpenDatabase(file.empty() ? services_.programDirectory / "codelist.inf" : file);
}

Answer formKIVEditor::ask(const QString& text, Answer defaultAnswer) {
    return services_.prompts.message(
        this, {caption_, text, MessageIcon::Question, MessageButtons::YesNoCancel, defaultAnswer});
}

void formKIVEditor::inform(const QString& text) {
    services_.prompts.message(this, {caption_, text, MessageIcon::Information, MessageButtons::Ok, Answer::Ok});
}

void formKIVEditor::showError(const QString& text) {
    services_.prompts.message(this, {caption_, text, MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
}

// Runs a step and turns running out of memory into a message and false; other exceptions pass
// through. The message promises an unchanged database, so a step must finish its allocations
// before it changes the document.
bool formKIVEditor::withinMemory(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        // Clears a progress text the broken-off step may have left.
        status_->showCredits();
        showError(QStringLiteral("Not enough memory to finish this.\r\nThe database was left as it was."));
        return false;
    }
}

// The returned function holds `this`, so it must not outlive the window.
Progress formKIVEditor::progressSink() {
    return [this](const std::string& text) { status_->progress(text); };
}

void formKIVEditor::refuseCharacter(const QString& character) {
    inform(unstorableCharacterMessage(character));
}

// True means the caller may go on and drop the document's state: nothing was changed, the changes
// were saved, or the user gave them up.
bool formKIVEditor::confirmDiscard() {
    if (!document_.DataChanged()) {
        return true;
    }
    switch (ask(QStringLiteral("Do you want to save the changes?"), Answer::Yes)) {
    case Answer::Yes:
        // A save that does not succeed gives false, which keeps the window open with the changes
        // still in it.
        return SaveDatabase(document_.dbfile());
    case Answer::No:
        return true;
    // Cancel, and any answer but Yes and No, stops what was about to happen.
    default:
        return false;
    }
}

void formKIVEditor::closeEvent(QCloseEvent* event) {
    if (confirmDiscard()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// True keeps the event from the watched control, false lets the control handle it as usual.
bool formKIVEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Only the left button selects; the right one opens the pop-up menu and leaves the editor alone.
        const bool left = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (watched == lstGames->viewport()) {
            // The filter runs before the list handles the press, so this is still the old
            // selection. Another button stores nothing, which matches no row in the press
            // handlers.
            gameRowBeforePress_ = left ? selectedGameRow() : std::nullopt;
        } else if (watched == lstCheats->viewport()) {
            cheatRowBeforePress_ = left ? selectedCheatRow() : std::nullopt;
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            // After the click that gave the focus has placed the cursor.
            QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // With Ctrl, Alt or Shift held only the codes field is filtered, so Shift+Delete in a list
    // removes nothing through this code. The keypad modifier is not in the mask, and the keypad's
    // Enter still reaches the search below.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
        return watched == txtCodes && filterCodesKey(key);
    }
    if (watched == lstGames && key->key() == Qt::Key_Delete) {
        DeleteGame();
        return true;
    }
    if (watched == lstCheats) {
        switch (key->key()) {
        case Qt::Key_Delete:
            RemoveCommand();
            return true;
        case Qt::Key_Insert:
            AddCommand();
            return true;
        case Qt::Key_F5:
            ListCheats();
            return true;
        default:
            return false;
        }
    }
    // The arrow keys move through the game list while the focus stays in the search field; Page Up
    // and Page Down move by one game as well.
    if (watched == txtFind) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            findClicked();
            return true;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            moveGameSelection(-1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            moveGameSelection(1);
            return true;
        default:
            return false;
        }
    }
    return watched == txtCodes && filterCodesKey(key);
}

} // namespace kiv
