/*
 * Builds the main window, wires its panels to its commands, and holds the helpers for messages,
 * memory failures and closing. The constructor creates widgets, layout, menus and connections in
 * that order, because each step uses what an earlier one made. After that, signals from the panels
 * drive the member functions, while the client area's resize events drive the layout. Choosing
 * another filter and closing the window first go through letFieldsGo or confirmDiscard, and either
 * can call the action off. A database is opened only by start, once construction is complete.
 */
#include "window/main/form_kiv_editor.h"

#include "window/main/main_menu_bar.h"
#include "window/main/recent_files_menu.h"
#include "window/panels/cheat_editor_panel.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/platform/file_watch.h"
#include "window/platform/user_settings.h"
#include "window/platform/web_addresses.h"
#include "window/widgets/changed_on_disk_bar.h"
#include "window/widgets/database_text.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/program_icon.h"
#include "window/widgets/text_guard.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <new>

namespace kiv {

namespace {

const QString kCreditLine = QStringLiteral("Editor by its contributors. KIV and its trademark belong to the KIV-Team.");

const QString kDisclaimer = QStringLiteral("VERY IMPORTANT: (Please read)\r\n"
                                           "This program is intended only for users\r\n"
                                           "who know how the Game Shark codes work,\r\n"
                                           "any change that you make to the KIV Database\r\n"
                                           "is your own responsibility and it could crash KIV.\r\n"
                                           "\r\n"
                                           "If KIV crashes after changing the cheat database,\r\n"
                                           "please contact me not the KIV-Team.");

// The client area below the menu bar holds every control of the table, the icon at the foot included.
constexpr int kClientWidthTwips = 7980;
// A twip is 1/1440 inch, so 7200 twips are 5 inches, or 480 pixels at 96 dots per inch. The lowest
// edge inside is the icon's, at 6675 + 480 = 7155.
constexpr int kClientHeightTwips = 7200;
constexpr qreal kDesignPointSize = 8.0;

// Hands each event of the watched widget to `handle`, which says whether it took the event.
class EventWatch : public QObject {
public:
    // The watched widget becomes the parent and deletes the watch with itself, so callers create
    // one with new and keep no pointer. What `handle` captures must live as long as that widget.
    EventWatch(QWidget* watched, std::function<bool(QEvent*)> handle) : QObject(watched), handle_(std::move(handle)) {
        watched->installEventFilter(this);
    }

protected:
    // True ends the event here and the widget never sees it; false passes it on as usual.
    bool eventFilter(QObject*, QEvent* event) override { return handle_(event); }

private:
    std::function<bool(QEvent*)> handle_;
};

} // namespace

QString mainCaption() {
    return QStringLiteral("KIV Cheat Database Editor 1.61 - community edition");
}

// The base class is constructed before the members, so screen() can already be asked for the
// resolution that turns twips into pixels; 96 is used when there is no screen.
formKIVEditor::formKIVEditor(EditorServices services, QWidget* parent)
    : QMainWindow(parent), services_(services), document_(services.fileSystem),
      dat_(services.settings, services.fileSystem), caption_(mainCaption()),
      clientLayout_(screen() ? screen()->logicalDotsPerInchY() : 96.0) {
    setObjectName(QStringLiteral("formKIVEditor"));
    setWindowIcon(programIcon());
    // The layout was designed for an 8 point font; the system's font family at that size fits it.
    QFont designFont = font();
    // The size is only ever reduced: 9 points become 8, while 7 stay 7. A font set in pixels
    // reports -1 and is left alone too.
    if (designFont.pointSizeF() > kDesignPointSize) {
        designFont.setPointSizeF(kDesignPointSize);
        setFont(designFont);
    }
    createWidgets();
    layOutWidgets();
    createMenus();
    connectSignals();
    // The status line writes into lblCredits, so it can't be made before createWidgets has run.
    status_ = std::make_unique<StatusLine>(lblCredits, kCreditLine);
    showState();
    showTitle();
    restorePlace();
}

void formKIVEditor::restorePlace() {
    // The designed layout is the smallest size (the layouts keep it so, with a bar or a panel shown too):
    // nothing is cut off or covered.
    resize(sizeHint());
    // With nothing stored, or with data that restoreGeometry rejects, the window keeps the
    // designed size and is centred below.
    if (const QByteArray place = services_.settings.windowPlace(); !place.isEmpty() && restoreGeometry(place)) {
        return;
    }
    if (const QScreen* screen = this->screen()) {
        // The available area leaves out task bars. In an area of 1920 by 1040 at the origin, a
        // window of 800 by 600 goes to (959, 519) - (399, 299) = (560, 220).
        move(screen->availableGeometry().center() - rect().center());
    }
}

formKIVEditor::~formKIVEditor() = default;

void formKIVEditor::createWidgets() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    diskBar_ = new ChangedOnDiskBar(central);
    diskBar_->hide();
    fileWatch_ = new FileWatch(this);
    // The frames sit in a widget of their own beside the bar, so showing the bar moves them
    // together and leaves their coordinates unchanged.
    auto* client = client_ = new QWidget(central);
    client->setObjectName(QStringLiteral("client"));
    games_ = new GameListPanel(client);
    cheats_ = new CheatListPanel(client);
    editor_ = new CheatEditorPanel(client);
    menus_ = new MainMenuBar(this);
    setMenuBar(menus_);
    recentFiles_ = new RecentFilesMenu(menus_->mnuFile);
    recentFiles_->showFiles(services_.settings.recentFiles());
    setAcceptDrops(true);

    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("KIV Cheat Database Editor logo"));
    lblCredits = new QLabel(client);
    lblCredits->setObjectName(QStringLiteral("lblCredits"));
    QPalette creditColours = lblCredits->palette();
    creditColours.setColor(QPalette::WindowText, Qt::blue);
    lblCredits->setPalette(creditColours);
    lblCredits->setAccessibleName(QStringLiteral("Credits, a click opens the web page"));
    lblCredits->setToolTip(toQString(web::kCredits));

    // Tab walks the frames as they are laid out: games, cheats, then the editor's fields.
    QList<QWidget*> order = games_->tabOrder() + cheats_->tabOrder() + editor_->tabOrder();
    // Each call links one neighbouring pair, so the loop starts at the second widget; the last
    // field of one frame leads to the first of the next.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void formKIVEditor::layOutWidgets() {
    // Room beyond the designed size goes to the lists (three fifths of the height, the width shared) and
    // to the code fields of the Cheat frame; the icon and the status line stay at the foot.
    AnchoredLayout& l = clientLayout_;
    // The second group gives the shares of extra room: shift right, shift down, growth in width,
    // growth in height. With 100 pixels more height the lists grow by 60, the editor moves down 60
    // and grows by 40, and the icon moves down 100.
    l.place(games_, {60, 15, 3585, 3915}, {0, 0, 0.5, 0.6});
    l.place(cheats_, {3720, 15, 4200, 3900}, {0.5, 0, 0.5, 0.6});
    // The Cheat frame is taller than designed by the two lines of the live check.
    l.place(editor_, {60, 3945, 7860, 2805}, {0, 0.6, 1, 0.4});
    l.place(Image1, {60, 6675, 480, 480}, {0, 1, 0, 0});
    Image1->setPixmap(programPixmap(Image1->width()));
    l.place(lblCredits, {615, 6825, 7515, 270}, {0, 1, 1, 0});
    // A frame that needs more height than designed pushes what stands below it down.
    const int listsTaller = std::max(games_->designedSize().height() - games_->height(),
                                     cheats_->designedSize().height() - cheats_->height());
    // listsTaller must be measured before these two lines, since afterwards both differences are
    // zero. The larger one counts: if the frames lack 10 and 25 pixels, everything below moves by
    // 25.
    games_->resize(games_->width(), games_->designedSize().height());
    cheats_->resize(cheats_->width(), cheats_->designedSize().height());
    l.keepGeometry(games_);
    l.keepGeometry(cheats_);
    l.moveDown(editor_, std::max(0, listsTaller));
    const int editorTaller = std::max(0, editor_->designedSize().height() - editor_->height());
    editor_->resize(editor_->width(), editor_->designedSize().height());
    l.keepGeometry(editor_);
    const int lower = std::max(0, listsTaller) + editorTaller;
    l.moveDown(Image1, lower);
    l.moveDown(lblCredits, lower);
    // This size is the zero point of the layout: the resize watch passes apply the difference from
    // it. As it is also the minimum size, that difference does not go below zero.
    designedClient_ = QSize(l.pixels(kClientWidthTwips), l.pixels(kClientHeightTwips) + lower);
    client_->setMinimumSize(designedClient_);
    // The bar about a change on disk stands above the frames, which keep their room below it.
    auto* column = new QVBoxLayout(centralWidget());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(diskBar_);
    column->addWidget(client_, 1);
}

void formKIVEditor::connectSignals() {
    connect(games_, &GameListPanel::filterChosen, this, [this](const std::string& filter) {
        // The filter is already switched in the panel when this runs, so if the typed changes
        // stay, the choice has to be put back to match the games still listed.
        if (letFieldsGo()) {
            fillGames(filter);
        } else {
            games_->revertFilterChoice();
        }
    });
    connect(games_, &GameListPanel::gameChosen, this, &formKIVEditor::gameSelected);
    connect(games_, &GameListPanel::deletePressed, this, &formKIVEditor::deleteGame);
    connect(games_, &GameListPanel::textEditorRequested, this, &formKIVEditor::textEditor);
    connect(games_, &GameListPanel::menuRequested, this, [this](const QPoint& at) { menus_->mnuEdit->popup(at); });
    connect(games_, &GameListPanel::characterRefused, this, &formKIVEditor::refuseCharacter);

    connect(cheats_, &CheatListPanel::cheatChosen, this, &formKIVEditor::cheatSelected);
    connect(cheats_, &CheatListPanel::addClicked, this, &formKIVEditor::addCommand);
    connect(cheats_, &CheatListPanel::updateClicked, this, &formKIVEditor::updateCommand);
    connect(cheats_, &CheatListPanel::removeClicked, this, &formKIVEditor::removeCommand);
    connect(cheats_, &CheatListPanel::relistPressed, this, &formKIVEditor::listCheats);
    connect(cheats_, &CheatListPanel::textEditorRequested, this, &formKIVEditor::textEditor);

    connect(editor_, &CheatEditorPanel::fieldEdited, this, &formKIVEditor::markModified);
    connect(editor_, &CheatEditorPanel::codesEdited, this, &formKIVEditor::codesChanged);
    connect(editor_, &CheatEditorPanel::jokerClicked, this, &formKIVEditor::jokerClicked);
    connect(editor_, &CheatEditorPanel::onlyClicked, this, &formKIVEditor::onlyClicked);
    connect(editor_, &CheatEditorPanel::getIdClicked, this, &formKIVEditor::onGetIdClicked);
    connect(editor_, &CheatEditorPanel::characterRefused, this, &formKIVEditor::refuseCharacter);

    // The export item is brought up to date each time the File menu opens, so changes of the
    // document need not report to it.
    connect(menus_->mnuFile, &QMenu::aboutToShow, this,
            [this] { mnuFileExportToePSXe->setEnabled(!document_.gameCopy().empty()); });
    connect(recentFiles_, &RecentFilesMenu::fileChosen, this, &formKIVEditor::openFile);
    // A plain label has no click signal, hence the watch. Only a left press is taken; all other
    // events still reach the label.
    new EventWatch(lblCredits, [this](QEvent* event) {
        const bool clicked =
            event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (clicked) {
            openLink(web::kCredits);
        }
        return clicked;
    });
    // The client area changes size with the window, and also when a docked panel comes or goes.
    new EventWatch(client_, [this](QEvent* event) {
        if (event->type() == QEvent::Resize) {
            clientLayout_.apply(client_->size() - designedClient_);
        }
        // The client area still has to handle its own resize, so the event is never taken.
        return false;
    });
    connect(fileWatch_, &FileWatch::changed, this, &formKIVEditor::showDiskChange);
    connect(diskBar_, &ChangedOnDiskBar::reloadClicked, this, &formKIVEditor::reloadFromDisk);
    connect(diskBar_, &ChangedOnDiskBar::mergeClicked, this, &formKIVEditor::mergeTheirChanges);
    connect(diskBar_, &ChangedOnDiskBar::dismissClicked, this, &formKIVEditor::dismissDiskChange);
}

void formKIVEditor::start(const std::filesystem::path& file) {
    if (services_.settings.disclaimerDue()) {
        inform(kDisclaimer);
        // Recorded only after the message has been answered, so a program ended while it is open
        // shows it again next time.
        services_.settings.setDisclaimerShown();
    }
    status_->showCredits();
    // The list, not the first region button, has the focus also when nothing could be opened.
    games_->list()->setFocus();
    openDatabase(file.empty() ? services_.programDirectory / "codelist.inf" : file);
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

void formKIVEditor::refuseCharacter(const QString& character) {
    inform(unstorableCharacterMessage(character));
}

// Only std::bad_alloc is caught; other exceptions pass through. Nothing is rolled back here, so a
// step must finish its allocations before it changes the document, or the message would be untrue.
// The credit line replaces any progress text the broken step left behind.
bool formKIVEditor::withinMemory(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        status_->showCredits();
        showError(QStringLiteral("Not enough memory to finish this.\r\nThe database was left as it was."));
        return false;
    }
}

// The returned function captures the window, so it must not be kept beyond the window's life.
Progress formKIVEditor::progressSink() {
    return [this](const std::string& text) { status_->progress(text); };
}

bool formKIVEditor::confirmDiscard() {
    // Typed fields come first: storing them can change the document, and the test of modified()
    // below must see that.
    if (!letFieldsGo()) {
        return false;
    }
    if (!document_.modified()) {
        return true;
    }
    switch (ask(QStringLiteral("Do you want to save the changes?"), Answer::Yes)) {
    case Answer::Yes:
        // The result of the save decides: if it reports false, the document is kept and the caller
        // stops, just as after Cancel.
        return saveDatabase(document_.file());
    case Answer::No:
        return true;
    default:
        return false;
    }
}

void formKIVEditor::closeEvent(QCloseEvent* event) {
    if (!confirmDiscard()) {
        // An ignored close event leaves the window open. The place is stored only past this point,
        // so a cancelled close writes nothing to the settings.
        event->ignore();
        return;
    }
    services_.settings.setWindowPlace(saveGeometry());
    event->accept();
}

} // namespace kiv
