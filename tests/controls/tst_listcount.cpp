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
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTableView>
#include <QtTest>

namespace {
QPushButton* pageButton(CListFrame& f, const QString& tip)
{
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->toolTip() == tip)
            return b;
    return nullptr;
}
}

class TestListCount : public QObject {
    Q_OBJECT
    TestDb db;

    static ListSpec spec() { return productslist::spec(); }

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
                // totals follow from the counting thread.
                QCOMPARE(f.statusLabel()->text(), status);
                QCOMPARE(cell(f, pageRows, 3), QString());
                QVERIFY(gate.reached());
            }
            gate.release(2);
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
