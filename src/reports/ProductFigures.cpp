#include "reports/ProductFigures.h"

#include "data/Database.h"

namespace productfigures {

QList<OwnRowNeed> needs(const QString& table, const QString& test)
{
    return {{table, QStringLiteral("a.spid"), QStringLiteral("spid"), test},
            {QStringLiteral("dian.lei c"), QStringLiteral("c.leiid"), QStringLiteral("leiid"), {}}};
}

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
            needs(t + QStringLiteral(" a"), test)};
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

}
