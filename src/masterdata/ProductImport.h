#pragma once
// The product import: twelve columns by position from the sheet "Sheet1"
// (name, code, item number, specification, top-level category, sub-category,
// auxiliary category, unit, origin, retail price, purchase price, opening
// quantity). The whole sheet is checked before anything is written; then
// every row, its categories, stock rows and the log row are written in one
// unit, so a failure leaves nothing and a re-run adds nothing twice.
#include "data/AdoConn.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace productimport {

struct Outcome {
    bool ok = false;
    int rows = 0;          // products written
    int failedRow = 0;     // sheet row (2 = first data row) of a refused row
    QString message;       // the refusal or the database's error
};

// Checks every row; the first fault gives its message and sheet row.
// Before the books are opened the purchase price and quantity are checked too.
Outcome validate(const QList<QStringList>& rows, bool booksOpened);

// Writes the rows (validated again first) into warehouse `ckid`. Tests the
// operate right on "商品信息"; shows nothing itself.
Outcome write(CAdoConn& conn, const QList<QStringList>& rows, bool booksOpened, qint64 ckid);

}
