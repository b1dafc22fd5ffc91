/*
 * Fills the central database with the rows of one small shop, opens document sessions on them and
 * reads back what was written, for comparison by the tests. seed() empties the tables, resets the
 * login in theApp and keeps the new ids in g_ids, so it has to run before the helpers that use
 * those ids. Refusal cases travel as short texts in test data rows; changeForm() or
 * refusalChange() parses them and an expect function confirms the form and checks that nothing was
 * booked. Many helpers use QVERIFY, which on failure returns from the helper alone, so the calling
 * test runs on unless it asks QTest::currentTestFailed().
 */
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Money.h"
#include "data/schema/TableDef.h"
#include "documents/Bookings.h"
#include "documents/DocKind.h"
#include "documents/DocumentSession.h"
#include "documents/Reversal.h"
#include "documents/StockLedger.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "documents/Messages.h"
#include "masterdata/Books.h"
#include "support/ScriptedPrompter.h"

#include <atomic>
#include <cmath>
#include <thread>

#include <QSqlError>
#include <QtTest>
#include <QSqlQuery>
#include <QSqlRecord>

namespace docfixture {
namespace {
// Refilled by each seed(). ids() hands out a copy, so one taken before a reseeding keeps the old
// ids.
Ids g_ids;

// On failure the database's error and the statement itself go to *why; a null `why` drops them and
// leaves just the result.
bool run(const QString& sql, QString* why)
{
    QSqlQuery q(Database::connection(Database::centralName()));
    if (!q.exec(sql)) {
        if (why)
            *why = q.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    }
    return true;
}
}

bool exec(const QString& sql) { return run(sql, nullptr); }

// Stops at the first statement that fails, without undoing those already run, as no transaction is
// opened here.
bool summariseBookings()
{
    for (const QString& s : bookings::rebuildStatements(Database::engine(), false))
        if (!run(s, nullptr))
            return false;
    return true;
}

// Returns false at the first table that cannot be emptied, before theApp or g_ids is touched. The
// inserts follow their dependencies: category before products, card type before members, employee
// before the rows that carry its id.
bool seed(QString* why)
{
    // Every table of the central catalogs starts empty, except the shared
    // partner row 0 that the schema seeds.
    for (const schema::Table& t : schema::centralTables()) {
        const QString keep = t.qualified() == QLatin1String("dian.danwei") ? QStringLiteral(" WHERE dwid<>0") : QString();
        if (!run(QStringLiteral("DELETE FROM ") + t.qualified() + keep, why))
            return false;
    }
    // The login is set back on every seeding because tests change it: grantRights() lowers
    // m_strJibie, and openAs() leaves its mode and number in the two open fields.
    theApp.m_strUserId = QStringLiteral("1");
    theApp.m_strJibie = QStringLiteral("系统管理员");
    theApp.m_strYgBianhao = QStringLiteral("001");
    theApp.m_strShibie = kThisComputer;
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    CAdoConn c;
    Ids& i = g_ids;
    // The bianhao 001 is the one put in m_strYgBianhao above and the one grantRights() writes its
    // rows for; the three have to stay the same.
    i.employee = c.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "001"}, {"ming", QStringLiteral("张三")}, {"jibie", QStringLiteral("系统管理员")}}, "ygid");
    theApp.m_strYgid = QString::number(i.employee);
    i.supplier = c.Insert("dian.danwei", {{"userid", 1}, {"danwei", QStringLiteral("供货商甲")}, {"lei", QStringLiteral("供货商")}}, "dwid");
    i.warehouse = c.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("总仓")}}, "ckid");
    i.warehouse2 = c.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("分仓")}}, "ckid");
    i.category = c.Insert("dian.lei", {{"userid", 1}, {"lei", QStringLiteral("饮料")}, {"quan", QStringLiteral("饮料")}}, "leiid");
    i.product = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", QStringLiteral("可乐")}, {"bianma", "KL01"}, {"leiid", i.category}, {"danwei", QStringLiteral("瓶")}}, "spid");
    i.product2 = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", QStringLiteral("雪碧")}, {"bianma", "XB01"}, {"leiid", i.category}, {"danwei", QStringLiteral("瓶")}}, "spid");
    // The sales family.
    i.customer = c.Insert("dian.danwei", {{"userid", 1}, {"danwei", QStringLiteral("客户甲")}, {"lei", QStringLiteral("客户")}}, "dwid");
    // The store gets the same shibie as theApp.m_strShibie, which ties it to the computer the
    // tests run as.
    i.store = c.Insert("dian.dian", {{"userid", 1}, {"ming", QStringLiteral("总店")}, {"shibie", kThisComputer}}, "did");
    i.cardType = c.Insert("dian.hylei", {{"userid", 1}, {"lei", QStringLiteral("金卡")}, {"zhekou", 1}, {"jifen", 1}}, "hylid");
    // This member starts with a stored amount in yfjine; the second one is inserted without any,
    // so tests have one of each.
    i.member = c.Insert("dian.hy", {{"userid", 1}, {"bianhao", "V001"}, {"hylid", i.cardType}, {"ming", QStringLiteral("李四")},
                                    {"pinyin", "LS"}, {"dianhua", "13800000001"}, {"yfjine", kStoredValue}, {"zuofei", QStringLiteral("否")}}, "hyid");
    i.member2 = c.Insert("dian.hy", {{"userid", 1}, {"bianhao", "V002"}, {"hylid", i.cardType}, {"ming", QStringLiteral("王五")},
                                     {"pinyin", "WW"}, {"dianhua", "13800000002"}, {"zuofei", QStringLiteral("否")}}, "hyid");
    // An id of 0 counts as a failed insert. The remaining rows are inserted inside the condition,
    // so the first failure skips those after it. The last of them is the 开 row in dian.kaizhang:
    // the "books" cases work by changing or deleting it.
    const bool ok = i.employee && i.supplier && i.warehouse && i.product && i.customer && i.store && i.cardType && i.member
                    && i.member2 && c.Insert("dian.ygyeji", {{"userid", 1}, {"ygid", i.employee}, {"shu", 0}, {"jine", 0}}, "ygyjid")
                    && c.Insert("dian.hyzhekou", {{"userid", 1}, {"hylid", i.cardType}, {"zhekou", kCardPercent}}, "hyzkid")
                    && c.Insert("dian.hyjifen", {{"userid", 1}, {"hylid", i.cardType}, {"jine", 10}, {"jifen", 1}, {"bili", kCardPointsRate}}, "hyjfid")
                    && c.Insert("dian.kaizhang", {{"userid", 1}, {"kai", QStringLiteral("开")}}, "id");
    if (!ok && why)
        *why = c.lastError();
    return ok;
}

Ids ids() { return g_ids; }

// Writes the product's total and its warehouse row with equal quantity and value, as
// invariantFault() demands: 10 at 3.5 gives a zonge of 35 in both. These are plain inserts, not
// additions to existing rows. arg() writes a double with six significant digits, so longer figures
// arrive rounded.
void putStock(qint64 spid, qint64 ckid, double qty, double jia)
{
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4)")
                     .arg(spid).arg(qty).arg(jia).arg(qty * jia)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4, %5)")
                     .arg(spid).arg(ckid).arg(qty).arg(jia).arg(qty * jia)));
}

// Makes the database itself refuse an event, such as INSERT, on one table while the object lives.
// The trigger and function names are fixed, so two objects cannot exist at once on PostgreSQL, nor
// two for the same catalog on SQLite.
RefusingTable::RefusingTable(const QString& catalog, const QString& table, const QString& event)
    : m_catalog(catalog), m_table(table),
      m_pg(Database::connection(Database::centralName()).driverName() == QLatin1String("QPSQL"))
{
    if (m_pg) {
        // A PostgreSQL trigger can only call a function, so the function has to exist before the
        // trigger is created.
        QVERIFY(exec("CREATE FUNCTION public.refuse_row() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql"));
        QVERIFY(exec(QStringLiteral("CREATE TRIGGER refuse_row BEFORE %1 ON %2.%3 FOR EACH ROW EXECUTE FUNCTION public.refuse_row()")
                         .arg(event, catalog, table)));
    } else {
        // SQLite takes the catalog on the trigger's name and wants the table after ON without one,
        // the reverse of the PostgreSQL form above.
        QVERIFY(exec(QStringLiteral("CREATE TRIGGER %1.refuse_row BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(catalog, event, table)));
    }
}

RefusingTable::~RefusingTable()
{
    if (m_pg) {
        // The trigger goes first: PostgreSQL will not drop a function that a trigger still depends
        // on. Results are ignored, since a destructor has no way to return them.
        exec(QStringLiteral("DROP TRIGGER refuse_row ON %1.%2").arg(m_catalog, m_table));
        exec("DROP FUNCTION public.refuse_row()");
    } else {
        exec(QStringLiteral("DROP TRIGGER %1.refuse_row").arg(m_catalog));
    }
}

// Reverses the same document from two threads. True only when one call reversed it and the other
// found it already reversed; two reversals, or one reversal and some other failure, give false.
bool reversedOnceOfTwo(const QString& number, const QString& kind)
{
    std::atomic<int> reversed{0}, already{0};
    bool ok[2] = {false, false};
    atOnce(QStringLiteral("reverser"), [&](const QString& connection) {
        const doc::reversal::Outcome o = doc::reversal::reverse(number, kind, connection);
        // Adding the comparison counts 0 or 1. The counters are atomic because both threads run
        // this lambda.
        reversed += o == doc::reversal::Outcome::Reversed;
        already += o == doc::reversal::Outcome::AlreadyReversed;
        return o == doc::reversal::Outcome::Reversed;
    }, ok);
    return reversed == 1 && already == 1;
}

// Replaces the rights rather than adding to them, and takes the login off 系统管理员 until the next
// seed(). A level of 0 or less writes no row, so that function is left without any right.
void grantRights(const QList<QPair<QString, int>>& rights)
{
    theApp.m_strJibie = QStringLiteral("一般用户");
    QVERIFY(exec("DELETE FROM dian.qxian"));
    for (const auto& [function, level] : rights)
        if (level > 0)
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.qxian (userid, bianhao, lei, quanxian) VALUES (1, '001', '%1', %2)")
                             .arg(function).arg(level)));
}

// Returns the first fault found, or an empty string. It checks that warehouse rows add up to the
// product's total, then that kept figures sit on their decimals, then that posted documents have
// their journal row.
QString invariantFault()
{
    CAdoConnYonghu any;
    QString fault;
    // The LEFT JOIN keeps products without a warehouse row, whose sums coalesce to 0: a total of 0
    // then passes, a total of 5 is a fault.
    any.ForEach(Sql("SELECT k.spid, k.kucun, k.zonge, coalesce(sum(c.kucun), 0), coalesce(sum(c.zonge), 0) "
                    "FROM dian.kucun k LEFT JOIN dian.ckkucun c ON c.spid=k.spid AND c.userid=k.userid "
                    "GROUP BY k.spid, k.kucun, k.zonge"),
                [&fault](const QSqlRecord& r) {
                    const double q = r.value(1).toDouble(), v = r.value(2).toDouble();
                    const double wq = r.value(3).toDouble(), wv = r.value(4).toDouble();
                    // Finiteness is tested separately because a NaN difference is never greater
                    // than the tolerance and would pass. Values may differ by half a cent: 35.00
                    // against 35.004 passes, against 35.01 fails.
                    if (!std::isfinite(q) || !std::isfinite(v) || qAbs(q - wq) > 1e-6 || qAbs(v - wv) > 0.005) {
                        fault = QStringLiteral("product %1: kucun %2/%3, warehouses %4/%5")
                                    .arg(r.value(0).toString()).arg(q).arg(v).arg(wq).arg(wv);
                        return false;
                    }
                    return true;
                });
    if (!fault.isEmpty())
        return fault;
    // Kept figures changed in place stay on their column's decimals: SQLite
    // stores them as binary doubles, where 0.1 + 0.2 is not 0.3.
    static const struct { const char* table; const char* key; QList<QPair<QString, int>> columns; } kept[] = {
        {"kucun", "spid", {{"kucun", 4}, {"zonge", 2}}},
        {"ckkucun", "ckkcid", {{"kucun", 4}, {"zonge", 2}}},
        {"danwei", "dwid", {{"yshou", 2}, {"yshoud", 2}, {"yfu", 2}, {"yfud", 2}}},
        {"ygyeji", "ygid", {{"shu", 4}, {"jine", 2}}},
        {"hy", "hyid", {{"jine", 2}, {"yfjine", 2}}},
    };
    // One query per table reads the key as column 0 and the figures after it, hence the i + 1
    // below.
    for (const auto& t : kept) {
        QStringList names;
        for (const auto& c : t.columns)
            names << c.first;
        any.ForEach(Sql(QStringLiteral("SELECT %1, %2 FROM dian.%3").arg(t.key, names.join(", "), t.table)),
                    [&](const QSqlRecord& r) {
                        for (int i = 0; i < t.columns.size(); ++i) {
                            const double v = r.value(i + 1).toDouble();
                            // The comparison is exact on purpose. A stored 0.30000000000000004
                            // rounds to 0.3 at two decimals, which is a different double, so it is
                            // reported; a stored 0.3 passes. The message prints 17 digits, since
                            // fewer would hide the difference.
                            if (v != money::roundTo(v, t.columns[i].second)) {
                                fault = QStringLiteral("%1 %2: %3 %4 is off its %5 decimals")
                                            .arg(t.table, r.value(0).toString(), t.columns[i].first)
                                            .arg(v, 0, 'g', 17)
                                            .arg(t.columns[i].second);
                                return false;
                            }
                        }
                        return true;
                    });
        if (!fault.isEmpty())
            return fault;
    }
    for (const doc::DocKind& k : doc::allKinds()) {
        if (!k.journal || k.tables.isEmpty())
            continue;
        // The table that keeps the kind's state: its lines, or its header.
        QString table = k.tables.first().table;
        // A kind with its state in the header is looked up there, since guozang is what the query
        // below filters on.
        if (doc::stateHolder(k, table) == doc::StateHolder::Header)
            table = k.headerTable;
        // Where the table has a lei column the rows are narrowed to this kind, so that other
        // kinds' numbers in it are not looked up under this kind's name.
        const QString lei = doc::tableHas(table, QStringLiteral("lei")) ? QStringLiteral(" AND a.lei=:kind") : QString();
        // Grouping by number and user turns a document's many lines into one result row. The
        // subquery counts its journal rows of the same kind and user, and both 0 and 2 are faults.
        Sql sql(QStringLiteral("SELECT a.bianhao, (SELECT count(*) FROM dian.liushui l WHERE l.bianhao=a.bianhao "
                               "AND l.userid=a.userid AND l.lei=:kind) FROM dian.%1 a WHERE a.guozang=:g%2 "
                               "GROUP BY a.bianhao, a.userid").arg(table, lei));
        sql.bind("kind", k.name).bind("g", doc::kPosted);
        any.ForEach(sql, [&](const QSqlRecord& r) {
            if (r.value(1).toLongLong() != 1) {
                fault = QStringLiteral("%1 %2 has %3 journal rows").arg(k.name, r.value(0).toString(), r.value(1).toString());
                return false;
            }
            return true;
        });
        if (!fault.isEmpty())
            return fault;
    }
    return fault;
}

// Calls `post` in two threads, with the connection names name0 and name1, and stores the results
// in ok[0] and ok[1], so `ok` must have room for two. Nothing holds the threads to the same
// instant; a test's expectation has to be true for every interleaving.
void atOnce(const QString& name, const std::function<bool(const QString& connection)>& post, bool* ok)
{
    const auto one = [&](int i) {
        ok[i] = post(name + QString::number(i));
        // Done in the worker itself, because a Qt SQL connection may be used only by the thread
        // that opened it.
        Database::closeAll();
    };
    std::thread t0(one, 0), t1(one, 1);
    // Both threads are joined before returning, since they use `one`, `post` and `ok` by
    // reference.
    t0.join();
    t1.join();
}

// Gives quantity/value/price as text: "10/35/3.5" after putStock() with 10 at 3.5, or "none"
// without a row. A ckid of 0 selects the product's total instead of a warehouse.
QString stockRow(qint64 spid, qint64 ckid)
{
    CAdoConnYonghu any;
    const CRecordset rs = any.GetRecordSet(
        ckid ? Sql(QStringLiteral("SELECT kucun, zonge, jia FROM dian.ckkucun WHERE spid=%1 AND ckid=%2").arg(spid).arg(ckid))
             : Sql(QStringLiteral("SELECT kucun, zonge, jia FROM dian.kucun WHERE spid=%1").arg(spid)));
    if (rs.IsEOF())
        return QStringLiteral("none");
    // Ten significant digits hide binary noise, so 0.30000000000000004 reads "0.3";
    // invariantFault() is the check that sees it.
    const auto n = [&rs](const char* c) { return QString::number(rs.toDouble(QLatin1String(c)), 'g', 10); };
    return n("kucun") + QLatin1Char('/') + n("zonge") + QLatin1Char('/') + n("jia");
}

QString productRow(qint64 spid) { return stockRow(spid ? spid : ids().product); }

QString warehouseRow(qint64 ckid, qint64 spid) { return stockRow(spid ? spid : ids().product, ckid); }

// A text snapshot to compare before and after an action. Stock rows show their figures, but the
// first tables and the log show just their row counts, so a row edited in place there does not
// change the text.
QString books(const QStringList& lineTables)
{
    QStringList sql;
    for (const QString& t : QStringList{"liushui", "spmingxi", "mingxi", "caogao"} + lineTables)
        sql << QStringLiteral("SELECT count(*), 0, 0 FROM dian.") + t;
    // The ORDER BY clauses keep the text stable, as the database may otherwise return equal
    // contents in another order.
    sql << QStringLiteral("SELECT count(*), 0, 0 FROM yonghu.rizhi") << QStringLiteral("SELECT bianhao, 0, 0 FROM dian.bianhao ORDER BY lei")
        << QStringLiteral("SELECT kucun, zonge, jia FROM dian.kucun ORDER BY spid")
        << QStringLiteral("SELECT kucun, zonge, jia FROM dian.ckkucun ORDER BY spid, ckid");
    QString out;
    CAdoConnYonghu any;
    for (const QString& q : sql)
        any.ForEach(Sql(q), [&out](const QSqlRecord& r) {
            // Every column is read as a number, so text that is not numeric prints as 0.0000.
            for (int i = 0; i < r.count(); ++i)
                out += QString::number(r.value(i).toDouble(), 'f', 4) + QLatin1Char(' ');
            out += QLatin1Char('\n');
            return true;
        });
    return out;
}

// Row counts come first, then the figures, each a whole SELECT for value(): tables of 1 and 2 rows
// and a figure of 35 give "1 2 35". Figures keep six significant digits.
QString counted(const QStringList& tables, const QStringList& figures)
{
    QStringList out;
    for (const QString& t : tables)
        out << QString::number(count(t));
    for (const QString& f : figures)
        out << QString::number(value(f));
    return out.join(' ');
}

// `where` is pasted into the statement as SQL, without the word WHERE; an empty one counts the
// whole table.
qint64 count(const QString& table, const QString& where)
{
    CAdoConnYonghu any;
    return any.Scalar(Sql(QStringLiteral("SELECT count(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))).toLongLong();
}

// A NULL result reads as 0, the same as a real zero.
double value(const QString& sql)
{
    CAdoConnYonghu any;
    return any.Scalar(Sql(sql)).toDouble();
}

QString text(const QString& sql)
{
    CAdoConnYonghu any;
    return any.Scalar(Sql(sql)).toString();
}

void openDatabase(TestDb& db)
{
    MIRL_TEST_DB_SETUP_SCHEMA(db);
}

// Turns a failed seed() into a test failure with the database's message. Called from a test
// class's init(), a failure also keeps Qt Test from running the test function.
void seedStore()
{
    QString why;
    QVERIFY2(seed(&why), qPrintable(why));
}

// Leaves the traces of an earlier sale: qty 4 for 20 gives an average of 5 in both spxs and
// spxsdian. `qty` must not be 0, as it divides. The employee's totals are set to a fixed 50 and
// 500 whatever the arguments, in the row that seed() inserted.
void soldBefore(qint64 spid, double qty, double amount)
{
    const Ids i = ids();
    QVERIFY(exec(QStringLiteral("UPDATE dian.ygyeji SET shu=50, jine=500 WHERE ygid=%1").arg(i.employee)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxs (userid, spid, shu, junjia, jine) VALUES (1, %1, %2, %3, %4)")
                     .arg(spid).arg(qty).arg(amount / qty).arg(amount)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxsdian (userid, spid, did, shu, junjia, jine) VALUES (1, %1, %2, %3, %4, %5)")
                     .arg(spid).arg(i.store).arg(qty).arg(amount / qty).arg(amount)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxsmingxi (userid, spid, lei, bianhao, did, dwid, xiaoshou, tuihuo, jine, jine2, hong) "
                                "VALUES (1, %1, '销售单', 'XS-OLD', %2, %3, %4, 0, %5, %5, 0)")
                     .arg(spid).arg(i.store).arg(i.customer).arg(qty).arg(amount)));
}

std::unique_ptr<doc::DocumentSession> openAs(const doc::DocKind& kind, doc::KindBehaviour& behaviour, const QString& mode,
                                             const QString& number, QStringList* banners)
{
    theApp.m_strOpenMode = mode;
    theApp.m_strOpenBianhao = number;
    auto s = std::make_unique<doc::DocumentSession>(kind, behaviour);
    // The hook is in place before open(), so a banner raised during the opening is caught. With a
    // null `banners` the session keeps its own hook.
    if (banners)
        s->showBanner = [banners](const QString& m) { *banners << m; };
    s->open();
    return s;
}

// The partner and warehouse are the names seed() inserts. The open mode in theApp is left as it
// stands, which after seed() is empty.
std::unique_ptr<doc::DocumentSession> newPurchase(const doc::DocKind& kind)
{
    auto s = std::make_unique<doc::DocumentSession>(kind, doc::purchaseBehaviour());
    s->open();
    s->head().partner = QStringLiteral("供货商甲");
    s->head().warehouse = QStringLiteral("总仓");
    return s;
}

void addLine(doc::DocumentSession& s, int row, qint64 spid, const QString& qty, const QString& amount)
{
    QVERIFY(s.setProduct(row, spid));
    s.setQuantity(row, qty);
    QVERIFY(s.setAmount(row, amount));
}

// Applies changes written as "key=value;key=value" in their order: "partner=;shu=0" clears the
// partner, then sets the first line's quantity to 0. An unknown key is ignored silently, so a
// misspelt one leaves the form unchanged.
void changeForm(doc::DocumentSession& s, const QString& change)
{
    doc::Header& h = s.head();
    for (const QString& part : change.split(';')) {
        const QString key = part.section('=', 0, 0), v = part.section('=', 1);
        if (key == "partner") h.partner = v;
        if (key == "store") h.store = v;
        if (key == "handler") h.handler = v;
        if (key == "warehouse") h.warehouse = v;
        if (key == "warehouse2") h.warehouse2 = v;
        if (key == "number") h.number = v;
        if (key == "lines") s.clearRow(0);
        if (key == "lines2") s.clearRow(0, 1);
        if (key == "books") QVERIFY(exec("UPDATE dian.kaizhang SET kai='关'"));
        if (key == "deleted") QVERIFY(exec(QStringLiteral("DELETE FROM dian.shangpin WHERE spid=%1").arg(g_ids.product)));
        // The key doubles as the column name for the first line; an edit that the session refuses
        // fails the test here.
        if (key == "shu" || key == "jia" || key == "jine") QVERIFY(s.editCell(0, 0, key, v));
        if (key == "paid") {
            h.paid = v;
            s.m_bPaidTouched = true;
        }
        if (key == "right") grantRights({{s.kind().name, v.toInt()}});
    }
}

void refusalColumns()
{
    // refusalRow() streams its values in this column order and expectRefusal() fetches them by
    // these names. The field is kept as an int, the form in which it is compared.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("field");
}

QTestData& refusalRow(const QByteArray& name, const QString& change, const QString& text, const QString& caption,
                      doc::Field field)
{
    return QTest::newRow(name.constData()) << change << text << caption << int(field);
}

// The tag goes in front of the row names, so that several forms can share one data table and stay
// distinguishable.
void lineRefusalRows(const QByteArray& tag, const QString& product, const QString& noLines)
{
    using F = doc::Field;
    refusalRow(tag + "no counted line", "nolines", noLines, prompt::kInfo, F::Search);
    refusalRow(tag + "quantity negative", "lines=-1", QStringLiteral("错误:第1行,%1数量不能小于0!").arg(product),
               doc::msg::kErrorCaption, F::Lines);
    refusalRow(tag + "print level only", "right=2", rights::kRefusal, prompt::kInfo, F::None);
}

void nameRefusalRows(const QByteArray& tag, const QString& product)
{
    using F = doc::Field;
    const QString info = prompt::kInfo;
    refusalRow(tag + "no handler", "handler=", "请填写单据经手人!", info, F::Handler);
    refusalRow(tag + "no number", "number=", "请填写单据编号!", info, F::Number);
    refusalRow(tag + "unknown handler", "handler=无名", "错误:员工列表中无此经手人信息,请查询并确认!", info, F::Handler);
    // "books" and "deleted" carry no value; expectRefusal() only asks whether the key is present.
    refusalRow(tag + "books closed", "books", books::kNotOpen, info, F::None);
    refusalRow(tag + "product deleted", "deleted", QStringLiteral("错误:第1行,%1不存在或已被删除!").arg(product),
               doc::msg::kErrorCaption, F::Lines);
}

void warehouseRefusalRows(const QByteArray& tag)
{
    const QString info = prompt::kInfo;
    // expectRefusal() has no step of its own for this key: the form's open(), which receives the
    // whole set, has to apply it.
    refusalRow(tag + "no warehouse", "warehouse=", "请填写仓库信息!", info, doc::Field::Warehouse);
    refusalRow(tag + "unknown warehouse", "warehouse=无名", "错误:仓库列表中无此仓库信息,请查询并确认!", info,
               doc::Field::Warehouse);
}

// Splits the row's change at commas, unlike changeForm(), which splits at semicolons.
// "lines=5+-1,handler=" becomes lines → "5+-1" and handler → "", and a repeated key keeps its last
// value.
QMap<QString, QString> refusalChange()
{
    QFETCH(QString, change);
    QMap<QString, QString> set;
    for (const QString& c : change.split(','))
        set[c.section('=', 0, 0)] = c.section('=', 1);
    return set;
}

void expectRefusal(const RefusalForm& form)
{
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(int, field);
    const QMap<QString, QString> set = refusalChange();
    if (set.contains("books"))
        QVERIFY(exec("DELETE FROM dian.kaizhang"));
    if (set.contains("right"))
        grantRights({{form.right, set["right"].toInt()}});
    // The prompter exists before the form opens, so a message shown during opening also lands in
    // p.messages and breaks the check for exactly one.
    ScriptedPrompter p;
    const std::unique_ptr<doc::DocumentSession> s = form.open(set);
    QVERIFY(s);
    if (set.contains("handler"))
        s->head().handler = set["handler"];
    if (set.contains("number"))
        s->head().number = set["number"];
    // A plus sign separates lines: "5+-1" fills row 0 with 5 and row 1 with -1. Without the key
    // the form's usual quantity is used.
    const QStringList quantities = set.value("lines", form.quantity).split('+');
    for (int i = 0; i < quantities.size(); ++i) {
        form.addLine(*s, i, quantities[i]);
        if (QTest::currentTestFailed())
            return;
    }
    if (set.contains("nolines"))
        s->clearRow(0);
    if (set.contains("paid")) {
        s->m_bPaidTouched = true;
        s->head().paid = set["paid"];
    }
    // Deleted only after the lines were filled in, so the product disappears under a form that
    // already holds it.
    if (set.contains("deleted"))
        QVERIFY(exec(QStringLiteral("DELETE FROM dian.shangpin WHERE spid=%1").arg(g_ids.product)));
    bool dialog = false;
    s->openBooksDialog = [&dialog] { dialog = true; };
    int focused = int(doc::Field::None);
    s->focusField = [&focused](doc::Field f) { focused = int(f); };
    // Taken after all the deliberate changes, so any difference found later was written by
    // OnConfirm().
    const QString before = form.written();
    const QString number = s->head().number;
    QVERIFY(!s->OnConfirm());
    QCOMPARE(p.messages, QStringList{text});
    QCOMPARE(p.captions, QStringList{caption});
    QCOMPARE(focused, field);
    QCOMPARE(dialog, set.contains("books"));
    QCOMPARE(form.written(), before);
    // The form keeps what was typed, whichever check refused.
    QCOMPARE(s->head().number, number);
    QCOMPARE(s->document().productLines(), set.contains("nolines") ? 0 : int(quantities.size()));
}

void salesRefusalColumns()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
}

// `shown` joins caption and text with a bar, as ScriptedPrompter lists them. The texts name 可乐, so
// the form's first line must hold the seeded product.
void salesRefusalRows()
{
    const auto row = [](const char* name, const char* change, const char* shown) {
        QTest::newRow(name) << QString::fromUtf8(change) << QString::fromUtf8(shown);
    };
    row("no customer", "partner=", "提示信息|请填写购买单位!");
    row("no store", "store=", "提示信息|请填写销售门店名称!");
    row("no handler", "handler=", "提示信息|请填写经手人!");
    row("no warehouse", "warehouse=", "提示信息|请填写出货仓库!");
    row("no number", "number=", "提示信息|请填写单据编号!");
    row("unknown customer", "partner=无此单位", "提示信息|错误:单位列表中无此单位信息,请查询并确认!");
    row("unknown store", "store=无此门店", "提示信息|错误:无此门店信息!");
    row("unknown handler", "handler=无此人", "提示信息|错误:员工列表中无此经手人信息,请查询并确认!");
    row("unknown warehouse", "warehouse=无此仓", "提示信息|错误:仓库列表中无此仓库信息,请查询并确认!");
    row("books not open", "books=", "提示信息|错误:系统在开账之前不能录入账目!");
    row("product deleted", "deleted=", "报错信息|错误:第1行,可乐不存在或已被删除!");
    row("quantity 0", "shu=0", "报错信息|错误:第1行,可乐销售数量不能为0!");
    row("quantity below 0", "shu=-1", "报错信息|错误:第1行,可乐数量不能小于0!");
    row("no right", "right=2", "提示信息|对不起,您没有此权限!");
}

// `before` is taken by the caller ahead of changeForm(), which may itself alter kaizhang, shangpin
// or qxian; `written` must therefore not cover those tables. The prompter must not have shown
// anything earlier either, as exactly one prompt is expected.
void expectSalesRefusal(doc::DocumentSession& s, const ScriptedPrompter& prompts, const QString& before,
                        const std::function<QString()>& written)
{
    QFETCH(QString, change);
    QFETCH(QString, shown);
    doc::Field focused = doc::Field::None;
    s.focusField = [&focused](doc::Field f) { focused = f; };
    changeForm(s, change);
    QVERIFY(!s.OnConfirm());
    QCOMPARE(prompts.shown, QStringList{shown});
    QCOMPARE(written(), before);
    if (change.contains(QLatin1String("paid=")))
        QCOMPARE(focused, doc::Field::Paid);
}

// A nonzero `to` makes it a transfer, which ignores `price`. Otherwise the sign of `qty` decides:
// above 0 receives, below 0 issues.
void queueMove(stock::Batch& b, const QString& kind, qint64 spid, qint64 ckid, double qty, double price, qint64 to)
{
    stock::Movement m;
    m.kind = kind;
    m.spid = spid;
    m.ckid = ckid;
    if (to) {
        m.priced = stock::Movement::Priced::AtCost;
        // The transfer yields two consecutive operations: moving 3 records out 3 at `ckid` under
        // op and in 3 at `to` under op + 1. The movement is reused, so `out` has to be cleared
        // before the second record.
        const int op = b.transfer(spid, ckid, to, qty);
        m.out = qty;
        b.record(op, m);
        m.ckid = to;
        m.out = 0;
        m.in = qty;
        b.record(op + 1, m);
        return;
    }
    (qty > 0 ? m.in : m.out) = qAbs(qty);
    m.price = price;
    m.amount = qAbs(qty) * price;
    // receive() takes the line's total, issue() the unit price: -2 at 3.5 records out 2 and amount
    // 7, and issues 2 at 3.5.
    b.record(qty > 0 ? b.receive(spid, ckid, qty, m.amount) : b.issue(spid, ckid, -qty, price), m);
}
}
