#pragma once
// The cash drawer (开钱箱): a program configured by its absolute path in the
// settings ("counter/drawerProgram", with "counter/drawerArguments" as a
// list), started without a shell. With nothing configured it does nothing.
// A common set-up is a small command that sends the drawer-kick bytes to the
// receipt printer.
#include <QString>

namespace cashdrawer {
inline const QString kProgramKey = QStringLiteral("counter/drawerProgram");
inline const QString kArgumentsKey = QStringLiteral("counter/drawerArguments");
// False when nothing was started (none configured, or it could not start).
bool open();
}
