/*
 * Turns code-and-count entries into filled stocktaking lines and trims a document to the lines
 * that differ. addByCode parses one text and hands it to countedLines, which importEntries also
 * calls with a whole file's entries. countedLines gathers products, warehouse stock, averages and
 * remembered prices into hashes, then builds the lines from them without further queries. It takes
 * the warehouse id as given, so warehouseForLines has to set it in the header beforehand.
 */
#include "documents/kinds/StocktakingEntry.h"
#include "controls/TextRules.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"
#include "documents/kinds/Stocktaking.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <functional>

namespace doc::counting {

namespace {
// Codes and products looked up per statement.
constexpr int kCodeBatch = 1000;

// ":p0,:p1,..." bound on `sql`.
template <typename T>
QString boundMarks(Sql& sql, const QList<T>& values)
{
    QStringList m;
    for (int i = 0; i < values.size(); ++i) {
        sql.bind(QStringLiteral("p%1").arg(i), values[i]);
        m << QStringLiteral(":p%1").arg(i);
    }
    return m.join(QLatin1Char(','));
}

// `head` + " IN (...)" for each batch of `values`, each row handed to `row`.
template <typename T>
bool forCodeBatches(CAdoConn& conn, const QList<T>& values, const QString& head, const QString& tail,
                const std::function<void(const QSqlRecord&)>& row, const QList<QPair<QString, QVariant>>& binds = {})
{
    // A list of 2500 values runs as statements of 1000, 1000 and 500; an empty list runs none and
    // counts as success. Each batch has a fresh Sql, so the extra binds are bound again for it.
    for (qsizetype i = 0; i < values.size(); i += kCodeBatch) {
        Sql sql;
        const QString in = boundMarks(sql, values.mid(i, kCodeBatch));
        sql += head + QStringLiteral(" IN (") + in + QStringLiteral(")") + tail;
        for (const auto& b : binds)
            sql.bind(b.first, b.second);
        if (!conn.ForEach(sql, [&row](const QSqlRecord& r) {
                row(r);
                return true;
            }))
            return false;
    }
    return true;
}
}

bool countedLines(DocumentSession& s, qint64 ckid, const QList<Entry>& entries, QList<Line>* lines, QStringList* unknown)
{
    CAdoConn& conn = s.conn();
    QStringList codes;
    QSet<QString> seen;
    // Each code is asked for once, so the products bearing it come back from one statement, which
    // the ORDER BY and the bearers count rely on.
    for (const Entry& e : entries)
        if (!seen.contains(e.code)) {
            seen.insert(e.code);
            codes << e.code;
        }
    struct Product {
        Line line;
        int bearers = 0;
    };
    QHash<QString, Product> byCode;
    bool ok = forCodeBatches(conn, codes,
                         QStringLiteral("SELECT a.spid, a.spming, a.bianma, a.huohao, b.quan, a.fguige, a.guige, a.chandi, "
                                        "a.danwei, a.linshou FROM dian.shangpin a LEFT JOIN dian.lei b ON b.leiid=a.leiid "
                                        "AND b.userid=a.userid WHERE a.userid=:userid AND a.bianma"),
                         QStringLiteral(" ORDER BY a.spid"), [&byCode](const QSqlRecord& r) {
                             // The first row of a code fills the line; later rows only raise
                             // bearers. With ids 7 and 12 under one code, product 7 is kept and
                             // bearers ends at 2, which flags the line.
                             Product& p = byCode[r.value(2).toString()];
                             if (p.bearers++ > 0)
                                 return;
                             p.line.spid = r.value(0).toLongLong();
                             // Column 0 is the id, so the text columns start at 1: the SELECT list
                             // must stay in the order of kProductColumns, with linshou at index 9.
                             for (int c = 0; c < kProductColumns.size(); ++c)
                                 p.line.product.insert(kProductColumns[c], r.value(c + 1).toString());
                             p.line.product.insert(QStringLiteral("linshou"), r.value(9).toDouble());
                         });
    QList<qint64> spids;
    for (const Product& p : std::as_const(byCode))
        spids << p.line.spid;
    struct Held {
        double quantity = 0, value = 0, average = 0;
    };
    QHash<qint64, Held> held;
    QHash<qint64, double> average, remembered;
    const auto into = [](QHash<qint64, double>& h) {
        return [&h](const QSqlRecord& r) { h.insert(r.value(0).toLongLong(), r.value(1).toDouble()); };
    };
    ok = ok
         && forCodeBatches(conn, spids,
                       QStringLiteral("SELECT spid, kucun, zonge, jia FROM dian.ckkucun WHERE userid=:userid AND ckid=:ckid AND spid"),
                       QString(),
                       [&held](const QSqlRecord& r) {
                           held.insert(r.value(0).toLongLong(),
                                       {r.value(1).toDouble(), r.value(2).toDouble(), r.value(3).toDouble()});
                       },
                       {{QStringLiteral("ckid"), ckid}})
         && forCodeBatches(conn, spids, QStringLiteral("SELECT spid, jia FROM dian.kucun WHERE userid=:userid AND spid"), QString(),
                       into(average));
    // With 自动记忆价格 the newest posted count of the product, in any warehouse.
    if (ok && s.option(QStringLiteral("自动记忆价格")))
        ok = forCodeBatches(conn, spids,
                        QStringLiteral("SELECT d.spid, d.jia FROM dian.djpandian d WHERE d.userid=:userid AND d.guozang=:g "
                                       "AND d.djpdid=(SELECT max(x.djpdid) FROM dian.djpandian x WHERE x.userid=d.userid "
                                       "AND x.spid=d.spid AND x.guozang=:g) AND d.spid"),
                        QString(), into(remembered), {{QStringLiteral("g"), kPosted}});
    if (!ok)
        return false;
    QSet<QString> missing;
    // Walking the entries rather than the hash keeps their order; a code entered twice gives two
    // lines, as nothing is merged here.
    for (const Entry& e : entries) {
        const auto p = byCode.constFind(e.code);
        if (p == byCode.cend()) {
            if (!missing.contains(e.code)) {
                missing.insert(e.code);
                *unknown << e.code;
            }
            continue;
        }
        Line l = p->line;
        // The remembered price, else the warehouse's own average, else the product's.
        const auto r = remembered.constFind(l.spid);
        const auto w = held.constFind(l.spid);
        // A warehouse row with an average of 0 falls through to the kucun price, and a product
        // without that row either is offered 0. With 0 in ckkucun and 12.5 in kucun, own is 12.5.
        const double own = w != held.cend() && w->average != 0 ? w->average : average.value(l.spid);
        counted::offer(l, r != remembered.cend() ? *r : own);
        if (w != held.cend())
            counted::takeWarehouse(l, w->quantity, w->value);
        else
            counted::takeWarehouse(l, 0, 0);
        l.shu = e.count;
        l.flagged = p->bearers > 1;
        // The amounts come from count and price, so this runs after the offer, the book side and
        // the count are set.
        counted::recompute(l);
        *lines << l;
    }
    return true;
}

Refusal lookupFailed(DocumentSession& s) { return {s.conn().lastError(), Field::None}; }

Refusal parseEntry(const QString& text, Entry* e)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma <= 0)
        return {msg::kImportBadEntry, Field::None};
    // Only the first comma splits and nothing is trimmed: A1,2,3 gives code A1 and the count text
    // 2,3, which the number checks then judge.
    e->code = text.left(comma);
    e->count = text.mid(comma + 1);
    if (!textrules::IsNumeric(e->count) || !money::isNumber(e->count))
        return {msg::kCountNotNumeric, Field::Search};
    return {};
}

Refusal warehouseForLines(DocumentSession& s)
{
    Header& h = s.head();
    if (h.warehouse.isEmpty())
        return {msg::kCountWarehouseFirst, Field::Warehouse};
    // The id is stored before it is tested, so an unknown name leaves 0 in the header instead of
    // the id of an earlier warehouse.
    h.ckid = s.warehouseId(h.warehouse);
    if (h.ckid == 0)
        return {msg::kUnknownWarehouse, Field::Warehouse};
    return {};
}

bool isCodeEntry(const QString& text) { return text.indexOf(QLatin1Char(',')) > 0; }

Refusal addByCode(DocumentSession& s, const QString& text)
{
    Entry e;
    if (const Refusal r = parseEntry(text, &e); r.refused())
        return r;
    QList<Line> lines;
    QStringList unknown;
    if (!countedLines(s, s.head().ckid, {e}, &lines, &unknown))
        return lookupFailed(s);
    if (lines.isEmpty())
        return {};
    QList<Line>& all = s.document().lines;
    // The first gap is reused. With three filled rows and nothing after them row is 3, and
    // ensureRows(4) makes that index exist before the assignment.
    int row = 0;
    while (row < all.size() && all[row].isFilled())
        ++row;
    s.ensureRows(row + 1);
    all[row] = lines.first();
    s.m_bModified = true;
    s.UpdateTotalsRow();
    return {};
}

void keepDifferences(DocumentSession& s)
{
    QList<Line> kept;
    // The comparison is exact: a count of 5 against a book quantity of 5 goes, 5 against 4 stays.
    for (const Line& l : std::as_const(s.document().lines))
        if (l.isProduct() && counted::count(l) != counted::book(l))
            kept << l;
    if (kept.isEmpty())
        kept << Line();
    s.document().lines = kept;
    s.UpdateTotalsRow();
}
}
