#include "support/UiHelpers.h"

#include <QApplication>
#include <QInputMethodEvent>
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
}
