// Hands a document to the print view: the print table of the local print
// database (named by the kind's print key) gets one flat row per line, the
// style table gets a default style for the key when it has none, and the
// application's print parameters name the table.
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "documents/DocumentSession.h"

#include <QSqlField>
#include <QSqlRecord>

namespace doc {

namespace {
bool ensurePrintTables(CAdoConnPrint& p, const QString& table, const QStringList& columns)
{
    QStringList defs;
    for (const QString& c : columns)
        defs << c + QStringLiteral(" TEXT");
    return p.ExecuteSQL(Sql(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, defs.join(QLatin1Char(',')))))
           && p.ExecuteSQL(Sql("CREATE TABLE IF NOT EXISTS biao (id INTEGER, mulu TEXT, yangshi TEXT, biao TEXT, moren TEXT)"));
}
}

bool DocumentSession::PrintDocument()
{
    const QString key = m_kind.printKey;
    if (key.isEmpty())
        return false;
    // Read first: nothing in the print database changes when the read fails.
    QList<QSqlRecord> rows;
    const bool read = m_conn.ForEach(m_behaviour.printQuery(*this, m_doc.head.number), [&rows](const QSqlRecord& r) {
        rows << r;
        return true;
    });
    if (!read) {
        prompt::info(m_conn.lastError());
        return false;
    }
    QStringList columns;
    if (!rows.isEmpty())
        for (int i = 0; i < rows.first().count(); ++i)
            columns << rows.first().fieldName(i);

    CAdoConnPrint p;
    const auto failed = [&p] {
        prompt::info(p.lastError());
        return false;
    };
    if (!columns.isEmpty() && !ensurePrintTables(p, key, columns))
        return failed();
    if (p.Scalar(Sql("SELECT count(*) FROM biao WHERE mulu=:m").bind("m", key)).toLongLong() == 0) {
        const qint64 id = p.Scalar(Sql("SELECT coalesce(max(id), 0) + 1 FROM biao")).toLongLong();
        if (!p.ExecuteSQL(Sql("INSERT INTO biao (id, mulu, yangshi, biao, moren) VALUES (:id, :m, :y, :b, '1')")
                              .bind("id", id).bind("m", key).bind("y", QStringLiteral("默认")).bind("b", key)))
            return failed();
    }
    if (!p.ExecuteSQL(Sql(QStringLiteral("DELETE FROM %1").arg(key))) && !columns.isEmpty())
        return failed();
    for (const QSqlRecord& r : rows) {
        QStringList holders;
        Sql ins;
        for (int i = 0; i < r.count(); ++i)
            holders << QStringLiteral(":c%1").arg(i);
        ins = Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(key, columns.join(QLatin1Char(',')), holders.join(QLatin1Char(','))));
        for (int i = 0; i < r.count(); ++i)
            ins.bind(QStringLiteral("c%1").arg(i), r.value(i).isNull() ? QString() : r.value(i).toString());
        if (!p.ExecuteSQL(ins))
            return failed();
    }
    theApp.m_strPrintSql = QStringLiteral("select * from ") + key;
    theApp.m_strPrintTitle = m_kind.name;
    theApp.m_strPrintTable = key;
    theApp.m_strPrintMulu = key;
    theApp.OpenPrintView();
    return true;
}
}
