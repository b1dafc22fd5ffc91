/*
 * Narrows permissions after creation, through Qt; only the folder call reports failure.
 */
#include "data/PrivateFiles.h"

#include <QDir>
#include <QFile>

namespace privatefiles {

bool makeFolder(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    // mkpath() also succeeds on an existing folder, so that one is narrowed too.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void protect(const QString& file)
{
    if (QFile::exists(file))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
}
