// List paging on both engines: every way of moving through the pages shows
// each row of the filtered, ordered set exactly once, in order, whatever the
// order's directions and NULLs; counts and sums cover the whole filter, also
// when they skip the list's key-only outer joins, and a page that picks its
// rows before joining the names shows what the page through the joins shows,
// and one that reads its figures for its own keys alone what the page
// through the figures of every key shows. Every read shows its page at its
// place and counts the set again, after rows were added, deleted or renamed
// before the page on another connection.
#include "app/MirlApp.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "support/RecordingConn.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

class TestListPager : public QObject {
    Q_OBJECT
    TestDb db;

    void ddl(const QString& text)
    {
        QSqlQuery q(Database::connection(Database::centralName()));
        QVERIFY2(q.exec(text), qPrintable(q.lastError().text() + " in " + text));
    }

    static PagedQuery baseQuery()
    {
        PagedQuery q;
        q.columns = QStringLiteral("a.spid, a.spming, a.guige, a.linshou");
        q.from = QStringLiteral("dian.shangpin a");
        q.where = QStringLiteral("a.userid=:userid");
        q.key = QStringLiteral("a.spid");
        return q;
    }

    // The products with the name of their group joined; `picking`: a page
    // may pick its rows from the products before joining the names.
    static PagedQuery groupNamed(bool picking)
    {
        PagedQuery q = baseQuery();
        q.columns += QStringLiteral(", s.lei");
        q.from += QStringLiteral(" LEFT JOIN dian.lei s ON s.xulie=a.guige AND s.userid=a.userid");
        if (picking) {
            q.countFrom = QStringLiteral("dian.shangpin a");
            q.outerAliases = {QStringLiteral("s")};
        }
        return q;
    }

    // The ids of the whole set in one query, the reference for every page walk.
    QList<qint64> allIds(ListPager& p)
    {
        QList<qint64> ids;
        CAdoConn conn;
        conn.ForEach(p.allRowsSql(), [&](const QSqlRecord& r) {
            ids.append(r.value(QStringLiteral("spid")).toLongLong());
            return true;
        });
        return ids;
    }

    // A page statement that passes over more than a page of rows (a jump or
    // a title click past the second page).
    static bool skipsPages(const QString& text)
    {
        static const QRegularExpression limit(QStringLiteral(" LIMIT (\\d+) OFFSET (\\d+)"));
        const QRegularExpressionMatch m = limit.match(text);
        return m.hasMatch() && m.captured(2).toLongLong() > m.captured(1).toLongLong();
    }

    static QList<qint64> pageIds(const ListPager& p)
    {
        QList<qint64> ids;
        const int c = p.columnIndex(QStringLiteral("spid"));
        for (const auto& r : p.rows())
            ids.append(r[c].toLongLong());
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // The products' groups are their 规格 texts "0", "1", "2" or none;
        // categories name them through their 序列 text: account 1 names
        // groups 0 and 1, account 2 a group 2; account 1's products of group
        // 2 or none have no name.
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM dian.lei")));
        ddl(QStringLiteral("INSERT INTO dian.lei (leiid, userid, lei, xulie, quan) VALUES "
                           "(1, 1, '乙组', '0', '乙组'), (2, 1, '甲组', '1', '甲组'), (3, 2, '甲组', '2', '甲组')"));
        theApp.m_strUserId = QStringLiteral("1");
        CAdoConn conn;
        // 257 rows of account 1: repeated and missing names and groups; 5 rows of account 2.
        for (int i = 0; i < 257; ++i) {
            QVariantMap v{{"userid", 1},
                          {"spming", i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("品%1").arg(i % 13))},
                          {"guige", i % 5 == 0 ? QVariant() : QVariant(QString::number(i % 3))},
                          {"linshou", QStringLiteral("%1.25").arg(i)}};
            QVERIFY(conn.Insert(QStringLiteral("dian.shangpin"), v, QStringLiteral("spid")) > 0);
        }
        conn.setUserId(QStringLiteral("2"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(conn.Insert(QStringLiteral("dian.shangpin"), {{"userid", 2}, {"spming", "x"}, {"linshou", 1000}}, "spid") > 0);
        QVERIFY(conn.Insert(QStringLiteral("dian.shangpin"), {{"userid", 2}, {"spming", "100%_off"}, {"linshou", 1}}, "spid") > 0);
        CAdoConn first;
        QVERIFY(first.Insert(QStringLiteral("dian.shangpin"), {{"userid", 1}, {"spming", "100%_off"}, {"linshou", 1}}, "spid") > 0);
        QVERIFY(first.Insert(QStringLiteral("dian.shangpin"), {{"userid", 1}, {"spming", "1000 off"}, {"linshou", 1}}, "spid") > 0);
        // PostgreSQL takes a table it has not looked at for one row: the
        // figures' self-join then nests three loops over the products, seconds
        // a page until autovacuum happens by.
        if (db.isPostgres())
            ddl(QStringLiteral("ANALYZE dian.shangpin, dian.lei"));
    }
    void cleanupTestCase() { db.tearDown(); }

    void everyWalkShowsEachRowOnce_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("sortExpr");
        QTest::addColumn<bool>("sortDesc");
        QTest::newRow("key only") << "" << "" << false;
        QTest::newRow("name with NULLs") << "a.spming" << "" << false;
        QTest::newRow("name descending") << "a.spming DESC" << "" << false;
        QTest::newRow("mixed directions") << "a.guige DESC, a.spming" << "" << false;
        QTest::newRow("key descending") << "a.spid DESC" << "" << false;
        QTest::newRow("sorted by header") << "a.spming" << "a.linshou" << true;
        QTest::newRow("sorted by nullable group") << "" << "a.guige" << false;
    }
    void everyWalkShowsEachRowOnce()
    {
        QFETCH(QString, orderBy);
        QFETCH(QString, sortExpr);
        QFETCH(bool, sortDesc);
        CAdoConn conn;
        ListPager p(conn);
        PagedQuery q = baseQuery();
        q.orderBy = orderBy;
        p.setQuery(q);
        if (!sortExpr.isEmpty())
            p.setSort(sortExpr, sortDesc);
        p.setPageSize(20);
        QVERIFY2(p.refresh(), qPrintable(p.lastError()));
        const QList<qint64> all = allIds(p);
        QCOMPARE(all.size(), 259);
        QCOMPARE(p.rowCount(), 259);
        QCOMPARE(p.pages(), 13);

        // Nothing of the account is written meanwhile (on PostgreSQL the
        // suite's other databases commit all the while): each turn comes
        // from the edge of the page before, seeking on the order's values,
        // and keeps the count.
        QList<qint64> forward = pageIds(p);
        while (p.page() < p.pages() - 1) {
            QVERIFY2(p.nextPage(), qPrintable(p.lastError()));
            QVERIFY(p.keptCount());
            forward += pageIds(p);
        }
        QCOMPARE(forward, all);
        QVERIFY(p.nextPage());  // the last page stays
        QVERIFY(p.keptCount());
        QCOMPARE(p.page(), 12);

        QVERIFY(p.lastPage());
        QCOMPARE(pageIds(p), all.mid(12 * 20));
        QList<qint64> backward;
        while (p.page() > 0) {
            backward = pageIds(p) + backward;
            QVERIFY2(p.previousPage(), qPrintable(p.lastError()));
            QVERIFY(p.keptCount());
        }
        backward = pageIds(p) + backward;
        QCOMPARE(backward, all);
        QCOMPARE(p.rowCount(), 259);

        QVERIFY(p.goToPage(6));
        QCOMPARE(pageIds(p), all.mid(6 * 20, 20));
        QVERIFY(p.nextPage());
        QCOMPARE(pageIds(p), all.mid(7 * 20, 20));
        QVERIFY(p.goToPage(99));  // beyond the end: the last page
        QCOMPARE(p.page(), 12);
    }

    void countsAndSumsCoverTheFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<double>("sum");
        QTest::newRow("everything") << "" << qint64(259) << (257 * 256 / 2 + 257 * 0.25 + 2);
        QTest::newRow("wildcards are literal") << "100%_" << qint64(1) << 1.0;
        QTest::newRow("blank means anything between") << "100 off" << qint64(2) << 2.0;
        QTest::newRow("no match") << "zzz" << qint64(0) << 0.0;
    }
    void countsAndSumsCoverTheFilter()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, rows);
        QFETCH(double, sum);
        CAdoConn conn;
        ListPager p(conn);
        p.setQuery(baseQuery());
        p.setSums({{QStringLiteral("jine"), QStringLiteral("a.linshou")}});
        p.setSearch({QStringLiteral("a.spming")}, typed);
        p.setPageSize(100);
        QVERIFY2(p.refresh(), qPrintable(p.lastError()));
        QCOMPARE(p.rowCount(), rows);
        QCOMPARE(p.total(QStringLiteral("jine")).toDouble(), sum);
        QCOMPARE(p.rows().size(), int(std::min<qint64>(rows, 100)));
    }

    // The count reads the list's own table unless the filter or the totals
    // name a joined table (a name ending in the alias is not one).
    void countSkipsUnnamedJoins_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("totals");
        QTest::addColumn<bool>("ownTable");
        QTest::newRow("own columns") << "a.userid=:userid AND a.guige='1'" << "sum(a.linshou) AS j" << true;
        QTest::newRow("joined column in filter") << "a.userid=:userid AND s.lei=:f" << "" << false;
        QTest::newRow("upper case, blank before the dot") << "S .lei IS NULL" << "" << false;
        QTest::newRow("joined column in totals") << "a.userid=:userid" << "sum(s.leiid) AS x" << false;
        QTest::newRow("second alias") << "k.x=1" << "" << false;
        QTest::newRow("alias ending another name") << "a.guige IN (SELECT ts.xulie FROM dian.lei ts)" << "" << true;
        QTest::newRow("alias as a column name") << "a.s=1 AND dian.s IS NULL" << "" << true;
    }
    void countSkipsUnnamedJoins()
    {
        QFETCH(QString, where);
        QFETCH(QString, totals);
        QFETCH(bool, ownTable);
        PagedQuery q = baseQuery();
        q.from += QStringLiteral(" LEFT JOIN dian.lei s ON s.xulie=a.guige AND s.userid=a.userid LEFT JOIN dian.kucun k ON k.spid=a.spid");
        q.countFrom = QStringLiteral("dian.shangpin a");
        q.outerAliases = {QStringLiteral("s"), QStringLiteral("k")};
        q.where = where;
        q.totals = totals;
        QCOMPARE(q.countingFrom(), ownTable ? q.countFrom : q.from);
        q.countFrom.clear();
        QCOMPARE(q.countingFrom(), q.from);
    }

    // Counts and totals over the list's own table equal those over its joins,
    // with or without a search or filter on the joined name.
    void skippedJoinsKeepCountsAndTotals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("filter");  // binds :f_nm to 甲组
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("reference");  // the count over the products alone
        const QStringList own{"a.spming"}, both{"a.spming", "s.lei"};
        const QString all = QStringLiteral("1=1");
        QTest::newRow("everything") << "" << own << "" << "a.linshou" << all;
        QTest::newRow("search own column") << "品1" << own << "" << "a.linshou" << "spming LIKE '%品1%'";
        QTest::newRow("search joined name") << "甲" << both << "" << "a.linshou" << "guige='1'";
        QTest::newRow("search matching both") << "组" << both << "" << "a.linshou" << "guige IN ('0', '1')";
        QTest::newRow("filter on joined name") << "" << own << "s.lei=:f_nm" << "a.linshou" << "guige='1'";
        QTest::newRow("filter on a missing name") << "" << own << "s.lei IS NULL OR :f_nm=''" << "a.linshou"
                                                  << "coalesce(guige, '') IN ('', '2')";
        QTest::newRow("subquery with the alias") << "" << own << "a.guige IN (SELECT s.xulie FROM dian.lei s WHERE s.lei=:f_nm)"
                                                 << "a.linshou" << "guige IN ('1', '2')";
        QTest::newRow("sum of a joined column") << "品" << own << "" << "s.leiid" << "spming LIKE '%品%'";
    }
    void skippedJoinsKeepCountsAndTotals()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, fields);
        QFETCH(QString, filter);
        QFETCH(QString, sum);
        QFETCH(QString, reference);
        PagedQuery joined = baseQuery();
        joined.columns += QStringLiteral(", s.lei");
        joined.from += QStringLiteral(" LEFT JOIN dian.lei s ON s.xulie=a.guige AND s.userid=a.userid");
        PagedQuery skipping = joined;
        skipping.countFrom = QStringLiteral("dian.shangpin a");
        skipping.outerAliases = {QStringLiteral("s")};
        ListFilter f;
        if (!filter.isEmpty()) {
            f.where = filter;
            f.bind(QStringLiteral("f_nm"), QStringLiteral("甲组"));
        }
        CAdoConn conn;
        QList<qint64> counts;
        QList<double> totals;
        for (const PagedQuery& q : {joined, skipping}) {
            ListPager p(conn);
            p.setQuery(q);
            p.setFilter(f);
            p.setSearch(fields, typed);
            p.setSums({{QStringLiteral("t"), sum}});
            QVERIFY2(p.refresh(), qPrintable(p.lastError()));
            counts << p.rowCount();
            totals << p.total(QStringLiteral("t")).toDouble();
        }
        QCOMPARE(counts[1], counts[0]);
        QCOMPARE(totals[1], totals[0]);
        QCOMPARE(counts[1], conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid AND (" + reference + ")")).toLongLong());
        QVERIFY(counts[1] > 0);
    }

    // A page may pick its rows from the list's table first only when that
    // table heads `from` alone and nothing filtered or ordered names a join.
    void pageTableAliasNeedsTheOwnTableFirst_data()
    {
        QTest::addColumn<QString>("countFrom");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("alias");
        const QString join = QStringLiteral(" LEFT JOIN dian.lei s ON s.xulie=a.guige AND s.userid=a.userid");
        QTest::newRow("own table first") << "dian.shangpin a" << "dian.shangpin a" + join << "a.guige='1'" << "a.spming, a.spid" << "a";
        QTest::newRow("with AS") << "dian.shangpin AS t" << "dian.shangpin AS t" + join << "" << "t.spid" << "t";
        QTest::newRow("no joins after it") << "dian.shangpin a" << "dian.shangpin a" << "" << "a.spid" << "";
        QTest::newRow("not at the head") << "dian.shangpin a" << "dian.lei s RIGHT JOIN dian.shangpin a ON s.xulie=a.guige"
                                         << "" << "a.spid" << "";
        QTest::newRow("head of a longer alias") << "dian.shangpin a" << "dian.shangpin ab" + join << "" << "ab.spid" << "";
        QTest::newRow("more than one table") << "dian.shangpin a JOIN dian.kucun k ON k.spid=a.spid"
                                             << "dian.shangpin a JOIN dian.kucun k ON k.spid=a.spid" + join << "" << "a.spid" << "";
        QTest::newRow("joined name in the filter") << "dian.shangpin a" << "dian.shangpin a" + join << "s.lei LIKE :p" << "a.spid" << "";
        QTest::newRow("joined name in the order") << "dian.shangpin a" << "dian.shangpin a" + join << "" << "S.lei DESC, a.spid" << "";
    }
    void pageTableAliasNeedsTheOwnTableFirst()
    {
        QFETCH(QString, countFrom);
        QFETCH(QString, from);
        QFETCH(QString, where);
        QFETCH(QString, orderBy);
        QFETCH(QString, alias);
        PagedQuery q = baseQuery();
        q.countFrom = countFrom;
        q.from = from;
        q.outerAliases = {QStringLiteral("s")};
        q.where = where;
        q.orderBy = orderBy;
        QCOMPARE(q.pageTableAlias(), alias);
    }

    // Every step (first page, seeks both ways, the last page read backwards, an
    // OFFSET jump) shows the same page whether the rows are picked from the
    // list's table before the names are joined or through the joins, with
    // ties in the order and rows whose group has no name (account 1 names only
    // groups 0 and 1); a join named by the order, search or filter keeps the
    // statement through the joins.
    void pagesPickRowsBeforeJoining_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("sortExpr");
        QTest::addColumn<bool>("sortDesc");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("picks");
        // SQLite walks the key and joins the names as it goes when the list is
        // ordered by the key alone and filtered by nothing but the account.
        QTest::addColumn<bool>("walksOnSqlite");
        const QStringList own{"a.spming"}, both{"a.spming", "s.lei"};
        QTest::newRow("key") << "" << "" << false << own << "" << "" << true << true;
        QTest::newRow("key, filtered") << "" << "" << false << own << "" << "a.guige IS NOT NULL" << true << false;
        QTest::newRow("ties, mixed directions") << "a.guige DESC, a.spming" << "" << false << own << "" << "" << true << false;
        QTest::newRow("header sort with ties") << "" << "a.guige" << true << own << "" << "" << true << false;
        QTest::newRow("search and filter on own columns") << "a.spming" << "" << false << own << "品1" << "a.guige IS NOT NULL"
                                                          << true << false;
        QTest::newRow("header sort on the joined name") << "" << "s.lei" << false << own << "" << "" << false << false;
        QTest::newRow("joined name in the order") << "s.lei DESC, a.spming" << "" << false << own << "" << "" << false << false;
        QTest::newRow("search over the joined name") << "a.spming" << "" << false << both << "甲" << "" << false << false;
        QTest::newRow("filter on a missing name") << "" << "" << false << own << "" << "s.lei IS NULL" << false << false;
    }
    void pagesPickRowsBeforeJoining()
    {
        QFETCH(QString, orderBy);
        QFETCH(QString, sortExpr);
        QFETCH(bool, sortDesc);
        QFETCH(QStringList, fields);
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(bool, picks);
        QFETCH(bool, walksOnSqlite);
        const bool ownFirst = picks;
        if (walksOnSqlite && !db.isPostgres())
            picks = false;
        PagedQuery joined = groupNamed(false);
        joined.orderBy = orderBy;
        PagedQuery picking = groupNamed(true);
        picking.orderBy = orderBy;
        ListFilter f;
        f.where = filter;

        using Page = QVector<QVector<QVariant>>;
        QList<QList<Page>> walks;
        QList<QStringList> pageTexts;
        for (const PagedQuery& q : {joined, picking}) {
            RecordingConn conn;
            ListPager p(conn);
            p.setQuery(q);
            p.setFilter(f);
            p.setSearch(fields, typed);
            if (!sortExpr.isEmpty())
                p.setSort(sortExpr, sortDesc);
            p.setPageSize(10);
            QList<Page> walk;
            auto step = [&](bool ok) {
                if (ok) {
                    walk.append(p.rows());
                    walk.last().prepend({p.page(), p.rowCount(), p.columns().join(QLatin1Char(','))});
                }
                return ok;
            };
            // The last page, two back, an OFFSET jump to the fourth page, forward again.
            const bool walked = step(p.refresh()) && step(p.nextPage()) && step(p.nextPage()) && step(p.lastPage())
                                && step(p.previousPage()) && step(p.previousPage()) && step(p.goToPage(3))
                                && step(p.nextPage()) && step(p.firstPage());
            QVERIFY2(walked, qPrintable(p.lastError()));
            QVERIFY2(p.pages() >= 5, qPrintable(QString::number(p.pages())));
            walks.append(walk);
            pageTexts.append(conn.texts.filter(QStringLiteral(" LIMIT ")));
        }
        QCOMPARE(walks[1], walks[0]);
        QCOMPARE(pageTexts[1].size(), 9);
        for (const QString& text : pageTexts[0])
            QVERIFY(!text.contains(QStringLiteral("(SELECT a.* FROM")));
        for (const QString& text : pageTexts[1]) {
            // A jump past the second page passes over the rows before it by their keys alone.
            if (skipsPages(text))
                QVERIFY2(text.section(QStringLiteral(") SELECT "), 0, 0).contains(QStringLiteral("JOIN dian.lei s")) != ownFirst,
                         qPrintable(text));
            else
                QVERIFY2(text.contains(QStringLiteral("(SELECT a.* FROM dian.shangpin")) == picks, qPrintable(text));
        }
    }

    // A list whose figure is a grouped pass over other rows (here: how many
    // products of the account share the row's name) shows the same pages
    // whether every page reads the pass over all keys or only over the keys
    // it picked first (pageFrom), walked both ways, read backwards from the
    // end and jumped into; ties in the order, rows without a name (no figure
    // row) and the account's other rows are in the set. Every page in an
    // order of the list's own columns picks its keys first; an order or
    // filter that the list's own rows cannot decide reads the whole pass.
    void pagesReadTheFiguresOfTheirOwnKeys_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("sortExpr");
        QTest::addColumn<bool>("sortDesc");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("picks");
        QTest::newRow("key") << "" << "" << false << "" << "" << true;
        QTest::newRow("key descending") << "a.spid DESC" << "" << false << "" << "" << true;
        QTest::newRow("filtered and searched on own columns") << "" << "" << false << "品1" << "a.guige IS NOT NULL" << true;
        QTest::newRow("name with ties and NULLs") << "a.spming" << "" << false << "" << "" << true;
        QTest::newRow("header sort on the figure, ties") << "" << "COALESCE(t.n,0)" << true << "" << "" << false;
        QTest::newRow("filter on the figure") << "" << "" << false << "" << "t.n > 10" << false;
    }
    void pagesReadTheFiguresOfTheirOwnKeys()
    {
        QFETCH(QString, orderBy);
        QFETCH(QString, sortExpr);
        QFETCH(bool, sortDesc);
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(bool, picks);
        const QString pass = QStringLiteral(" LEFT JOIN (SELECT g.spid, count(*) AS n FROM dian.shangpin g JOIN dian.shangpin h "
                                            "ON h.userid=g.userid AND h.spming=g.spming WHERE g.userid=:userid%1 "
                                            "GROUP BY g.spid) t ON t.spid=a.spid");
        PagedQuery whole = baseQuery();
        whole.columns += QStringLiteral(", COALESCE(t.n,0) AS same");
        whole.countFrom = QStringLiteral("dian.shangpin a");
        whole.from = whole.countFrom + pass.arg(QString());
        whole.outerAliases = {QStringLiteral("t")};
        whole.orderBy = orderBy;
        PagedQuery narrowed = whole;
        narrowed.pageFrom = whole.countFrom + pass.arg(QStringLiteral(" AND g.spid IN ") + kPageKeys);
        ListFilter f;
        f.where = filter;

        using Page = QVector<QVector<QVariant>>;
        QList<QList<Page>> walks;
        QList<QStringList> pageTexts;
        QList<QVector<QVariant>> everyRow;
        int pages = 0;
        for (const PagedQuery& q : {whole, narrowed}) {
            RecordingConn conn;
            ListPager p(conn);
            p.setQuery(q);
            p.setFilter(f);
            p.setSearch({QStringLiteral("a.spming")}, typed);
            if (!sortExpr.isEmpty())
                p.setSort(sortExpr, sortDesc);
            p.setPageSize(7);
            QList<Page> walk;
            auto step = [&](bool ok) {
                if (ok) {
                    walk.append(p.rows());
                    walk.last().prepend({p.page(), p.rowCount()});
                }
                return ok;
            };
            QVERIFY2(step(p.refresh()), qPrintable(p.lastError()));
            QVERIFY2(p.pages() >= 4, qPrintable(QString::number(p.pages())));
            pages = p.pages();
            // Forward to the end, back to the start, the last page, an OFFSET jump and on.
            while (p.page() < p.pages() - 1)
                QVERIFY2(step(p.nextPage()), qPrintable(p.lastError()));
            while (p.page() > 0)
                QVERIFY2(step(p.previousPage()), qPrintable(p.lastError()));
            QVERIFY(step(p.lastPage()) && step(p.goToPage(2)) && step(p.nextPage()) && step(p.firstPage()));
            walks.append(walk);
            pageTexts.append(conn.texts.filter(QStringLiteral(" LIMIT ")));
            if (everyRow.isEmpty()) {
                CAdoConn plain;
                QVERIFY(plain.ForEach(p.allRowsSql(), [&](const QSqlRecord& r) {
                    everyRow.append({r.value(0), r.value(r.count() - 1)});
                    return true;
                }));
            }
        }
        QCOMPARE(walks[1], walks[0]);
        // The forward walk is the whole ordered set with its figures, each row once.
        QList<QVector<QVariant>> forward;
        for (int i = 0; i < pages; ++i)
            for (int r = 1; r < walks[1][i].size(); ++r)
                forward.append({walks[1][i][r].first(), walks[1][i][r].last()});
        QCOMPARE(forward, everyRow);
        bool someFigure = false;
        for (const auto& row : everyRow)
            someFigure = someFigure || row.last().toInt() > 1;
        QVERIFY(someFigure);
        // A jump past the second page picks its keys first either way, and
        // reads the figures of those keys alone where the list can.
        for (const QString& text : pageTexts[0])
            QVERIFY2(text.contains(QStringLiteral("mirl_page")) == skipsPages(text), qPrintable(text));
        for (const QString& text : pageTexts[1])
            QVERIFY2(text.startsWith(QStringLiteral("WITH mirl_page")) == (picks || skipsPages(text)), qPrintable(text));
        for (const QString& text : pageTexts[1].filter(QStringLiteral("WITH mirl_page")))
            QVERIFY2(text.contains(QStringLiteral("g.spid IN ") + kPageKeys), qPrintable(text));
    }

    // Page N at its place after every read, whatever another computer has
    // changed before it since the page was read: a row added before the
    // page, one deleted before it, one renamed from after the page to before
    // it. Each read (the page read again, a title click, each page button)
    // shows the rows that page holds in the whole set as it stands then, and
    // counts the set again; in orders with ties and NULLs, through the joins
    // or picked from the list's own table first. Past the second page a read
    // passes over the rows before it by their keys alone, never whole rows.
    void pageAtItsPlaceAfterAChange_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("picking");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("read");
        const QList<QPair<const char*, const char*>> orders{{"key", ""},
                                                             {"key descending", "a.spid DESC"},
                                                             {"name with NULLs", "a.spming"},
                                                             {"name descending", "a.spming DESC"},
                                                             {"group with ties", "a.guige"}};
        for (const auto& [name, order] : orders)
            for (const bool picking : {false, true})
                for (const char* change : {"added", "deleted", "renamed", "added on the same connection"})
                    for (const char* read : {"again", "title", "next", "previous", "first", "last"})
                        QTest::addRow("%s%s, %s, %s", name, picking ? ", own rows first" : "", change, read)
                            << QString::fromLatin1(order) << picking << QString::fromLatin1(change) << QString::fromLatin1(read);
    }
    void pageAtItsPlaceAfterAChange()
    {
        QFETCH(QString, order);
        QFETCH(bool, picking);
        QFETCH(QString, change);
        QFETCH(QString, read);
        // An account of its own, whose rows the test changes.
        theApp.m_strUserId = QStringLiteral("4");
        const auto back = qScopeGuard([] { theApp.m_strUserId = QStringLiteral("1"); });
        CAdoConn another(QStringLiteral("another"));
        QVERIFY(another.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid")));
        const auto add = [&](const QVariant& name, const QVariant& group) {
            return another.Insert(QStringLiteral("dian.shangpin"), {{"userid", 4}, {"spming", name}, {"guige", group}},
                                  QStringLiteral("spid"));
        };
        for (int i = 0; i < 47; ++i)
            QVERIFY(add(i % 6 == 0 ? QVariant() : QVariant(QStringLiteral("品%1").arg(i % 11, 2, 10, QLatin1Char('0'))),
                        i % 4 == 0 ? QVariant() : QVariant(QString::number(i % 3)))
                    > 0);
        PagedQuery q = groupNamed(picking);
        q.orderBy = order;
        const int size = 5, place = 4;
        RecordingConn conn;
        ListPager p(conn);
        p.setQuery(q);
        p.setPageSize(size);
        QVERIFY2(p.refresh(place), qPrintable(p.lastError()));
        const QList<qint64> before = allIds(p);
        QCOMPARE(pageIds(p), before.mid(place * size, size));

        // On the other connection: the change, before the page in the list's order.
        const auto nameOf = [&](qint64 spid) {
            return another.Scalar(Sql("SELECT spming FROM dian.shangpin WHERE userid=:userid AND spid=:spid").bind("spid", spid));
        };
        const auto groupOf = [&](qint64 spid) {
            return another.Scalar(Sql("SELECT guige FROM dian.shangpin WHERE userid=:userid AND spid=:spid").bind("spid", spid));
        };
        if (change == QLatin1String("added")) {
            // The first row's twin: it sorts right after it (at the end in key order).
            QVERIFY(add(nameOf(before[0]), groupOf(before[0])) > 0);
        } else if (change == QLatin1String("added on the same connection")) {
            // Written by this program on the connection the list reads on,
            // which no other connection's mark of the file shows.
            CAdoConn mine;
            QVERIFY(mine.Insert(QStringLiteral("dian.shangpin"),
                                {{"userid", 4}, {"spming", nameOf(before[0])}, {"guige", groupOf(before[0])}},
                                QStringLiteral("spid"))
                    > 0);
        } else if (change == QLatin1String("deleted")) {
            QVERIFY(another.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid AND spid=:spid").bind("spid", before[2])));
        } else {
            // A row from after the page takes the first row's name and group.
            QVERIFY(another.ExecuteSQL(Sql("UPDATE dian.shangpin SET spming=:name, guige=:grp WHERE userid=:userid AND spid=:spid")
                                           .bind("name", nameOf(before[0]))
                                           .bind("grp", groupOf(before[0]))
                                           .bind("spid", before[(place + 2) * size + 1])));
        }

        conn.texts.clear();
        int expected = place;
        bool ok = false;
        if (read == QLatin1String("again")) {
            ok = p.refresh(place);
        } else if (read == QLatin1String("title")) {
            p.setSort(order.startsWith(QLatin1String("a.spming")) ? QStringLiteral("a.guige") : QStringLiteral("a.spming"), false);
            ok = p.refresh(place);
        } else if (read == QLatin1String("next")) {
            ok = p.nextPage();
            expected = place + 1;
        } else if (read == QLatin1String("previous")) {
            ok = p.previousPage();
            expected = place - 1;
        } else if (read == QLatin1String("first")) {
            ok = p.firstPage();
            expected = 0;
        } else {
            ok = p.lastPage();
        }
        QVERIFY2(ok, qPrintable(p.lastError()));
        const QList<qint64> now = allIds(p);
        if (read == QLatin1String("last"))
            expected = int((now.size() - 1) / size);
        QCOMPARE(p.page(), expected);
        QCOMPARE(pageIds(p), now.mid(expected * size, size));
        QCOMPARE(p.rowCount(), qint64(now.size()));
        QCOMPARE(p.pages(), int((now.size() + size - 1) / size));
        for (const QString& text : conn.texts.filter(QStringLiteral(" LIMIT ")))
            QVERIFY2(!skipsPages(text) || text.startsWith(QStringLiteral("WITH mirl_page(mirl_k) AS (SELECT a.spid FROM")),
                     qPrintable(text));
        QVERIFY(another.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid")));
    }

    // A page deep in a list of product figures, in an order of the
    // products' own columns, picks its keys by walking the products' index
    // of that order alone, past the products the list leaves out (no stock
    // row, a category that is gone), set apart first; it shows what that
    // page of the whole ordered set holds, from the start and from the end,
    // over names that tie, are empty and NULL. The first pages test the
    // rows they pass over, as before. Without the query's needs each
    // product is looked up in the list's join, and pages in the key's order
    // walk nothing; with them the products are set apart the engine's way,
    // and on SQLite a deep page in key order walks too; with a condition of
    // the query's that the needs do not cover, each is looked up again.
    void ownRowsWalkShowsTheListedRows_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("needs");
        for (const char* needs : {"none", "all", "not the filter"}) {
            QTest::addRow("name, needs %s", needs) << "b.spming" << false << needs;
            QTest::addRow("name descending, needs %s", needs) << "b.spming" << true << needs;
            QTest::addRow("code, needs %s", needs) << "b.bianma" << false << needs;
            QTest::addRow("key, needs %s", needs) << "" << false << needs;
        }
    }
    void ownRowsWalkShowsTheListedRows()
    {
        QFETCH(QString, sort);
        QFETCH(bool, descending);
        QFETCH(QString, needs);
        theApp.m_strUserId = QStringLiteral("5");
        const auto back = qScopeGuard([] { theApp.m_strUserId = QStringLiteral("1"); });
        CAdoConn conn;
        for (const char* table : {"dian.kucun", "dian.shangpin", "dian.lei"})
            QVERIFY(conn.ExecuteSQL(Sql(QStringLiteral("DELETE FROM %1 WHERE userid=:userid").arg(QLatin1String(table)))));
        const qint64 kept = conn.Insert(QStringLiteral("dian.lei"), {{"userid", 5}, {"lei", QStringLiteral("饮料")}}, "leiid");
        QVERIFY(kept > 0);
        for (int i = 0; i < 61; ++i) {
            const QVariant name = i % 9 == 0 ? QVariant() : i % 13 == 0 ? QVariant(QString()) : QVariant(QStringLiteral("品%1").arg(i % 7));
            // Every seventh product has no stock row, every eleventh a category that is gone.
            const qint64 spid = conn.Insert(QStringLiteral("dian.shangpin"),
                                            {{"userid", 5}, {"spming", name}, {"bianma", QStringLiteral("B%1").arg(i % 5)},
                                             {"leiid", i % 11 == 3 ? kept + 1000 : kept}},
                                            QStringLiteral("spid"));
            QVERIFY(spid > 0);
            if (i % 7 != 2)
                QVERIFY(conn.Insert(QStringLiteral("dian.kucun"), {{"userid", 5}, {"spid", spid}, {"kucun", i}}, "kcid") > 0);
        }
        PagedQuery q;
        q.columns = QStringLiteral("b.spid, b.spming, b.bianma, c.lei, a.kucun");
        q.from = QStringLiteral("dian.shangpin b JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                                "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=b.leiid");
        q.where = QStringLiteral("b.userid=:userid");
        q.orderBy = QStringLiteral("b.spid");
        q.key = QStringLiteral("b.spid");
        q.ownRows = QStringLiteral("dian.shangpin b");
        q.ownKey = QStringLiteral("b.spid");
        if (needs != QLatin1String("none"))
            q.ownNeeds = {{QStringLiteral("dian.kucun a"), QStringLiteral("a.spid"), QStringLiteral("spid"), {}},
                          {QStringLiteral("dian.lei c"), QStringLiteral("c.leiid"), QStringLiteral("leiid"), {}}};
        // Every product's code passes: the same rows, which the needs do not decide.
        if (needs == QLatin1String("not the filter"))
            q.where += QStringLiteral(" AND b.bianma<>'B9'");
        const bool apart = needs == QLatin1String("all");
        const int size = 4;
        RecordingConn recording;
        ListPager p(recording);
        p.setQuery(q);
        if (!sort.isEmpty())
            p.setSort(sort, descending);
        p.setPageSize(size);
        QVERIFY2(p.refresh(), qPrintable(p.lastError()));
        const QList<qint64> all = allIds(p);
        QCOMPARE(p.rowCount(), qint64(all.size()));
        QVERIFY(all.size() < 61 && all.size() > 40);
        int walked = 0, setApart = 0;
        // Each page jumped to at its place (the count before known), from
        // the first page and from the last.
        for (const bool fromTheEnd : {false, true}) {
            for (int at = 0; at < p.pages(); ++at) {
                QVERIFY(fromTheEnd ? p.lastPage() : p.firstPage());
                recording.texts.clear();
                QVERIFY2(p.goToPage(at), qPrintable(p.lastError()));
                QCOMPARE(p.page(), at);
                QCOMPARE(pageIds(p), all.mid(at * size, size));
                walked += int(recording.texts.filter(QStringLiteral("mirl_out")).size());
                setApart += int(recording.texts.filter(QStringLiteral("mirl_out0(")).size());
            }
        }
        // Deep pages walk the own rows on either engine, in the key's order
        // only where the needs set them apart on SQLite (else the rows that
        // decide the list walk in it for less); the first two never.
        QCOMPARE(walked > 0, !sort.isEmpty() || (apart && recording.engine() == Engine::SQLite));
        QCOMPARE(setApart, apart ? walked : 0);
        QVERIFY(p.goToPage(1));
        QVERIFY(recording.texts.filter(QStringLiteral("mirl_out")).isEmpty());
    }

    // The count is read again at every read of a page: a page between the
    // first and the last shows before it (its request read on any
    // connection), the last page and a page past the end count at once.
    void countReadAtEveryPage()
    {
        theApp.m_strUserId = QStringLiteral("4");
        const auto back = qScopeGuard([] { theApp.m_strUserId = QStringLiteral("1"); });
        CAdoConn another(QStringLiteral("another"));
        QVERIFY(another.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid")));
        const auto add = [&](int n) {
            for (int i = 0; i < n; ++i)
                QVERIFY(another.Insert(QStringLiteral("dian.shangpin"), {{"userid", 4}, {"spming", QStringLiteral("品")}}, "spid") > 0);
        };
        add(23);
        CAdoConn conn;
        ListPager p(conn);
        p.setQuery(baseQuery());
        p.setPageSize(5);
        QVERIFY(p.refresh(2));
        QCOMPARE(p.statusText(), QStringLiteral("总记录:23条,5页,每页显示5,当前第3页"));
        add(2);
        QVERIFY(p.readPage(3));
        QVERIFY(!p.countKnown());
        QCOMPARE(p.statusText(), QStringLiteral("总记录:正在统计…,每页显示5,当前第4页"));
        QVERIFY(p.hasNextPage());
        const ListCount c = ListPager::readCount(another, p.countRequest());
        QVERIFY(p.setCount(c));
        QCOMPARE(p.statusText(), QStringLiteral("总记录:25条,5页,每页显示5,当前第4页"));
        add(1);
        QVERIFY(p.readPage(ListPager::kLastPage));
        QVERIFY(p.countKnown());
        QCOMPARE(p.statusText(), QStringLiteral("总记录:26条,6页,每页显示5,当前第6页"));
        QCOMPARE(p.rows().size(), 1);
        QVERIFY(another.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid AND spid > (SELECT min(spid) + 8 FROM dian.shangpin WHERE userid=:userid)")));
        QVERIFY(p.readPage(4));
        QVERIFY(p.countKnown());
        QCOMPARE(p.statusText(), QStringLiteral("总记录:9条,2页,每页显示5,当前第2页"));
        QCOMPARE(p.rows().size(), 4);
        QVERIFY(another.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid")));
    }

    // A row of the page on screen deleted (as on another screen) before the
    // page is read again: the rows after it move up, as a page counted from
    // the start shows them; the last page's rows all gone: the new last page.
    void pageReadAgainAfterADelete_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("key") << "";
        QTest::newRow("name with NULLs") << "a.spming";
    }
    void pageReadAgainAfterADelete()
    {
        QFETCH(QString, order);
        // An account of its own, whose rows the test deletes.
        theApp.m_strUserId = QStringLiteral("3");
        const auto back = qScopeGuard([] { theApp.m_strUserId = QStringLiteral("1"); });
        CAdoConn conn;
        const int size = 10;
        for (int i = 0; i < 45; ++i)
            QVERIFY(conn.Insert(QStringLiteral("dian.shangpin"),
                                {{"userid", 3}, {"spming", i % 4 == 0 ? QVariant() : QVariant(QStringLiteral("品%1").arg(i % 9))}},
                                QStringLiteral("spid"))
                    > 0);
        ListPager p(conn);
        PagedQuery q = baseQuery();
        q.orderBy = order;
        p.setQuery(q);
        p.setPageSize(size);
        QVERIFY(p.refresh() && p.goToPage(2));
        const QList<qint64> page = pageIds(p);
        const auto remove = [&](const QList<qint64>& ids) {
            for (const qint64 id : ids)
                QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid AND spid=:id").bind("id", id)));
        };
        // The page's first row and one further down.
        remove({page[0], page[4]});
        QVERIFY2(p.refresh(2), qPrintable(p.lastError()));
        QCOMPARE(p.page(), 2);
        QCOMPARE(pageIds(p), allIds(p).mid(2 * size, size));
        // Every row from the third page on: the second page is the last.
        QVERIFY(p.goToPage(4));
        QList<qint64> fromThird = allIds(p).mid(2 * size);
        remove(fromThird);
        QVERIFY2(p.refresh(4), qPrintable(p.lastError()));
        QCOMPARE(p.page(), 1);
        QCOMPARE(pageIds(p), allIds(p).mid(size, size));
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid")));
    }

    void statusTextAndFilter()
    {
        CAdoConn conn;
        ListPager p(conn);
        p.setQuery(baseQuery());
        p.setPageSize(100);
        QVERIFY(p.refresh());
        QCOMPARE(p.statusText(), QStringLiteral("总记录:259条,3页,每页显示100,当前第1页"));
        QVERIFY(p.nextPage());
        QCOMPARE(p.statusText(), QStringLiteral("总记录:259条,3页,每页显示100,当前第2页"));
        ListFilter f;
        f.where = QStringLiteral("a.guige = :f_grp");
        f.bind(QStringLiteral("f_grp"), QStringLiteral("2"));
        p.setFilter(f);
        QVERIFY(p.refresh());
        QCOMPARE(p.rowCount(), conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid AND guige='2'")).toLongLong());
        p.setFilter({});
        p.setSearch({QStringLiteral("a.spming")}, QStringLiteral("zzz"));
        QVERIFY(p.refresh());
        QCOMPARE(p.statusText(), QStringLiteral("总记录:0条,0页,每页显示100,当前第1页"));
        QVERIFY(p.rows().isEmpty());
        QVERIFY(p.nextPage());
        QVERIFY(p.rows().isEmpty());
    }
};

MIRL_TEST_GUILESS_MAIN(TestListPager)
#include "tst_listpager.moc"
