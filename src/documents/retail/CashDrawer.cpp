/*
 * Starts the configured drawer program detached; an empty problem text stands for success and
 * decides the return value, so a caller passing no why loses only the reason.
 */
#include "documents/retail/CashDrawer.h"
#include "app/MirlApp.h"

#include <QFileInfo>
#include <QProcess>

namespace cashdrawer {

bool open(QString* why)
{
    const QString program = theApp.m_settings.value(kProgramKey).toString();
    const QFileInfo f(program);
    QString problem;
    if (program.trimmed().isEmpty())
        problem = kNoProgram;
    else if (!f.isAbsolute() || !f.isExecutable()
             || !QProcess::startDetached(program, theApp.m_settings.value(kArgumentsKey).toStringList()))
        problem = kNotStarted + program;
    if (why)
        *why = problem;
    return problem.isEmpty();
}
}
