// Postings on PostgreSQL keep finding the rows of the tables they fill by
// their keys as those tables grow, also where the connection made its plans
// while they were nearly empty: a new store whose statistics were taken
// before its first postings, a till connected since. The server keeps one
// plan for any values of a statement it has run a few times, until the
// statistics change; made then, it read the months, the journal and the
// sales totals whole in every posting. And on both engines a posting reads
// no more for the months of history its products have.
#include "DocFixture.h"
#include "RetailReturnFixture.h"
#include "SaleFixture.h"
#include "data/Database.h"
#include "documents/DocKind.h"
#include "documents/kinds/SalesDocument.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

using namespace docfixture;

namespace {
// The tables a posting fills and finds rows of by key, and how a test
// fills each with `n` rows of other products and documents.
struct Filled {
    const char* table;
    const char* rows;
};
const Filled kFilled[] = {
    {"spmingxiyue", "INSERT INTO dian.spmingxiyue (userid, spid, ckid, yue, ruku, chuku, rujine, chujine, shoumxid, momxid, leiji) "
                    "SELECT 1, 1000000 + i / 2, i % 2, 202401, 1, 0, 1, 0, 0, 0, 1 FROM generate_series(1, %1) i"},
    {"liushui", "INSERT INTO dian.liushui (userid, bianhao, lei, jine, jine2, hong) "
                "SELECT 1, 'G-' || i, '进货单', 1, 1, 0 FROM generate_series(1, %1) i"},
    {"spxs", "INSERT INTO dian.spxs (userid, spid, shu, junjia, jine) SELECT 1, 1000000 + i, 1, 1, 1 FROM generate_series(1, %1) i"},
    {"spxsdian", "INSERT INTO dian.spxsdian (userid, spid, did, shu, junjia, jine) "
                 "SELECT 1, 1000000 + i, 1, 1, 1, 1 FROM generate_series(1, %1) i"},
};

// A receipt of the fixture's product and a sale of one of it, as their
// screens post them; false when one failed.
bool receiptAndSale()
{
    const auto r = newPurchase(doc::purchaseReceipt());
    addLine(*r, 0, ids().product, QStringLiteral("10"), QStringLiteral("60"));
    if (!r->OnConfirm())
        return false;
    ScriptedPrompter answers;
    doc::SalesDocument behaviour;
    doc::DocumentSession sale(salefixture::sale(), behaviour);
    salefixture::fill(sale, {QStringLiteral("1")});
    return sale.OnConfirm();
}

// The filled tables of which `post`, a posting committed, read more than
// 100 rows, with how many. (Most of a posting's writes go with its COMMIT,
// so it is measured committed; the server counts a connection's reads when
// it is told to, between the statements here.)
QStringList tablesReadWhole(const std::function<bool()>& post)
{
    const auto rowsRead = [] {
        QHash<QString, qint64> rows;
        QSqlQuery q(Database::connection(Database::centralName()));
        if (q.exec("SELECT pg_stat_force_next_flush()")
            && q.exec("SELECT relname, seq_tup_read + COALESCE(idx_tup_fetch, 0) FROM pg_stat_user_tables WHERE schemaname='dian'"))
            while (q.next())
                rows.insert(q.value(0).toString(), q.value(1).toLongLong());
        return rows;
    };
    const QHash<QString, qint64> before = rowsRead();
    if (!post())
        return {QStringLiteral("the posting failed")};
    const QHash<QString, qint64> after = rowsRead();
    QStringList read;
    for (const Filled& f : kFilled) {
        const qint64 n = after.value(QLatin1String(f.table)) - before.value(QLatin1String(f.table));
        if (n > 100)
            read << QStringLiteral("%1: %2 rows").arg(QLatin1String(f.table)).arg(n);
    }
    return read;
}

// What `post`, a posting committed, reads of `tables`: on PostgreSQL the
// rows the server read of them (by scans and by indexes); on SQLite, which
// counts no rows, the steps of the connection's statements (its virtual
// machine's instructions, some tens a row a statement walks). -1 when it
// failed.
qint64 readCost(const QStringList& tables, const std::function<bool()>& post)
{
    if (Database::engine() == Engine::PostgreSQL) {
        const auto read = [&tables] {
            QSqlQuery q(Database::connection(Database::centralName()));
            return q.exec("SELECT pg_stat_force_next_flush()")
                           && q.exec(QStringLiteral("SELECT COALESCE(SUM(seq_tup_read + COALESCE(idx_tup_fetch, 0)), 0) FROM "
                                                    "pg_stat_user_tables WHERE schemaname='dian' AND relname IN ('%1')")
                                         .arg(tables.join(QStringLiteral("', '"))))
                           && q.next()
                       ? q.value(0).toLongLong()
                       : -1;
        };
        const qint64 before = read();
        return post() ? read() - before : -1;
    }
    sqlite3* handle = *static_cast<sqlite3* const*>(Database::connection(Database::centralName()).driver()->handle().data());
    qint64 steps = 0;
    const auto step = [](void* n) {
        ++*static_cast<qint64*>(n);
        return 0;
    };
    sqlite3_progress_handler(handle, 1, step, &steps);
    const bool ok = post();
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    return ok ? steps : -1;
}

// What `post` reads of the month rows.
qint64 monthsCost(const std::function<bool()>& post) { return readCost({QStringLiteral("spmingxiyue")}, post); }

// A counter return that takes `sale` over and gives back its first line,
// posted at once; false when it was refused.
bool returnFirstLine(const QString& sale)
{
    ScriptedPrompter answers;
    retail::Counter c(*doc::kindByName(retail::msg::kReturnTitle));
    if (!counterreturn::openReturn(c) || !c.takeOverSale(sale))
        return false;
    for (int row = int(c.session().document().lines.size()) - 1; row > 0; --row)
        if (c.session().document().lines[row].isProduct())
            c.clearRow(row);
    if (c.checkout())
        return true;
    qWarning("%s", qPrintable(answers.messages.join(QLatin1Char('|'))));
    return false;
}

// Twenty products of the fixture's kind ("P1" to "P20"), in key order.
QList<qint64> twentyProducts()
{
    exec(QStringLiteral("INSERT INTO dian.shangpin (userid, spming, bianma, leiid, danwei) SELECT 1, 'P' || i, 'P' || i, "
                        "leiid, danwei FROM dian.shangpin, (%1) n WHERE spid=%2")
             .arg(Database::engine() == Engine::PostgreSQL
                      ? QStringLiteral("SELECT generate_series(1, 20) AS i")
                      : QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 20) SELECT i FROM r"))
             .arg(ids().product));
    QList<qint64> products;
    CAdoConn conn;
    conn.ForEach(Sql("SELECT spid FROM dian.shangpin WHERE userid=:userid AND spming LIKE 'P%' ORDER BY spid"), [&](const QSqlRecord& r) {
        products << r.value(0).toLongLong();
        return true;
    });
    return products;
}

// A receipt of one of each of `products`, posted through its screen.
bool receiptOf(const QList<qint64>& products)
{
    const auto r = newPurchase(doc::purchaseReceipt());
    for (int i = 0; i < products.size(); ++i)
        addLine(*r, i, products[i], QStringLiteral("1"), QStringLiteral("2"));
    return r->OnConfirm();
}
}

// A connection of its own from here: a till that opens on the store.
static bool tillOpens()
{
    Database::closeAll();
    QString error;
    if (Database::openCentral(Database::centralName(), &error))
        return true;
    qWarning("%s", qPrintable(error));
    return false;
}

class TestPostingPlans : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        salefixture::seed();
    }

    void keysFoundAsTheTablesFill()
    {
        if (!db.isPostgres())
            QSKIP("SQLite plans a statement when it prepares it, for the tables as they stand");
        QVERIFY(tillOpens());
        QVERIFY(exec("ANALYZE"));
        // Enough postings for the server to keep one plan for each statement.
        constexpr int kPostings = 6;
        for (int i = 0; i < kPostings; ++i)
            QVERIFY(receiptAndSale());
        // The store fills (other tills, other products) and its statistics
        // are not taken again.
        for (const Filled& f : kFilled)
            QVERIFY(exec(QString::fromLatin1(f.rows).arg(20000)));
        // This till posts as many again.
        for (int i = 0; i <= kPostings; ++i)
            QVERIFY(receiptAndSale());
        // Its next receipt and sale read a few rows of each, not the rows
        // of the other products and documents.
        const QStringList read = tablesReadWhole(receiptAndSale);
        QVERIFY2(read.isEmpty(), qPrintable(read.join(", ")));
    }

    // A store a few thousand months old, its statistics just taken: a scan
    // of the months is what the costs rate cheapest for the later months'
    // update where it is written as a join, and a till kept that plan for
    // every posting until the table grew past the point where it no longer
    // was (the first 400-1,000 documents of a new store read 4,000-6,000
    // month rows each).
    void monthsFoundByKeyInASmallTable()
    {
        if (!db.isPostgres())
            QSKIP("SQLite plans a statement when it prepares it, for the tables as they stand");
        QVERIFY(tillOpens());
        // Receipts of twenty products, into a store of 5,000 months.
        const QList<qint64> products = twentyProducts();
        QCOMPARE(products.size(), 20);
        const auto receipt = [&products] { return receiptOf(products); };
        QVERIFY(exec(QString::fromLatin1(kFilled[0].rows).arg(5000)));
        QVERIFY(exec("ANALYZE"));
        for (int i = 0; i <= 6; ++i)
            QVERIFY(receipt());
        const QStringList read = tablesReadWhole(receipt);
        QVERIFY2(read.isEmpty(), qPrintable(read.join(", ")));
    }

    // A store years old: each product has rows in every month of its
    // history. A posting in the current month updates that month's rows
    // and no later one, since there is none; it read every month of each of
    // its products in its warehouse and in all (a 20-line receipt 960 rows
    // on two years, 40 on a new store).
    void earlierMonthsNotRead()
    {
        QVERIFY(tillOpens());
        const QList<qint64> products = twentyProducts();
        QCOMPARE(products.size(), 20);
        const auto receipt = [&products] { return receiptOf(products); };
        const bool postgres = Database::engine() == Engine::PostgreSQL;
        // Enough receipts for the server to keep one plan for each
        // statement; their month is there.
        for (int i = 0; i <= 6; ++i)
            QVERIFY(receipt());
        const qint64 young = monthsCost(receipt);
        QVERIFY(young >= 0);
        // Two years of months before this one, in the receipts' warehouse and
        // in all, of these products and of a thousand others, as a store of
        // that age holds them; its statistics taken, as the server's own
        // upkeep or the till's look at its grown tables takes them.
        QStringList months;
        for (int m = 0; m < 24; ++m)
            months << QStringLiteral("(%1)").arg(200101 + m / 12 * 100 + m % 12);
        QStringList others;
        for (int i = 1; i <= 1000; ++i)
            others << QStringLiteral("(%1)").arg(1000000 + i);
        QVERIFY(exec(QStringLiteral("WITH k(ckid) AS (VALUES (%1), (0)), m(yue) AS (VALUES %2), o(spid) AS (VALUES %3), "
                                    "p(spid) AS (SELECT spid FROM dian.shangpin WHERE spming LIKE 'P%' UNION ALL SELECT spid FROM o) "
                                    "INSERT INTO dian.spmingxiyue (userid, spid, ckid, yue, ruku, chuku, rujine, chujine, shoumxid, "
                                    "momxid, leiji) SELECT 1, p.spid, k.ckid, m.yue, 1, 0, 1, 0, 1, 1, 1 FROM p, k, m")
                         .arg(ids().warehouse)
                         .arg(months.join(", "), others.join(", "))));
        QCOMPARE(count("dian.spmingxiyue", "yue<200301"), 48960);
        if (postgres)
            QVERIFY(exec(QStringLiteral("ANALYZE dian.spmingxiyue")));
        const qint64 old = monthsCost(receipt);
        QVERIFY(old >= 0);
        if (postgres) {
            // The rows the posting writes, each read once by the insert's
            // look back and once by its update: this month's row of each
            // line in its warehouse and in all. The plan a new store's
            // connection made may read more before the history, never after.
            QVERIFY2(old <= 4 * products.size(), qPrintable(QStringLiteral("%1 month rows a receipt with two years of months").arg(old)));
        } else {
            // Fewer than one more a line: what comes of the engine's own
            // bookkeeping, not of a month row.
            QVERIFY2(old - young < products.size(),
                     qPrintable(QStringLiteral("%1 steps a receipt with two years of months, %2 without").arg(old).arg(young)));
        }
    }

    // Each product placed on a line is read with its category. On a store
    // whose statistics are taken the server rated a scan of the small
    // category table below a look-up by its key, and read all of it for
    // every line (220 categories: 2,200 of the 2,400 rows a 10-line receipt
    // read). The categories are read once a document.
    void categoriesReadOnceADocument()
    {
        if (!db.isPostgres())
            QSKIP("SQLite finds a line's category by its key");
        QVERIFY(tillOpens());
        const QList<qint64> products = twentyProducts();
        QCOMPARE(products.size(), 20);
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.lei (userid, jishu, suoyin, lei, xulie, quan) SELECT 1, 2, %1, 'C' || i, "
                                    "'0' || i, '食品/C' || i FROM generate_series(1, 219) i")
                         .arg(ids().category)));
        QVERIFY(exec("UPDATE dian.shangpin SET leiid=(SELECT leiid FROM dian.lei c WHERE c.lei='C' || substr(spming, 2)) "
                     "WHERE spming LIKE 'P%'"));
        QCOMPARE(count("dian.lei"), 220);
        QVERIFY(exec("ANALYZE"));
        const auto receipt = [&products] { return receiptOf(products); };
        // Enough receipts for the server to keep one plan for each statement.
        for (int i = 0; i <= 6; ++i)
            QVERIFY(receipt());
        const qint64 read = readCost({QStringLiteral("lei")}, receipt);
        QVERIFY(read >= 0);
        QVERIFY2(read <= 220 + products.size(),
                 qPrintable(QStringLiteral("%1 category rows a %2-line receipt").arg(read).arg(products.size())));
    }

    // A counter return reads the sale's lines and its returns' by the
    // sale's number, however many the account has sold at the counter.
    // SQLite, keeping no statistics, read them grouped by product through
    // the (userid, spid) index: every counter-sale line of the account,
    // three times a return (352-375 ms with 49,000 lines, 4-7 ms before).
    void counterReturnReadsItsSale()
    {
        counterreturn::seed();
        // The sale is given back a line at a time, before and after.
        const QString sale = counterreturn::postThreeLineSale();
        QVERIFY(!sale.isEmpty());
        const QStringList lines{QStringLiteral("djlinshou"), QStringLiteral("djlinshoutui")};
        const qint64 fresh = readCost(lines, [&] { return returnFirstLine(sale); });
        QVERIFY(fresh >= 0);
        // The account's other counter sales: 20,000 lines of 5,000 sales
        // of a thousand other products, and a return of every tenth sale.
        const bool postgres = Database::engine() == Engine::PostgreSQL;
        const QString numbers = postgres ? QStringLiteral("SELECT generate_series(1, 20000) AS i")
                                         : QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
                                                          "WHERE i < 20000) SELECT i FROM r");
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djlinshou (userid, bianhao, spid, shu, jia, jine, ssjine, guozang) "
                                    "SELECT 1, 'LS-' || (i / 4), 1000000 + i % 1000, 1, 2, 2, 8, '%1' FROM (%2) n")
                         .arg(doc::kPosted, numbers)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djlinshoutui (userid, bianhao, spid, shu, jia, jine, sfjine, guozang, yuandan) "
                                    "SELECT 1, 'LT-' || i, 1000000 + i % 1000, 1, 2, 2, 2, '%1', 'LS-' || (i / 4) FROM (%2) n "
                                    "WHERE i % 40 = 0")
                         .arg(doc::kPosted, numbers)));
        if (postgres)
            QVERIFY(exec(QStringLiteral("ANALYZE dian.djlinshou, dian.djlinshoutui")));
        const qint64 grown = readCost(lines, [&] { return returnFirstLine(sale); });
        QVERIFY(grown >= 0);
        // On PostgreSQL the sale's lines and its returns', a few times over; on SQLite no more than a few steps a line of
        // the filled 22,000 more than on the young store.
        const qint64 bound = postgres ? 60 : 2000;
        QVERIFY2(postgres ? grown <= bound : grown - fresh < bound,
                 qPrintable(QStringLiteral("%1 %2 a return with 20,000 other counter-sale lines, %3 without")
                                .arg(grown)
                                .arg(postgres ? QStringLiteral("rows") : QStringLiteral("steps"))
                                .arg(fresh)));
    }
};

MIRL_TEST_GUILESS_MAIN(TestPostingPlans)
#include "tst_postingplans.moc"
