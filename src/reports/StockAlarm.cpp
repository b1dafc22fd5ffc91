#include "reports/StockAlarm.h"

#include "app/Rights.h"
#include "data/Database.h"
#include "reports/StockStatus.h"

#include <QSqlRecord>

namespace stockalarm {

ListSpec spec(int pageSize, qint64 ckid, int baojing)
{
    // One warehouse lists its own stock rows: a product it holds no row for
    // is none of its alarms.
    ListSpec s = ckid > 0 ? stockstatus::warehouseRows(pageSize, ckid) : stockstatus::spec(pageSize, 0);
    s.title = kTitle;
    s.titleSorts = false;  // in product order
    // The stock column's own expression: the figure of the rows listed.
    for (const ListColumn& c : s.columns)
        if (c.field == QLatin1String("kucun"))
            s.query.where += QStringLiteral(" AND %1<=:baojing").arg(c.expr);
    s.query.bind(QStringLiteral("baojing"), baojing);
    // The threshold may leave out most products: no page walks the products
    // past those it leaves out (PagedQuery::ownRows).
    s.query.ownRows.clear();
    s.query.ownKey.clear();
    // A turn through one warehouse's rows thinned by the threshold, planned
    // once for any edge, looked to PostgreSQL long enough for a parallel walk
    // (50-150 ms a turn at 1,000,000 products where 7% are listed); planned
    // for its values it reads the page by the index (2 ms). All warehouses'
    // stock rows alike: planned once, a page past the second joined every
    // product by hash and sorted them (0.8 s against 0.35 s at 1,000,000).
    if (Database::engine() == Engine::PostgreSQL)
        s.query.planForValues = true;
    s.searchBox = false;
    s.searchFields.clear();
    s.searchPrompt.clear();
    s.pageSubtotalRow = false;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出库存报警");
    return s;
}

bool threshold(AdoConnBase& conn, int* baojing, bool* found)
{
    *found = false;
    return conn.ForEach(Sql("SELECT baojing FROM dian.kucunbj WHERE userid=:userid"), [&](const QSqlRecord& r) {
        *baojing = int(r.value(0).toDouble());
        *found = true;
        return false;
    });
}

bool parseThreshold(const QString& text, int* baojing)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1)
        return false;
    *baojing = n;
    return true;
}

bool saveThreshold(AdoConnBase& conn, int baojing)
{
    // The threshold is the account's setting: changing it is operating the alarm.
    if (!rights::check(kFunction, rights::Operate))
        return false;
    return conn.ExecuteSQL(Sql("INSERT INTO dian.kucunbj (userid, baojing) VALUES (:userid, :baojing) "
                               "ON CONFLICT (userid) DO UPDATE SET baojing=excluded.baojing")
                               .bind("baojing", baojing));
}

}
