#include "app/SingleInstance.h"
#include "app/MirlApp.h"

#include <QDir>
#include <QFileInfo>

SingleInstance::SingleInstance(const QString& lockPath) : m_lock(std::make_unique<QLockFile>(lockPath))
{
    m_lock->setStaleLockTime(0);  // a lock is stale only when its process is gone
}

bool SingleInstance::acquire()
{
    if (m_held)
        return true;
    QDir().mkpath(QFileInfo(m_lock->fileName()).absolutePath());
    m_held = m_lock->tryLock(0);
    return m_held;
}

QString SingleInstance::defaultPath() { return theApp.m_settings.dataRoot + QStringLiteral("mirl.lock"); }
