#pragma once
// What the opening stock editor shows and where its save goes: the product's
// description, its figures in one warehouse, and the warehouse of a save.
#include "data/AdoConn.h"
#include "masterdata/OpeningBalances.h"

#include <QString>

namespace opening {

struct StockDescription {
    QString spming, bianma, huohao, quan, fguige, guige, chandi;
    QString cangku;  // the warehouse's name
};

// The product of opening row `qckcid` and its figures in warehouse `ckid`
// ("0", "0", "0" where it has none there yet). False when the opening row is
// gone: "记录不存在!" has been shown.
bool loadStock(CAdoConn& conn, qint64 qckcid, qint64 spid, qint64 ckid, StockDescription* text, StockFigures* figures);

// The account's warehouses: their number, and the key of the first one.
int warehouseCount(CAdoConn& conn, qint64* firstCkid = nullptr);

// The warehouse a save of a new product's opening stock goes to: with several
// warehouses the one of that name (-1 when none has it), else 0 (the only one).
qint64 warehouseForSave(CAdoConn& conn, const QString& cangku);

}  // namespace opening
