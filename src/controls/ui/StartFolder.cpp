/*
 * Derives a starting folder from a file name, falling back to documents and then home.
 */
#include "controls/ui/StartFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString startFolder(const QString& named)
{
    if (!named.trimmed().isEmpty()) {
        const QFileInfo f(named);
        // A relative name would depend on the working folder. Only the folder must exist, not the
        // file.
        if (f.isAbsolute() && f.absoluteDir().exists())
            return f.absolutePath();
    }
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}
