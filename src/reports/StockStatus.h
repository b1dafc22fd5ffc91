#pragma once
// The current stock report "库存状况": every product of the account that has
// a stock row and a category, with its quantity, average cost and value over
// all warehouses (table kucun) or in one warehouse (ckkucun, 0 where the
// product has no row there). The warehouse changes the figures, never the
// rows listed, so the count and the pages stay as they are.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"

#include <QList>
#include <QPair>
#include <QString>

namespace stockstatus {

inline const QString kTitle = QStringLiteral("库存状况");
inline const QString kFunction = QStringLiteral("库存状况");
inline const QString kFindKind = QStringLiteral("库存状况查询");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法准确显示当前库存状况!");
inline const QString kAllWarehouses = QStringLiteral("全部仓库");
inline const QString kUnknownProduct = QStringLiteral("该商品信息不存在!");
inline const QString kDetailFunction = QStringLiteral("库存变动明细");
inline const QString kByWarehouseTitle = QStringLiteral("仓库库存分布");

// The list of all warehouses (ckid 0) or of one.
ListSpec spec(int pageSize, qint64 ckid);
// The same list of warehouse `ckid` (above 0) narrowed to the products it
// holds a stock row for, with that row's figures.
ListSpec warehouseRows(int pageSize, qint64 ckid);

// Columns shown only while a switch of the settings group 'shangpin' is on
// (switch number counted from 1, field), and the cost columns an ordinary
// user does not see.
QList<QPair<int, QString>> switchedColumns();
QStringList costColumns();

// One product's stock in every warehouse of the account, in warehouse order.
struct WarehouseStock {
    qint64 ckid = 0;
    QString cangku;
    double shu = 0;
};
// The product's name; false (and *found false) when the account has no such product.
bool productName(AdoConnBase& conn, qint64 spid, QString* name, bool* found);
bool byWarehouse(AdoConnBase& conn, qint64 spid, QList<WarehouseStock>* out);
// The name of one of the account's warehouses; empty when it has none of that id.
QString warehouseName(AdoConnBase& conn, qint64 ckid);

}
