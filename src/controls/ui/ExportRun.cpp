/*
 * Runs the caller's writer under a wait line and wait cursor, then shows its error or hands the
 * file to the desktop.
 */
#include "controls/ui/ExportRun.h"

#include "app/Prompt.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>

QString runExport(const QString& path, const std::function<bool(QString* error)>& write, bool openAfterwards)
{
    QString error;
    // Set inside the block, whose end removes the wait line before an error message or the opened
    // file appears.
    bool ok;
    {
        prompt::Waiting wait(prompt::kExporting);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ok = write(&error);
        QGuiApplication::restoreOverrideCursor();
    }
    if (!ok) {
        prompt::error(error);
        return {};
    }
    if (openAfterwards)
        showExportedFile(path);
    return path;
}

void showExportedFile(const QString& path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        prompt::info(kExportedTo + QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath())), prompt::kDoneInfo);
}
