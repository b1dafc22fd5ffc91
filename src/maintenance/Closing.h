#pragma once
// The period-end closing ("期末扎帐"): the account's tables copied into a
// new archive file with the closing balances, the opening balances rolled
// forward and the period cleared, as one unit on the store database. The
// closing's row in zhazhanglist is written first in a short unit of its
// own, so an interrupted closing is listed as unfinished while the store
// stays as it was.
#include "data/AdoConn.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace closing {
inline const QString kTitle = QStringLiteral("期末扎帐");
inline const QString kNoName = QStringLiteral("请输入一个保存扎帐数据的名称!");
inline const QString kUnsettled =
    QStringLiteral("不能完成扎帐,该账套尚有未结存单据存在,请在[业务单据]的[零售结存]中操作");
inline const QString kFinished = QStringLiteral("该扎帐的名称已经存在,并且已完成不能重新开始!");
inline const QString kAskAgain =
    QStringLiteral("该扎帐已存在,但尚未完成,按是将重新开始并覆盖原来数据完成扎帐,按否退出?");
inline const QString kAskNew =
    QStringLiteral("扎帐后的账目将不能被修改、删除,现有账目就被删除系统回到期初状态,确认要开始扎帐吗?");
inline const QString kNoStore = QStringLiteral("系统异常,请确定是否已重装系统,重新启动Tavrin软件解决问题!");
inline const QString kCloseScreens = QStringLiteral("请关闭操作窗口!");
inline const QString kPreparing = QStringLiteral("正在做扎帐前期准备...");
inline const QString kLastStep = QStringLiteral("正在做最后完成...");
inline const QString kDone = QStringLiteral("扎帐完成,是否要查看所扎账目?");
// The archive file cannot be opened; shown after the database's own error.
inline const QString kNoArchive =
    QStringLiteral("无法获取本地扎帐数据连接,请确认是否拥有扎帐数据文件夹的读写权限或该数据文件是否存在!");
inline const QString kNoViewer = QStringLiteral(
    "未设置扎帐数据查看程序,无法查看扎帐数据!\n请在设置文件的 [closing] 中用 archiveViewer 填写扎帐数据查看程序的完整路径。");
// The setting that names the archive viewer (an absolute path).
inline const QString kViewerSetting = QStringLiteral("closing/archiveViewer");

// The store bound to this computer (0 when there is none; invalid when
// the database could not be asked).
QVariant storeOfThisComputer(CAdoConn& conn);

// The signed-in employee may close now: the right at level 3, no screen
// open, the books open. Shows the refusal; false then.
bool permitted();

// What "扎帐" does with a name, after the checks and questions in their
// order (messages shown here): Refused, or a run to start.
enum class Start { Refused, Run };
Start check(const QString& name);

// text: the step under way; done/total: its rows. Return false to stop
// (the run then fails and leaves the store as it was).
using Progress = std::function<bool(const QString& text, qint64 done, qint64 total)>;

struct Result {
    bool ok = false;
    QString error;    // a fault, shown by the caller with the error icon
    QString warning;  // a refusal, shown by the caller after the error, with the warning icon
    qint64 zzid = 0;  // the closing's row (also when the run failed after writing it)
    QString file;     // archive file name, under the archive folder
};

// The whole run on this thread's own connections (a worker thread's in the
// program). Tests its right and the books itself; asks nothing.
Result run(const QString& name, bool keepTemplates, const Progress& progress = {});

// Marks the closing as the one the archive viewer shows (moren 1, the other
// listed ones 0, removed ones kept) in one unit, then starts the viewer.
// Shows what fails; false then.
bool showInViewer(qint64 zzid);
}
