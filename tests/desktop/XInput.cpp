#include "XInput.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace xinput {
namespace {
bool run(const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral("xdotool"));
    p.setArguments(args);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    p.start();
    // The program goes on handling its events while the keys arrive, as it
    // does while a person types.
    loop.exec();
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

bool click(QWidget* w, int times) { return click(w, times, w->rect().center()); }

bool click(QWidget* w, int times, const QPoint& local)
{
    const QPoint at = w->mapToGlobal(local);
    return run({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
                QString::number(times), "1"});
}
}
