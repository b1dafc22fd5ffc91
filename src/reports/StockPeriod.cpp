#include "reports/StockPeriod.h"

#include "data/Database.h"
#include "masterdata/ProductList.h"
#include "reports/PeriodMonths.h"
#include "reports/SummedFigure.h"

namespace stockperiod {

namespace {
// The products listed, as the current stock lists them: those with a stock
// row and a category (see StockStatus.cpp for the unary plus).
const char* kListed = "dian.shangpin b JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                      "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid";

// The same products of a page, led by the page's keys: PostgreSQL applies
// the page's "b.spid IN" only after the outer joins, so that, led by the
// products, it joined and sorted every listed product for each page, and
// at that estimated cost compiled the statement to machine code first.
QString listedOfPage()
{
    return kPageKeys + QStringLiteral(" pk JOIN dian.shangpin b ON b.userid=:userid AND b.spid=pk.mirl_k "
                                      "JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                                      "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid");
}

// A period as whole months of the movements' monthly summary
// (spmingxiyue) and at most two partial months read from the movements.
using periodmonths::Detail;
using periodmonths::Split;
using periodmonths::split;

// The FROM text of the report and of its pages (PagedQuery::pageFrom).
struct Both {
    QString all, page;
    Both& operator+=(const QString& text)
    {
        all += text;
        page += text;
        return *this;
    }
};

// A page's piece `piece` for its own products, `keyTest` standing where it
// names them by `column`: on PostgreSQL read for each page key in turn (a
// lateral read by the product's key), as it was planned from a wrong
// estimate of a warehouse's month as a pass over the month's rows of every
// product, each tested against every page key (180 ms for a page); SQLite
// looks each key of the list up already.
QString ofPageKeys(QString piece, const QString& column)
{
    const QString keyTest = QStringLiteral("%KEYS%");
    if (Database::engine() != Engine::PostgreSQL)
        return piece.replace(keyTest, column + QStringLiteral(" IN ") + kPageKeys);
    return QStringLiteral("SELECT v.* FROM ") + kPageKeys + QStringLiteral(" pk CROSS JOIN LATERAL (")
           + piece.replace(keyTest, column + QStringLiteral("=pk.mirl_k")) + QStringLiteral(") v");
}

// p: the period's valid rows by product (of the warehouse): sums, first and
// last row; its whole months from the summary, the rest from the movements.
// A page sums only its own products: their summary rows, and their
// movements of a partial month found between that month's first and last
// valid row in the summary, so that no product's whole history is read.
Both periodRows(ListSpec& spec, const QString& wh, const std::optional<Split>& parts)
{
    QString months = QStringLiteral("SELECT s.spid, s.ruku, s.chuku, s.shoumxid AS a, s.momxid AS z "
                                    "FROM dian.spmingxiyue s WHERE s.userid=:userid AND s.ckid=:sp_ym");
    QStringList pieces, pagePieces;
    const QString pageMonths = QStringLiteral(" AND %KEYS%");
    if (!parts) {
        pieces << months;
        pagePieces << ofPageKeys(months + pageMonths, QStringLiteral("s.spid"));
    } else if (parts->firstMonth != parts->endMonth) {
        spec.query.bind(QStringLiteral("sp_m1"), parts->firstMonth).bind(QStringLiteral("sp_m2"), parts->endMonth);
        months += QStringLiteral(" AND s.yue >= :sp_m1 AND s.yue < :sp_m2");
        pieces << months;
        pagePieces << ofPageKeys(months + pageMonths, QStringLiteral("s.spid"));
    }
    for (int i = 0; parts && i < parts->detail.size(); ++i) {
        const QString n = QString::number(i);
        spec.query.bind(QStringLiteral("sp_d%1f").arg(n), parts->detail[i].from)
            .bind(QStringLiteral("sp_d%1t").arg(n), parts->detail[i].to)
            .bind(QStringLiteral("sp_d%1y").arg(n), parts->detail[i].month);
        const QString rows = QStringLiteral("m.hong=0%1 AND m.shijian >= :sp_d%2f AND m.shijian < :sp_d%2t").arg(wh, n);
        pieces << QStringLiteral("SELECT m.spid, m.ruku, m.chuku, m.spmxid AS a, m.spmxid AS z FROM dian.spmingxi m "
                                 "WHERE m.userid=:userid AND ") + rows;
        pagePieces << ofPageKeys(QStringLiteral("SELECT m.spid, m.ruku, m.chuku, m.spmxid AS a, m.spmxid AS z FROM dian.spmingxiyue h "
                                                "JOIN dian.spmingxi m ON m.userid=h.userid AND m.spid=h.spid AND m.spmxid >= h.shoumxid "
                                                "AND m.spmxid <= h.momxid WHERE h.userid=:userid AND %KEYS% AND h.ckid=:sp_ym "
                                                "AND h.yue=:sp_d%1y AND ").arg(n) + rows,
                                 QStringLiteral("h.spid"));
    }
    const QString grouped = QStringLiteral(" LEFT JOIN (SELECT x.spid, SUM(x.ruku) AS ruku, SUM(x.chuku) AS chuku, "
                                           "MIN(x.a) AS first_id, MAX(x.z) AS last_id FROM (%1) x GROUP BY x.spid) p ON p.spid=b.spid");
    return {grouped.arg(pieces.join(QStringLiteral(" UNION ALL "))), grouped.arg(pagePieces.join(QStringLiteral(" UNION ALL ")))};
}

// z: the last valid row before the period of a product without a row in
// it: in the period's first month before the period (its rows lie between
// that month's first and last in the summary), else the last of the latest
// month before. Rows are written in the order of their time, so a later
// month's rows come after an earlier one's.
QString beforePeriod(ListSpec& spec, const QString& wh, const Split& parts)
{
    spec.query.bind(QStringLiteral("sp_m0"), parts.startMonth);
    QString last = QStringLiteral("(SELECT s.momxid FROM dian.spmingxiyue s WHERE p.spid IS NULL AND s.userid=b.userid "
                                  "AND s.spid=b.spid AND s.ckid=:sp_ym AND s.yue < :sp_m0 ORDER BY s.yue DESC LIMIT 1)");
    if (!parts.detail.isEmpty() && parts.detail.first().from != parts.startOfMonth) {
        spec.query.bind(QStringLiteral("sp_from"), parts.detail.first().from);
        last = QStringLiteral("COALESCE((SELECT MAX(m.spmxid) FROM dian.spmingxiyue h JOIN dian.spmingxi m ON m.userid=h.userid "
                              "AND m.spid=h.spid AND m.spmxid >= h.shoumxid AND m.spmxid <= h.momxid WHERE p.spid IS NULL "
                              "AND h.userid=b.userid AND h.spid=b.spid AND h.ckid=:sp_ym AND h.yue=:sp_m0 AND m.hong=0%1 "
                              "AND m.shijian < :sp_from), %2)")
                   .arg(wh, last);
    }
    // PostgreSQL would hash the whole movement table to join a row found by
    // a sub-select; a lateral sub-select is the seek itself. SQLite has no
    // lateral join but looks the row up by its key.
    if (Database::engine() == Engine::PostgreSQL)
        return QStringLiteral(" LEFT JOIN LATERAL (SELECT m.kucun, m.kucun1 FROM dian.spmingxi m WHERE m.userid=b.userid "
                              "AND m.spmxid=%1) z ON TRUE").arg(last);
    return QStringLiteral(" LEFT JOIN dian.spmingxi z ON z.userid=b.userid AND z.spmxid=%1").arg(last);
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
Both joins(ListSpec& spec, qint64 ckid, const std::optional<dialect::Period>& period)
{
    const QString wh = ckid > 0 ? QStringLiteral(" AND m.ckid=:sp_ckid") : QString();
    const std::optional<Split> parts = period ? std::optional(split(*period)) : std::nullopt;
    spec.query.bind(QStringLiteral("sp_ym"), ckid > 0 ? ckid : 0);
    Both s = periodRows(spec, wh, parts);
    s += QStringLiteral(" LEFT JOIN dian.spmingxi f ON f.userid=b.userid AND f.spmxid=p.first_id"
                        " LEFT JOIN dian.spmingxi l ON l.userid=b.userid AND l.spmxid=p.last_id");
    if (parts)
        s += beforePeriod(spec, wh, *parts);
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
    const Both from = joins(s, ckid, period);
    s.query.from = QString::fromLatin1(kListed) + from.all;
    s.query.pageFrom = listedOfPage() + from.page;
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
