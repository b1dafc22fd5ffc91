#pragma once
// A wait that fails the running test when it times out, saying what it waited
// for. A bare QTest::qWaitFor whose answer goes unread lets a test go on as if
// its window had come, and the failure it meets later names something else.
#include <QString>
#include <QtTest/qtestcase.h>
#include <QtTest/qtestsystem.h>

#include <source_location>

namespace testwait {
// The message of a wait for `what` that ran out after `ms` milliseconds.
inline QString timedOut(const QString& what, int ms)
{
    return QStringLiteral("waited %1 ms for %2 in vain").arg(ms).arg(what);
}

// Waits up to `ms` for `done`; when it never comes, fails the running test at
// the caller's line with timedOut(what, ms) and answers false, on which the
// caller stops.
template <class Done>
[[nodiscard]] bool until(const QString& what, Done done, int ms = 5000,
                         const std::source_location at = std::source_location::current())
{
    if (QTest::qWaitFor(done, ms))
        return true;
    QTest::qFail(qPrintable(timedOut(what, ms)), at.file_name(), int(at.line()));
    return false;
}
}
