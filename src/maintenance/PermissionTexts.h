/*
 * Holds the dialog's wording as inline constants, so that the units including it share one object
 * per text and a change of wording is made only here.
 */
#pragma once
// Captions and messages of the user permission dialog, in one place; tests
// assert them.
#include <QString>

namespace permtexts {
inline const QString kCaption = QStringLiteral("用户权限配置");
inline const QString kNoOpen = QStringLiteral("对不起,您没有打开的权限!");

// Grids and controls.
inline const QString kSerial = QStringLiteral("序号");
inline const QString kNumber = QStringLiteral("工号");
inline const QString kName = QStringLiteral("姓名");
inline const QString kLevel = QStringLiteral("级别");
inline const QString kBoxAll = QStringLiteral("选择全部");
inline const QString kBoxView = QStringLiteral("查看");
inline const QString kBoxPrint = QStringLiteral("打印");
inline const QString kBoxOperate = QStringLiteral("操作");
inline const QString kAddUser = QStringLiteral("添加用户");
inline const QString kRemoveUser = QStringLiteral("移出用户");
inline const QString kCopy = QStringLiteral("复制权限");
inline const QString kRestore = QStringLiteral("还原默认");
inline const QString kHelp = QStringLiteral("帮助");
inline const QString kClose = QStringLiteral("关闭");
inline const QString kGranted = QStringLiteral("●");
// This is the multiplication sign, not the letter x; a cell compared with a typed x would not
// match.
inline const QString kNotGranted = QStringLiteral("×");

// Pickers.
inline const QString kPickEmployee = QStringLiteral("选择员工");
inline const QString kPickSource = QStringLiteral("选择复制权限的用户");

// Messages.
inline const QString kAlreadyUser = QStringLiteral("选定的员工,用户列表中已存在!");
// The messages use ASCII commas, question and exclamation marks within the Chinese text; a
// full-width mark typed instead makes a different string and breaks an exact comparison.
inline const QString kAdminStays = QStringLiteral("系统管理员不能被移出!");
inline const QString kAskRemove = QStringLiteral("真的要移出该用户吗?");
inline const QString kAskRestore = QStringLiteral("还原默认权限后,您对该用户所设置的权限信息将丢失,是否继续?");
inline const QString kRestored = QStringLiteral("该用户权限已被还原默认值!");
inline const QString kCopySelf =
    QStringLiteral("不能复制自身权限,请确认要复制权限的用户编号是否与被复制用户编号同名");
// The text names two possible causes, not a valid user or rights disabled, without telling which
// one applies.
inline const QString kCopyNothing = QStringLiteral("复制失败!该员工可能不是有效用户或权限已被禁止!");
inline const QString kCopied = QStringLiteral("权限复制成功!");

// Operation log.
inline const QString kLogAdd = QStringLiteral("添加权限用户");
// Log wording differs from the buttons: removal is 删除 here but 移出 in kRemoveUser, so a search of
// the log needs this form.
inline const QString kLogRemove = QStringLiteral("删除权限用户");
inline const QString kLogRestore = QStringLiteral("还原默认权限");
inline const QString kLogCopy = QStringLiteral("复制权限用户");
}
