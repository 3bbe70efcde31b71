/*
 * Builds a notice bar with a message, three buttons and fixed colours, and shows it for a given
 * file name. The buttons' clicks are passed on as the bar's own signals, and the bar itself
 * neither acts on the file nor hides. Whoever connects to the signals decides both.
 */
#include "window/widgets/changed_on_disk_bar.h"

#include "window/widgets/keyboard_use.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kiv {

namespace {

// The pale yellow of a notice that asks for attention without an error's alarm.
const QColor kNoticeColour{255, 244, 196};

} // namespace

ChangedOnDiskBar::ChangedOnDiskBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("barChangedOnDisk"));
    setFrameShape(QFrame::StyledPanel);
    // Without this a child widget does not paint its Window colour, and the parent would show
    // through.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kNoticeColour);
    // The background is the same under every theme, so the text colour is fixed too; a dark
    // theme's light text would be unreadable on it.
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    lblDiskChange = new QLabel(this);
    lblDiskChange->setObjectName(QStringLiteral("lblDiskChange"));
    lblDiskChange->setTextFormat(Qt::PlainText); // a file's name is never markup
    lblDiskChange->setWordWrap(true);            // the bar takes no more width than the window has
    btnReload = new QPushButton(QStringLiteral("Re&load"), this);
    btnReload->setObjectName(QStringLiteral("btnReload"));
    btnMergeTheirs = new QPushButton(QStringLiteral("&Merge Their Changes"), this);
    btnMergeTheirs->setObjectName(QStringLiteral("btnMergeTheirs"));
    btnDismiss = new QPushButton(QStringLiteral("D&ismiss"), this);
    btnDismiss->setObjectName(QStringLiteral("btnDismiss"));
    for (QPushButton* button : {btnReload, btnMergeTheirs, btnDismiss}) {
        // In a dialog, an auto-default button can be pressed by Enter typed in another control;
        // these act only when used themselves.
        button->setAutoDefault(false);
    }
    // The captions are too short to tell what each choice does to the user's changes, so the
    // announced names say it.
    setAccessibleNames({{btnReload, "Reload the file, dropping the changes here (Undo brings them back)"},
                        {btnMergeTheirs, "Merge the other program's changes into the changes here"},
                        {btnDismiss, "Dismiss: go on, and be asked again at Save"}});

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(lblDiskChange, 1);
    row->addWidget(btnReload);
    row->addWidget(btnMergeTheirs);
    row->addWidget(btnDismiss);

    connect(btnReload, &QPushButton::clicked, this, &ChangedOnDiskBar::reloadClicked);
    connect(btnMergeTheirs, &QPushButton::clicked, this, &ChangedOnDiskBar::mergeClicked);
    connect(btnDismiss, &QPushButton::clicked, this, &ChangedOnDiskBar::dismissClicked);
}

void ChangedOnDiskBar::showFor(const QString& fileName) {
    lblDiskChange->setText(fileName + QStringLiteral(" was changed by another program:"));
    // Gives the bar the same sentence as its label, renewed at each call so that it never names an
    // earlier file.
    setAccessibleName(lblDiskChange->text());
    show();
}

} // namespace kiv
