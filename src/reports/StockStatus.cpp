#include "reports/StockStatus.h"

#include "data/Database.h"
#include "data/Recordset.h"
#include "masterdata/ProductList.h"
#include "reports/ProductFigures.h"

#include <QSqlRecord>

namespace stockstatus {

namespace {
// The warehouse's row of each product, joined to the leading table.
QString inWarehouse(const char* alias)
{
    return QStringLiteral(" LEFT JOIN dian.ckkucun d ON d.userid=%1.userid AND d.spid=%1.spid AND d.ckid=:ckid").arg(QLatin1String(alias));
}

// The products with a row in kucun, with the figures of that row or of the
// warehouse `ckid`'s (0 without one); with `rowsOnly` the products with a
// row in that warehouse and its figures.
ListSpec stockList(int pageSize, qint64 ckid, bool rowsOnly)
{
    ListSpec s;
    s.title = kTitle;
    QString qty = QStringLiteral("a.kucun"), value = QStringLiteral("a.zonge");
    // The products' key, or the warehouse rows' copy of it.
    QString key = QStringLiteral("b.spid");
    if (rowsOnly) {
        // The warehouse's rows stand where the stock rows stand: one a
        // product. Ordered by their own product column, a page walks their
        // index on the warehouse and product instead of every product of the
        // account: where few of them are listed (an alarm), SQLite read
        // 1,000,000 products for a page of one warehouse's 250,000 rows
        // (0.6 s against 0.1 s).
        const productfigures::Joins joins = productfigures::joins("dian.ckkucun", QStringLiteral(" AND a.ckid=:ckid"));
        key = QStringLiteral("a.spid");
        s.query.columns = QStringLiteral("a.ckkcid AS kcid, a.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, "
                                         "b.guige, b.chandi, b.danwei, a.kucun, a.jia, a.zonge");
        s.query.from = joins.listed;
        s.query.bind(QStringLiteral("ckid"), ckid);
        productfigures::filterAccount(s.query, joins);
        // The seek bounds the products' key beside the rows' own.
        if (!s.query.keyCopy.isEmpty())
            s.query.keyCopy = QStringLiteral("b.spid");
    } else {
        const productfigures::Joins joins = productfigures::joins("dian.kucun");
        QString figures = QStringLiteral("a.kucun, a.jia, a.zonge");
        productfigures::Outer warehouse;
        if (ckid > 0) {
            // The warehouse row is unique per product and warehouse: the outer
            // join keeps every listed product once.
            warehouse = {inWarehouse("b"), inWarehouse("a"), {QStringLiteral("d")}};
            figures = QStringLiteral("COALESCE(d.kucun,0) AS kucun, COALESCE(d.jia,0) AS jia, COALESCE(d.zonge,0) AS zonge");
            qty = QStringLiteral("COALESCE(d.kucun,0)");
            value = QStringLiteral("COALESCE(d.zonge,0)");
            s.query.bind(QStringLiteral("ckid"), ckid);
        }
        s.query.columns = QStringLiteral("a.kcid, b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, "
                                         "b.chandi, b.danwei, ") + figures;
        s.query.from = joins.listed + warehouse.onListed;
        // Counted without the warehouse rows unless they are summed; their
        // totals on SQLite add them to the stock rows' lead (the products'
        // lead read 1,000,000 rows five times slower).
        productfigures::filterAccount(s.query, joins, warehouse);
        // As it stands, the list is counted on SQLite from the stock rows
        // whole, less those of missing products and categories, and its
        // totals from them or from the warehouse's rows: half the time of the
        // rows joined (a million products: 150 against 340 ms for the count,
        // 270 against 450 and 400 against 830 ms with the totals).
        // PostgreSQL counts the join on parallel workers and sets no key
        // index against another without hashing or sorting one: there the
        // stock rows took 1.3 to 3.5 times as long.
        if (Database::engine() == Engine::SQLite) {
            productfigures::RowsCount rows;
            rows.figures = QStringLiteral("dian.kucun");
            rows.accountOnly = s.query.where;
            rows.sums = {{QStringLiteral("kucun"), QStringLiteral("kucun")}, {QStringLiteral("zonge"), QStringLiteral("zonge")}};
            if (ckid > 0) {
                rows.summed = QStringLiteral("dian.ckkucun");
                rows.summedOn = QStringLiteral(" AND d.ckid=:ckid");
            }
            s.countStatement = [rows](const PagedQuery& q) { return productfigures::rowsCount(q, rows, true); };
            s.countOnlyStatement = [rows](const PagedQuery& q) { return productfigures::rowsCount(q, rows, false); };
        }
    }
    s.query.orderBy = key;
    s.query.key = key;
    s.columns = {{"kcid", "", 0}, {"spid", "", 0}};
    s.columns += productlist::stockProductColumns();
    s.columns += {summedFigure("kucun", "商品库存", ListColumn::Number, qty),
                  {"jia", QStringLiteral("均价"), twips::pixels(1000), ListColumn::Number},
                  summedFigure("zonge", "商品总价", ListColumn::Money, value)};
    s.searchFields = productlist::kStockSearch;
    s.searchBox = true;
    s.searchPrompt = productlist::kSearchPrompt;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出库存状况信息");
    // Every column whatever the switches and the level, in product order.
    s.exportColumns = {{"spming", "商品名称"}, {"bianma", "商品编码"}, {"huohao", "商品货号"}, {"guige", "规格"},
                       {"quan", "类别"},       {"fguige", "辅助类别"}, {"chandi", "产地"},     {"danwei", "单位"},
                       {"kucun", "商品库存"},  {"jia", "均价"},        {"zonge", "商品总价"}};
    s.exportOrderBy = key;
    // Name and item number as a plain grid has them, the code at the left; the rest centred.
    s.align({"spming", "huohao"}, ListColumn::kGeneral);
    s.align({"bianma"}, Qt::AlignLeft);
    return s;
}
}  // namespace

ListSpec spec(int pageSize, qint64 ckid) { return stockList(pageSize, ckid, false); }

ListSpec warehouseRows(int pageSize, qint64 ckid) { return stockList(pageSize, ckid, true); }

QList<QPair<int, QString>> switchedColumns()
{
    return {{1, QStringLiteral("bianma")}, {2, QStringLiteral("huohao")}, {3, QStringLiteral("fguige")},
            {4, QStringLiteral("guige")}};
}

QStringList costColumns() { return {QStringLiteral("jia"), QStringLiteral("zonge")}; }

bool productName(AdoConnBase& conn, qint64 spid, QString* name, bool* found)
{
    *found = false;
    bool ok = conn.ForEach(Sql("SELECT spming FROM dian.shangpin WHERE spid=:spid AND userid=:userid").bind("spid", spid),
                           [&](const QSqlRecord& r) {
                               *name = r.value(0).toString();
                               *found = true;
                               return false;
                           });
    return ok;
}

bool byWarehouse(AdoConnBase& conn, qint64 spid, QList<WarehouseStock>* out)
{
    out->clear();
    return conn.ForEach(Sql("SELECT w.ckid, w.cangku, COALESCE(k.kucun,0) AS shu FROM dian.cangku w "
                            "LEFT JOIN dian.ckkucun k ON k.userid=w.userid AND k.ckid=w.ckid AND k.spid=:spid "
                            "WHERE w.userid=:userid ORDER BY w.ckid")
                            .bind("spid", spid),
                        [&](const QSqlRecord& r) {
                            out->append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toDouble()});
                            return true;
                        });
}

QString warehouseName(AdoConnBase& conn, qint64 ckid)
{
    return conn.Scalar(Sql("SELECT cangku FROM dian.cangku WHERE ckid=:ckid AND userid=:userid").bind("ckid", ckid))
        .toString();
}

}
