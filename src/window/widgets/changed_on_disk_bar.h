#pragma once
// The bar above the lists that tells the user that another program changed the open file, with what
// can be done about it: load the file again, merge its changes into the document, or go on.

#include <QFrame>

class QLabel;
class QPushButton;

namespace kiv {

class ChangedOnDiskBar : public QFrame {
    Q_OBJECT
public:
    explicit ChangedOnDiskBar(QWidget* parent);

    // Shows the bar for the file of this name.
    void showFor(const QString& fileName);

signals:
    void reloadClicked();
    void mergeClicked();
    void dismissClicked();

private:
    QLabel* lblDiskChange = nullptr;
    QPushButton* btnReload = nullptr;
    QPushButton* btnMergeTheirs = nullptr;
    QPushButton* btnDismiss = nullptr;
};

} // namespace kiv
