// The count and totals of a list read after its first page, on both engines:
// the page shows before the count (held back on its thread), pages turn
// meanwhile, the count and totals once filled are those of a whole refresh,
// a count of an earlier set is never shown, a failed count is told and the
// page stays, and a screen closed while counting leaves no thread reading
// and no connection behind.
#include "ProductsList.h"
#include "app/MirlApp.h"
#include "controls/ListCounter.h"
#include "controls/ListPager.h"
#include "controls/ui/ListFrame.h"
#include "data/Database.h"
#include "support/CountGate.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>

namespace {
QPushButton* pageButton(CListFrame& f, const QString& tip)
{
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->toolTip() == tip)
            return b;
    return nullptr;
}
}

// Whether a count has begun on a counting thread since reset(): the page
// statement of begunSpec() waits in its column `begun` (5 s at most) for one
// to begin, and reads 1 where one had, 0 where none came. A count started
// only after the page would find its statement long over. SQLite: a
// function of the test's on the window thread's connection; PostgreSQL: a
// function that looks for a row the counting thread writes.
class CountBegun {
public:
    explicit CountBegun(bool postgres) : m_postgres(postgres)
    {
        if (!m_postgres) {
            auto* lite = static_cast<sqlite3*>(const_cast<void*>(TestDb::handleOf(Database::centralName())));
            QVERIFY(lite);
            QCOMPARE(sqlite3_create_function_v2(lite, "mirl_count_begun", 0, SQLITE_UTF8, nullptr, &waitSqlite, nullptr, nullptr,
                                                nullptr),
                     SQLITE_OK);
            return;
        }
        QSqlQuery q(Database::connection(Database::centralName()));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS public.mirl_count_begun (n int)")));
        QVERIFY(q.exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION public.mirl_count_begun() RETURNS int LANGUAGE plpgsql VOLATILE AS $$ "
            "DECLARE waited int := 0; BEGIN LOOP "
            "IF EXISTS (SELECT 1 FROM public.mirl_count_begun) THEN RETURN 1; END IF; "
            "IF waited >= 500 THEN RETURN 0; END IF; PERFORM pg_sleep(0.01); waited := waited + 1; END LOOP; END $$")));
    }
    // The list of the tests' products reading the column.
    ListSpec spec() const
    {
        ListSpec s = productslist::spec();
        s.query.columns += m_postgres ? QStringLiteral(", public.mirl_count_begun() AS begun") : QStringLiteral(", mirl_count_begun() AS begun");
        s.columns.append({QStringLiteral("begun"), QString(), 0});
        return s;
    }
    void reset()
    {
        if (!m_postgres) {
            s_begun = false;
            return;
        }
        QSqlQuery q(Database::connection(Database::centralName()));
        QVERIFY(q.exec(QStringLiteral("DELETE FROM public.mirl_count_begun")));
    }
    // On the counting thread, as a count comes to the gate.
    void begin()
    {
        if (!m_postgres) {
            std::lock_guard<std::mutex> lock(s_lock);
            s_begun = true;
            s_began.notify_all();
            return;
        }
        const QString name = QStringLiteral("mirl_count_begun");
        QString error;
        if (!Database::isOpen(name) && !Database::openCentral(name, &error))
            qWarning("%s", qPrintable(error));
        QSqlQuery q(Database::connection(name));
        if (!q.exec(QStringLiteral("INSERT INTO public.mirl_count_begun VALUES (1)")))
            qWarning("%s", qPrintable(q.lastError().text()));
    }
    // The column of every row on the page: 1 each where the count had begun.
    static QList<int> read(ListPager& p)
    {
        QList<int> out;
        for (const auto& r : p.rows())
            out << r[p.columnIndex(QStringLiteral("begun"))].toInt();
        return out;
    }

private:
    static void waitSqlite(sqlite3_context* context, int, sqlite3_value**)
    {
        std::unique_lock<std::mutex> lock(s_lock);
        const bool begun = s_began.wait_for(lock, std::chrono::seconds(5), [] { return s_begun.load(); });
        sqlite3_result_int(context, begun ? 1 : 0);
    }
    bool m_postgres;
    static inline std::mutex s_lock;
    static inline std::condition_variable s_began;
    static inline std::atomic<bool> s_begun{false};
};

class TestListCount : public QObject {
    Q_OBJECT
    TestDb db;

    static ListSpec spec() { return productslist::spec(); }

    // A write of a listed product that changes nothing the list shows (a
    // write of the same value may write nothing at all: SQLite leaves a row
    // whose values stay as they were untouched).
    static Sql touch()
    {
        return Sql("UPDATE dian.shangpin SET chandi=CASE WHEN chandi='甲' THEN '乙' ELSE '甲' END "
                   "WHERE userid=:userid AND spming='商品00'");
    }

    static QString cell(CListFrame& f, int row, int column)
    {
        return f.grid()->model()->index(row, column).data().toString();
    }

    // What a whole refresh (count, then page) gives for `typed`: status and totals.
    static QPair<QString, QString> counted(const QString& typed)
    {
        CAdoConn conn;
        ListPager p(conn);
        p.setSpec(spec());
        p.setSearch(spec().searchFields, typed);
        if (!p.refresh())
            return {};
        return {p.statusText(), QString::asprintf("%2.2f", p.total(QStringLiteral("linshou")).toDouble())};
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = QStringLiteral("系统管理员");
        productslist::seedWithOtherAccount();
    }
    void cleanupTestCase() { db.tearDown(); }

    // The page first, with the count held back: the status says it is
    // counting and the totals row is empty. Where something the list reads
    // was written since the page on screen was read (here a row of the
    // account that it does not show; on SQLite a row of another account as
    // well, whose store file is the same), each page button reads its page
    // and counts the list again (held back too), the counts of the pages
    // before never showing, and a turn past the end counts at once, as it
    // must to find the last page, its totals following. Where nothing was
    // written (on PostgreSQL another account's rows are not the list's),
    // ▶ and ◀ turn from the page's edge and the count under way stands for
    // the page turned to; ▶ on the last page leaves it. Once released,
    // status and totals are those of a whole refresh, on the page turned
    // to; the last page counts at once.
    void pageBeforeCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<bool>("secondPage");
        QTest::addColumn<QString>("written");
        for (const char* w : {"the account's row written elsewhere", "another account's row written elsewhere", "nothing written"}) {
            QTest::addRow("all, three pages, %s", w) << QString() << QStringLiteral("商品24") << 10 << true << QString::fromUtf8(w);
            QTest::addRow("one full page, %s", w) << QStringLiteral("商品1") << QStringLiteral("商品19") << 10 << false << QString::fromUtf8(w);
            QTest::addRow("part of a page, %s", w) << QStringLiteral("商品2") << QStringLiteral("商品24") << 5 << false << QString::fromUtf8(w);
            QTest::addRow("nothing, %s", w) << QStringLiteral("无此商品") << QString() << 0 << false << QString::fromUtf8(w);
        }
    }
    void pageBeforeCount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, firstName);
        QFETCH(int, pageRows);
        QFETCH(bool, secondPage);
        QFETCH(QString, written);
        const auto whole = counted(typed);
        QVERIFY(!whole.first.isEmpty());
        ScriptedPrompter prompter;
        CountGate gate;
        CListFrame f(spec());
        QSignalSpy filled(&f, &CListFrame::counted);
        f.searchEdit()->setText(typed);
        f.ApplySearchText();
        QVERIFY(gate.reached());
        QVERIFY(f.isCounting());
        QCOMPARE(f.grid()->model()->rowCount(), pageRows + 1);
        if (pageRows > 0)
            QCOMPARE(cell(f, 0, 2), firstName);
        QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:正在统计…,每页显示10,当前第1页"));
        QCOMPARE(cell(f, pageRows, 0), QStringLiteral("  合计:"));
        QCOMPARE(cell(f, pageRows, 3), QString());
        QCOMPARE(pageButton(f, QStringLiteral("最后一页"))->isEnabled(), pageRows > 0);
        QCOMPARE(pageButton(f, QStringLiteral("下一页"))->isEnabled(), pageRows == 10);

        // A row written on another connection, not listed: a warehouse of
        // the account, or another account's product.
        CAdoConn other(QStringLiteral("other"));
        const bool ours = written.startsWith(QLatin1String("the account's"));
        const bool theirs = written.startsWith(QLatin1String("another"));
        static int warehouses = 0;
        const auto write = [&] {
            if (ours)
                QVERIFY(other.ExecuteSQL(
                    Sql("INSERT INTO dian.cangku (userid, cangku) VALUES (:userid, :name)").bind("name", QStringLiteral("仓%1").arg(++warehouses))));
            if (theirs)
                QVERIFY(other.ExecuteSQL(Sql("UPDATE dian.shangpin SET linshou=linshou+1 WHERE userid=:userid + 1")));
        };
        // Whether the turn kept the count under way; a turn that did not
        // counts again.
        const bool sqlite = TestDb::engineLabel() == QLatin1String("sqlite");
        const bool keeps = !ours && !(theirs && sqlite);
        const auto kept = [&] {
            const bool k = f.pager().keptCount();
            [&] { QCOMPARE(k, keeps); }();
            return k;
        };
        QString status = whole.first;
        if (secondPage) {
            write();
            f.OnNextPage();
            if (!kept())
                QVERIFY(gate.reached());
            QCOMPARE(f.pager().page(), 1);
            QCOMPARE(cell(f, 0, 2), QStringLiteral("商品14"));
            QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:正在统计…,每页显示10,当前第2页"));
            write();
            f.OnPrevPage();
            if (!kept())
                QVERIFY(gate.reached());
            QCOMPARE(cell(f, 0, 2), QStringLiteral("商品24"));
            write();
            f.OnNextPage();
            if (!kept())
                QVERIFY(gate.reached());  // its count is held as well
            QVERIFY(f.isCounting());
            QCOMPARE(filled.count(), 0);
            gate.release(4);
            QVERIFY(f.waitForCount());
            ListCounter::waitForAll();
            QCoreApplication::processEvents();  // whatever the older counts posted (every count has ended)
            status.replace(QStringLiteral("当前第1页"), QStringLiteral("当前第2页"));
        } else {
            write();
            f.OnNextPage();
            QCOMPARE(f.pager().page(), 0);
            if (pageRows > 0)
                QCOMPARE(cell(f, 0, 2), firstName);
            if (kept()) {
                // The last page stays, the count under way with it.
                QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:正在统计…,每页显示10,当前第1页"));
            } else {
                // Past the end: counted at once, and the last page stays; its
                // totals follow from the counting thread. The count started
                // beside the page, stale once the read found the end, may
                // have come to the gate as well.
                QCOMPARE(f.statusLabel()->text(), status);
                QCOMPARE(cell(f, pageRows, 3), QString());
                QVERIFY(gate.reached());
            }
            gate.release(3);
            QVERIFY(f.waitForCount());
            ListCounter::waitForAll();
            QCoreApplication::processEvents();
        }
        QCOMPARE(filled.count(), 1);
        QCOMPARE(f.statusLabel()->text(), status);
        QCOMPARE(cell(f, pageRows, 3), whole.second);
        QVERIFY(pageButton(f, QStringLiteral("最后一页"))->isEnabled() == (pageRows > 0));
        f.OnLastPage();  // counted at once, the totals after
        QVERIFY(gate.reached());
        gate.release();
        QVERIFY(f.waitForCount());
        QCOMPARE(filled.count(), 2);
        QVERIFY(!f.isCounting());
        if (secondPage) {
            QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:25条,3页,每页显示10,当前第3页"));
            QCOMPARE(cell(f, 4, 2), QStringLiteral("商品00"));
        } else {
            QCOMPARE(f.statusLabel()->text(), whole.first);
        }
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.last()));
    }

    // A read at the page's place hands its count over before its page's
    // statement runs (ListPager::setCountStart): here the count is read
    // there and then, and a product written after it on another connection,
    // which the page then shows; the count taken is the read's, of the set
    // as it stood. The last page hands its totals alone (it counts at
    // once); a read past the end and a read that fails leave what they
    // handed stale, the count on screen standing after a failure; a turn from
    // the page's edge hands nothing over, and without the hook the count is
    // left to read as before.
    void countHandedBeforeThePage_data()
    {
        QTest::addColumn<QString>("read");
        for (const char* r : {"re-read", "next after a write", "last page", "past the end", "failed", "turn from the edge", "no hook"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void countHandedBeforeThePage()
    {
        QFETCH(QString, read);
        CAdoConn conn, other(QStringLiteral("other"));
        ListPager p(conn);
        p.setSpec(spec());
        QVERIFY(p.refresh());
        const bool writes = read == QLatin1String("re-read") || read == QLatin1String("next after a write");
        QList<CountRequest> handed;
        QString shownThen;  // the first product on screen as the count was handed over
        ListCount early;
        if (read != QLatin1String("no hook"))
            p.setCountStart([&](const CountRequest& r) {
                handed << r;
                shownThen = p.rows().first().value(1).toString();
                early = ListPager::readCount(other, r);
                if (writes)
                    QVERIFY(other.ExecuteSQL(Sql("INSERT INTO dian.shangpin (userid, spming, linshou) VALUES (:userid, '商品99', 1)")));
            });
        const auto cleanUp = qScopeGuard([&] { QVERIFY(other.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid AND spming='商品99'"))); });
        bool ok = false;
        if (read == QLatin1String("re-read") || read == QLatin1String("no hook")) {
            ok = p.readPage(0);
        } else if (read == QLatin1String("next after a write")) {
            QVERIFY(other.ExecuteSQL(touch()));
            ok = p.readPage(1);
        } else if (read == QLatin1String("last page")) {
            ok = p.readPage(ListPager::kLastPage);
        } else if (read == QLatin1String("past the end")) {
            p.setSearch(spec().searchFields, QStringLiteral("商品2"));  // five products: one page
            ok = p.readPage(1);
        } else if (read == QLatin1String("failed")) {
            p.setSort(QStringLiteral("a.no_such_column"), false);
            ok = p.readPage(0);
        } else {
            ok = p.readPage(1);
        }
        QCOMPARE(ok, read != QLatin1String("failed"));
        if (read == QLatin1String("no hook")) {
            QVERIFY(!p.countKnown());
            return;
        }
        if (read == QLatin1String("turn from the edge")) {
            // Nothing written, SQLite always turns so; PostgreSQL where the
            // server saw no commit meanwhile (the suite's other databases
            // commit all the while), else it reads the page at its place.
            if (TestDb::engineLabel() == QLatin1String("sqlite"))
                QVERIFY(p.keptCount());
            QCOMPARE(handed.size(), p.keptCount() ? 0 : 1);
            return;
        }
        QCOMPARE(handed.size(), 1);
        QCOMPARE(shownThen, QStringLiteral("商品24"));  // the page before, not yet read again
        QVERIFY2(early.ok, qPrintable(early.error));
        QVERIFY(handed.first().totals);
        if (read == QLatin1String("last page")) {
            QVERIFY(handed.first().counted);  // counted with the page: the totals alone
            QVERIFY(p.countKnown());
            QVERIFY(p.setCount(early));
            QCOMPARE(QString::asprintf("%2.2f", p.total(QStringLiteral("linshou")).toDouble()), QStringLiteral("312.50"));
            QCOMPARE(p.statusText(), QStringLiteral("总记录:25条,3页,每页显示10,当前第3页"));
            return;
        }
        QVERIFY(!handed.first().counted);
        if (read == QLatin1String("past the end") || read == QLatin1String("failed")) {
            QVERIFY(!p.isCurrent(handed.first()));
            QVERIFY(!p.setCount(early));
            QVERIFY(p.countKnown());  // counted at once to find the end, or the count on screen
            QCOMPARE(p.page(), 0);
            QCOMPARE(p.rowCount(), read == QLatin1String("failed") ? 25 : 5);
            if (read == QLatin1String("failed"))
                QCOMPARE(p.rows().first().value(1).toString(), QStringLiteral("商品24"));
            return;
        }
        // The page read after the write; its count from before it.
        QCOMPARE(p.rows().first().value(1).toString(), read == QLatin1String("re-read") ? QStringLiteral("商品99") : QStringLiteral("商品15"));
        QVERIFY(p.isCurrent(handed.first()));
        QCOMPARE(early.rows, qint64(25));
        QVERIFY(p.setCount(early));
        QCOMPARE(p.rowCount(), qint64(25));
    }

    // Through the frame: every read at the page's place has its count (the
    // last page its totals) begun on a counting thread before its page's
    // statement has run, which waits for it (CountBegun); the count is held
    // there while the page shows, and once let go is that of a whole refresh.
    void countBegunBeforeThePage_data()
    {
        QTest::addColumn<QString>("read");
        for (const char* r : {"refill", "re-read", "next after a write", "previous after a write", "title click", "first button",
                              "last button"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void countBegunBeforeThePage()
    {
        QFETCH(QString, read);
        ScriptedPrompter prompter;
        CountBegun begun(db.isPostgres());
        CountGate gate([&] { begun.begin(); });
        CListFrame f(begun.spec());
        CAdoConn other(QStringLiteral("other"));
        const auto write = [&] { QVERIFY(other.ExecuteSQL(touch())); };
        // A read at the page's place, its count let go.
        const auto readThrough = [&](const std::function<void()>& click) {
            begun.reset();
            click();
            QVERIFY(!f.pager().rows().isEmpty());
            QCOMPARE(CountBegun::read(f.pager()), QList<int>(f.pager().rows().size(), 1));
            QVERIFY(gate.reached());
            gate.release();
            QVERIFY(f.waitForCount());
        };
        readThrough([&] { QVERIFY(f.RefreshGrid()); });
        readThrough([&] { write(), f.OnNextPage(); });
        if (read == QLatin1String("first button"))
            readThrough([&] { write(), f.OnNextPage(); });
        begun.reset();
        int page = 1;
        if (read == QLatin1String("refill")) {
            write();  // else the first page, next to the one on screen, would turn from its edge
            QVERIFY(f.RefreshGrid());
            page = 0;
        } else if (read == QLatin1String("re-read")) {
            QVERIFY(f.RefreshPage());
        } else if (read == QLatin1String("next after a write")) {
            write();
            f.OnNextPage();
            page = 2;
        } else if (read == QLatin1String("previous after a write")) {
            write();
            f.OnPrevPage();
            page = 0;
        } else if (read == QLatin1String("title click")) {
            Q_EMIT f.grid()->horizontalHeader()->sectionClicked(f.sectionOf(QStringLiteral("spming")));
        } else if (read == QLatin1String("first button")) {
            f.OnFirstPage();  // from the third page
            page = 0;
        } else {
            f.OnLastPage();
            page = 2;
        }
        QCOMPARE(f.pager().page(), page);
        QCOMPARE(CountBegun::read(f.pager()), QList<int>(page == 2 ? 5 : 10, 1));
        QVERIFY(gate.reached());
        if (page == 2) {
            // The last page, counted at once; the totals held.
            QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:25条,3页,每页显示10,当前第3页"));
            QCOMPARE(cell(f, 5, 3), QString());
        } else {
            QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:正在统计…,每页显示10,当前第%1页").arg(page + 1));
        }
        QVERIFY(f.isCounting());
        gate.release();
        QVERIFY(f.waitForCount());
        QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:25条,3页,每页显示10,当前第%1页").arg(page + 1));
        QCOMPARE(cell(f, page == 2 ? 5 : 10, 3), QStringLiteral("312.50"));
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.last()));
    }

    // A read that fails leaves the page and its count and totals on screen:
    // shown, they stay; still held on the counting thread, they come as
    // they would have; the count begun for the read that failed never shows,
    // though it be of another set (a search) than the page's.
    void failedReadKeepsTheCount_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("anotherSet");
        QTest::newRow("count shown, same set") << true << false;
        QTest::newRow("count shown, another set") << true << true;
        QTest::newRow("count held, same set") << false << false;
        QTest::newRow("count held, another set") << false << true;
    }
    void failedReadKeepsTheCount()
    {
        QFETCH(bool, shown);
        QFETCH(bool, anotherSet);
        ScriptedPrompter prompter;
        CountGate gate;
        ListSpec s = spec();
        // A title sorting by what no table holds: its page fails, not its count.
        s.columns.append({QStringLiteral("bad"), QStringLiteral("坏"), 60, ListColumn::Text, QStringLiteral("a.no_such_column")});
        CListFrame f(s);
        QSignalSpy filled(&f, &CListFrame::counted);
        QVERIFY(f.RefreshGrid());
        QVERIFY(gate.reached());
        if (shown) {
            gate.release();
            QVERIFY(f.waitForCount());
            QCOMPARE(filled.count(), 1);
        }
        Q_EMIT f.grid()->horizontalHeader()->sectionClicked(f.sectionOf(QStringLiteral("bad")));
        if (anotherSet) {
            // The sort stands: the search's page fails as well.
            f.searchEdit()->setText(QStringLiteral("商品2"));
            f.ApplySearchText();
        }
        const qsizetype told = prompter.messages.size();  // the failures, told
        QVERIFY(told >= (anotherSet ? 2 : 1));
        QCOMPARE(cell(f, 0, 2), QStringLiteral("商品24"));
        QCOMPARE(f.isCounting(), !shown);
        gate.release(100);
        QVERIFY(f.waitForCount());
        ListCounter::waitForAll();
        QCoreApplication::processEvents();  // whatever the counts begun for the failed reads posted
        QCOMPARE(filled.count(), 1);
        QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:25条,3页,每页显示10,当前第1页"));
        QCOMPARE(cell(f, 10, 3), QStringLiteral("312.50"));
        QCOMPARE(prompter.messages.size(), told);
    }

    // The row the user chose stays chosen when the totals arrive.
    void totalsKeepTheCurrentRow()
    {
        ScriptedPrompter prompter;
        CountGate gate;
        CListFrame f(spec());
        QVERIFY(f.RefreshGrid());
        QVERIFY(gate.reached());
        f.grid()->setCurrentIndex(f.grid()->model()->index(3, 2));
        gate.release();
        QVERIFY(f.waitForCount());
        QCOMPARE(f.currentPageRow(), 3);
        QCOMPARE(f.currentValue(QStringLiteral("spming")).toString(), QStringLiteral("商品21"));
    }

    // A count of an earlier set never shows on the new one: in the pager
    // (its ticket) and in the frame (both counts under way, the old one
    // finishing too).
    void staleCountDropped()
    {
        CAdoConn conn;
        ListPager p(conn);
        p.setSpec(spec());
        QVERIFY(p.readPage(0));
        const CountRequest before = p.countRequest();
        p.setSearch(spec().searchFields, QStringLiteral("商品2"));
        QVERIFY(p.readPage(0));
        const CountRequest after = p.countRequest();
        const ListCount old = ListPager::readCount(conn, before);
        QVERIFY(old.ok);
        QCOMPARE(old.rows, qint64(25));
        QVERIFY(!p.setCount(old));
        QVERIFY(!p.countKnown());
        QVERIFY(p.setCount(ListPager::readCount(conn, after)));
        QCOMPARE(p.rowCount(), qint64(5));
        // A refresh of the same set makes its earlier count stale as well: the rows may have changed.
        const CountRequest first = p.countRequest();
        QVERIFY(p.readPage(0));
        QVERIFY(!p.setCount(ListPager::readCount(conn, first)));

        ScriptedPrompter prompter;
        CountGate gate;
        CListFrame f(spec());
        QSignalSpy filled(&f, &CListFrame::counted);
        QVERIFY(f.RefreshGrid());
        QVERIFY(gate.reached());
        f.searchEdit()->setText(QStringLiteral("商品2"));
        f.ApplySearchText();
        QVERIFY(gate.reached());
        gate.release(2);
        QVERIFY(f.waitForCount());
        ListCounter::waitForAll();
        QCoreApplication::processEvents();  // whatever the old count posted (every count has ended)
        QCOMPARE(filled.count(), 1);
        QCOMPARE(f.statusLabel()->text(), counted(QStringLiteral("商品2")).first);
        QCOMPARE(cell(f, 5, 3), counted(QStringLiteral("商品2")).second);
        QVERIFY(prompter.messages.isEmpty());
    }

    // A count or totals that fail are told through the prompt; the page
    // stays, the status says the count failed (or gives the count, when
    // only the totals failed) and the totals row stays empty.
    void failedCountKeepsThePage_data()
    {
        QTest::addColumn<bool>("countFails");
        QTest::newRow("the count") << true;
        QTest::newRow("the totals") << false;
    }
    void failedCountKeepsThePage()
    {
        QFETCH(bool, countFails);
        ScriptedPrompter prompter;
        ListSpec s = spec();
        if (countFails) {
            s.query.countFrom = QStringLiteral("dian.no_such_table a");
            s.query.outerAliases = {QStringLiteral("b")};
        } else {
            s.countStatement = [](const PagedQuery& q) {
                return q.statement(QStringLiteral("SELECT count(*) AS record_count, sum(a.no_such_column) AS mirl_s0 FROM ")
                                   + q.from + QStringLiteral(" WHERE ") + q.filter());
            };
        }
        CListFrame f(s);
        QVERIFY(f.RefreshGrid());
        QVERIFY(f.waitForCount());
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(f.grid()->model()->rowCount(), 11);
        QCOMPARE(cell(f, 0, 2), QStringLiteral("商品24"));
        QCOMPARE(f.statusLabel()->text(), countFails ? QStringLiteral("总记录:统计失败,每页显示10,当前第1页")
                                                     : QStringLiteral("总记录:25条,3页,每页显示10,当前第1页"));
        QCOMPARE(cell(f, 10, 3), QString());
        f.OnNextPage();
        QCOMPARE(cell(f, 0, 2), QStringLiteral("商品14"));
    }

    // Closed while its count is held back: nothing is delivered to the
    // screen that went, and once the counting threads end, their
    // connections end with them.
    void closedWhileCounting()
    {
        ScriptedPrompter prompter;
        ListCounter::waitForAll();  // the counting threads of the tests before end, and their connections
        QStringList connections = QSqlDatabase::connectionNames();
        connections.sort();
        {
            CountGate gate;
            auto* f = new CListFrame(spec());
            QVERIFY(f->RefreshGrid());
            QVERIFY(gate.reached());
            delete f;
            gate.release();
        }  // the gate waits for every count to end
        QCoreApplication::processEvents();
        QStringList after = QSqlDatabase::connectionNames();
        after.sort();
        QCOMPARE(after, connections);
        QVERIFY(prompter.messages.isEmpty());
    }
};

MIRL_TEST_MAIN(TestListCount)
#include "tst_listcount.moc"
