/*
 * Holds a lock file by which a second start learns that a copy is running. acquire takes the lock
 * and notes its holder in g_held, through which the static releaseHeld reaches it without being
 * handed the object. The destructor clears that pointer, so it does not outlive the holder.
 */
#include "app/SingleInstance.h"
#include "app/MirlApp.h"

#include <QDir>
#include <QFileInfo>

SingleInstance::SingleInstance(const QString& lockPath) : m_lock(std::make_unique<QLockFile>(lockPath))
{
    m_lock->setStaleLockTime(0);  // a lock is stale only when its process is gone
}

namespace {
SingleInstance* g_held = nullptr;
}

SingleInstance::~SingleInstance()
{
    if (g_held == this)
        g_held = nullptr;
}

SingleInstance::Result SingleInstance::acquire()
{
    if (m_held)
        return Result::Acquired;
    // The lock file cannot be made in a missing folder, so a first start would end as Failed
    // without this.
    QDir().mkpath(QFileInfo(m_lock->fileName()).absolutePath());
    // Zero means no waiting: a second copy gets its answer at once.
    m_held = m_lock->tryLock(0);
    if (m_held) {
        g_held = this;
        return Result::Acquired;
    }
    return m_lock->error() == QLockFile::LockFailedError ? Result::Running : Result::Failed;
}

void SingleInstance::releaseHeld()
{
    if (!g_held)
        return;
    g_held->m_lock->unlock();
    g_held->m_held = false;
    g_held = nullptr;
}

QString SingleInstance::defaultPath() { return theApp.m_settings.dataRoot + QStringLiteral("mirl.lock"); }
