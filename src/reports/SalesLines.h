#pragma once
// The product sales lines "商品销售明细": every sold and returned line of the
// sales, returns, exchanges and retail (spxsmingxi) with its partner,
// product, category, store, handler, sale method and warehouse, oldest
// first. A line that takes goods back shows and counts its amounts negative;
// a reversed line is drawn red and counts nothing. The totals come from one
// statement over the filtered lines: the quantities sold and returned apart,
// the signed amount, and the signed cash once per document (its first line
// in the list's order), except retail sales and returns, where every line's
// cash counts.
//
// The list is narrowed by a period (kept in the list's own query, so that a
// typed search keeps it) and one condition at a time: another report's
// hand-over, the query dialog's conditions or the search box.
#include "app/MirlApp.h"
#include "controls/ListSpec.h"
#include "data/AdoConn.h"
#include "data/Dialect.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace saleslines {

inline const QString kTitle = QStringLiteral("商品销售明细");
inline const QString kFunction = QStringLiteral("商品销售明细");
inline const QString kAllProducts = QStringLiteral("所有商品");
inline const QString kAllStores = QStringLiteral("全部门店");
inline const QString kAllHandlers = QStringLiteral("所有经手人");
inline const QString kAllTimes = QStringLiteral("所有时间");
inline const QString kRetailSale = QStringLiteral("零售单");
inline const QString kRetailReturn = QStringLiteral("零售退货单");
// The kinds that write sales lines, as the query dialog offers them.
inline const QStringList kKinds{kRetailSale, QStringLiteral("销售单"), kRetailReturn, QStringLiteral("销售退货单"),
                                QStringLiteral("销售换货单")};

// What the list covers besides its one condition.
struct Scope {
    std::optional<dialect::Period> period;  // none: all times
    bool nothing = false;                   // a hand-over of an unknown kind lists no line
};
ListSpec spec(int pageSize, const Scope& scope = {});

// The hand-overs of the other sales reports (ReportRequest): "xiaoshou" a
// product and, when did is not 0, a store; "danwei" a partner; "yeji" a
// handler. The condition of `r`, and false for a tag it does not know.
bool handOverFilter(const ReportRequest& r, ListFilter* filter);

// The query dialog's conditions; an empty text adds none. Its dates always
// hold, as the list's period (Scope), so that a search typed later keeps them.
struct Query {
    QString product;    // name, code, specification, pinyin initials or item number contains
    QString category;   // a category's name path: it and its subtree
    QString store;      // store name, equal
    QString kind;       // document kind, as typed
    QString method;     // sale method, equal
    QString handler;    // handler's name, equal
    QString warehouse;  // warehouse name contains
    QString customer;   // partner name contains (blanks: anything between)
    QDate from, to;
};
ListFilter ofQuery(Engine engine, const Query& q);  // without the dates
dialect::Period periodOf(const Query& q);

// The labels of a hand-over or the query dialog.
QString productCaption(const QString& name);   // "商品:" + name
QString storeCaption(const QString& name);     // "门店:" + name
QString handlerCaption(const QString& name);   // "经手人:" + name
// The period as the label words it; "所有时间" for none.
QString periodCaption(const std::optional<dialect::Period>& period, int year, int month);

// Names of the account's rows for the labels and the query dialog (empty: none).
QString productName(AdoConnBase& conn, qint64 spid);
QString storeName(AdoConnBase& conn, qint64 did);
QString employeeName(AdoConnBase& conn, qint64 ygid);
QString partnerName(AdoConnBase& conn, qint64 dwid);
// The account's sale methods in their order.
QStringList saleMethods(AdoConnBase& conn);

}
