#include "XInput.h"
#include "support/Wait.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace xinput {
namespace {
// xdotool calls under way. A key that opens a modal window runs the window's
// steps before its own call has returned: a step's keys wait until that call
// has let go of its keys too, or an Escape goes out while ctrl and alt of
// "ctrl+alt+l" are still held down.
int g_sending = 0;

bool run(const QStringList& args)
{
    if (!testwait::until(QStringLiteral("the xdotool call before \"%1\" to let go of its keys").arg(args.join(' ')),
                         [] { return g_sending == 0; }, 60000))
        return false;
    QProcess p;
    p.setProgram(QStringLiteral("xdotool"));
    p.setArguments(args);
    QEventLoop loop;
    bool sending = true;
    const auto finish = [&] {
        if (sending) {
            sending = false;
            --g_sending;
        }
        loop.quit();
    };
    QObject::connect(&p, &QProcess::finished, &loop, finish);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, finish);
    QTimer::singleShot(60000, &loop, finish);
    ++g_sending;
    p.start();
    // The program goes on handling its events while the keys arrive, as it
    // does while a person types.
    loop.exec();
    if (sending) {
        sending = false;
        --g_sending;
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    // What the server has sent is handled before the test looks.
    QTest::qWait(150);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
}

bool type(const QString& text)
{
    int i = 0;
    while (i < text.size()) {
        const bool ascii = text[i].unicode() < 0x80;
        int j = i;
        while (j < text.size() && (text[j].unicode() < 0x80) == ascii)
            ++j;
        const QString run_ = text.mid(i, j - i);
        if (ascii) {
            if (!run({"type", "--delay", "40", "--", run_}))
                return false;
        } else {
            QObject* focus = QGuiApplication::focusObject();
            if (!focus)
                return false;
            QInputMethodEvent commit;
            commit.setCommitString(run_);
            QCoreApplication::sendEvent(focus, &commit);
            QTest::qWait(50);
        }
        i = j;
    }
    return true;
}

bool keys(const QString& keys) { return run(QStringList{"key", "--delay", "40"} + keys.split(QLatin1Char(' '))); }

bool tabTo(QWidget* w)
{
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < 120 && QApplication::focusWidget() != w; ++i) {
        if (!keys(QStringLiteral("Tab")))
            return false;
        if (i > 0 && QApplication::focusWidget() == first)
            return false;
    }
    return QApplication::focusWidget() == w;
}

bool click(QWidget* w, int times) { return click(w, times, w->rect().center()); }

bool click(QWidget* w, int times, const QPoint& local)
{
    const QPoint at = w->mapToGlobal(local);
    // --sync waits for the pointer to move, which it never does when it
    // stands there already (a second click on the same place).
    QStringList move{"mousemove"};
    if (QCursor::pos() != at)
        move << "--sync";
    return run(move + QStringList{QString::number(at.x()), QString::number(at.y()), "click", "--repeat", QString::number(times), "1"});
}

WindowManagerStandIn::WindowManagerStandIn() { qApp->installEventFilter(this); }
WindowManagerStandIn::~WindowManagerStandIn() { qApp->removeEventFilter(this); }

bool WindowManagerStandIn::eventFilter(QObject* o, QEvent* e)
{
    auto* dialog = e->type() == QEvent::Hide ? qobject_cast<QDialog*>(o) : nullptr;
    if (!dialog || !dialog->isWindow())
        return false;
    QPointer<QWidget> under = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QTimer::singleShot(0, this, [under] {
        if (QApplication::activeWindow())
            return;
        QWidget* next = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : under.data();
        if (next && next->isVisible())
            next->activateWindow();
    });
    return false;
}
}
