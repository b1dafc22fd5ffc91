#include "data/Schema.h"
#include "data/ChangeLog.h"
#include "data/Database.h"
#include "data/InitDb.h"
#include "data/KeptDays.h"
#include "data/schema/Defaults.h"
#include "data/schema/Migrator.h"
#include "documents/Bookings.h"
#include "documents/CustomerSales.h"
#include "documents/StockMonths.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace schema {

namespace {
// Raised when a change to the descriptions needs more than "add what is
// missing" (a rename, a data fix): such steps go into Migrator::run's seed of
// the part, guarded by the stored version.
// 2: trigram search indexes of products and partners; 3: spmingxi.bdjine; 4: hy.chusheng as text; 5: the piece
// indexes of one- and two-character searches of products and partners (built from the rows when missing);
// 6: spxsmingxi.spxsjine/spxsdjine, wide spxschengben.maolilv; 7: djlinshou.jifen; 8: dingdan (userid, lei, ddid),
// the order lists' pages by kind; 9: the counts of the three- and four-character pieces of the same texts (built
// from the rows when missing); 10: spmingxiyue, the movements by product, warehouse and month (built from the
// movements); 11: mingxiyue, the bookings by direction, account code and month (built from the bookings);
// 12: mingxi (userid, km_bianhao, mxid), the account ledger's pages by key; 13: dwxiaoshou, the sales lines by
// customer (built from the lines); 14: jianfanwei, the period lists' key bounds by day (filled by the lists as they
// read; raised because a program before it would settle a counter sale into a kept day without taking it in);
// 15: the triggers that widen a kept day or hour for a row written into it later (a clock set back), the
// spans kept before them dropped (the lists keep them again from the rows); 16: spmingxiyue.leiji, the
// movements' in less out of each month and every earlier one (the summary built again from the movements); 17:
// mingxiri, the bookings by direction, account code and day (built from the bookings with their months); 18:
// spmingxiyue (userid, ckid, spid, yue), one warehouse's months of every product together; 19: djpandian.zidongjia,
// and mingxiri built again with the months (a store set to 18 by a program before mingxiri has it empty); 20: on
// PostgreSQL, dian.change_log and the triggers of every central table that write it (data/ChangeLog.h).
constexpr int kCentralVersion = 20;
// centralFingerprint() of the tables of kCentralVersion. A change to the
// tables, columns or indexes changes it: raise kCentralVersion with it (and
// add the upgrade's data fix, if any, to seedCentral).
constexpr char kCentralFingerprint[] = "e93f6d9498ca9484";
constexpr int kQtsysVersion = 1;
constexpr int kPrintVersion = 1;
constexpr int kArchiveVersion = 1;

bool openDb(AdoConnBase& conn, QSqlDatabase* db, QString* error)
{
    if (!conn.isConnected())
        conn.Connect();
    if (!conn.isConnected()) {
        *error = conn.lastError().isEmpty() ? QStringLiteral("无法连接数据库") : conn.lastError();
        return false;
    }
    *db = Database::connection(conn.connectionName());
    return true;
}

// Inserts `values` unless a row with the same values in `match` exists.
// Returns the number of rows added (0 or 1), -1 on error.
int insertMissing(QSqlDatabase& db, const QString& table, const QStringList& cols, const QVariantList& values,
                  const QStringList& match, QString* error)
{
    QStringList marks, conds;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    for (const QString& m : match)
        conds << m + QStringLiteral(" = ?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4)")
                  .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), conds.join(QStringLiteral(" AND "))));
    for (const QVariant& v : values)
        q.addBindValue(v);
    for (const QString& m : match)
        q.addBindValue(values.at(cols.indexOf(m)));
    if (!q.exec()) {
        *error = q.lastError().text();
        return -1;
    }
    return q.numRowsAffected() > 0 ? 1 : 0;
}

QString u(const char* s) { return QString::fromUtf8(s); }

// A member's birthday is "%Y-%m-%d" text: a lunar one (lunar 1990-02-30) is
// no Gregorian date. PostgreSQL databases before it kept a DATE column;
// SQLite's column has no type and keeps its text as it is.
bool birthdaysAsText(QSqlDatabase& db, QStringList* log, QString* error)
{
    if (db.driverName() != QLatin1String("QPSQL"))
        return true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema='dian' "
                               "AND table_name='hy' AND column_name='chusheng'"))) {
        *error = q.lastError().text();
        return false;
    }
    if (!q.next() || q.value(0).toString() != QLatin1String("date"))
        return true;
    if (!q.exec(QStringLiteral("ALTER TABLE dian.hy ALTER COLUMN chusheng TYPE VARCHAR(10) "
                               "USING to_char(chusheng, 'YYYY-MM-DD')"))
        || !q.exec(QStringLiteral("ALTER TABLE dian.hy ALTER COLUMN chusheng SET DEFAULT ''"))) {
        *error = q.lastError().text();
        return false;
    }
    if (log)
        log->append(QStringLiteral("会员生日改为文本: dian.hy.chusheng"));
    return true;
}

// The birthday reminder counts members by the month and day of their birth
// date ("%Y-%m-%d" text): an index on that expression answers it. Made here,
// once the column is text on every database.
bool birthdayIndex(QSqlDatabase& db, QString* error)
{
    const bool pg = db.driverName() == QLatin1String("QPSQL");
    QSqlQuery q(db);
    if (!q.exec(pg ? QStringLiteral("CREATE INDEX IF NOT EXISTS ix_hy_birthday ON dian.hy (userid, nong, (substr(chusheng,6,5)))")
                   : QStringLiteral("CREATE INDEX IF NOT EXISTS dian.ix_hy_birthday ON hy (userid, nong, substr(chusheng,6,5))"))) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

// A margin rate of a line with a tiny amount passes 9 digits: the column
// takes as many as an amount. SQLite's column has no width.
bool widenMarginRate(QSqlDatabase& db, QStringList* log, QString* error)
{
    if (db.driverName() != QLatin1String("QPSQL"))
        return true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT numeric_precision FROM information_schema.columns WHERE table_schema='dian' "
                               "AND table_name='spxschengben' AND column_name='maolilv'"))) {
        *error = q.lastError().text();
        return false;
    }
    if (!q.next() || q.value(0).toInt() >= 18)
        return true;
    if (!q.exec(QStringLiteral("ALTER TABLE dian.spxschengben ALTER COLUMN maolilv TYPE NUMERIC(18,2)"))) {
        *error = q.lastError().text();
        return false;
    }
    if (log)
        log->append(QStringLiteral("毛利率列加宽: dian.spxschengben.maolilv"));
    return true;
}

// Sales detail rows written before they kept what their line changed the
// totals by: the line's amount, sold or taken back.
bool appliedSalesAmounts(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("UPDATE dian.spxsmingxi SET spxsjine = CASE WHEN xiaoshou <> 0 THEN jine ELSE -jine END, "
                               "spxsdjine = CASE WHEN xiaoshou <> 0 THEN jine ELSE -jine END"))) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

// A monthly summary of the rows stored before it was kept, made by `statements`.
bool monthlySummary(QSqlDatabase& db, QStringList (*statements)(Engine, bool), const QString& done, QStringList* log,
                    QString* error)
{
    const Engine engine = db.driverName() == QLatin1String("QPSQL") ? Engine::PostgreSQL : Engine::SQLite;
    for (const QString& s : statements(engine, false)) {
        QSqlQuery q(db);
        if (!q.exec(s)) {
            *error = q.lastError().text();
            return false;
        }
    }
    if (log)
        log->append(done);
    return true;
}

// The log of which accounts' rows each transaction wrote, with the triggers
// of every central table that write it (data/ChangeLog.h); PostgreSQL only:
// the embedded store's files say themselves when they were written.
bool changeLog(QSqlDatabase& db, QStringList* log, QString* error)
{
    if (db.driverName() != QLatin1String("QPSQL"))
        return true;
    QSqlQuery q(db);
    QStringList present;
    if (!q.exec(changelog::presentSql())) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        present << q.value(0).toString();
    const QList<Table> tables = centralTables();
    for (const QString& s : changelog::schemaSql(tables, present)) {
        if (!q.exec(s)) {
            *error = q.lastError().text() + QStringLiteral("\n") + s;
            return false;
        }
    }
    if (log && present.size() < tables.size())
        log->append(QStringLiteral("变动记录触发器: %1 个表").arg(tables.size() - present.size()));
    return true;
}

bool seedCentral(QSqlDatabase& db, int stored, QStringList* log, QString* error)
{
    if (!changeLog(db, log, error))
        return false;
    // The partner row 0 "-" belongs to no account: documents without a
    // partner carry dwid 0 and the journal joins it without the account.
    const QStringList cols{"dwid", "userid", "danwei", "lei", "pinyin", "dizhi", "tel", "fax", "youbian", "youjian",
                           "lianxiren", "kaihu", "zhanghao", "shuihao", "yshou", "yfu", "yshoud", "yfud", "beizhu"};
    const QString empty(QLatin1String(""));
    QVariantList values{0, 0, QStringLiteral("-")};
    for (int i = 0; i < 11; ++i)  // lei .. shuihao
        values << empty;
    values << 0 << 0 << 0 << 0 << empty;  // the four balances, beizhu
    const int n = insertMissing(db, QStringLiteral("dian.danwei"), cols, values, {"dwid", "userid"}, error);
    if (n < 0)
        return false;
    if (n > 0 && log)
        log->append(QStringLiteral("添加共用往来单位 0 \"-\""));
    // Indexes that nothing reads any more, dropped where an older version
    // made them: kucun's index on the quantity changed with every posting;
    // purchase and sales lines by product (and sales lines by customer and
    // product) are read through the longer index that starts with the same
    // columns.
    for (const char* retired : {"dian.ix_kucun_userid_kucun", "dian.ix_djjintui_userid_spid", "dian.ix_djxiaoshou_userid_spid",
                                "dian.ix_djxiaoshou_userid_dwid_spid"}) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("DROP INDEX IF EXISTS ") + QLatin1String(retired))) {
            *error = q.lastError().text();
            return false;
        }
    }
    // Movements written before their value change was kept: the purchase
    // receipts that moved them changed the stock value by their amount.
    if (stored >= 0 && stored < 3) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("UPDATE dian.spmingxi SET bdjine = CASE WHEN ruku <> 0 THEN jine ELSE -jine END "
                                   "WHERE hong = 0"))) {
            *error = q.lastError().text();
            return false;
        }
    }
    if ((stored >= 0 && stored < 4 && !birthdaysAsText(db, log, error)) || !birthdayIndex(db, error))
        return false;
    if (stored >= 0 && stored < 6 && (!widenMarginRate(db, log, error) || !appliedSalesAmounts(db, error)))
        return false;
    if (stored >= 0 && stored < 16
        && !monthlySummary(db, &stockmonths::rebuildStatements, QStringLiteral("库存变动按月汇总: dian.spmingxiyue"), log, error))
        return false;
    if (stored >= 0 && stored < 19
        && !monthlySummary(db, &bookings::rebuildStatements, QStringLiteral("财务明细按月按日汇总: dian.mingxiyue, dian.mingxiri"),
                           log, error))
        return false;
    if (stored >= 0 && stored < 13
        && !monthlySummary(db, &customersales::rebuildStatements, QStringLiteral("客户销售汇总: dian.dwxiaoshou"), log, error))
        return false;
    if (stored < 15) {
        const Engine engine = db.driverName() == QLatin1String("QPSQL") ? Engine::PostgreSQL : Engine::SQLite;
        QStringList sql = keybounds::widenKeptSpansSql(engine);
        if (stored >= 0)
            sql << QStringLiteral("DELETE FROM ") + keybounds::kKeptDays;
        for (const QString& s : sql) {
            QSqlQuery q(db);
            if (!q.exec(s)) {
                *error = q.lastError().text();
                return false;
            }
        }
    }
    return true;
}

bool seedQtsys(QSqlDatabase& db, int, QStringList* log, QString* error)
{
    int added = 0;
    auto add = [&](const QString& table, const QStringList& cols, const QVariantList& v, const QStringList& match) {
        const int n = insertMissing(db, table, cols, v, match, error);
        added += qMax(n, 0);
        return n >= 0;
    };
    for (const auto& s : defaults::settings())
        if (!add(QStringLiteral("shezhi"), {"lei", "ming", "canshu"}, {u(s.lei), u(s.ming), s.canshu}, {"lei", "ming"}))
            return false;
    for (const auto& r : defaults::receipts()) {
        const QVariantList v{u(r.lei), u(r.title), u(r.ziti1), r.daxiao1, u(r.ziti2), r.daxiao2, u(r.bianhao),
                             u(r.shouyin), u(r.fangshi), u(r.shijian), u(r.ming), u(r.shu), u(r.jine), u(r.zherang),
                             u(r.ssjine), u(r.skjine), u(r.zhaoling), u(r.hy_bianhao), u(r.hy_ming), u(r.hy_xiaofei),
                             u(r.hy_jifen), 0, u(r.beizhu)};
        if (!add(QStringLiteral("xiaopiao"),
                 {"lei", "title", "ziti1", "daxiao1", "ziti2", "daxiao2", "bianhao", "shouyin", "fangshi", "shijian",
                  "ming", "shu", "jine", "zherang", "ssjine", "skjine", "zhaoling", "hy_bianhao", "hy_ming",
                  "hy_xiaofei", "hy_jifen", "logo", "beizhu"},
                 v, {"lei"}))
            return false;
    }
    for (const auto& f : defaults::functions())
        if (!add(QStringLiteral("qxlei"), {"lei", "ming", "cha", "dayin", "caozuo"},
                 {u(f.lei), u(f.ming), f.cha, f.dayin, f.caozuo}, {"ming"}))
            return false;
    for (const auto& a : defaults::accounts())
        if (!add(QStringLiteral("kemu"), {"lei", "bianhao", "kemu", "beizhu", "shuxing", "moren"},
                 {u(a.lei), u(a.bianhao), u(a.kemu), QString(QLatin1String("")), u(a.shuxing), a.moren}, {"bianhao"}))
            return false;
    for (const QString& unit : defaults::units())
        if (!add(QStringLiteral("jldanwei"), {"ming"}, {unit}, {"ming"}))
            return false;
    for (const auto& t : defaults::smsTemplates())
        if (!add(QStringLiteral("dx_moban"), {"ming", "neirong", "xt"}, {u(t.ming), u(t.neirong), 1}, {"ming"}))
            return false;
    if (!add(QStringLiteral("spxsfangshi"), {"fangshi"}, {defaults::cashPayment()}, {"fangshi"}))
        return false;
    if (added > 0 && log)
        log->append(QStringLiteral("设置模板: 添加默认行 %1 条").arg(added));
    return true;
}

bool runOn(QSqlDatabase db, Engine engine, Flavour flavour, const QString& part, const QString& versionCatalog,
           const QList<Table>& tables, int version, bool (*seed)(QSqlDatabase&, int, QStringList*, QString*),
           QString* error, QStringList* log)
{
    Migrator m(db, engine, flavour, log);
    std::function<bool(QString*)> seedFn;
    if (seed)
        seedFn = [&](QString* e) { return seed(db, m.storedVersion(), log, e); };
    QString err;
    const bool ok = m.run(part, versionCatalog, tables, version, seedFn, &err);
    if (!ok && error)
        *error = err;
    return ok;
}

bool runPart(AdoConnBase& conn, Flavour flavour, const QString& part, const QString& versionCatalog,
             const QList<Table>& tables, int version, bool (*seed)(QSqlDatabase&, int, QStringList*, QString*),
             QString* error, QStringList* log)
{
    QString err;
    QSqlDatabase db;
    if (!openDb(conn, &db, &err)) {
        if (error) *error = err;
        return false;
    }
    return runOn(db, conn.engine(), flavour, part, versionCatalog, tables, version, seed, error, log);
}
}

bool createCentral(AdoConnBase& conn, QString* error, QStringList* log)
{
    return runPart(conn, Flavour::Central, QStringLiteral("central"), QStringLiteral("dian"), centralTables(),
                   kCentralVersion, &seedCentral, error, log);
}

int centralVersion() { return kCentralVersion; }

QString recordedCentralFingerprint() { return QString::fromLatin1(kCentralFingerprint); }

bool centralFits(AdoConnBase& conn, QString* message)
{
    QSqlDatabase db;
    int stored = -1;
    if (!openDb(conn, &db, message)
        || !readStoredVersion(db, conn.engine(), QStringLiteral("central"), QStringLiteral("dian"), &stored, message))
        return false;
    if (stored == kCentralVersion)
        return true;
    // The command on a line of its own, so that the message box never breaks it.
    // It names the settings file of this run, so that it upgrades this database.
    const QString command = QStringLiteral("\n\n") + initdb::setUpCommand(Database::settings());
    if (stored > kCentralVersion)
        *message = newerTablesMessage(stored, kCentralVersion);
    else if (stored < 0)
        *message = QStringLiteral("数据库中还没有本程序的数据库结构(没有结构版本记录)。请先运行以下命令建立数据库结构,再启动本程序:")
                   + command;
    else
        *message = QStringLiteral("数据库结构版本 %1 低于本程序需要的版本 %2。请先运行以下命令升级数据库结构,再启动本程序:")
                       .arg(stored)
                       .arg(kCentralVersion)
                   + command;
    return false;
}

bool createQtsys(AdoConnBase& conn, QString* error, QStringList* log)
{
    return runPart(conn, Flavour::Local, QStringLiteral("qtsys"), QString(), qtsysTables(), kQtsysVersion, &seedQtsys,
                   error, log);
}

bool createPrint(AdoConnBase& conn, QString* error, QStringList* log)
{
    return runPart(conn, Flavour::Local, QStringLiteral("print"), QString(), printTables(), kPrintVersion, nullptr,
                   error, log);
}

bool createArchive(AdoConnBase& conn, QString* error, QStringList* log)
{
    return runPart(conn, Flavour::Archive, QStringLiteral("archive"), QString(), archiveTables(), kArchiveVersion,
                   nullptr, error, log);
}
}

namespace schema {
bool createArchive(const QString& connectionName, QString* error, QStringList* log)
{
    return runOn(Database::connection(connectionName), Engine::SQLite, Flavour::Archive, QStringLiteral("archive"),
                 QString(), archiveTables(), kArchiveVersion, nullptr, error, log);
}
}
