#include "documents/SalesStats.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "documents/CustomerSales.h"
#include "documents/DocKind.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace salesstats {

namespace {
// Quantities are kept to four decimals: a total below half of the last
// place is 0.
const QString kZeroQuantity = QStringLiteral("0.00005");

bool failed(CAdoConn& conn, QString* error)
{
    if (error && error->isEmpty())
        *error = conn.lastError();
    return false;
}

double q4(double v) { return money::roundTo(v, 4); }

// A total row (spxs, or spxsdian of a store) as a posting's lines leave it,
// from the row as read (or none), one line after the other as one
// statement a line would: the quantity and amount added, and a sale that
// brings the quantity to 0 clearing the amount.
struct Total {
    double readAmount = 0;   // 0 for a row that is not there yet
    double shu = 0, jine = 0;
    double addedQuantity = 0;
    int lines = 0;
    double firstPrice = 0;  // a row made by one line takes its deal price as average
    // Adds a line; returns the amount change the row took.
    double add(double q, double a, double p, bool sold)
    {
        shu = q4(shu + q);
        jine = money::round2(jine + a);
        addedQuantity += q;
        if (lines++ == 0)
            firstPrice = p;
        if (!sold || qAbs(shu) >= kZeroQuantity.toDouble() || jine == 0)
            return a;
        const double applied = money::round2(a - jine);
        jine = 0;
        return applied;
    }
    // The average a row made by these lines starts with: the last line's
    // statement computed it where there was more than one.
    double newRowAverage() const
    {
        if (lines == 1)
            return firstPrice;
        return qAbs(shu) < kZeroQuantity.toDouble() ? 0 : money::round6(jine / shu);
    }
};
using TotalKey = QPair<qint64, qint64>;  // product, store (0 for spxs)

// Each total row written once: what its lines added, relative to the row as
// it stands; a row not there yet starts as the lines left it.
void writeTotals(const CAdoConn& conn, const QString& table, const QMap<TotalKey, Total>& totals, StatementBatch& into)
{
    const bool store = table == QLatin1String("spxsdian");
    const QList<TotalKey> keys = totals.keys();
    const int per = qMax(1, conn.parameterLimit() / (store ? 5 : 4));
    for (qsizetype from = 0; from < keys.size(); from += per) {
        Sql sql;
        QStringList rows;
        for (qsizetype i = from; i < qMin(from + per, keys.size()); ++i) {
            const Total& t = totals[keys[i]];
            const QString n = QString::number(i);
            sql.bind("s" + n, keys[i].first).bind("q" + n, q4(t.addedQuantity)).bind("p" + n, t.newRowAverage())
                .bind("a" + n, money::round2(t.jine - t.readAmount));
            if (store)
                sql.bind("d" + n, keys[i].second);
            rows << QStringLiteral("(:userid, :s%1%2, :q%1, :p%1, :a%1)").arg(n, store ? QStringLiteral(", :d") + n : QString());
        }
        sql += QStringLiteral("INSERT INTO dian.%1 AS t (userid, spid%2, shu, junjia, jine) VALUES %3 "
                              "ON CONFLICT (userid, spid%2) DO UPDATE SET shu=ROUND(t.shu+excluded.shu, 4), "
                              "jine=ROUND(t.jine+excluded.jine, 2), "
                              "junjia=CASE WHEN ABS(t.shu+excluded.shu) < %4 THEN 0 "
                              "ELSE ROUND((t.jine+excluded.jine)/(t.shu+excluded.shu), 6) END")
                   .arg(table, store ? QStringLiteral(", did") : QString(), rows.join(QLatin1Char(',')), kZeroQuantity);
        into.add(sql);
    }
}

// The products' rows of one year: the sold quantities and amounts added to
// the year's and the month's totals, one row a product.
struct YearSums {
    double q = 0, a = 0;
};
void addToYear(const CAdoConn& conn, int year, int month, const QMap<qint64, YearSums>& sums, StatementBatch& into)
{
    const QString mq = monthQuantityColumn(month), ma = monthAmountColumn(month);
    const QList<qint64> spids = sums.keys();
    const int per = qMax(1, (conn.parameterLimit() - 1) / 3);
    for (qsizetype from = 0; from < spids.size(); from += per) {
        Sql sql;
        QStringList rows;
        for (qsizetype i = from; i < qMin(from + per, spids.size()); ++i) {
            const QString n = QString::number(i);
            const YearSums& y = sums[spids[i]];
            sql.bind("s" + n, spids[i]).bind("q" + n, q4(y.q)).bind("a" + n, money::round2(y.a));
            rows << QStringLiteral("(:userid, :s%1, :nian, :q%1, :a%1, :q%1, :a%1)").arg(n);
        }
        sql += QStringLiteral("INSERT INTO dian.spxsfenxi AS t (userid, spid, nian, nshu, njine, %1, %2) VALUES %3 "
                              "ON CONFLICT (userid, spid, nian) "
                              "DO UPDATE SET nshu=ROUND(t.nshu+excluded.nshu, 4), njine=ROUND(t.njine+excluded.njine, 2), "
                              "%1=ROUND(t.%1+excluded.%1, 4), %2=ROUND(t.%2+excluded.%2, 2)")
                   .arg(mq, ma, rows.join(QLatin1Char(',')));
        into.add(sql.bind("nian", year));
    }
}

// The three sources of purchaseCost for each product.
struct CostSources {
    QVariant purchase;
    double opening = 0, deal = 0;
};

// What the lines of `spids` need before they are written, in one statement
// a batch of products: the totals as they are (of the product, and of the
// product in each of `dids`) and, with `costs`, the sources of the purchase cost.
bool readBefore(CAdoConn& conn, const QList<qint64>& spids, const QList<qint64>& dids, QMap<TotalKey, Total>* product,
                QMap<TotalKey, Total>* store, QHash<qint64, CostSources>* costs)
{
    const int per = qMax(1, conn.parameterLimit() - int(dids.size()) - 3);
    for (qsizetype from = 0; from < spids.size(); from += per) {
        Sql sql;
        const QString in = sql.bindList(QStringLiteral("s"), spids.mid(from, per));
        const QString stores = sql.bindList(QStringLiteral("d"), dids);
        sql += QStringLiteral("SELECT 0, spid, 0, shu, jine, 0 FROM dian.spxs WHERE userid=:userid AND spid IN (%1)").arg(in);
        if (!dids.isEmpty())
            sql += QStringLiteral(" UNION ALL SELECT 1, spid, did, shu, jine, 0 FROM dian.spxsdian WHERE userid=:userid "
                                  "AND spid IN (%1) AND did IN (%2)")
                       .arg(in, stores);
        if (costs) {
            sql += QStringLiteral(" UNION ALL SELECT 2, s.spid, 0, (SELECT jia FROM dian.djjintui j WHERE j.userid=:userid "
                                  "AND j.spid=s.spid AND j.lei=:lei AND j.guozang=:g ORDER BY j.djjtid DESC LIMIT 1), "
                                  "(SELECT jia FROM dian.qckucun q WHERE q.userid=:userid AND q.spid=s.spid ORDER BY q.qckcid LIMIT 1), "
                                  "s.chengjiao FROM dian.shangpin s WHERE s.userid=:userid AND s.spid IN (%1)")
                       .arg(in);
            sql.bind("lei", QStringLiteral("进货单")).bind("g", doc::kPosted);
        }
        const bool ok = conn.Read(sql, [&](QSqlQuery& q) {
            while (q.next()) {
                const int kind = q.value(0).toInt();
                const qint64 spid = q.value(1).toLongLong();
                if (kind == 2) {
                    costs->insert(spid, {q.value(3), q.value(4).toDouble(), q.value(5).toDouble()});
                    continue;
                }
                Total& t = (kind == 0 ? *product : *store)[{spid, q.value(2).toLongLong()}];
                t.shu = q4(q.value(3).toDouble());
                t.jine = t.readAmount = money::round2(q.value(4).toDouble());
            }
        });
        if (!ok)
            return false;
    }
    return true;
}

Cost costOf(const CostSources& src, double average)
{
    Cost c;
    if (!src.purchase.isNull()) {
        c.unit = src.purchase.toDouble();
    } else {
        c.unit = src.opening;
        if (c.unit == 0)
            c.unit = average;
        if (c.unit == 0) {
            c.unit = src.deal;
            c.fromDealPrice = true;
        }
    }
    c.unit = money::round6(c.unit);
    return c;
}
}

QString monthQuantityColumn(int month)
{
    static const char* const names[] = {"yishu", "ershu", "sanshu", "sishu", "wushu", "liushu",
                                        "qishu", "bashu", "jiushu", "shishu", "shiyishu", "shiershu"};
    return QLatin1String(names[qBound(1, month, 12) - 1]);
}

QString monthAmountColumn(int month)
{
    static const char* const names[] = {"yijine", "erjine", "sanjine", "sijine", "wujine", "liujine",
                                        "qijine", "bajine", "jiujine", "shijine", "shiyijine", "shierjine"};
    return QLatin1String(names[qBound(1, month, 12) - 1]);
}

bool purchaseCost(CAdoConn& conn, qint64 spid, double average, Cost* cost, QString* error)
{
    // Each source is one indexed row: the newest posted purchase line (a
    // price of 0 counts: no further look), the opening stock, the product.
    QHash<qint64, CostSources> sources;
    QMap<TotalKey, Total> product, store;
    if (!readBefore(conn, {spid}, {}, &product, &store, &sources))
        return failed(conn, error);
    *cost = costOf(sources.value(spid), average);
    return true;
}

bool Recorder::write(QString* error, StatementBatch* writes)
{
    const QList<Gathered> lines = std::exchange(m_lines, {});
    if (lines.isEmpty())
        return true;
    QDateTime now;
    const auto periodOf = [&](const Entry& e) {
        if (e.time.isValid())
            return e.time;
        if (!now.isValid())
            now = servertime::now(m_conn);
        return now;
    };
    QList<qint64> spids, dids;
    bool anySold = false;
    for (const Gathered& g : lines) {
        if (!periodOf(g.e).isValid())
            return failed(m_conn, error);
        if (!spids.contains(g.e.spid))
            spids << g.e.spid;
        anySold = anySold || g.sold;
        if (!dids.contains(g.e.did))
            dids << g.e.did;
    }
    QHash<qint64, CostSources> sources;
    QMap<TotalKey, Total> product, store;
    if (!readBefore(m_conn, spids, dids, &product, &store, anySold ? &sources : nullptr))
        return failed(m_conn, error);

    // The lines in their order, as one statement a line would leave the rows.
    QList<QVariantMap> costRows, detailRows;
    QMap<QPair<int, int>, QMap<qint64, YearSums>> years;  // (year, month) -> product
    customersales::ByCustomer customers;
    for (const Gathered& g : lines) {
        const Entry& e = g.e;
        const int sign = g.sold ? 1 : -1;
        const double q = q4(sign * e.quantity), a = money::round2(sign * e.amount), p = money::round6(e.price);
        const double toProduct = product[{e.spid, 0}].add(q, a, p, g.sold);
        const double toStore = store[{e.spid, e.did}].add(q, a, p, g.sold);
        const QDateTime at = periodOf(e);
        const QString time = at.toString(dialect::kTimeFormat);
        if (g.sold) {
            const Cost cost = costOf(sources.value(e.spid), g.average);
            const double amount = money::round2(e.amount);
            const double jinjia = money::round2(q4(e.quantity) * cost.unit);
            const double maoli = money::round2(amount - jinjia);
            const double maolilv = amount == 0 ? 0 : money::round2(maoli / amount * 100);
            costRows.append({{"userid", 0}, {"spid", e.spid}, {"lei", e.kind}, {"bianhao", e.number}, {"did", e.did},
                             {"ygid", e.ygid}, {"jine", amount}, {"jinjia", jinjia}, {"maoli", maoli},
                             {"maolilv", maolilv}, {"shijian", time}, {"hong", 0},
                             {"beizhu", cost.fromDealPrice ? kNoPurchasePrice : QString()}});
            YearSums& y = years[{at.date().year(), at.date().month()}][e.spid];
            y.q += q4(e.quantity);
            y.a += money::round2(e.amount);
        }
        detailRows.append({{"userid", 0}, {"spid", e.spid}, {"lei", e.kind}, {"bianhao", e.number}, {"did", e.did},
                           {"ygid1", e.ygid}, {"fsid", e.fsid}, {"ckid", e.ckid}, {"dwid", e.dwid}, {"hyid", e.hyid},
                           {"xiaoshou", g.sold ? q4(e.quantity) : 0.0}, {"tuihuo", g.sold ? 0.0 : q4(e.quantity)},
                           {"jine", money::round2(e.amount)}, {"jine2", money::round2(e.received)}, {"hong", 0},
                           {"spxsjine", toProduct}, {"spxsdjine", toStore}, {"shijian", time}, {"beizhu", e.memo}});
        customersales::add(customers, e.dwid, g.sold ? e.quantity : 0, g.sold ? 0 : e.quantity, e.amount);
    }
    // The customer's row before the rest: other units wait for it, so it
    // goes in a statement of its own (LockOrder.h).
    if (!customersales::write(m_conn, customers, 1, error))
        return false;
    // Each table once, each row once: the writes do not depend on one another.
    StatementBatch own(m_conn);
    StatementBatch& into = writes ? *writes : own;
    QList<Sql> inserts;
    if (!costRows.isEmpty() && !m_conn.InsertRowsStatements(QStringLiteral("dian.spxschengben"), costRows, &inserts))
        return failed(m_conn, error);
    writeTotals(m_conn, QStringLiteral("spxs"), product, into);
    writeTotals(m_conn, QStringLiteral("spxsdian"), store, into);
    // Years apart are rows apart; a year in two months would be one row twice.
    QSet<int> queued;
    for (auto y = years.cbegin(); y != years.cend(); ++y) {
        if (queued.contains(y.key().first)) {
            if (!into.run())
                return failed(m_conn, error);
            queued.clear();
        }
        queued.insert(y.key().first);
        addToYear(m_conn, y.key().first, y.key().second, y.value(), into);
    }
    if (!m_conn.InsertRowsStatements(QStringLiteral("dian.spxsmingxi"), detailRows, &inserts))
        return failed(m_conn, error);
    into.add(inserts);
    return writes || own.run() || failed(m_conn, error);
}

bool recordSold(CAdoConn& conn, const Entry& e, double average, QString* error)
{
    Recorder r(conn);
    r.sold(e, average);
    return r.write(error);
}

bool recordReturned(CAdoConn& conn, const Entry& e, QString* error)
{
    Recorder r(conn);
    r.returned(e);
    return r.write(error);
}

bool takeBack(CAdoConn& conn, const QString& kind, const QString& number, const QDateTime& period, QString* error)
{
    struct Row {
        qint64 spid, did;
        double sold, returned, amount, product, store;
        qint64 dwid;
    };
    QList<Row> rows;
    if (!conn.ForEach(Sql("SELECT spid, did, xiaoshou, tuihuo, jine, spxsjine, spxsdjine, dwid FROM dian.spxsmingxi "
                          "WHERE bianhao=:b AND lei=:lei AND hong=0 AND userid=:userid ORDER BY spid, xsmxid")
                          .bind("b", number).bind("lei", kind),
                      [&rows](const QSqlRecord& r) {
                          rows.append({r.value(0).toLongLong(), r.value(1).toLongLong(), r.value(2).toDouble(),
                                       r.value(3).toDouble(), r.value(4).toDouble(), r.value(5).toDouble(),
                                       r.value(6).toDouble(), r.value(7).toLongLong()});
                          return true;
                      }))
        return failed(conn, error);
    // Every change relative to the row as it is now.
    const QString take = QStringLiteral("UPDATE dian.%1 SET shu=ROUND(shu-:q, 4), jine=ROUND(jine-:a, 2), "
                                        "junjia=CASE WHEN ABS(shu-:q) < %2 THEN 0 ELSE ROUND((jine-:a)/(shu-:q), 6) END "
                                        "WHERE spid=:spid%3 AND userid=:userid");
    const QDate day = period.date();
    const QString mq = monthQuantityColumn(day.month()), ma = monthAmountColumn(day.month());
    for (const Row& r : rows) {
        const double q = q4(r.sold - r.returned);
        if (!conn.ExecuteSQL(Sql(take.arg(QStringLiteral("spxs"), kZeroQuantity, QString()))
                                 .bind("q", q).bind("a", money::round2(r.product)).bind("spid", r.spid))
            || !conn.ExecuteSQL(Sql(take.arg(QStringLiteral("spxsdian"), kZeroQuantity, QStringLiteral(" AND did=:did")))
                                    .bind("q", q).bind("a", money::round2(r.store)).bind("spid", r.spid).bind("did", r.did)))
            return failed(conn, error);
        if (r.sold == 0)
            continue;
        const Sql year = Sql(QStringLiteral("UPDATE dian.spxsfenxi SET nshu=ROUND(nshu-:q, 4), njine=ROUND(njine-:a, 2), "
                                            "%1=ROUND(%1-:q, 4), %2=ROUND(%2-:a, 2) WHERE spid=:spid AND nian=:nian AND userid=:userid")
                                 .arg(mq, ma))
                             .bind("q", q4(r.sold)).bind("a", money::round2(r.amount)).bind("spid", r.spid).bind("nian", day.year());
        if (!conn.ExecuteSQL(year))
            return failed(conn, error);
    }
    for (const char* table : {"spxsmingxi", "spxschengben"})
        if (!conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.%1 SET hong=1 WHERE bianhao=:b AND lei=:lei AND hong=0 AND userid=:userid")
                                     .arg(QLatin1String(table)))
                                 .bind("b", number).bind("lei", kind)))
            return failed(conn, error);
    customersales::ByCustomer customers;
    for (const Row& r : rows)
        customersales::add(customers, r.dwid, r.sold, r.returned, r.amount);
    return customersales::write(conn, customers, -1, error);
}
}
