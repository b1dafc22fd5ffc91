#pragma once
// The counter sales kept unsettled ("零售单据结存"): the list of their header
// rows (djlinshoujc), their settlement and their void.
//
// Settling a sale posts it as its counter posting would have (goods out at
// the average cost with their movements, statistics with cost, journal,
// ledger, performance) under the time it was made (jyshijian); its member's
// effects were applied when it was kept and stay. Each sale is settled in
// its own unit that first claims the sale by deleting its header row: a sale
// settled or voided meanwhile by another computer is skipped, and one whose
// unit fails stays listed, untouched.
//
// Voiding a sale deletes its header and '结' lines, and only when lines were
// deleted gives back what keeping it gave: the member's spending and points,
// and its card payment.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"
#include "data/AdoConn.h"

#include <functional>

namespace unsettled {

inline const QString kTitle = QStringLiteral("零售单据结存");
inline const QString kRight = QStringLiteral("单据零售结存");
inline const QString kFindKind = QStringLiteral("未结存单据查询");
inline const QString kConfirmSettle =
    QStringLiteral("是否要将列表显示的零售单据批量结存,结存后单据将直接入账!按是批量结存,按否取消!");
inline const QString kConfirmVoid = QStringLiteral("确定要作废(删除)该未结存零售单据吗?");
inline const QString kLogText = QStringLiteral("零售结存");
// Ours: the sales a run could not settle.
inline QString notSettled(const QStringList& numbers)
{
    return QStringLiteral("以下零售单据未能结存,仍保留在列表中:") + numbers.join(QStringLiteral(", "));
}

ListSpec listSpec(int pageSize = 100);
find::ColumnMap findColumns();

enum class Outcome { Done, Skipped, Failed };

// One sale settled in its own unit; Skipped when it is no longer kept.
Outcome settleSale(const QString& number, QString* error, const QString& connectionName = QString());

struct SettleRun {
    QStringList settled, skipped, failed;
};
// Each sale in turn; `progress` hears (0, total) before the first and (done, total) after each.
SettleRun settleSales(const QStringList& numbers, const std::function<void(int, int)>& progress = {},
                      const QString& connectionName = QString());

// The list's command: the right (3), the numbers `listed` selects read now
// (none: nothing), the question, the run, and the sales it could not settle
// named. `progress` is first heard once the question was answered Yes.
bool settleListed(const Sql& listed, const std::function<void(int, int)>& progress = {});

// Voids one kept sale in one unit; Skipped when it is no longer kept.
Outcome voidSale(const QString& number, QString* error, const QString& connectionName = QString());
// The list's command: the right (3), the question, then voidSale().
bool voidSelected(const QString& number);

// Tests: a sale for which this answers true fails inside its settlement unit.
std::function<bool(const QString& number)>& settleFault();
}
