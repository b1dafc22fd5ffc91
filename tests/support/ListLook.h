#pragma once
// What a list screen shows of its layout, for the screen tests: where a
// cell stands in its column, and the captions of a row of buttons in order.
#include "controls/ui/ListFrame.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

namespace listlook {
// "centred", "left" or "right": how the cell of `field` in grid row `row` stands.
inline QString standing(const CListFrame* f, int row, const QString& field)
{
    const int section = f->sectionOf(field);
    if (section < 0)
        return QStringLiteral("no column ") + field;
    const int a = f->grid()->model()->index(row, section).data(Qt::TextAlignmentRole).toInt();
    if (a & Qt::AlignHCenter)
        return QStringLiteral("centred");
    return a & Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("left");
}

// The captions of the buttons of the row that holds the button `caption`, left to right.
inline QStringList buttonRow(const QWidget* w, const QString& caption)
{
    for (const QBoxLayout* row : w->findChildren<QBoxLayout*>()) {
        QStringList captions;
        bool holds = false;
        for (int i = 0; i < row->count(); ++i)
            if (const auto* b = qobject_cast<const QPushButton*>(row->itemAt(i)->widget())) {
                captions << b->text();
                holds = holds || b->text() == caption;
            }
        if (holds)
            return captions;
    }
    return {};
}
}  // namespace listlook
