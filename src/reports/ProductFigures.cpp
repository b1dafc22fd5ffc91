#include "reports/ProductFigures.h"

#include "data/Database.h"
#include "masterdata/ProductList.h"

namespace productfigures {

Joins joins(const char* table, const QString& on)
{
    const QString t = QString::fromLatin1(table);
    // `on` narrows the figures rows: " AND a.did=:did".
    QString test = on.trimmed();
    if (test.startsWith(QLatin1String("AND "), Qt::CaseInsensitive))
        test = test.mid(4).trimmed();
    return {QStringLiteral("dian.shangpin b JOIN %1 a ON a.userid=b.userid AND a.spid=b.spid%2 "
                           "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid")
                .arg(t, on),
            QStringLiteral("%1 a JOIN dian.shangpin b ON b.spid=a.spid AND +b.userid=a.userid%2 "
                           "JOIN dian.lei c ON c.userid=a.userid AND c.leiid=+b.leiid")
                .arg(t, on),
            productlist::listedNeeds(t + QStringLiteral(" a"), test)};
}

void filterAccount(PagedQuery& q, const Joins& joins, const Outer& outer)
{
    q.outerAliases = outer.aliases;
    // One listed row a product at most.
    q.ownRows = QStringLiteral("dian.shangpin b");
    q.ownKey = QStringLiteral("b.spid");
    q.ownNeeds = joins.needs;
    if (Database::engine() == Engine::SQLite) {
        q.countFrom = joins.counted;
        if (!outer.aliases.isEmpty())
            q.countFromJoined = joins.counted + outer.onCounted;
        // A page's keys come from the products as they are listed, led by
        // their own indexes (the name's for a title click), whatever leads
        // the count.
        q.pickFrom = joins.listed;
        q.where = QStringLiteral("a.userid=:userid");
    } else {
        if (!outer.aliases.isEmpty())
            q.countFrom = joins.listed;
        q.where = QStringLiteral("b.userid=:userid");
        // PostgreSQL merges the products with the figures rows: a turn from a
        // page's edge seeks on both keys, or it reads every figures row before
        // the edge. SQLite looks the figures row up by product and needs none.
        q.keyCopy = QStringLiteral("a.spid");
        // Planned for the edge's value, a turn near the start always looks
        // cheaper than a kept plan, so the server planned every turn again.
        q.turnsPlannedOnce = true;
    }
}

namespace {
// The products of the figures rows `figures` that are missing or have no
// category. The missing: the two key indexes walked together (SQLite merges
// an EXCEPT in key order). Of no category: those whose category key lies
// before the first category's (every product, where there is none), after
// the last's or between two, each a range of the products' index by
// category, as many as there are categories. The two kinds never share a
// product.
QString leftOut(const QString& figures)
{
    return QStringLiteral(
               "SELECT m.spid FROM (SELECT f.spid FROM %1 f WHERE f.userid=:userid "
               "EXCEPT SELECT b.spid FROM dian.shangpin b WHERE b.userid=:userid ORDER BY 1) m "
               "UNION ALL SELECT b.spid FROM dian.shangpin b WHERE b.userid=:userid "
               "AND b.leiid <= COALESCE((SELECT min(c.leiid) FROM dian.lei c WHERE c.userid=:userid) - 1, 9223372036854775807) "
               "UNION ALL SELECT b.spid FROM dian.shangpin b WHERE b.userid=:userid "
               "AND b.leiid > (SELECT max(c.leiid) FROM dian.lei c WHERE c.userid=:userid) "
               "UNION ALL SELECT b.spid FROM (SELECT c.leiid AS lo, lead(c.leiid) OVER (ORDER BY c.leiid) AS hi "
               "FROM dian.lei c WHERE c.userid=:userid) k "
               "JOIN dian.shangpin b ON b.userid=:userid AND b.leiid > k.lo AND b.leiid < k.hi")
        .arg(figures);
}
}  // namespace

Sql rowsCount(const PagedQuery& filtered, const RowsCount& rows, bool totals)
{
    // The filter as the pager joins it: the list's own and nothing more.
    if (!filtered.search.condition.isEmpty() || andTerms(filtered.where) != andTerms(rows.accountOnly))
        return {};
    const QString gone = QStringLiteral("WITH mirl_gone(spid) AS (%1) ").arg(leftOut(rows.figures));
    const QString count = QStringLiteral("(SELECT count(*) FROM %1 a WHERE a.userid=:userid) - "
                                         "(SELECT count(*) FROM mirl_gone x JOIN %1 a ON a.userid=:userid AND a.spid=x.spid)")
                              .arg(rows.figures);
    if (!totals)
        return filtered.statement(gone + QStringLiteral("SELECT %1 AS record_count").arg(count));
    QStringList sums, differences;
    for (const auto& [name, column] : rows.sums) {
        sums << QStringLiteral("COALESCE(sum(d.%1),0) AS %2").arg(column, name);
        differences << QStringLiteral("t.%1 - g.%1 AS %1").arg(name);
    }
    if (rows.summed.isEmpty()) {
        // One pass over the figures rows for the count and the sums.
        return filtered.statement(
            gone + QStringLiteral("SELECT t.n - g.n AS record_count, %1 FROM "
                                  "(SELECT count(*) AS n, %2 FROM %3 d WHERE d.userid=:userid) t CROSS JOIN "
                                  "(SELECT count(*) AS n, %2 FROM mirl_gone x JOIN %3 d ON d.userid=:userid AND d.spid=x.spid) g")
                       .arg(differences.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), rows.figures));
    }
    // The summed rows of products without figures rows are left out as well
    // (a product of no category may be one of them).
    return filtered.statement(
        gone + QStringLiteral("SELECT %1 AS record_count, %2 FROM (SELECT %3 FROM %4 d WHERE d.userid=:userid%5) t CROSS JOIN "
                              "(SELECT %3 FROM (SELECT m.spid FROM (SELECT d.spid FROM %4 d WHERE d.userid=:userid%5 "
                              "EXCEPT SELECT a.spid FROM %6 a WHERE a.userid=:userid ORDER BY 1) m "
                              "UNION SELECT y.spid FROM mirl_gone y) x JOIN %4 d ON d.userid=:userid AND d.spid=x.spid%5) g")
                   .arg(count, differences.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), rows.summed, rows.summedOn,
                        rows.figures));
}

}
