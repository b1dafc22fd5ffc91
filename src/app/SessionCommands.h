#pragma once
// The store-database side of the session and maintenance commands of the
// main menu (the windows around them are in app/ui/ShellCommands.cpp).
#include <QString>

namespace session {
inline const QString kRestoreQuestion =
    QStringLiteral("恢复提示与配置将重新恢复单据过账与配置的默认设置,按是将恢复,按否取消?");
inline const QString kRestoreWait = QStringLiteral("正在恢复默认设置,请稍候...");
inline const QString kDone = QStringLiteral("操作成功!");
// Ours: a template without option rows would leave the account with none.
inline const QString kRestoreNoTemplate = QStringLiteral("默认设置模板为空或无法读取,没有恢复任何设置!");
inline const QString kDoneCaption = QStringLiteral("完成信息");
inline const QString kSaving = QStringLiteral("正在保存数据,请稍候...");
inline const QString kExitQuestion = QStringLiteral("确定要退出系统吗?");
inline const QString kExiting = QStringLiteral("正在退出,请稍候...");
inline const QString kExitingSystem = QStringLiteral("正在退出系统,请稍候...");  // the exit command

// Restores the account's defaults as one unit: every prompt switch (tishi)
// goes, the option switches (shezhi) become the rows of the local template
// in its order (sid), and closings removed from the closing list are listed
// again. The template is read before anything changes; an empty or
// unreadable template, or any failure, changes nothing and *error says why.
bool restoreDefaultSettings(QString* error);

// The period-end closing is offered once the account's books were opened.
bool closingAvailable();
}
