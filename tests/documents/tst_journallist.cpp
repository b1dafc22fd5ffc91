// The journal's list: period as a half-open range on the time column, kind
// restriction, reversed rows kept but out of both totals; the draft and
// template deletes touch only their own state's rows.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "data/schema/Defaults.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"
#include "documents/DraftLists.h"
#include "documents/JournalList.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;

class TestJournalList : public QObject {
    Q_OBJECT
    TestDb db;

    static bool journalRow(const QString& number, const QString& kind, double jine, double jine2, int hong, const QString& time)
    {
        return exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, shijian, beizhu) "
                                   "VALUES (1, '%1', %2, '%3', %4, %4, 0, %5, %6, %7, '%8', '')")
                        .arg(number).arg(ids().supplier).arg(kind).arg(ids().employee).arg(jine).arg(jine2).arg(hong).arg(time));
    }

    // Rows and totals as the journal screen would show them.
    static void list(const QString& kind, const std::optional<dialect::Period>& p, QStringList* numbers, double* t1, double* t2)
    {
        const ListSpec s = journal::spec(kind);
        CAdoConn conn;
        ListPager pager(conn);
        pager.setQuery(s.query);
        QList<QPair<QString, QString>> sums;
        for (const ListColumn& c : s.columns)
            if (c.sum)
                sums.append({c.field, c.expr});
        pager.setSums(sums);
        pager.setFilter(journal::scope(kind, p));
        QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
        const int c = pager.columnIndex("bianhao");
        for (const auto& r : pager.rows())
            numbers->append(r[c].toString());
        *t1 = pager.total("jine").toDouble();
        *t2 = pager.total("jine2").toDouble();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        QVERIFY(journalRow("A", "进货单", 100, 60, 0, "2024-04-30 23:59:59"));
        QVERIFY(journalRow("B", "进货单", 50, 50, 1, "2024-05-01 00:00:00"));
        QVERIFY(journalRow("C", "退货单", 20, 5, 0, "2024-05-31 23:59:59"));
        QVERIFY(journalRow("D", "进货单", 7, 3, 0, "2024-06-01 00:00:00"));
    }

    void periodsAndKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("month");  // 0: all periods
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<double>("booked");
        QTest::addColumn<double>("cash");
        QTest::newRow("all") << "" << 0 << QStringList{"A", "B", "C", "D"} << 127.0 << 68.0;
        // May holds its first and last second, not the neighbours'; B is reversed.
        QTest::newRow("May") << "" << 5 << QStringList{"B", "C"} << 20.0 << 5.0;
        QTest::newRow("purchase receipts") << "进货单" << 0 << QStringList{"A", "B", "D"} << 107.0 << 63.0;
        QTest::newRow("purchase receipts in May") << "进货单" << 5 << QStringList{"B"} << 0.0 << 0.0;
    }
    void periodsAndKinds()
    {
        QFETCH(QString, kind);
        QFETCH(int, month);
        QFETCH(QStringList, numbers);
        QFETCH(double, booked);
        QFETCH(double, cash);
        std::optional<dialect::Period> p;
        if (month)
            p = dialect::Period::month(2024, month);
        QStringList got;
        double t1 = -1, t2 = -1;
        list(kind, p, &got, &t1, &t2);
        QCOMPARE(got, numbers);
        QCOMPARE(t1, booked);
        QCOMPARE(t2, cash);
    }

    // The count, the totals and the page skip the name joins, yet a search or
    // filter on a partner's or employee's name counts what the joined list
    // shows. E's partner is gone: still listed, and found by a filter for no name.
    void namesSearchedCountRight_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<double>("booked");
        QTest::addColumn<double>("cash");
        QTest::newRow("everything") << "" << "" << qint64(5) << 136.0 << 77.0;
        QTest::newRow("partner name") << "供货商" << "" << qint64(4) << 127.0 << 68.0;
        QTest::newRow("number") << "E" << "" << qint64(1) << 9.0 << 9.0;
        QTest::newRow("handler's name") << "" << "b.ming='张三'" << qint64(4) << 127.0 << 68.0;
        QTest::newRow("partner gone") << "" << "e.danwei IS NULL" << qint64(1) << 9.0 << 9.0;
        QTest::newRow("own column") << "" << "a.lei='退货单'" << qint64(1) << 20.0 << 5.0;
    }
    void namesSearchedCountRight()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(qint64, rows);
        QFETCH(double, booked);
        QFETCH(double, cash);
        QVERIFY(exec("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, shijian, beizhu) "
                     "VALUES (1, 'E', 999999, '进货单', 0, 0, 0, 9, 9, 0, '2024-07-01 00:00:00', '')"));
        const ListSpec s = journal::spec(QString());
        ListSpec joined = s;
        joined.query.countFrom.clear();
        CAdoConn conn;
        QList<QVector<QVector<QVariant>>> pages;
        for (const ListSpec& spec : {s, joined}) {
            ListPager pager(conn);
            pager.setSpec(spec);
            pager.setSearch(spec.searchFields, typed);
            pager.setFilter({filter, {}});
            QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
            QCOMPARE(pager.rowCount(), rows);
            QCOMPARE(pager.rows().size(), int(rows));
            QCOMPARE(pager.total("jine").toDouble(), booked);
            QCOMPARE(pager.total("jine2").toDouble(), cash);
            pages.append(pager.rows());
            pages.last().prepend(QVector<QVariant>(pager.columns().cbegin(), pager.columns().cend()));
        }
        // The page picked from the journal alone, names joined after, is the
        // page read through the joins (E with no partner name).
        QCOMPARE(pages[0], pages[1]);
    }

    // A condition on any column the screen searches, filters or sorts by
    // outside the journal's own table keeps the joins in the count, and so
    // does a sort by it in the page.
    void countKeepsTheJoinsItsColumnsName()
    {
        const ListSpec s = journal::spec(QString());
        QStringList exprs = s.searchFields;
        for (const ListColumn& c : s.columns)
            exprs << c.expr;
        QVERIFY(!s.query.pageTableAlias().isEmpty());
        for (const QString& e : exprs) {
            PagedQuery q = s.query;
            q.where += QStringLiteral(" AND ") + e + QStringLiteral(" IS NULL");
            const bool own = e.startsWith(QLatin1String("a.")) || e.contains(QLatin1String(" a."));
            QVERIFY2(q.countingFrom() == (own ? q.countFrom : q.from), qPrintable(e));
            QVERIFY2(q.pageTableAlias().isEmpty() != own, qPrintable(e));
            q = s.query;
            q.orderBy = e + QStringLiteral(" DESC, a.lsid");
            QVERIFY2(q.pageTableAlias() == (own ? QStringLiteral("a") : QString()), qPrintable(e));
        }
    }

    // The export reads the listed rows without the reversed documents, with
    // the sheet's own captions.
    void exportLeavesReversedOut()
    {
        const ListSpec s = journal::spec("进货单");
        CAdoConn conn;
        ListPager pager(conn);
        pager.setQuery(s.query);
        pager.setFilter(journal::scope("进货单", std::nullopt));
        QStringList numbers;
        QVERIFY(conn.ForEach(pager.allRowsSql(s.exportWhere), [&numbers](const QSqlRecord& r) {
            numbers << r.value(QStringLiteral("bianhao")).toString();
            return true;
        }));
        QCOMPARE(numbers, (QStringList{"A", "D"}));
        QStringList captions;
        for (const ExportColumn& c : s.exportColumns)
            captions << c.caption;
        QCOMPARE(captions, (QStringList{"单据编号", "往来单位", "单据类别", "经手人", "录单人", "审核人", "金额", "做帐时间", "备注"}));
    }

    // Every journal's export tests a function of the list that can be
    // granted at the export level: an ordinary employee with it exports.
    void exportRightCanBeGranted()
    {
        theApp.m_strJibie = QStringLiteral("一般用户");
        QVERIFY(exec("INSERT INTO dian.qxian (userid, bianhao, ming, lei, quanxian) VALUES (1, '001', '张三', '单据流水', 2)"));
        for (const QString& kind : {QString(), QStringLiteral("进货单"), QStringLiteral("销售单")}) {
            const QString right = journal::spec(kind).exportRight;
            bool offered = false;
            for (const schema::defaults::Function& f : schema::defaults::functions())
                offered = offered || (QString::fromUtf8(f.ming) == right && f.dayin == 2);
            QVERIFY2(offered, qPrintable(right));
            QVERIFY2(rights::allowed(right, 2), qPrintable(right));
        }
    }

    void titles()
    {
        QCOMPARE(journal::title(""), QStringLiteral("单据流水"));
        QCOMPARE(journal::title("进货单"), QStringLiteral("进货单流水"));
        QCOMPARE(journal::kindOfTitle("进货单流水"), QStringLiteral("进货单"));
        QCOMPARE(journal::kindOfTitle("单据流水"), QString());
        QCOMPARE(journal::openMode(1), QStringLiteral("hong"));
        QCOMPARE(journal::openMode(0), QStringLiteral("view"));
    }

    void deletesTouchOnlyTheirState_data()
    {
        QTest::addColumn<bool>("templateList");
        QTest::addColumn<QString>("state");
        QTest::newRow("draft") << false << "草";
        QTest::newRow("template") << true << "模";
    }
    void deletesTouchOnlyTheirState()
    {
        QFETCH(bool, templateList);
        QFETCH(QString, state);
        // A posted, a reversed, a draft and a template line all under "N1".
        for (const char* g : {"过", "红", "草", "模"})
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, guozang) VALUES (1, 'N1', '进货单', %1, 1, '%2')")
                             .arg(ids().product).arg(QString::fromUtf8(g))));
        QVERIFY(exec("INSERT INTO dian.caogao (userid, bianhao, lei, jine) VALUES (1, 'N1', '进货单', 5)"));
        QVERIFY(exec("INSERT INTO dian.moban (userid, ming, lei, jine) VALUES (1, 'N1', '进货单', 5)"));
        ScriptedPrompter p;
        p.answerYes();
        const drafts::Deleted d = templateList ? drafts::deleteTemplate("N1") : drafts::deleteDraft("N1", "进货单");
        QCOMPARE(d, drafts::Deleted::Yes);
        QCOMPARE(p.questions, QStringList{templateList ? drafts::kConfirmDeleteTemplate : drafts::kConfirmDeleteDraft});
        QCOMPARE(count("dian.djjintui"), 3);
        QCOMPARE(count("dian.djjintui", "guozang='" + state + "'"), 0);
        QCOMPARE(count("dian.caogao"), templateList ? 1 : 0);
        QCOMPARE(count("dian.moban"), templateList ? 0 : 1);

        // Gone meanwhile: the message, nothing asked.
        p.clear();
        QCOMPARE(templateList ? drafts::deleteTemplate("N1") : drafts::deleteDraft("N1", "进货单"), drafts::Deleted::Gone);
        QCOMPARE(p.messages, QStringList{drafts::kGone});
        QVERIFY(p.questions.isEmpty());
    }
};

MIRL_TEST_GUILESS_MAIN(TestJournalList)
#include "tst_journallist.moc"
