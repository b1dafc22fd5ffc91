#include "support/WarningGuard.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest/qtest.h>
#include <atomic>

namespace {
const char* const kForbidden[] = {
    "QMutex: destroying locked mutex",
};

std::atomic<int> g_count{0};
QtMessageHandler g_next = nullptr;

bool forbidden(QtMsgType type, const QString& message)
{
    if (type != QtWarningMsg)
        return false;
    for (const char* text : kForbidden)
        if (message.contains(QLatin1String(text)))
            return true;
    return false;
}

void guard(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_next)
        g_next(type, context, message);
    if (!forbidden(type, message))
        return;
    ++g_count;
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QTest::qFail(qPrintable(QStringLiteral("forbidden warning: ") + message), __FILE__, __LINE__);
}
}

void warningguard::arm()
{
    // Qt Test puts its own handler in place when a test program starts and
    // keeps none it replaced: the guard goes in front of it, once per run.
    const QtMessageHandler current = qInstallMessageHandler(guard);
    if (current == guard)
        return;
    g_next = current;
}

int warningguard::count() { return g_count.load(); }
