#pragma once
// The partner (customer) import: six columns by position from "Sheet1"
// (name, address, phone, contact, amount booked, amount settled). Names the
// account already has for the kind are skipped. The whole sheet is checked
// before anything is written; then every new row with its opening row is
// written in one unit, so a refused sheet leaves nothing behind.
#include "data/AdoConn.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace partnerimport {

inline const QString kAsk = QStringLiteral("确定要从EXCEL中导入客户(单位)信息?");
inline const QString kDoneText = QStringLiteral("数据导入成功!");

struct Outcome {
    bool ok = false;
    int added = 0;
    int skipped = 0;
    int failedRow = 0;  // sheet row (2 = first data row) of a refused row
    QString message;
};

// Checks every row and normalises the two amounts in place.
Outcome validate(QList<QStringList>& rows);

// Tests the operate right on `kind` ("单位信息"/"客户信息"), validates, then
// writes. Shows nothing itself.
Outcome write(CAdoConn& conn, const QString& kind, QList<QStringList> rows);

}
