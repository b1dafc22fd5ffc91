#pragma once
// The stock movement detail "商品明细": the account's movement rows
// (spmingxi) with their product, category and warehouse, valid and reversed
// rows (never the state 2), oldest first; reversed rows are drawn red and
// count 0 in the 入库/出库 totals. The list is narrowed by the product,
// warehouse and period a stock report hands over, by a period chosen at
// opening, or by the query dialog's conditions.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"
#include "data/Dialect.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace stockmoves {

inline const QString kTitle = QStringLiteral("商品明细");
inline const QString kFunction = QStringLiteral("库存变动明细");
inline const QString kNoMovements = QStringLiteral("指定的仓库和商品及在选择的时间段内还没有相应的库存明细!");
inline const QString kAllProducts = QStringLiteral("全部商品");
inline const QString kAllWarehouses = QStringLiteral("全部仓库");
inline const QString kAllPeriods = QStringLiteral("所有时间段");

// Rows amount to price × quantity; the query dialog's list shows the stored amount.
enum class Amount { Computed, Stored };
ListSpec spec(int pageSize, Amount amount = Amount::Computed);

// One product's movements handed over by a stock report (ckid 0: every warehouse).
ListFilter handOver(qint64 spid, qint64 ckid, const std::optional<dialect::Period>& period);
// Every product's movements of a period (none: all).
ListFilter ofPeriod(const std::optional<dialect::Period>& period);

// The query dialog's conditions; an empty text adds none, the dates always hold.
struct Query {
    QString number;     // document number contains
    QString product;    // name, code, pinyin initials or item number contains
    QString category;   // a category's name path: it and its subtree
    QString kind;       // document kind, as typed
    QString warehouse;  // warehouse name contains
    QDate from, to;
};
ListFilter ofQuery(Engine engine, const Query& q);
// A category path typed or picked in a query dialog: it and its subtree.
ListFilter categoryOfTyped(const QString& typed, const QString& leiidColumn);

// Labels: a month as period::monthCaption words it, a range as journal::rangeCaption.
// The caption of a handed-over period: by month when year and month are given, else its days.
QString periodCaption(const std::optional<dialect::Period>& period, int year, int month);

// The kinds the query dialog offers: the account's document kinds in their
// order, without the payment and receipt.
QStringList documentKinds(AdoConnBase& conn);
// 1 January of the server's year.
QDate serverYearStart(AdoConnBase& conn);

// The journal's kind and reversal flag of a document number; false when the
// journal does not hold it.
bool journalEntry(AdoConnBase& conn, const QString& number, QString* kind, int* hong);

}
