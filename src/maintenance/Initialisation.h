#pragma once
// System initialisation ("系统初始化"): the account back to its state
// before the books were opened, in one unit: the period's documents,
// journals, ledgers, stock and statistics cleared (drafts, templates and
// orders kept: the clearing list shared with the closing), every partner's
// balances reset from its opening row, and the log row. Only the exact
// administrator level may run it; the service tests that itself.
#include <QString>

namespace initialisation {
inline const QString kTitle = QStringLiteral("系统初始化");
inline const QString kWarning = QStringLiteral(
    "    系统初始化将删除系统所有单据账目,系统将恢复到您期初开帐前的状态,因此初始化后您在此期间的所有操作,单据及设置都会丢失,且不可逆,一定要慎重操作!");
inline const QString kAsk = QStringLiteral("确定要系统初始化吗?,按是继续,按否取消");
inline const QString kWorking = QStringLiteral("正在初始化,请耐心等候...");
inline const QString kSaving = QStringLiteral("正在保存数据,请稍候...");
inline const QString kDone = QStringLiteral("系统初始化完成!按确定后重新启动系统!");

// Runs on this thread's connections; asks and shows nothing. False with
// the refusal or the database's error in *error; nothing changed then.
bool run(QString* error);
}
