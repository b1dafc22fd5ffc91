/*
 * Builds a whole store for one account with set-based inserts: rows come from a number series i =
 * 1..n, and names, prices, quantities and foreign keys are arithmetic on i. Gen runs the stages in
 * a fixed order, each leaving the first key of its rows for later stages, which compute keys from
 * it instead of joining; this is why new keys are checked to be consecutive. The purchase history
 * is written as document lines, and journal, ledger, movements and stock are then derived from
 * those. The name functions repeat in C++ what the SQL writes, so both sides must change together.
 * generateOnce reuses a fitting store, and orders adds order rows on top of one.
 */
#include "StoreGenerator.h"
#include "BulkLoad.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/Database.h"
#include "data/KeptDays.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "documents/DocKind.h"
#include "documents/Bookings.h"
#include "documents/StockMonths.h"
#include "masterdata/Categories.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/PartnerTexts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>

namespace storegen {
namespace {

// Two-character words of product names and their pinyin initials.
const QString kBrands = QStringLiteral("康师统一农夫娃哈蒙牛伊利光明旺旺达利好丽徐福盼盼雀巢立白蓝月舒肤海飞中华黑人心相");
// Pair k here belongs to word k above, since both strings are cut at the same offset. The number
// of words, 20 here and 30 for the product words, is also written out in productName, categories()
// and products(), so a longer list needs those changed too.
const QString kBrandsPy = QStringLiteral("KSTYNFWHMNYLGMWWDLHLXFPPQCLBLYSFHFZHHRXX");
const QString kNouns = QStringLiteral("矿泉绿茶果汁牛奶酸奶饼干薯片方便面包火腿香肠大米面粉食油酱油香醋白糖洗衣洗发牙膏香皂纸巾毛巾电池灯泡雨伞水杯拖鞋饮料果冻");
const QString kNounsPy = QStringLiteral("KQLCGZNNSNBGSPFBMBHTXCDMMFSYJYXCBTXYXFYGXZZJMJDCDPYSSBTXYLGD");
// One character per unit; products() takes character i % 6.
const QString kUnits = QStringLiteral("瓶盒袋包个箱");

// Words that some products carry between the product word and the number,
// so that searches meet frequent and rare texts of every length: one in ten
// products is a "家庭装" (three characters) or a "经典原味" (four), one in a
// hundred a "特浓型" or a "无添加剂", a few hundred or fewer a "礼盒", "鑫",
// "限量版" or "周年纪念". None of their characters is in a brand or product
// word.
struct Extra {
    const char* word;
    const char* initials;
    int every, at;  // products with i % every == at
};
// The order is a rule: the first match wins, so the rare words stand before the frequent ones.
// Product 17 meets both 17 % 4999 = 17 and 17 % 10 = 7 and becomes a 礼盒; with the last entry first
// it would lose its rare word.
const Extra kExtras[] = {
    {"周年纪念", "ZNJN", 49999, 29}, {"限量版", "XLB", 19997, 23}, {"鑫", "X", 9973, 11},
    {"礼盒", "LH", 4999, 17},        {"特浓型", "TNX", 100, 41},   {"无添加剂", "WTJJ", 100, 59},
    {"家庭装", "JTZ", 10, 3},        {"经典原味", "JDYW", 10, 7},
};

// The extra word of product i as the name or the initials (empty for most).
QString extraOf(qint64 i, bool initials)
{
    for (const Extra& x : kExtras)
        if (i % x.every == x.at)
            return QString::fromUtf8(initials ? x.initials : x.word);
    return {};
}

// The same as an SQL expression over the series' i.
QString extraSql(bool initials)
{
    // The CASE tests the entries in the same order as extraOf's loop, so both choose the same
    // word. ELSE '' is needed because a NULL would turn the whole concatenated name into NULL.
    QString sql = QStringLiteral("CASE");
    for (const Extra& x : kExtras)
        sql += QStringLiteral(" WHEN i % %1 = %2 THEN '%3'").arg(x.every).arg(x.at)
                   .arg(QString::fromUtf8(initials ? x.initials : x.word));
    return sql + QStringLiteral(" ELSE '' END");
}
constexpr int kOrderStepSeconds = 60;  // one order a minute

// Cuts word i % count out of a string of two-character words, starting over after the last one.
QString name(const QString& words, qint64 i, int count) { return words.mid(int(i % count) * 2, 2); }

// A number series i = first..last as a FROM source, with the WITH clause it needs.
struct Series {
    // `with` goes in front of the INSERT and is empty on PostgreSQL; `from` goes after FROM. Both
    // name the number column i.
    QString with, from;
};
Series series(Engine e, qint64 first, qint64 last)
{
    if (e == Engine::PostgreSQL)
        return {QString(), QStringLiteral("generate_series(%1, %2) AS s(i)").arg(first).arg(last)};
    // The recursive form yields `first` before it compares anything, so an empty range would still
    // give one row. Callers ask for ranges with first <= last.
    return {QStringLiteral("WITH RECURSIVE s(i) AS (SELECT %1 UNION ALL SELECT i+1 FROM s WHERE i < %2) ").arg(first).arg(last),
            QStringLiteral("s")};
}

// The history's movement rows from its purchase lines, in their order, each
// with the levels after it: the warehouse's and the product's opening stock
// (still in the stock rows) plus the lines so far. The opening stock goes
// into the same running sums as a row before every line, so that the rows
// are one scan, one sort per sum and the sort into key order, whatever the
// planner believes about the account's rows (a join to the stock rows was
// planned as nested loops over an account it took for empty).
QString movementsSql()
{
    // Opening rows get k = 0 and so sort before every purchase line. Each row carries two amounts:
    // qw counts for the warehouse level and qp for the product level, and an opening row has 0 in
    // the one it does not belong to. With 10 in stock, lines of 3 and 4 get the levels 13 and 17.
    // The filter k > 0 stands outside the window query, because inside it would drop the opening
    // stock from the sums.
    return QStringLiteral(
        "INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, jine, hong, shijian, "
        "beizhu) SELECT userid, bianhao, spid, lei, ckid, q, 0, kc, kc1, jia, jine, 0, t, '' FROM ("
        "SELECT x.*, sum(x.qw) OVER (PARTITION BY x.spid, x.ckid ORDER BY x.k) AS kc, "
        "sum(x.qp) OVER (PARTITION BY x.spid ORDER BY x.k) AS kc1 FROM ("
        "SELECT userid, djjtid AS k, bianhao, spid, lei, ckid, shu AS q, shu AS qw, shu AS qp, jia, jine, zzshijian AS t "
        "FROM dian.djjintui WHERE userid=:userid "
        "UNION ALL SELECT userid, 0, NULL, spid, NULL, ckid, NULL, kucun, 0, NULL, NULL, NULL FROM dian.ckkucun WHERE userid=:userid "
        "UNION ALL SELECT userid, 0, NULL, spid, NULL, NULL, NULL, 0, kucun, NULL, NULL, NULL FROM dian.kucun WHERE userid=:userid"
        ") x) y WHERE y.k > 0 ORDER BY y.k");
}

// One run over one account. The stages pass data on through the key fields and subIds, return
// false on failure, and have set *err by then.
class Gen {
public:
    Gen(CAdoConn& c, const Sizes& s, const std::function<void(const QString&)>& p) : conn(c), sz(s), progress(p) {}

    bool run(QString* error);

private:
    CAdoConn& conn;
    // Held by reference, like the progress function, so both must outlive the object.
    const Sizes& sz;
    const std::function<void(const QString&)>& progress;
    // Null until run() sets it; fail() and the stages write through it.
    QString* err = nullptr;
    // The first keys of products, warehouses, suppliers and employees, each set by the stage that
    // inserts the rows. Row number i (from 1) has the key first + i - 1.
    qint64 spid0 = 0, ck0 = 0, sup0 = 0, yg0 = 0;
    // In the order of creation; products() picks from it by position.
    QList<qint64> subIds;
    QElapsedTimer clock;

    bool fail(const QString& what)
    {
        *err = what + QStringLiteral(": ") + conn.lastError();
        return false;
    }
    // The time shown runs from the start of run(), so a single step's share is the difference to
    // the line before.
    void step(const QString& what)
    {
        if (progress)
            progress(QStringLiteral("%1 (%2 s)").arg(what).arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    }
    // Runs `text` (which holds "%WITH" and "%FROM") over i = 1..n in chunks,
    // all in one transaction.
    bool bulk(const QString& what, qint64 n, const QString& text, const QVariantMap& binds = {})
    {
        // bulkInsert has left the database's message in *err; only the name of the step is put
        // before it.
        if (!bulkInsert(conn, n, text, binds, err)) {
            *err = what + QStringLiteral(": ") + *err;
            return false;
        }
        step(what);
        return true;
    }
    // Returns true in every case so that it can stand in the && chains of the stages.
    bool searchIndexed(const QString& what)
    {
        step(QStringLiteral("search indexes of the %1").arg(what));
        return true;
    }
    bool exec(const QString& what, const Sql& sql)
    {
        if (!conn.ExecuteSQL(sql))
            return fail(what);
        return true;
    }
    // The largest key of the account's rows so far (0 when none).
    qint64 lastKey(const QString& table, const QString& key)
    {
        return conn.Scalar(Sql(QStringLiteral("SELECT max(%1) FROM dian.%2 WHERE userid=:userid").arg(key, table))).toLongLong();
    }
    // The first key of the `count` rows added after key `before`, which must be consecutive.
    bool firstKey(const QString& table, const QString& key, qint64 before, qint64 count, qint64* first)
    {
        // Looking only above `before` leaves rows the account already had out of the check. After
        // key 10, three new rows must be 11, 12 and 13.
        const CRecordset rs = conn.GetRecordSet(
            Sql(QStringLiteral("SELECT min(%1) AS lo, max(%1) AS hi, count(*) AS n FROM dian.%2 WHERE userid=:userid AND %1 > :k")
                    .arg(key, table)).bind("k", before));
        if (!rs.IsOpen() || rs.IsEOF())
            return fail(table);
        *first = rs.toInt("lo");
        // Both tests matter: the count finds missing or surplus rows, the span finds gaps. The
        // callers' counts are at least 1 because run() checks the sizes first.
        if (rs.toInt("n") != count || rs.toInt("hi") - *first + 1 != count) {
            *err = QStringLiteral("%1: keys of the new rows are not consecutive").arg(table);
            return false;
        }
        return true;
    }
    // Statements outside the account rules (engine settings, statistics).
    bool raw(const QString& text)
    {
        QSqlQuery q(Database::connection(conn.connectionName()));
        return q.exec(text);
    }
    // On PostgreSQL, the statistics of tables just loaded, before statements
    // that read them are planned: a store's second account is otherwise
    // planned as if it held no rows (nested loops over what it does hold).
    bool statistics(const QStringList& tables)
    {
        if (conn.engine() != Engine::PostgreSQL)
            return true;
        // The schema name has to stand before each table, hence the separator: two tables give
        // "ANALYZE dian.a, dian.b".
        return raw(QStringLiteral("ANALYZE dian.") + tables.join(QStringLiteral(", dian.")))
               || fail(QStringLiteral("statistics"));
    }
    bool categories();
    bool products();
    bool places();
    bool partners();
    bool people();
    bool opening();
    bool history();
    bool analyze();
};

bool Gen::run(QString* error)
{
    err = error;
    clock.start();
    // These numbers serve as divisors in the generated SQL (i % suppliers, i % number of
    // sub-categories), and fewer products than warehouses would make the products per warehouse 0.
    // Customers, members and documents may be 0; their inserts then do nothing.
    if (sz.products < sz.warehouses || sz.warehouses < 1 || sz.suppliers < 1 || sz.employees < 1 || sz.topCategories < 1
        || sz.subCategories < 1) {
        *error = QStringLiteral("sizes: at least one category, warehouse, supplier and employee, and a product per warehouse");
        return false;
    }
    // The derived statements of history() read all rows of the account, so it has to start without
    // a store of its own.
    if (conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid")).toLongLong() > 0) {
        *error = QStringLiteral("the account already has products");
        return false;
    }
    // SQLite reads a negative cache_size as KiB, so this allows about 400 MB for each of the two
    // databases. The result is not checked, as the setting affects speed alone.
    if (conn.engine() == Engine::SQLite)
        for (const char* s : {"main", "dian"})  // index pages of the bulk inserts stay in memory
            raw(QStringLiteral("PRAGMA %1.cache_size=-400000").arg(QLatin1String(s)));
    // A named local on purpose: it lives until the chain below has been evaluated, whereas a
    // temporary would put the modes back before the first stage.
    const LoadSettings settings(conn);
    // The order follows the keys: products needs the sub-categories, opening the warehouses and
    // products, history all of these and the opened books. The first failure ends the chain.
    return categories() && places() && partners() && people() && products() && opening() && history() && analyze();
}

bool Gen::categories()
{
    // Through the category code, so that paths and levels are what the screens make.
    for (int t = 1; t <= sz.topCategories; ++t) {
        // The number at the end keeps names apart once the 30 words repeat. Numbers start at 1 and
        // word positions at 0, hence t - 1.
        const qint64 top = categories::add(conn, 0, name(kNouns, t - 1, 30) + QStringLiteral("类%1").arg(t));
        if (top == 0)
            return fail(QStringLiteral("categories"));
        for (int s = 1; s <= sz.subCategories; ++s) {
            const qint64 sub = categories::add(conn, top, name(kBrands, s - 1, 20) + QStringLiteral("%1-%2").arg(t).arg(s));
            if (sub == 0)
                return fail(QStringLiteral("categories"));
            subIds << sub;
        }
    }
    step(QStringLiteral("%1 categories").arg(subIds.size() + sz.topCategories));
    return true;
}

bool Gen::places()
{
    // Must be read before the inserts, since firstKey tells new rows from old ones by it.
    const qint64 before = lastKey("cangku", "ckid");
    UnitOfWork uow(conn);
    for (int w = 0; w < sz.warehouses; ++w)
        if (conn.Insert("dian.cangku", {{"userid", 0}, {"cangku", warehouseName(w)}, {"tel", ""}, {"dizhi", ""}, {"shibie", ""}},
                        "ckid") == 0)
            return fail(QStringLiteral("warehouses"));
    // One commit for all warehouses, then the check that gives ck0. Warehouse w, counted from 0 as
    // in warehouseName, has the key ck0 + w.
    return (uow.commit() || fail(QStringLiteral("warehouses")))
           && firstKey("cangku", "ckid", before, sz.warehouses, &ck0);
}

bool Gen::partners()
{
    // One text for both kinds of partner; only the bound name, kind and initials differ. i starts
    // at 1 for each, which matches supplierName and customerName.
    const QString text = QStringLiteral(
        "%WITH INSERT INTO dian.danwei (userid, danwei, lei, pinyin, dizhi, tel, fax, youbian, youjian, lianxiren, kaihu, "
        "zhanghao, shuihao, yshou, yfu, yshoud, yfud, beizhu) "
        "SELECT CAST(:userid AS BIGINT), :name || CAST(i AS TEXT), :lei, :py || CAST(i AS TEXT), '', CAST(13800000000 + i AS TEXT), '', '', "
        "'', '', '', '', '', 0, 0, 0, 0, '' FROM %FROM");
    // Gives every partner of a kind an opening row with zero balances, in key order.
    const QString opening = QStringLiteral(
        "INSERT INTO dian.qcdanwei (userid, dwid, yshou, yfu, yshoud, yfud) "
        "SELECT userid, dwid, 0, 0, 0, 0 FROM dian.danwei WHERE userid=:userid AND lei=:lei ORDER BY dwid");
    const qint64 before = lastKey("danwei", "dwid");
    // Suppliers go in first, so that sup0 up to sup0 + suppliers - 1 are suppliers alone and
    // history() can compute one as sup0 + d % suppliers. The check at the end covers both kinds as
    // one unbroken run of keys.
    return loadSearched(conn, QStringLiteral("danwei"), sz.suppliers + sz.customers,
                        [&] {
                            return bulk(QStringLiteral("%1 suppliers").arg(sz.suppliers), sz.suppliers, text,
                                        {{"name", QStringLiteral("供货商")}, {"lei", partnertexts::kLeiPartner}, {"py", QStringLiteral("GHS")}})
                                   && bulk(QStringLiteral("%1 customers").arg(sz.customers), sz.customers, text,
                                           {{"name", QStringLiteral("客户")}, {"lei", partnertexts::kLeiCustomer}, {"py", QStringLiteral("KH")}});
                        },
                        err)
           && searchIndexed(QStringLiteral("partners"))
           && exec("partners", Sql(opening).bind("lei", partnertexts::kLeiPartner))
           && exec("partners", Sql(opening).bind("lei", partnertexts::kLeiCustomer))
           && firstKey("danwei", "dwid", before, sz.suppliers + sz.customers, &sup0);
}

bool Gen::people()
{
    const QString employees = QStringLiteral(
        "%WITH INSERT INTO dian.yuangong (userid, bianhao, did, ming, pinyin, mima, zhiwu, tel, dizhi, shenfenzheng, jibie, "
        "yonghu, bangding) SELECT CAST(:userid AS BIGINT), 'YG' || CAST(1000 + i AS TEXT), 0, :name || CAST(i AS TEXT), "
        "'YG' || CAST(i AS TEXT), '', '', '', '', '', :level, 0, 0 FROM %FROM");
    const QString members = QStringLiteral(
        "%WITH INSERT INTO dian.hy (userid, bianhao, hylid, ming, pinyin, dianhua, dizhi, zheng, nong, jine, yfjine, jifen, "
        "zuofei, beizhu) SELECT CAST(:userid AS BIGINT), CAST(100000000 + i AS TEXT), 0, :name || CAST(i AS TEXT), 'HY' || CAST(i AS TEXT), "
        "CAST(13900000000 + i AS TEXT), '', '', 0, 0, 0, 0, '', '' FROM %FROM");
    const qint64 before = lastKey("yuangong", "ygid");
    // Employee keys are checked because history() computes with yg0. Members get no such check, as
    // no later stage refers to them.
    return bulk(QStringLiteral("%1 employees").arg(sz.employees), sz.employees, employees,
                {{"name", QStringLiteral("员工")}, {"level", QStringLiteral("一般用户")}})
           && firstKey("yuangong", "ygid", before, sz.employees, &yg0)
           && bulk(QStringLiteral("%1 members").arg(sz.members), sz.members, members, {{"name", QStringLiteral("会员")}});
}

bool Gen::products()
{
    // Category by i: the sub-categories' keys are consecutive per top-level
    // category only, so the key is picked from the list.
    QString pick = QStringLiteral("CASE i % %1").arg(subIds.size());
    // Needs no ELSE: i % n is always one of 0..n-1. With six sub-categories product 7 gets
    // subIds[1].
    for (int k = 0; k < subIds.size(); ++k)
        pick += QStringLiteral(" WHEN %1 THEN %2").arg(k).arg(subIds[k]);
    pick += QStringLiteral(" END");
    // Has to spell names exactly as productName does. SQL's substr counts from 1, hence the + 1:
    // product 45 takes brand word 5 at position 11 and product word 2 at position 5. Retail prices
    // run from 5 to 99, with the member price at 0.95 and the wholesale price at 0.8 of them;
    // product 100 has 10, 9.5 and 8.
    const QString text = QStringLiteral(
        "%WITH INSERT INTO dian.shangpin (userid, spming, bianma, huohao, guige, pinyin, leiid, fguige, danwei, chandi, "
        "linshou, zhekou, chengjiao, huiyuanjia, pifajia) "
        "SELECT CAST(:userid AS BIGINT), substr(:b, (i % 20) * 2 + 1, 2) || substr(:n, ((i / 20) % 30) * 2 + 1, 2) || %2 || CAST(i AS TEXT), "
        "CAST(6900000000000 + i AS TEXT), 'H' || CAST(i % 5000 AS TEXT), CAST((i % 10 + 1) * 50 AS TEXT) || 'g', "
        "substr(:bp, (i % 20) * 2 + 1, 2) || substr(:np, ((i / 20) % 30) * 2 + 1, 2) || %3 || CAST(i AS TEXT), %1, '', "
        "substr(:u, i % 6 + 1, 1), '', 5 + i % 95, 100, 5 + i % 95, (5 + i % 95) * 0.95, (5 + i % 95) * 0.8 FROM %FROM");
    const qint64 before = lastKey("shangpin", "spid");
    return loadSearched(conn, QStringLiteral("shangpin"), sz.products,
                        [&] {
                            // A single arg() call with three texts, so that no inserted piece is
                            // searched for placeholders itself.
                            return bulk(QStringLiteral("%1 products").arg(sz.products), sz.products,
                                        text.arg(pick, extraSql(false), extraSql(true)),
                                        {{"b", kBrands}, {"n", kNouns}, {"bp", kBrandsPy}, {"np", kNounsPy}, {"u", kUnits}});
                        },
                        err)
           && searchIndexed(QStringLiteral("products"))
           && firstKey("shangpin", "spid", before, sz.products, &spid0);
}

bool Gen::opening()
{
    // Product i lies in warehouse (i - 1) % W at 0.6 of its retail price.
    const QString cost = QStringLiteral("round((5 + i % 95) * 0.6, 2)");
    // From 10 to 50, so no product opens without stock. Product 3 has 13 pieces at 4.8, worth
    // 62.4.
    const QString qty = QStringLiteral("(10 + i % 41)");
    const QString values = QStringLiteral("SELECT CAST(:userid AS BIGINT), %1 + i - 1, %2, %3, %2 * %3 FROM %FROM").arg(spid0).arg(qty, cost);
    // Both tables take the same quantity and cost expressions, so a product's total row and its
    // one warehouse row agree.
    if (!bulk(QStringLiteral("opening stock"), sz.products,
              "%WITH INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) " + values)
        || !bulk(QStringLiteral("opening stock by warehouse"), sz.products,
                 QStringLiteral("%WITH INSERT INTO dian.qcckkucun (userid, spid, ckid, kucun, jia, zonge) "
                                "SELECT CAST(:userid AS BIGINT), %1 + i - 1, %2 + (i - 1) % %3, %4, %5, %4 * %5 FROM %FROM")
                     .arg(spid0).arg(ck0).arg(sz.warehouses).arg(qty, cost)))
        return false;
    // The real opening of the books (it shows its success message: keep it quiet).
    struct Quiet : Prompter {
        // Keeps the last message, which becomes the error text if the books do not open.
        QString last;
        void message(const QString& t, const QString&) override { last = t; }
        // Any question is answered with No, so no one has to be at the screen.
        Answer ask(const QString&, const QString&, bool) override { return No; }
    } quiet;
    // `quiet` is a local object, so it must be taken out again before this function returns; that
    // is why install(nullptr) comes directly after the call and before the result is looked at.
    prompt::install(&quiet);
    const opening::OpenResult r = opening::openBooks(conn);
    prompt::install(nullptr);
    if (r != opening::OpenResult::Opened) {
        *err = QStringLiteral("opening the books: ") + quiet.last;
        return false;
    }
    step(QStringLiteral("books opened"));
    return true;
}

bool Gen::history()
{
    // A store without history is allowed, and the division below needs a number above 0.
    if (sz.documents <= 0)
        return true;
    // Rounded down, but at least one line: 1000 movements in 300 documents make 3 lines each and
    // 900 rows. generateOnce repeats this sum to recognise the store, so the two must stay alike.
    const qint64 lines = std::max<qint64>(1, sz.movements / sz.documents);
    const qint64 rows = sz.documents * lines;
    // Rounded down as well; products left over by the division get no purchases.
    const qint64 perWarehouse = sz.products / sz.warehouses;
    const QString kind = doc::purchaseReceipt().name;
    // The history ends a step before now.
    const QString start = QDateTime::currentDateTime()
                              .addSecs(-(sz.documents + 1) * sz.stepSeconds)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Line r belongs to document d = (r - 1) / lines + 1 in warehouse d % W;
    // its product lies in that warehouse.
    const QString d = QStringLiteral("((i - 1) / %1 + 1)").arg(lines);
    const QString product = QStringLiteral("(((CAST(i AS BIGINT) * 7919) % %1) * %2 + %3 % %2)").arg(perWarehouse).arg(sz.warehouses).arg(d);
    const QString time = conn.engine() == Engine::PostgreSQL
                             ? QStringLiteral("CAST(:t AS TIMESTAMP) + (%1 * %2) * INTERVAL '1 second'").arg(d).arg(sz.stepSeconds)
                             : QStringLiteral("datetime(:t, '+' || (%1 * %2) || ' seconds')").arg(d).arg(sz.stepSeconds);
    // Offset p is product number p + 1, so this is the cost opening() gave it. Offset 905 is
    // product 906: (5 + 51) * 0.6 = 33.6.
    const QString cost = QStringLiteral("round((5 + (%1 + 1) % 95) * 0.6, 2)").arg(product);
    const QString qty = QStringLiteral("(1 + i % 20)");
    // Document, supplier, employee and warehouse depend on d alone, so all lines of a document
    // share them; history() later groups by them to get one journal row per document. Product,
    // quantity and cost depend on the line.
    const QString text = QStringLiteral(
        "%WITH INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, ygid1, ckid, spid, shu, jia, jine, yfu, yfud, "
        "ldshijian, ygid2, zzshijian, ygid3, beizhu, guozang) "
        "SELECT CAST(:userid AS BIGINT), 'JH-H' || CAST(10000000 + %1 AS TEXT), :lei, %2 + %1 % %3, %4 + %1 % %5, %6 + %1 % %7, "
        "%8 + %9, %10, %11, %10 * %11, 0, 0, %12, %4, %12, 0, '', :g FROM %FROM")
        .arg(d).arg(sup0).arg(sz.suppliers).arg(yg0).arg(sz.employees).arg(ck0).arg(sz.warehouses).arg(spid0)
        .arg(product, qty, cost, time);
    // The lines are committed by bulk() before the derived rows are begun. The statistics name the
    // three tables that movementsSql() reads.
    if (!bulk(QStringLiteral("%1 purchase lines").arg(rows), rows, text, {{"lei", kind}, {"t", start}, {"g", doc::kPosted}})
        || !statistics({QStringLiteral("djjintui"), QStringLiteral("kucun"), QStringLiteral("ckkucun")}))
        return false;

    // Everything derived from the purchase lines is one unit, so that journal, ledger, stock and
    // payables appear together.
    UnitOfWork uow(conn);
    // The order carries the result. The ledger is read from the journal, and the movements need
    // the stock rows as they were at opening, so the stock updates must come after them or the
    // purchases would count twice. The warehouse price has its own UPDATE because expressions in
    // one UPDATE see the row's old kucun and zonge. The product's stock is then summed from the
    // warehouse rows, so the two levels agree. ORDER BY min(djjtid) keeps the journal in document
    // order.
    const bool ok =
        exec("journal", Sql("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, "
                            "shijian, beizhu) SELECT userid, bianhao, dwid, lei, ygid1, ygid2, 0, sum(jine), sum(jine), 0, "
                            "zzshijian, '' FROM dian.djjintui WHERE userid=:userid "
                            "GROUP BY userid, bianhao, dwid, lei, ygid1, ygid2, zzshijian ORDER BY min(djjtid)"))
        && exec("ledger", Sql("INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, "
                              "shijian, beizhu) SELECT userid, :dir, bianhao, lei, :code, ygid1, jine, 0, shijian, '' "
                              "FROM dian.liushui WHERE userid=:userid ORDER BY lsid")
                              .bind("dir", doc::purchaseReceipt().ledgerDirection)
                              .bind("code", doc::purchaseReceipt().ledgerCode))
        && exec("movements", Sql(movementsSql()))
        && statistics({QStringLiteral("liushui"), QStringLiteral("mingxi"), QStringLiteral("spmingxi")})
        // Old times written at once: no day's key bounds kept before stay.
        && exec("kept days", Sql("DELETE FROM " + keybounds::kKeptDays + " WHERE userid=:userid"))
        // Written behind the ledgers: their monthly summaries made from them.
        && stockmonths::rebuild(conn, err)
        && bookings::rebuild(conn, err)
        && exec("kinds", Sql("INSERT INTO dian.djlei (userid, lei) VALUES (:userid, :lei) ON CONFLICT DO NOTHING").bind("lei", kind))
        // Stock and payables take the history in, as the postings would have.
        && exec("stock", Sql("UPDATE dian.ckkucun SET kucun = ckkucun.kucun + m.q, zonge = ckkucun.zonge + m.v "
                             "FROM (SELECT spid, ckid, sum(ruku) AS q, sum(jine) AS v FROM dian.spmingxi "
                             "WHERE userid=:userid GROUP BY spid, ckid) m "
                             "WHERE ckkucun.userid=:userid AND ckkucun.spid=m.spid AND ckkucun.ckid=m.ckid"))
        && exec("stock", Sql("UPDATE dian.ckkucun SET jia = round(zonge / kucun, 6) WHERE userid=:userid AND kucun <> 0"))
        && exec("stock", Sql("UPDATE dian.kucun SET kucun = m.q, zonge = m.v, jia = CASE WHEN m.q <> 0 THEN "
                             "round(m.v / m.q, 6) ELSE 0 END FROM (SELECT spid, sum(kucun) AS q, sum(zonge) AS v "
                             "FROM dian.ckkucun WHERE userid=:userid GROUP BY spid) m "
                             "WHERE kucun.userid=:userid AND kucun.spid=m.spid"))
        && exec("payables", Sql("UPDATE dian.danwei SET yfu = danwei.yfu + m.a, yfud = danwei.yfud + m.b "
                                "FROM (SELECT dwid, sum(jine) AS a, sum(jine2) AS b FROM dian.liushui "
                                "WHERE userid=:userid GROUP BY dwid) m WHERE danwei.userid=:userid AND danwei.dwid=m.dwid"));
    // The failing link has already written *err, so it is not overwritten here; the commit below
    // has no message yet and goes through fail().
    if (!ok)
        return false;
    if (!uow.commit())
        return fail(QStringLiteral("history"));
    step(QStringLiteral("%1 documents: journal, ledger, movements, stock and payables").arg(sz.documents));
    return true;
}

bool Gen::analyze()
{
    if (!raw(QStringLiteral("ANALYZE")))
        return true;  // statistics only
    step(QStringLiteral("statistics"));
    return true;
}
}  // namespace

// Counts from 0, unlike the partner and employee names below, whose numbers start at 1.
QString warehouseName(int i) { return i == 0 ? QStringLiteral("总仓") : QStringLiteral("分仓%1").arg(i); }
QString supplierName(int i) { return QStringLiteral("供货商%1").arg(i); }
QString customerName(int i) { return QStringLiteral("客户%1").arg(i); }
QString employeeName(int i) { return QStringLiteral("员工%1").arg(i); }
// The extra word comes from the full i and the product word from i / 20, as in the SQL of
// products(). The number at the end makes the name unique.
QString productName(qint64 i) { return name(kBrands, i, 20) + name(kNouns, i / 20, 30) + extraOf(i, false) + QString::number(i); }

// The text must hold "%WITH" before its INSERT and "%FROM" after its FROM. With n = 0 no statement
// runs and the empty unit is committed. On failure *error holds the database's message without the
// name of a step.
bool bulkInsert(CAdoConn& conn, qint64 n, const QString& text, const QVariantMap& binds, QString* error)
{
    constexpr qint64 kChunk = 500000;
    UnitOfWork uow(conn);
    // i runs on across the chunks, so the rows are the same as from one statement: 1200000 rows go
    // in as 1..500000, 500001..1000000 and 1000001..1200000.
    for (qint64 first = 1; first <= n; first += kChunk) {
        const Series s = series(conn.engine(), first, std::min(n, first + kChunk - 1));
        // replace() changes the string in place, so each chunk starts from a fresh copy that still
        // has its markers.
        QString t = text;
        Sql sql(t.replace(QStringLiteral("%WITH"), s.with).replace(QStringLiteral("%FROM"), s.from));
        // Every chunk gets the same values; a start time bound as :t therefore stays fixed for the
        // whole load.
        for (auto it = binds.cbegin(); it != binds.cend(); ++it)
            sql.bind(it.key(), it.value());
        if (!conn.ExecuteSQL(sql)) {
            *error = conn.lastError();
            return false;
        }
    }
    if (uow.commit())
        return true;
    *error = conn.lastError();
    return false;
}

bool prepare(CAdoConn& conn, QString* error)
{
    // A user or employee id that is already set is kept, while the level below is overwritten in
    // every case. All three are set before the schema is created.
    if (theApp.m_strUserId.isEmpty())
        theApp.m_strUserId = QStringLiteral("1");
    theApp.m_strJibie = QStringLiteral("系统管理员");
    if (theApp.m_strYgid.isEmpty())
        theApp.m_strYgid = QStringLiteral("0");
    return schema::createCentral(conn, error);
}

bool generate(CAdoConn& conn, const Sizes& sizes, QString* error, const std::function<void(const QString&)>& progress)
{
    // The temporary Gen lives to the end of this statement, which is long enough for the
    // references it holds.
    return Gen(conn, sizes, progress).run(error);
}

// *reused tells whether the account had products, so it is also true when the function then fails
// because they belong to a different store.
bool generateOnce(CAdoConn& conn, const Sizes& sizes, bool* reused, QString* error,
                  const std::function<void(const QString&)>& progress)
{
    const qint64 products = conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid")).toLongLong();
    *reused = products > 0;
    if (!*reused)
        return generate(conn, sizes, error, progress);
    const qint64 documents = conn.Scalar(Sql("SELECT count(*) FROM dian.liushui WHERE userid=:userid")).toLongLong();
    const qint64 movements = conn.Scalar(Sql("SELECT count(*) FROM dian.spmingxi WHERE userid=:userid")).toLongLong();
    const qint64 lines = sizes.documents > 0 ? std::max<qint64>(1, sizes.movements / sizes.documents) * sizes.documents : 0;
    // Products must match exactly, but documents and movements may be more, so a store that has
    // since gained postings is still accepted.
    if (products == sizes.products && documents >= sizes.documents && movements >= lines)
        return true;
    *error = QStringLiteral("the account holds another store: %1 products, %2 journal rows, %3 movements")
                 .arg(products).arg(documents).arg(movements);
    return false;
}

bool orders(CAdoConn& conn, const QString& kind, qint64 count, QString* error)
{
    // Counts orders of this kind alone; the call then adds what is missing up to `count`, and
    // repeating it adds nothing.
    const qint64 held = conn.Scalar(Sql("SELECT count(*) FROM dian.dingdan WHERE userid=:userid AND lei=:lei").bind("lei", kind)).toLongLong();
    if (held >= count)
        return true;
    const auto first = [&](const char* table, const char* key) {
        return conn.Scalar(Sql(QStringLiteral("SELECT min(%1) FROM dian.%2 WHERE userid=:userid").arg(QLatin1String(key), QLatin1String(table))))
            .toLongLong();
    };
    // The insert takes partners from 100 keys, warehouses from 3 and employees from 10, counted
    // from these first keys and without looking them up. The account therefore needs that many
    // rows, with consecutive keys.
    const qint64 sup0 = first("danwei", "dwid"), ck0 = first("cangku", "ckid"), yg0 = first("yuangong", "ygid");
    const qint64 n = count - held;
    // Order i was entered i minutes before now; every tenth is completed.
    const QString start = QDateTime::currentDateTime().addSecs(-n * kOrderStepSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString time = conn.engine() == Engine::PostgreSQL
                             ? QStringLiteral("CAST(:t AS TIMESTAMP) + (i * %1) * INTERVAL '1 second'").arg(kOrderStepSeconds)
                             : QStringLiteral("datetime(:t, '+' || (i * %1) || ' seconds')").arg(kOrderStepSeconds);
    constexpr qint64 kChunk = 500000;
    UnitOfWork uow(conn);
    for (qint64 lo = 1; lo <= n; lo += kChunk) {
        const Series s = series(conn.engine(), lo, std::min(n, lo + kChunk - 1));
        // "%%" stands for SQL's modulo sign until arg() is done, and is turned into "%"
        // afterwards. Numbers go on after the orders already held: with 200 held, the first new
        // one ends in 10000201. Amounts run from 0 to 999.99, and orders 10, 20, 30 and so on are
        // marked as done.
        const Sql sql = Sql(s.with
                            + QStringLiteral("INSERT INTO dian.dingdan (userid, lei, bianhao, dwid, ckid, ygid, jine, wancheng, beizhu, shijian) "
                                             "SELECT CAST(:userid AS BIGINT), :lei, :prefix || CAST(%1 + i AS TEXT), %2 + i %% 100, %3 + i %% 3, "
                                             "%4 + i %% 10, (i %% 100000) / 100.0, CASE WHEN i %% 10 = 0 THEN :done ELSE :open END, '', %5 FROM %6")
                                  .arg(10000000 + held).arg(sup0).arg(ck0).arg(yg0).arg(time, s.from)
                                  .replace(QStringLiteral("%%"), QStringLiteral("%")))
                            .bind("lei", kind)
                            .bind("prefix", QStringLiteral("DD-%1-").arg(kind))
                            .bind("done", QStringLiteral("是"))
                            .bind("open", QStringLiteral("否"))
                            .bind("t", start);
        if (!conn.ExecuteSQL(sql)) {
            *error = QStringLiteral("orders: ") + conn.lastError();
            return false;
        }
    }
    // All chunks are one unit, so the orders count as added only after this commit.
    if (!uow.commit()) {
        *error = QStringLiteral("orders: ") + conn.lastError();
        return false;
    }
    // Statistics only: the planner learns that one account holds them all.
    QSqlQuery(Database::connection(conn.connectionName())).exec(QStringLiteral("ANALYZE dian.dingdan"));
    return true;
}
}
