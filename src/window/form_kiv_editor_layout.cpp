// The main window's controls: their captions, hints and first states, their places (in twips, as the
// window was designed) and the menus.

#include "window/form_kiv_editor.h"

#include "window/control_colours.h"
#include "window/program_icon.h"
#include "window/twips.h"
#include "window/typed_length_limit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace kiv {

namespace {

// The client area below the menu bar holds every control of the table, the icon at the foot included.
constexpr int kClientWidthTwips = 7980;
// The lowest control is the icon: it ends at 6165 + 480 = 6645 twips, which leaves 45 below it.
constexpr int kClientHeightTwips = 6690;
// An upper bound, not a fixed size: layOutWidgets brings a larger font down to it and keeps a
// smaller one.
constexpr qreal kDesignPointSize = 8.0;

// The parent goes last, after the forwarded arguments, so Widget needs a constructor that ends in
// a parent pointer. The parent owns the new widget and deletes it.
template <typename Widget, typename... Args> Widget* make(QWidget* parent, const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Being checkable, the button stays down after a click and so can show which choice is in force.
QPushButton* makeToggle(QWidget* parent, const char* name, const char* caption) {
    auto* button = make<QPushButton>(parent, name, QLatin1String(caption));
    button->setCheckable(true);
    return button;
}

} // namespace

// Creates the controls with their texts and first states but gives them no places; layOutWidgets
// does that and needs every pointer set here.
void formKIVEditor::createWidgets() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The window owns the client from here on, and layOutWidgets reaches it again through
    // centralWidget().
    setCentralWidget(client);

    frmGames = make<QGroupBox>(client, "frmGames", QStringLiteral("Game"));
    // The order of the add calls fixes the indexes: button(0) is NTSC and button(3) is All. The
    // Tab order, the spoken names and the layout all use these numbers, so a new toggle in between
    // would shift them.
    opGameList = new ToggleGroup(this);
    opGameList->add(makeToggle(frmGames, "opGameList0", "NTSC"));
    opGameList->add(makeToggle(frmGames, "opGameList1", "PAL"));
    opGameList->add(makeToggle(frmGames, "opGameList2", "JAP"));
    opGameList->add(makeToggle(frmGames, "opGameList3", "All"));
    lstGames = make<QListView>(frmGames, "lstGames");
    games = new GameListModel(this);
    lstGames->setModel(games);
    // Lets the view measure one row and use its height for all of them, which keeps long lists
    // quick; it holds only while the rows are equally tall.
    lstGames->setUniformItemSizes(true);
    lstGames->setSelectionMode(QAbstractItemView::SingleSelection);
    lstGames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy a right click makes the list emit customContextMenuRequested, and a menu
    // appears only if a slot connected to that signal shows one.
    lstGames->setContextMenuPolicy(Qt::CustomContextMenu);
    txtFind = make<QLineEdit>(frmGames, "txtFind");
    btnFind = make<QPushButton>(frmGames, "btnFind", QStringLiteral("Fi&nd"));
    btnFind->setAutoDefault(false);

    frmCheats = make<QGroupBox>(client, "frmCheats", QStringLiteral("Cheats"));
    lstCheats = make<QListWidget>(frmCheats, "lstCheats");
    lstCheats->setUniformItemSizes(true);
    lstCheats->setSelectionMode(QAbstractItemView::SingleSelection);
    btnUpdate = make<QPushButton>(frmCheats, "btnUpdate", QStringLiteral("&Update"));
    btnRemove = make<QPushButton>(frmCheats, "btnRemove", QStringLiteral("&Remove"));
    btnAdd = make<QPushButton>(frmCheats, "btnAdd", QStringLiteral("&Add"));
    for (QPushButton* button : {btnUpdate, btnAdd}) {
        button->setAutoFillBackground(true);
    }

    frmCheat = make<QGroupBox>(client, "frmCheat", QStringLiteral("Cheat"));
    lblGameName = make<QLabel>(frmCheat, "lblGameName", QStringLiteral("Game:"));
    txtGameName = make<QLineEdit>(frmCheat, "txtGameName");
    btnGetID = make<QPushButton>(frmCheat, "btnGetID", QStringLiteral("Game ID:"));
    txtID = make<QLineEdit>(frmCheat, "txtID");
    // Ten characters hold a whole ID: four letters, the hyphen and five digits, as in SLES-00000.
    new TypedLengthLimit(txtID, 10);
    txtID->setToolTip(
        QStringLiteral("Format: Szxx-00000 where z=L or C and xx=ES for PAL, US for NTSC and PS for JAP"));
    lblDescription = make<QLabel>(frmCheat, "lblDescription", QStringLiteral("Description:"));
    txtDescription = make<QLineEdit>(frmCheat, "txtDescription");
    txtDescription->setToolTip(QStringLiteral("Use \\ to separate levels on cheat description"));
    lblComments = make<QLabel>(frmCheat, "lblComments", QStringLiteral("Comments:"));
    txtComments = make<QLineEdit>(frmCheat, "txtComments");
    chkJoker = make<QCheckBox>(frmCheat, "chkJoker", QStringLiteral("Joker Command"));
    optJoker = new ToggleGroup(this);
    optJoker->add(makeToggle(frmCheat, "optJoker0", "Normal"));
    optJoker->add(makeToggle(frmCheat, "optJoker1", "Reversed"));
    lblCodes = make<QLabel>(frmCheat, "lblCodes", QStringLiteral("Game Shark Codes"));
    txtCodes = make<QPlainTextEdit>(frmCheat, "txtCodes");
    lblExtensions = make<QLabel>(frmCheat, "lblExtensions", QStringLiteral("Code Extensions"));
    chkCodeExtensionsOnly = make<QCheckBox>(frmCheat, "chkCodeExtensionsOnly", QStringLiteral("Only"));
    chkCodeExtensionsOnly->setLayoutDirection(Qt::RightToLeft); // the caption stands left of the box
    txtExtensions = make<QPlainTextEdit>(frmCheat, "txtExtensions");
    txtExtensions->setToolTip(QStringLiteral("Use: ?000-000 for Range or $000 description"));
    // Without wrapping, one typed line stays one visible line. Tab has to leave these fields,
    // since a plain text edit would otherwise insert a tab character and the keyboard walk would
    // end in txtCodes.
    for (QPlainTextEdit* field : {txtCodes, txtExtensions}) {
        field->setLineWrapMode(QPlainTextEdit::NoWrap);
        field->setTabChangesFocus(true);
    }
    // The list type is written out because the pointers are of different classes, from which the
    // compiler could not deduce a common element type.
    for (QWidget* field : std::initializer_list<QWidget*>{txtGameName, btnGetID, txtID, txtDescription, txtComments,
                                                          chkJoker, txtCodes, chkCodeExtensionsOnly, txtExtensions}) {
        field->setEnabled(false);
    }
    // A ToggleGroup cannot stand in the list of widgets above, so it is switched off by its own
    // call.
    optJoker->setEnabled(false);
    // Disabled from the start, so in the button-face colour even before a database is open.
    for (QWidget* field : std::initializer_list<QWidget*>{txtDescription, txtComments, txtCodes, txtExtensions}) {
        setEditableColour(field, false);
    }

    // Caption labels stand above their fields, their text at the top as designed.
    for (QLabel* label : {lblGameName, lblDescription, lblComments, lblCodes, lblExtensions}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Image1 stays empty here: its picture depends on the pixel size that layOutWidgets works out.
    Image1 = make<QLabel>(client, "Image1");
    lblCredits = make<QLabel>(client, "lblCredits");
    // The palette is copied, changed in one role and set back, so the label's other colours stay
    // those of the system.
    QPalette creditColours = lblCredits->palette();
    creditColours.setColor(QPalette::WindowText, Qt::blue);
    lblCredits->setPalette(creditColours);
}

// Turns the designed twips into pixels for the current screen. The order counts: the font comes
// first because captions are measured with it, then the controls are placed, and each correction
// follows the placing of the controls it compares, since place() sets the whole geometry anew.
void formKIVEditor::layOutWidgets() {
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel; that value also serves when the
    // window has no screen.
    const qreal dpi = screen() ? screen()->logicalDotsPerInchY() : 96.0;
    // The layout was designed for an 8 point font; the system's font family at that size fits it.
    QFont designFont = font();
    // A font set in pixels reports a point size of -1 and therefore passes unchanged.
    if (designFont.pointSizeF() > kDesignPointSize) {
        designFont.setPointSizeF(kDesignPointSize);
        setFont(designFont);
    }
    // A control keeps its designed place; a caption that needs more room grows it to the right and
    // around its middle.
    const auto place = [dpi](QWidget* widget, TwipsRect rect) {
        QRect pixels = twipsToPixels(rect, dpi);
        // Only check boxes and labels may grow. Frames, buttons, lists and fields get exactly
        // their designed rectangle.
        if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QLabel*>(widget)) {
            const QSize needed = widget->sizeHint();
            if (needed.height() > pixels.height()) {
                const int grow = needed.height() - pixels.height();
                // An odd pixel goes to the bottom: with 5 pixels missing, the top moves up by 2
                // and the bottom down by 3.
                pixels.adjust(0, -grow / 2, 0, (grow + 1) / 2);
            }
            pixels.setWidth(std::max(pixels.width(), needed.width()));
        }
        widget->setGeometry(pixels);
    };
    // A caption's text ends above its field, however tall the font draws it.
    const auto keepAbove = [](QLabel* label, const QWidget* field) {
        // Measured by the font height and not the label's own height, because the text sits at the
        // top of the label. For a label at y 16 with a 14 pixel font and a field at y 28, the
        // overlap is 16 + 14 - 28 = 2, and the label moves up to 14. Both must have the same
        // parent, as positions are relative to it.
        const int overlap = label->y() + label->fontMetrics().height() - field->y();
        if (overlap > 0) {
            label->move(label->x(), label->y() - overlap);
        }
    };
    // Controls right of a grown caption move along so that it stays readable.
    const auto keepRightOf = [](const QWidget* grown, std::initializer_list<QWidget*> followers) {
        // right() is the last column inside the widget, so + 4 leaves three free pixels. At 96 dpi
        // chkJoker spans 6 to 104 and its first follower starts at 108, a shift of 0; a caption
        // ending at 115 gives 11. All followers move by the shift of the first, which keeps their
        // spacing, and the list must not be empty.
        const int shift = grown->geometry().right() + 4 - (*followers.begin())->x();
        for (QWidget* follower : followers) {
            // A negative shift means there is room to spare; it counts as 0, so nothing moves left
            // of its designed place.
            follower->move(follower->x() + std::max(0, shift), follower->y());
        }
    };
    // The frames are placed in the client area; the controls inside them count from the corner of
    // their own frame.
    place(frmGames, {60, 15, 3585, 3915});
    // The toggles stand 825 twips apart but are 840 wide, so neighbours overlap by 15 twips, one
    // pixel at 96 dpi.
    const int toggleLefts[] = {90, 915, 1740, 2565};
    for (std::size_t i = 0; i < 4; ++i) {
        place(opGameList->button(i), {toggleLefts[i], 330, 840, 315});
    }
    place(lstGames, {90, 630, 3330, 2790});
    place(txtFind, {105, 3495, 2610, 300});
    place(btnFind, {2715, 3480, 675, 315});

    place(frmCheats, {3720, 15, 4200, 3900});
    place(lstCheats, {75, 270, 4020, 3180});
    place(btnUpdate, {60, 3450, 885, 360});
    place(btnRemove, {990, 3450, 885, 360});
    place(btnAdd, {2970, 3450, 1110, 360});

    place(frmCheat, {60, 3945, 7860, 2295});
    place(lblGameName, {135, 240, 915, 270});
    place(txtGameName, {120, 420, 2370, 315});
    place(btnGetID, {2580, 150, 990, 285});
    place(txtID, {2565, 420, 1005, 315});
    // A whole ID must show: the field grows to the left, and the wide name field gives way.
    const int idWidth = txtID->fontMetrics().horizontalAdvance(QStringLiteral("SLPM-00000")) + 16;
    if (idWidth > txtID->width()) {
        // The right edge stays where it is; + 1 is needed because right() is the last column
        // inside. With the field at 171 to 237 and 80 pixels needed, left becomes 158. The name
        // field, which starts at 8, is then cut to 158 - 5 - 8 = 145 pixels, five short of the ID
        // field; min() keeps it from ever getting wider.
        const int left = txtID->geometry().right() + 1 - idWidth;
        txtID->setGeometry(left, txtID->y(), idWidth, txtID->height());
        txtGameName->resize(std::min(txtGameName->width(), left - 5 - txtGameName->x()), txtGameName->height());
    }
    place(lblDescription, {135, 795, 915, 270});
    place(txtDescription, {120, 975, 3450, 315});
    place(lblComments, {105, 1320, 915, 270});
    place(txtComments, {105, 1500, 3450, 315});
    place(chkJoker, {90, 1935, 1485, 195});
    place(optJoker->button(0), {1620, 1890, 630, 300});
    place(optJoker->button(1), {2295, 1890, 840, 300});
    keepRightOf(chkJoker, {optJoker->button(0), optJoker->button(1)});
    place(lblCodes, {3720, 240, 1440, 225});
    place(txtCodes, {3705, 465, 1515, 1710});
    place(lblExtensions, {5295, 240, 1440, 225});
    // Only the caption gives way to a long lblCodes; txtExtensions below keeps its designed place.
    keepRightOf(lblCodes, {lblExtensions});
    place(chkCodeExtensionsOnly, {7035, 255, 675, 195});
    place(txtExtensions, {5280, 465, 2445, 1710});

    // These calls come after the last place() of the labels and fields concerned, which would undo
    // their moves.
    keepAbove(lblGameName, txtGameName);
    keepAbove(lblDescription, txtDescription);
    keepAbove(lblComments, txtComments);
    keepAbove(lblCodes, txtCodes);
    keepAbove(lblExtensions, txtExtensions);

    place(Image1, {60, 6165, 480, 480});
    // Drawn for the width the label really got: 480 twips are 32 pixels at 96 dpi.
    Image1->setPixmap(programPixmap(Image1->width()));
    place(lblCredits, {615, 6315, 7515, 270});

    // Fixes the client area and not the window, so the menu bar's height need not be known here.
    // At 96 dpi it is 532 by 446 pixels.
    centralWidget()->setFixedSize(twipsToPixels(kClientWidthTwips, dpi), twipsToPixels(kClientHeightTwips, dpi));
}

void formKIVEditor::createMenus() {
    // Adds the item at the end of the menu, which owns it, and returns it so that the caller can
    // connect a command. Without a shortcut argument the key sequence is empty and the item has
    // none.
    const auto item = [this](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = {}) {
        QAction* action = menu->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        return action;
    };
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    connect(item(mnuFile, "mnuFileOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered, this,
            [this] {
                // The database is opened only after confirmDiscard has returned true; otherwise
                // the document stays as it is.
                if (confirmDiscard()) {
                    OpenDatabase({});
                }
            });
    connect(item(mnuFile, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this,
            [this] { SaveDatabase(document_.dbfile()); });
    connect(item(mnuFile, "mnuFileSaveAs", "Save &As..."), &QAction::triggered, this, [this] { SaveDatabase({}); });
    mnuFile->addSeparator();
    item(mnuFile, "mnuFileImport", "&Import from HTML...", QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(item(mnuFile, "mnuFileMerge", "&Merge Database...", QKeySequence(Qt::CTRL | Qt::Key_M)),
            &QAction::triggered, this, &formKIVEditor::MergeDatabase);
    mnuFileExportToePSXe =
        item(mnuFile, "mnuFileExportToePSXe", "&Export to ePSXEe...", QKeySequence(Qt::CTRL | Qt::Key_E));
    // The action is kept in a member so that its state can change later; it starts disabled.
    connect(mnuFileExportToePSXe, &QAction::triggered, this, &formKIVEditor::ExportToePSXe);
    mnuFileExportToePSXe->setEnabled(false);
    mnuFile->addSeparator();
    // close() sends the window a close event, the same way as its own close button.
    connect(item(mnuFile, "mnuFileExit", "E&xit"), &QAction::triggered, this, &QWidget::close);

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(mnuEdit, "mnuEditGameInfo", "Game &Info...", QKeySequence(Qt::CTRL | Qt::Key_I));
    item(mnuEdit, "mnuEditGamesReviews", "&Games Reviews...", QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuEdit->addSeparator();
    item(mnuEdit, "mnuEditFindCheat", "&Find Cheat...", QKeySequence(Qt::CTRL | Qt::Key_F));
    item(mnuEdit, "mnuEditFindNext", "Find &Next", QKeySequence(Qt::Key_F3));
    mnuEdit->addSeparator();
    connect(item(mnuEdit, "mnuEditDeleteGame", "&Delete Game", QKeySequence(Qt::SHIFT | Qt::Key_Delete)),
            &QAction::triggered, this, &formKIVEditor::DeleteGame);
    item(mnuEdit, "mnuEditTextEditor", "&Text Editor", QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuEdit->addSeparator();
    connect(item(mnuEdit, "mnuEditSortGames", "S&ort Games"), &QAction::triggered, this, &formKIVEditor::SortGames);
    mnuEdit->addSeparator();
    item(mnuEdit, "mnuEditAddToFavorites", "&Add to Favorites", QKeySequence(Qt::CTRL | Qt::Key_A));
    item(mnuEdit, "mnuEditSwitchToFavorites", "&Switch to Favorites", QKeySequence(Qt::CTRL | Qt::Key_L));

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    item(mnuHelp, "mnuHelpKivHome", "[kiv] Home Page");
    item(mnuHelp, "mnuHelpCodeCreatorClub", "Game Shark Code Creator Club Home Page");
    item(mnuHelp, "mnuHelpGameBuster", "GameBuster's Paradise");
    mnuHelp->addSeparator();
    item(mnuHelp, "mnuHelpVgs", "Virtual Game Station Home Page");
    item(mnuHelp, "mnuHelpBleem", "Bleem! Home Page");
    mnuHelp->addSeparator();
    item(mnuHelp, "mnuHelpAbout", "&About");
}

} // namespace kiv
