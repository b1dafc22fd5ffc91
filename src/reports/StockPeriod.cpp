#include "reports/StockPeriod.h"

#include "data/Database.h"
#include "masterdata/ProductList.h"
#include "reports/SummedFigure.h"

namespace stockperiod {

namespace {
// The products listed, as the current stock lists them: those with a stock
// row and a category (see StockStatus.cpp for the unary plus).
const char* kListed = "dian.shangpin b JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                      "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid";

// z: the last valid row before the period of a product without a row in it.
QString beforePeriod(const QString& wh)
{
    const QString seek = QStringLiteral("FROM dian.spmingxi m WHERE p.spid IS NULL AND m.userid=b.userid AND m.spid=b.spid%1 "
                                        "AND m.hong=0 AND m.shijian < :sp_from ORDER BY m.spmxid DESC LIMIT 1")
                             .arg(wh);
    // PostgreSQL would hash the whole movement table to join a row found by
    // a sub-select; a lateral sub-select is the seek itself. SQLite has no
    // lateral join but looks the row up by its key.
    if (Database::engine() == Engine::PostgreSQL)
        return QStringLiteral(" LEFT JOIN LATERAL (SELECT m.kucun, m.kucun1 %1) z ON TRUE").arg(seek);
    return QStringLiteral(" LEFT JOIN dian.spmingxi z ON z.userid=b.userid AND z.spmxid=(SELECT m.spmxid %1)").arg(seek);
}

// The figures' parts, each outer-joined on a unique key so that no product
// is added or lost:
//   p  the period's valid rows grouped by product (of the warehouse): sums,
//      first and last row;
//   f, l  those two rows;
//   z  the last valid row before the period, sought only for a product
//      without a row in the period (its opening and closing alike);
//   q  the opening stock (of the warehouse);
//   w  the warehouse, for its name.
QString joins(qint64 ckid, bool period)
{
    const QString wh = ckid > 0 ? QStringLiteral(" AND m.ckid=:sp_ckid") : QString();
    QString s = QStringLiteral(
                    " LEFT JOIN (SELECT m.spid, SUM(m.ruku) AS ruku, SUM(m.chuku) AS chuku, MIN(m.spmxid) AS first_id, "
                    "MAX(m.spmxid) AS last_id FROM dian.spmingxi m WHERE m.userid=:userid AND m.hong=0%1%2 "
                    "GROUP BY m.spid) p ON p.spid=b.spid"
                    " LEFT JOIN dian.spmingxi f ON f.userid=b.userid AND f.spmxid=p.first_id"
                    " LEFT JOIN dian.spmingxi l ON l.userid=b.userid AND l.spmxid=p.last_id")
                    .arg(wh, period ? QStringLiteral(" AND m.shijian >= :sp_from AND m.shijian < :sp_to") : QString());
    if (period)
        s += beforePeriod(wh);
    s += ckid > 0 ? QStringLiteral(" LEFT JOIN dian.qcckkucun q ON q.userid=b.userid AND q.spid=b.spid AND q.ckid=:sp_ckid"
                                   " LEFT JOIN dian.cangku w ON w.userid=b.userid AND w.ckid=:sp_ckid")
                  : QStringLiteral(" LEFT JOIN dian.qckucun q ON q.userid=b.userid AND q.spid=b.spid");
    return s;
}

struct Figures {
    QString opening, closing;
};

Figures figures(qint64 ckid, bool period)
{
    // Over all warehouses the stock of all of them (kucun1); a transfer row
    // moved nothing in that total. In one warehouse its own stock (kucun).
    const QString level = ckid > 0 ? QStringLiteral("kucun") : QStringLiteral("kucun1");
    const QString before = ckid > 0 ? QStringLiteral("f.kucun+f.chuku-f.ruku")
                                    : QStringLiteral("CASE WHEN f.lei=:sp_transfer THEN f.kucun1 "
                                                     "ELSE f.kucun1+f.chuku-f.ruku END");
    const QString fallBack = period ? QStringLiteral("COALESCE(z.%1, q.kucun, 0)").arg(level)
                                    : QStringLiteral("COALESCE(q.kucun, 0)");
    return {QStringLiteral("(CASE WHEN p.spid IS NULL THEN %1 ELSE %2 END)").arg(fallBack, before),
            QStringLiteral("(CASE WHEN p.spid IS NULL THEN %1 ELSE l.%2 END)").arg(fallBack, level)};
}
}

ListSpec spec(int pageSize, qint64 ckid, const std::optional<dialect::Period>& period)
{
    ListSpec s;
    s.title = kTitle;
    const Figures fig = figures(ckid, period.has_value());
    const QString opening = fig.opening, closing = fig.closing;
    const QString openingValue = fig.opening + QStringLiteral("*b.chengjiao");
    const QString closingValue = fig.closing + QStringLiteral("*b.chengjiao");
    const QString in = QStringLiteral("COALESCE(p.ruku, 0)"), out = QStringLiteral("COALESCE(p.chuku, 0)");
    const QString cangku = ckid > 0 ? QStringLiteral("w.cangku") : QStringLiteral("''");
    s.query.columns = QStringLiteral("b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, b.danwei, ")
                      + cangku + QStringLiteral(" AS cangku, ") + opening + QStringLiteral(" AS kucun1, ") + openingValue
                      + QStringLiteral(" AS jine1, ") + in + QStringLiteral(" AS ruku, ") + out + QStringLiteral(" AS chuku, ")
                      + closing + QStringLiteral(" AS kucun2, ") + closingValue + QStringLiteral(" AS jine2");
    s.query.from = QString::fromLatin1(kListed) + joins(ckid, period.has_value());
    s.query.countFrom = QString::fromLatin1(kListed);
    s.query.outerAliases = {QStringLiteral("p"), QStringLiteral("f"), QStringLiteral("l"), QStringLiteral("z"),
                            QStringLiteral("q"), QStringLiteral("w")};
    s.query.where = QStringLiteral("b.userid=:userid");
    s.query.orderBy = QStringLiteral("b.spid");
    s.query.key = QStringLiteral("b.spid");
    if (ckid > 0)
        s.query.bind(QStringLiteral("sp_ckid"), ckid);
    else
        s.query.bind(QStringLiteral("sp_transfer"), QStringLiteral("调拨单"));
    if (period)
        s.query.bind(QStringLiteral("sp_from"), period->from).bind(QStringLiteral("sp_to"), period->toExclusive);

    s.columns = {{"spid", "", 0}};
    s.columns += productlist::stockProductColumns();
    s.columns += {{"cangku", QStringLiteral("所属仓库"), 120},
                  summedFigure("kucun1", "起始库存", ListColumn::Number, opening),
                  summedFigure("jine1", "起始总价", ListColumn::Money, openingValue),
                  summedFigure("ruku", "入库", ListColumn::Number, in),
                  summedFigure("chuku", "出库", ListColumn::Number, out),
                  summedFigure("kucun2", "期终库存", ListColumn::Number, closing),
                  summedFigure("jine2", "期终总价", ListColumn::Money, closingValue)};
    s.searchFields = productlist::kStockSearch;
    s.searchPrompt = QStringLiteral("品名\\编码\\货号\\规格按回车查询");
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    s.exportRight = kExportRight;
    s.exportFolderName = QStringLiteral("导出库存分类汇总");
    s.waitText = QStringLiteral("正在统计数据,请耐心等候...");
    // Both amounts for everyone allowed to export, in product order.
    s.exportColumns = {{"spming", "商品名称"}, {"bianma", "商品编码"}, {"huohao", "货号"},     {"quan", "类别"},
                       {"fguige", "辅助类别"}, {"guige", "规格"},     {"chandi", "产地"},     {"danwei", "单位"},
                       {"cangku", "所属仓库"}, {"kucun1", "起始库存"}, {"jine1", "起始总价"}, {"ruku", "入库"},
                       {"chuku", "出库"},      {"kucun2", "期终库存"}, {"jine2", "期终总价"}};
    s.exportOrderBy = QStringLiteral("b.spid");
    return s;
}

QStringList costColumns() { return {QStringLiteral("jine1"), QStringLiteral("jine2")}; }

}
