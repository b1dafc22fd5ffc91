// Writes the program's icon as the desktop's icon theme wants it:
// <folder>/hicolor/<n>x<n>/apps/mirl.png for each size. Run by the build, so
// that the installed icon is the one the windows show.
#include "app/ui/NavArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (int size : {48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(folder) || !navart::appIcon(size).pixmap(size, size).save(folder + QStringLiteral("/mirl.png"))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
