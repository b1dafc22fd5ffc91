#include "documents/retail/CashDrawer.h"
#include "app/MirlApp.h"

#include <QFileInfo>
#include <QProcess>

namespace cashdrawer {

bool open()
{
    const QString program = theApp.m_settings.value(kProgramKey).toString();
    const QFileInfo f(program);
    if (program.isEmpty() || !f.isAbsolute() || !f.isExecutable())
        return false;
    return QProcess::startDetached(program, theApp.m_settings.value(kArgumentsKey).toStringList());
}
}
