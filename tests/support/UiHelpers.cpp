#include "support/UiHelpers.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWidget>

namespace uitest {
QWidget* topLevel(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}

void typeText(QWidget* w, const QString& text)
{
    QString run;
    auto flush = [&] {
        if (run.isEmpty())
            return;
        QInputMethodEvent e;
        e.setCommitString(run);
        QApplication::sendEvent(w, &e);
        run.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            flush();
            QTest::keyClick(w, c.toLatin1());
        } else {
            run += c;
        }
    }
    flush();
}

QColor textColour(const QAbstractItemView* view, int row, int column)
{
    struct Peek : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    auto* d = qobject_cast<QStyledItemDelegate*>(view->itemDelegate());
    QStyleOptionViewItem o;
    (d->*(&Peek::initStyleOption))(&o, view->model()->index(row, column));
    return o.palette.color(QPalette::Text);
}
}
