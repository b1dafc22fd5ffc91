#pragma once
// A window that names itself nothing (a wait box, a progress window) is
// named after the program: the desktop's window list shows every window's
// title, and an empty one would read as the executable's name.
#include <QString>

class QApplication;

void nameUntitledWindows(QApplication& app, const QString& title);
