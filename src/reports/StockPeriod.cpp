#include "reports/StockPeriod.h"

#include "data/Database.h"
#include "masterdata/ProductList.h"
#include "reports/PeriodMonths.h"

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

// The period's whole months from the summary, as "spid, ruku, chuku, jq"
// pieces (jq: see MonthRows), for the report and, led by its keys, for a
// page.
struct Pieces {
    QStringList all, page;
};

// Every product's months are read by month on SQLite: left to choose, it
// took the index by warehouse and product for the grouping's order and read
// each product's every month of the warehouse (19,446 pages where 16,133
// were read, a month's count at 10,000,000 movements).
void addMonths(Pieces& out, const QString& test)
{
    const QString months = QStringLiteral("SELECT s.spid, s.ruku, s.chuku, 0 AS jq FROM dian.spmingxiyue s%1 "
                                          "WHERE s.userid=:userid AND s.ckid=:sp_ym")
                           + test;
    out.all << months.arg(Database::engine() == Engine::PostgreSQL
                              ? QString()
                              : QStringLiteral(" INDEXED BY ix_spmingxiyue_userid_ckid_yue_spid"));
    out.page << ofPageKeys(months.arg(QString()) + QStringLiteral(" AND %KEYS%"), QStringLiteral("s.spid"));
}

// The month the period begins in is read from the nearer of its ends: its
// rows before the start added to the months before it, or its rows from
// the start on taken off the months up to it. Never from its end when the
// period begins with the month.
bool fromItsEnd(const Split& parts)
{
    const QDateTime from = QDateTime::fromString(parts.from, dialect::kTimeFormat);
    const QDateTime first = QDateTime::fromString(parts.startOfMonth, dialect::kTimeFormat);
    return first.secsTo(from) > from.secsTo(first.addMonths(1));
}

// The rows of one month read from the movements, [from, to), in one pass:
// the period's part of the month (`in`: a condition, empty when every row
// read is in the period) and, in the month the period begins in, the rows
// between the period's start and the nearer end of the month, whose in less
// out (jq) the opening adds to the summary's running figure or takes off it
// (`adjusted`: "" none, "*" every row read, else a condition). Where the
// period runs past that end the two share their rows: the rows from the
// start on are the period's and the opening's alike.
struct MonthRows {
    QString from, to, in, adjusted;
    int month = 0;  // yyyymm
};
QList<MonthRows> monthRows(ListSpec& spec, const Split& parts)
{
    QList<MonthRows> out;
    const bool split = parts.from != parts.startOfMonth;
    const QString next = QDateTime::fromString(parts.startOfMonth, dialect::kTimeFormat).addMonths(1).toString(dialect::kTimeFormat);
    for (const Detail& d : parts.detail) {
        if (!split || d.month != parts.startMonth) {
            out << MonthRows{d.from, d.to, {}, {}, d.month};
        } else if (fromItsEnd(parts)) {
            spec.query.bind(QStringLiteral("sp_in_to"), d.to);
            out << MonthRows{d.from, next, d.to < next ? QStringLiteral("m.shijian < :sp_in_to") : QString(), QStringLiteral("*"),
                             d.month};
        } else {
            spec.query.bind(QStringLiteral("sp_in_from"), d.from);
            out << MonthRows{parts.startOfMonth, d.to, QStringLiteral("m.shijian >= :sp_in_from"),
                             QStringLiteral("m.shijian < :sp_in_from"), d.month};
        }
    }
    return out;
}

// A month's rows of the warehouse as a piece, for the report and, led by its
// keys, for a page: between the least and greatest key of the rows of its
// days (kept by day, PagedQuery::spanKeys), so that neither reads more than
// those days' rows whatever the history; on SQLite a page seeks each of its
// products' rows there. PostgreSQL takes the key range and the time range
// for independent, so a span for a few rows: it read a page's span whole
// and hashed it (35 ms where a page took 12); its page reads each
// product's rows between the least and greatest valid key of its month in
// the summary, as it planned well before.
void addRows(ListSpec& spec, Pieces& out, const QString& wh, const QString& tag, const MonthRows& r)
{
    const QString keys = QStringLiteral("sp_%1k").arg(tag);
    spec.query.spanKeys << keybounds::PeriodKeys{{QStringLiteral("dian.spmingxi"), QStringLiteral("spmxid"), {}},
                                                 dialect::Period{r.from, r.to}, QString(), keys};
    for (const auto& [name, value] : keybounds::spanValues(keys, std::nullopt))
        spec.query.bind(name, value);
    spec.query.bind(QStringLiteral("sp_%1f").arg(tag), r.from).bind(QStringLiteral("sp_%1t").arg(tag), r.to);
    const auto when = [](const QString& test, const QString& value) {
        return test.isEmpty() || test == QStringLiteral("*") ? value
                                                             : QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(test, value);
    };
    const QString columns = QStringLiteral("SELECT m.spid, %1 AS ruku, %2 AS chuku, %3 AS jq FROM dian.spmingxi m WHERE m.userid=:userid ")
                                .arg(when(r.in, QStringLiteral("m.ruku")), when(r.in, QStringLiteral("m.chuku")),
                                     r.adjusted.isEmpty() ? QStringLiteral("0") : when(r.adjusted, QStringLiteral("m.ruku-m.chuku")));
    const QString rows = QStringLiteral("AND m.spmxid >= :%1_lo AND m.spmxid <= :%1_hi AND m.hong=0%2 "
                                        "AND m.shijian >= :sp_%3f AND m.shijian < :sp_%3t")
                             .arg(keys, wh, tag);
    out.all << columns + rows;
    if (Database::engine() != Engine::PostgreSQL) {
        out.page << ofPageKeys(columns + QStringLiteral("AND %KEYS% ") + rows, QStringLiteral("m.spid"));
        return;
    }
    spec.query.bind(QStringLiteral("sp_%1y").arg(tag), r.month);
    QString ofMonth = columns;
    ofMonth.replace(QStringLiteral("FROM dian.spmingxi m WHERE m.userid=:userid "),
                    QStringLiteral("FROM dian.spmingxiyue h JOIN dian.spmingxi m ON m.userid=h.userid AND m.spid=h.spid "
                                   "AND m.spmxid >= h.shoumxid AND m.spmxid <= h.momxid WHERE h.userid=:userid AND %KEYS% "
                                   "AND h.ckid=:sp_ym AND h.yue=:sp_%1y ").arg(tag));
    out.page << ofPageKeys(ofMonth + QStringLiteral("AND m.hong=0%1 AND m.shijian >= :sp_%2f AND m.shijian < :sp_%2t").arg(wh, tag),
                           QStringLiteral("h.spid"));
}

// p: the period's valid rows by product (of the warehouse), summed: its
// whole months from the summary, the rest from the movements; and jq, what
// the opening takes from the rows of the month the period begins in.
Both periodRows(ListSpec& spec, const QString& wh, const std::optional<Split>& parts)
{
    Pieces p;
    if (!parts) {
        addMonths(p, QString());
    } else if (parts->hasWholeMonths()) {
        spec.query.bind(QStringLiteral("sp_m1"), parts->firstMonth).bind(QStringLiteral("sp_m2"), parts->endMonth);
        addMonths(p, QStringLiteral(" AND s.yue >= :sp_m1 AND s.yue < :sp_m2"));
    }
    if (parts) {
        const QList<MonthRows> rows = monthRows(spec, *parts);
        for (int i = 0; i < rows.size(); ++i)
            addRows(spec, p, wh, QStringLiteral("d%1").arg(i), rows[i]);
    }
    const QString g = QStringLiteral(" LEFT JOIN (SELECT x.spid, SUM(x.ruku) AS ruku, SUM(x.chuku) AS chuku, SUM(x.jq) AS jq "
                                     "FROM (%1) x GROUP BY x.spid) p ON p.spid=b.spid");
    return {g.arg(p.all.join(QStringLiteral(" UNION ALL "))), g.arg(p.page.join(QStringLiteral(" UNION ALL ")))};
}

// e: what the valid rows (of the warehouse) before the month the period
// begins in brought in less what they took out (or up to and with that
// month, when it is read from its end), by their time: the leiji of the
// product's latest month in the summary before it, one row however long
// the history.
QString beforePeriod(ListSpec& spec, const Split& parts)
{
    const bool withStartMonth = fromItsEnd(parts);
    spec.query.bind(QStringLiteral("sp_m0"), parts.startMonth);
    const QString bound = withStartMonth ? QStringLiteral("<=") : QStringLiteral("<");
    if (Database::engine() == Engine::PostgreSQL)
        return QStringLiteral(" LEFT JOIN LATERAL (SELECT s.leiji FROM dian.spmingxiyue s WHERE s.userid=b.userid AND s.spid=b.spid "
                              "AND s.ckid=:sp_ym AND s.yue %1 :sp_m0 ORDER BY s.yue DESC LIMIT 1) e ON TRUE")
            .arg(bound);
    // SQLite, without a lateral join, joins the row by its key. A product's
    // months fill a leaf of their own in the index by product once the
    // history is long, so seeking each product's latest month read a page a
    // product (7,155 of the 15,789 pages of a count of 10,000 products at
    // 10,000,000 movements), where one month's keys of every product lie
    // together in the index by month. So the month the opening may take is
    // looked up there first; only a product without a row in it seeks its
    // latest earlier month, in the index by warehouse and product: in one
    // warehouse most products have none (never held there), and their seeks,
    // in product order, land on that warehouse's neighbouring leaves rather
    // than on a leaf of each product's own (5,383 pages for 10,000 products
    // at 10,000,000 movements, 1,271 by warehouse).
    const QDate start(parts.startMonth / 100, parts.startMonth % 100, 1);
    spec.query.bind(QStringLiteral("sp_mp"), withStartMonth ? parts.startMonth : periodmonths::yyyymm(start.addMonths(-1)));
    return QStringLiteral(" LEFT JOIN dian.spmingxiyue e ON e.userid=b.userid AND e.spmxyid=COALESCE("
                          "(SELECT s.spmxyid FROM dian.spmingxiyue s INDEXED BY ix_spmingxiyue_userid_ckid_yue_spid "
                          "WHERE s.userid=b.userid AND s.ckid=:sp_ym AND s.yue=:sp_mp AND s.spid=b.spid), "
                          "(SELECT s.spmxyid FROM dian.spmingxiyue s INDEXED BY ix_spmingxiyue_userid_ckid_spid_yue "
                          "WHERE s.userid=b.userid AND s.ckid=:sp_ym AND s.spid=b.spid "
                          "AND s.yue %1 :sp_m0 ORDER BY s.yue DESC LIMIT 1))")
        .arg(bound);
}

// The figures' parts, each outer-joined on a unique key so that no product
// is added or lost:
//   p  the period's valid rows summed by product (of the warehouse), and
//      the in less out of the start month's rows the opening needs;
//   e  what the valid rows before the period's first month came to;
//   q  the opening stock of the books (of the warehouse);
//   w  the warehouse, for its name.
Both joins(ListSpec& spec, qint64 ckid, const std::optional<dialect::Period>& period)
{
    const QString wh = ckid > 0 ? QStringLiteral(" AND m.ckid=:sp_ckid") : QString();
    const std::optional<Split> parts = period ? std::optional(split(*period)) : std::nullopt;
    spec.query.bind(QStringLiteral("sp_ym"), ckid > 0 ? ckid : 0);
    Both s = periodRows(spec, wh, parts);
    if (parts)
        s += beforePeriod(spec, *parts);
    s += ckid > 0 ? QStringLiteral(" LEFT JOIN dian.qcckkucun q ON q.userid=b.userid AND q.spid=b.spid AND q.ckid=:sp_ckid"
                                   " LEFT JOIN dian.cangku w ON w.userid=b.userid AND w.ckid=:sp_ckid")
                  : QStringLiteral(" LEFT JOIN dian.qckucun q ON q.userid=b.userid AND q.spid=b.spid");
    return s;
}

struct Figures {
    QString opening, closing;
};

// By the rows' time, whatever order they were written in and whatever a
// later reversal flagged: the books' opening stock plus the valid rows
// before the period, and that plus the period's. Over all warehouses a
// transfer's two rows cancel; in one warehouse its row counts as any other.
// A row's running stock (kucun, kucun1) is not read: a reversal flags the
// document's rows but leaves the later rows' running stock as it was.
Figures figures(const std::optional<dialect::Period>& period)
{
    QString opening = QStringLiteral("COALESCE(q.kucun, 0)");
    if (period) {
        const Split parts = split(*period);
        opening += QStringLiteral("+COALESCE(e.leiji, 0)");
        if (parts.from != parts.startOfMonth)
            opening += fromItsEnd(parts) ? QStringLiteral("-COALESCE(p.jq, 0)") : QStringLiteral("+COALESCE(p.jq, 0)");
    }
    return {QStringLiteral("ROUND(%1, 4)").arg(opening),
            QStringLiteral("ROUND(%1+COALESCE(p.ruku, 0)-COALESCE(p.chuku, 0), 4)").arg(opening)};
}
}

ListSpec spec(int pageSize, qint64 ckid, const std::optional<dialect::Period>& period)
{
    ListSpec s;
    s.title = kTitle;
    const Figures fig = figures(period);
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
    // SQLite counts led by the stock rows, in their own order, each product
    // found by its key (led by the products' category index it found each
    // stock row out of order: 52 ms against 35 ms at 100,000 products); the
    // pages pick their keys from the products as listed.
    s.query.countFrom = Database::engine() == Engine::SQLite
                            ? QStringLiteral("dian.kucun a CROSS JOIN dian.shangpin b ON b.spid=a.spid AND b.userid=a.userid "
                                             "CROSS JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid")
                            : QString::fromLatin1(kListed);
    s.query.pickFrom = QString::fromLatin1(kListed);
    s.query.ownRows = QStringLiteral("dian.shangpin b");
    s.query.ownKey = QStringLiteral("b.spid");
    s.query.ownNeeds = productlist::listedNeeds(QStringLiteral("dian.kucun a"));
    s.query.outerAliases = {QStringLiteral("p"), QStringLiteral("e"), QStringLiteral("q"), QStringLiteral("w")};
    s.query.where = QStringLiteral("b.userid=:userid");
    s.query.orderBy = QStringLiteral("b.spid");
    s.query.key = QStringLiteral("b.spid");
    if (ckid > 0)
        s.query.bind(QStringLiteral("sp_ckid"), ckid);
    // PostgreSQL plans a page for its period's bounds at every read: kept
    // prepared, after a few reads it takes one plan for any bounds, which
    // reads the period's months by their index and hashes them with the
    // page's products (20-80 ms a page at 100,000 products, against 2-7 ms
    // looked up product by product).
    if (Database::engine() == Engine::PostgreSQL)
        s.query.planForValues = true;

    s.columns = {{"spid", "", 0}};
    s.columns += productlist::stockProductColumns();
    s.columns += {{"cangku", QStringLiteral("所属仓库"), twips::pixels(1200)},
                  summedFigure("kucun1", "起始库存", ListColumn::Number, opening),
                  summedFigure("jine1", "起始总价", ListColumn::Money, openingValue),
                  summedFigure("ruku", "入库", ListColumn::Number, in),
                  summedFigure("chuku", "出库", ListColumn::Number, out),
                  summedFigure("kucun2", "期终库存", ListColumn::Number, closing),
                  summedFigure("jine2", "期终总价", ListColumn::Money, closingValue)};
    s.searchFields = productlist::kStockSearch;
    s.searchBox = true;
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
    s.align({"spming", "huohao", "cangku"}, ListColumn::kGeneral);
    s.align({"bianma"}, Qt::AlignLeft);
    return s;
}

QStringList costColumns() { return {QStringLiteral("jine1"), QStringLiteral("jine2")}; }

}
