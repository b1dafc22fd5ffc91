/*
 * Works out the balances a period ends with and writes them twice: into the archive's closing
 * tables and over the store's opening tables. closingAmounts() must run first, because
 * rollForward() deletes the opening amounts it adds up from; its list then feeds both writers.
 * Stock and partner balances are not computed but copied as they stand, row by row between two
 * connections for the archive and by one INSERT from a SELECT for each table inside the store. No
 * function here opens a unit, so commit and rollback are the caller's.
 */
#include "maintenance/ClosingBalances.h"
#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace closing {
namespace {
const QString kStockStep = QStringLiteral("正在建立扎帐报表:期末库存信息...");
const QString kPartnerStep = QStringLiteral("正在建立扎帐报表:期末应收应付信息...");
const QString kAccountStep = QStringLiteral("正在建立扎帐报表:期末财务信息...");
const QString kOpeningStockStep = QStringLiteral("正在更新期初库存数据...");
const QString kOpeningPartnerStep = QStringLiteral("正在更新期初应收应付数据...");

// Returns -1 for a failed count, so that 0 can stand for an empty table.
qint64 rowsOf(CAdoConn& c, const QString& table, QString* error)
{
    const QVariant n = c.Scalar(Sql(QStringLiteral("SELECT count(*) FROM dian.%1 WHERE userid=:userid").arg(table)));
    if (!n.isValid())
        *error = c.lastError();
    return n.isValid() ? n.toLongLong() : -1;
}

// Streams the account's rows of `from` (the columns after its key, in
// `order`) into `into` of the archive under running keys 1, 2, ...
bool copyNumbered(CAdoConn& source, const QString& target, const QString& from, const QString& order, const QString& into,
                  const QString& keyColumn, const QStringList& columns, const std::function<bool()>& step, QString* error)
{
    // One mark for the key and one for each column: the five stock columns give six marks.
    QStringList marks(columns.size() + 1, QStringLiteral("?"));
    QSqlQuery insert(Database::connection(target));
    // Prepared once and run for each row. The table name has no dian. prefix because it belongs to
    // the archive's connection.
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                            .arg(into, keyColumn, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))))) {
        *error = insert.lastError().text();
        return false;
    }
    qint64 key = 0;
    // Tells a break made by the callback from a failed read, which need different error texts.
    bool stopped = false;
    // The same column list builds the SELECT and the INSERT, so field i belongs to mark i + 1 and
    // mark 0 is left for the key. The columns must therefore have the same names in both tables,
    // and the order decides which row gets which key.
    const bool read = source.ForEach(
        Sql(QStringLiteral("SELECT %1 FROM dian.%2 WHERE userid=:userid ORDER BY %3").arg(columns.join(QLatin1Char(',')), from, order)),
        [&](const QSqlRecord& r) {
            insert.bindValue(0, ++key);
            for (int i = 0; i < columns.size(); ++i)
                insert.bindValue(i + 1, r.value(i));
            if (!insert.exec()) {
                *error = QStringLiteral("%1: %2").arg(into, insert.lastError().text());
                stopped = true;
                return false;
            }
            if (step && !step()) {
                stopped = true;
                return false;
            }
            return true;
        });
    // The message of a failed insert is already in *error and must not be replaced by the source
    // connection's.
    if (stopped)
        return false;
    if (!read)
        *error = source.lastError();
    return read;
}

bool stop(QString* error)
{
    *error = QStringLiteral("扎帐已中止");
    return false;
}
}

bool closingAmounts(CAdoConn& source, QList<AccountAmount>* out, QString* error)
{
    // The list may still hold the amounts of an earlier call; appending to them would enter
    // accounts twice.
    out->clear();
    // Ledger rows are matched by the account's number, not by kmid. An opening amount of 1000 with
    // rows of 200 and -50 at hong 0 and one of 70 at hong 1 gives 1150. For an account without
    // ledger rows the coalesce keeps 1000, where a bare sum would turn the amount into NULL.
    const bool ok = source.ForEach(
        Sql("SELECT a.kmid, a.jine + coalesce((SELECT sum(m.jine) FROM dian.mingxi m WHERE m.km_bianhao=b.bianhao "
            "AND m.hong=0 AND m.userid=a.userid), 0) AS hjjine "
            "FROM dian.qckemu a JOIN dian.kemu b ON b.kmid=a.kmid AND b.userid=a.userid "
            "WHERE a.userid=:userid ORDER BY b.kmid"),
        [out](const QSqlRecord& r) {
            out->append({r.value(0), r.value(1)});
            return true;
        });
    if (!ok)
        *error = source.lastError();
    return ok;
}

bool writeClosingTables(CAdoConn& source, const QString& target, const QList<AccountAmount>& amounts,
                        const StepProgress& progress, QString* error)
{
    // The closing table's own key is not listed, as copyNumbered() puts it in front of these
    // columns.
    const QStringList stock{"userid", "spid", "kucun", "jia", "zonge"};
    const QStringList warehouseStock{"userid", "spid", "ckid", "kucun", "jia", "zonge"};
    const QStringList partner{"userid", "dwid", "yshou", "yfu", "yshoud", "yfud"};

    // One bar over both stock tables.
    const qint64 stockRows = rowsOf(source, QStringLiteral("kucun"), error);
    // After a failed first count the second is skipped and -1 passed on, which keeps the first
    // error text and lets one test cover both.
    const qint64 warehouseRows = stockRows < 0 ? -1 : rowsOf(source, QStringLiteral("ckkucun"), error);
    if (warehouseRows < 0)
        return false;
    qint64 done = 0;
    const qint64 total = stockRows + warehouseRows;
    // Holds done by reference, so the warehouse copy goes on where the stock copy ended: with 300
    // and 200 rows the bar runs from 1 to 500.
    const auto stockStep = [&] { return !progress || progress(kStockStep, ++done, total); };
    // Called before the first row, so the step is announced and can be stopped even when both
    // tables are empty.
    if (progress && !progress(kStockStep, 0, total))
        return stop(error);
    if (!copyNumbered(source, target, "kucun", "kcid", "qmkucun", "qmkcid", stock, stockStep, error)
        || !copyNumbered(source, target, "ckkucun", "ckkcid", "qmckkucun", "qmckid", warehouseStock, stockStep, error))
        return false;

    const qint64 partners = rowsOf(source, QStringLiteral("danwei"), error);
    if (partners < 0)
        return false;
    // The partners have a bar of their own, so the count starts over.
    done = 0;
    if (progress && !progress(kPartnerStep, 0, partners))
        return stop(error);
    if (!copyNumbered(source, target, "danwei", "dwid", "qmdanwei", "qmysfid", partner,
                      [&] { return !progress || progress(kPartnerStep, ++done, partners); }, error))
        return false;

    // Reported as 0 of 0, since this step gives no row count.
    if (progress && !progress(kAccountStep, 0, 0))
        return stop(error);
    QSqlQuery insert(Database::connection(target));
    insert.prepare(QStringLiteral("INSERT INTO qmkemu (qmkmid, userid, kmid, jine) VALUES (?, ?, ?, ?)"));
    // Keys start at 1 again and follow the list, which closingAmounts() sorted by kmid.
    qint64 key = 0;
    for (const AccountAmount& a : amounts) {
        insert.bindValue(0, ++key);
        insert.bindValue(1, source.userId().toLongLong());
        insert.bindValue(2, a.kmid);
        insert.bindValue(3, a.jine);
        if (!insert.exec()) {
            *error = QStringLiteral("qmkemu: ") + insert.lastError().text();
            return false;
        }
    }
    return true;
}

bool rollForward(CAdoConn& conn, const QList<AccountAmount>& amounts, const StepProgress& progress, QString* error)
{
    // Moves the connection's message into *error, so the statements below need only return false.
    const auto run = [&](const Sql& s) {
        if (conn.ExecuteSQL(s))
            return true;
        *error = conn.lastError();
        return false;
    };
    // The account amounts, as the archive holds them.
    if (!run(Sql("DELETE FROM dian.qckemu WHERE userid=:userid")))
        return false;
    // qckemu is empty by now, so the amounts can come only from the list; a query here would find
    // no opening rows.
    QList<QVariantMap> rows;
    for (const AccountAmount& a : amounts)
        rows.append({{"userid", conn.userId().toLongLong()}, {"kmid", a.kmid}, {"jine", a.jine}});
    // Without accounts the insert is skipped and qckemu stays empty.
    if (!rows.isEmpty() && !conn.InsertRows(QStringLiteral("dian.qckemu"), rows)) {
        *error = conn.lastError();
        return false;
    }
    // Stock and partners, one statement a table; the four partner columns as they stand.
    struct Refill {
        // Only the value stock is compared; another value selects the partner text.
        const char* step;
        const char* into;
        const char* from;
        // Serves the INSERT and the SELECT alike. The target's own key is left out, so the
        // database assigns it.
        const char* columns;
        const char* order;
    };
    // Table and column names cannot be bound as parameters, so they are fixed here and put into
    // the statement text.
    static const Refill refills[] = {
        {"stock", "qckucun", "kucun", "userid, spid, kucun, jia, zonge", "kcid"},
        {"stock", "qcckkucun", "ckkucun", "userid, spid, ckid, kucun, jia, zonge", "ckkcid"},
        {"partner", "qcdanwei", "danwei", "userid, dwid, yshou, yfu, yshoud, yfud", "dwid"},
    };
    for (const Refill& r : refills) {
        const QString step = QLatin1String(r.step) == QLatin1String("stock") ? kOpeningStockStep : kOpeningPartnerStep;
        // Asked before each table and not for each row, because one statement fills the whole
        // table; a stop takes effect between tables.
        if (progress && !progress(step, 0, 0))
            return stop(error);
        // The delete goes first so that the previous opening rows do not stand beside the new
        // ones. Should the insert fail, the caller's rollback brings them back.
        if (!run(Sql(QStringLiteral("DELETE FROM dian.%1 WHERE userid=:userid").arg(QLatin1String(r.into))))
            || !run(Sql(QStringLiteral("INSERT INTO dian.%1 (%2) SELECT %2 FROM dian.%3 WHERE userid=:userid ORDER BY %4")
                            .arg(QLatin1String(r.into), QLatin1String(r.columns), QLatin1String(r.from), QLatin1String(r.order)))))
            return false;
    }
    return true;
}
}
