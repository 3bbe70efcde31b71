#pragma once
// Reading and clicking the result tables of the health dialogs in tests.

#include <QAbstractItemView>
#include <QStringList>
#include <QTest>

namespace kiv::test {

// Each row of the view as the texts of its first `columns` cells joined by "|".
inline QStringList tableRows(const QAbstractItemView* view, int columns) {
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column) {
            cells << model->index(row, column).data().toString();
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A double click as a mouse makes it: a click, then the second press that the system reports as a
// double click.
inline void doubleClickCell(QAbstractItemView* view, int row, int column) {
    const QPoint centre = view->visualRect(view->model()->index(row, column)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace kiv::test
