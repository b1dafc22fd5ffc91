#pragma once
// The member list's Excel export columns and the member import: "Sheet1",
// first row titles, seven columns by position (card number, holder, phone,
// address, points, spending, balance). Card numbers the account has (or an
// earlier row of the sheet has) are skipped; every new member gets the card
// type "导入类别" (no discount, no points), created once. The whole sheet is
// one unit: a stopping error writes nothing, the card type included.
#include "controls/ListSpec.h"
#include "controls/XlsxExport.h"
#include "data/AdoConn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace memberexcel {

inline const QString kFunction = QStringLiteral("会员信息");
inline const QString kExportFolder = QStringLiteral("导出会员信息");
inline const QString kAskImport = QStringLiteral("确定要从EXCEL中导入会员信息?");
inline const QString kImported = QStringLiteral("数据导入成功!");
inline const QString kImportCardType = QStringLiteral("导入类别");
inline const QString kNoCard = QStringLiteral("导入遇到错误:会员编号信息不能为空!");
inline const QString kNoName = QStringLiteral("导入遇到错误:会员持卡人信息不能为空!");
inline const QString kBadPoints = QStringLiteral("导入遇到错误:积分必须为数字!");
inline const QString kBadSpending = QStringLiteral("导入遇到错误:消费金额必须为数字!");
inline const QString kBadBalance = QStringLiteral("导入遇到错误:充值金额必须为数字!");

// The twelve columns of the export, by the member list's field names.
QList<ExportColumn> exportColumns();
// The member list's export: right 会员信息 (2), its folder, the twelve
// columns, every member of the list's filter in hyid order.
void setExport(ListSpec* list);

struct Outcome {
    bool ok = false;
    int added = 0, skipped = 0;
    int failedRow = 0;  // sheet row of a stopping error (2 = first data row)
    QString message;    // the stopping error, the refusal or the database's text
};
// Tests "会员信息" at 3, then writes. `progress` is told the rows done.
Outcome importRows(CAdoConn& conn, QList<QStringList> rows, const std::function<void(int)>& progress = {});
// The sheet "Sheet1" of the workbook at `path`, imported.
Outcome importFile(CAdoConn& conn, const QString& path, const std::function<void(int total)>& started = {},
                   const std::function<void(int)>& progress = {});
}
