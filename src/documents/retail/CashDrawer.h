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
inline const QString kNoProgram =
    QStringLiteral("未设置钱箱程序,无法打开钱箱!\n请在设置文件的 [counter] 中用 drawerProgram 填写打开钱箱的程序(绝对路径),"
                   "drawerArguments 填写它的参数。");
inline const QString kNotStarted = QStringLiteral("无法启动钱箱程序:\n");
// False when nothing was started (none configured, or it could not start);
// *why then says which, with what to set.
bool open(QString* why = nullptr);
}
