#pragma once
// Driving the health dialogs (Check Database, Search Database) in tests: their controls, the rows of
// their result tables, a double click on a row.

#include "dialog_control.h"
#include "window/widgets/database_text_source.h"

#include <QAbstractItemView>
#include <QStringList>
#include <QTest>

#include <string>

namespace kiv::test {

// The owner's side of a dialog's text source: the database text, and how often the dialog asked for it.
struct OwnerText {
    std::string text;
    int requests = 0;

    DatabaseTextSource source() {
        return [this]() -> const std::string& {
            ++requests;
            return text;
        };
    }
};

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

// Chooses the first row of the table whose text in `column` starts with `text`, by a double click.
inline void chooseRow(QAbstractItemView* table, int column, const QString& text) {
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, column).data().toString().startsWith(text)) {
            doubleClickCell(table, row, column);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row ") + text));
}

} // namespace kiv::test
