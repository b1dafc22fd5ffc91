// The finance books' screens: the statement without open books, its grid,
// a month chosen and an account's ledger opened with "查看明细"; a ledger
// row's document opened in its mode through its kind's command and right;
// where the ledgers' and the statement's cells stand, an empty ledger's one
// empty row; the partner ledger's export by right.
#include "documents/DocFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/PeriodRange.h"
#include "controls/XlsxExport.h"
#include "controls/ui/ListFrame.h"
#include "data/AdoConn.h"
#include "data/ServerTime.h"
#include "reports/ui/CwmingxiView.h"
#include "reports/ui/FinanceLedgerViews.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QDialog>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;
namespace fb = financebooks;

namespace {
// Gives the text that goes into the SQL as a shijian literal. It stops at whole seconds, so any
// milliseconds of the server's time are dropped.
QString journalTime(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Every cell of the statement's grid, columns 2 to 6, row by row.
QStringList gridTexts(const QTableWidget* g)
{
    // A cell without an item gives an empty text, so the others keep their places: the income
    // total reads "收入合计:|||0|0", its label, two blanks and two amounts.
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 2; c < g->columnCount(); ++c)
            cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
        out << cells.join('|');
    }
    return out;
}

// Records what a command was asked to open: the open mode and number it found.
void recordOpening(const char* id, QStringList* got)
{
    // The mode and number are copied when the command runs, since a screen may empty them once it
    // has taken them. The lambda keeps the bare pointer, so the caller's list must outlive the
    // registration; the tests unregister the command at their end.
    ScreenRegistry::registerDialog(QString::fromLatin1(id), [got](QWidget*) {
        *got << theApp.m_strOpenMode + ' ' + theApp.m_strOpenBianhao;
    });
}
}

// One database serves the whole class, and init() seeds the store and three accounts before each
// test, data rows included. A ledger view takes what it is to show from theApp.m_strOpenBianhao
// while it is being constructed, so a test sets that number first and builds the view after it.
class TestFinanceScreens : public QObject {
    Q_OBJECT
    TestDb db;
    // The server's time, read anew by init(). The rows written with it and the month given to
    // setAppMonth() come from this one value, so those rows lie in the month the ledgers list.
    QDateTime now;

    // Adds one row to the partners' journal, with amounts 12.5 and 10, which differ so that the
    // export test can tell the two columns apart. A QVERIFY that fails here leaves only this
    // helper: the failure is recorded, but the calling test runs on.
    void journalRow(const QString& number, const QString& kind, qint64 dwid, int hong)
    {
        // The markers are filled in the order of the arg() calls: number, partner, kind, employee,
        // hong, time. %4 stands twice, so the same employee goes into ygid1 and ygid2.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, shijian, beizhu) "
                                    "VALUES (1, '%1', %2, '%3', %4, %4, 0, 12.5, 10, %5, '%6', NULL)")
                         .arg(number).arg(dwid).arg(kind).arg(ids().employee).arg(hong).arg(journalTime(now))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        CAdoConn conn;
        now = servertime::now(conn);
        // With the three total rows these accounts make the six rows the statement tests count.
        // S002 never gets a booking, which shows that an account without figures is still listed,
        // with zeros.
        QVERIFY(exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES "
                     "(1, '收入', 'S002', '其他收入', '', '应收', 0), (1, '支出', 'Z002', '其他支出', '', '应付', 0), "
                     "(1, '支出', 'Z009', '房租', '', '应付', 0)"));
    }

    void statementNeedsOpenBooks()
    {
        // Without a row in this table OnInitialUpdate() gives its one message and returns false.
        // The other statement tests need the books open and leave the table alone.
        QVERIFY(exec("DELETE FROM dian.kaizhang"));
        ScriptedPrompter p;
        CCwmingxiView v;
        QVERIFY(!v.OnInitialUpdate());
        QCOMPARE(p.messages, QStringList{fb::kBooksNotOpen});
    }

    // The statement, a month chosen, an account's ledger opened for it with
    // "查看明细", and a reversed booking's document opened from the ledger.
    void statementToLedgerToDocument()
    {
        // Each booking tests one rule. FK-1 is a plain 50 in May. FK-2 is reversed (hong 1), so
        // its 20 must stay out of the sums. FK-3 falls on the first moment of June, just past the
        // end of May, so its 7 may count in the running total but not in the month.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, shijian, beizhu) VALUES "
                                    "(1, '支出', 'FK-1', '付款单', 'Z009', %1, 50, 0, '2024-05-03 10:00:00', ''), "
                                    "(1, '支出', 'FK-2', '付款单', 'Z009', %1, 20, 1, '2024-05-04 10:00:00', ''), "
                                    "(1, '支出', 'FK-3', '付款单', 'Z002', %1, 7, 0, '2024-06-01 00:00:00', '')")
                         .arg(ids().employee)));
        // Has to follow the inserts and come before the view reads, so that the summary takes
        // these bookings in.
        QVERIFY(summariseBookings());
        ScriptedPrompter p;
        CCwmingxiView v;
        QVERIFY(v.OnInitialUpdate());
        QCOMPARE(v.grid()->horizontalHeaderItem(5)->text(), QStringLiteral("本月金额"));
        QCOMPARE(v.m_strCaption, QStringLiteral("全部时间段"));
        QCOMPARE(v.grid()->rowCount(), 6);

        // Stands in for the period dialog: it fills in May 2024 and returns true, as if the user
        // had chosen it.
        v.choosePeriod = [](fb::LedgerPeriod* out) {
            *out = fb::LedgerPeriod::ofMonth(2024, 5);
            return true;
        };
        v.OnSelectPeriod();
        QCOMPARE(v.grid()->horizontalHeaderItem(5)->text(), QStringLiteral("05月份金额"));
        QCOMPARE(v.m_strCaption, QStringLiteral("05月份财务数据"));
        // For May, Z009 has 50 and not 70, as the reversed 20 is left out, and Z002 has 0. The
        // last column is not cut to the month: 50 + 7 = 57. Profit is income less expense, 0 - 50
        // and 0 - 57. The row order matters below, where row 2 is picked as a total and row 4 as
        // Z009.
        QCOMPARE(gridTexts(v.grid()), (QStringList{"收入合计:|||0|0", "S002|应收|其他收入|0|0", "支出合计:|||50|57",
                                                   "Z002|应付|其他支出|0|7", "Z009|应付|房租|50|50", "利润:|||-50|-57"}));
        // This cell of the total row has no text, so the tint must cover the row's blank cells
        // too.
        QCOMPARE(v.grid()->item(0, 3)->background().color(), QColor(250, 240, 230));

        // A total row opens nothing; an account row opens its ledger for May.
        QWidget* opened = nullptr;
        // The view is built inside the command, while the number set by OnViewDetail() is still
        // there to be taken.
        ScreenRegistry::registerDialog(cmd::OnOpenCwMingxiList, [&opened](QWidget*) { opened = new CCwMingxiListView; });
        v.grid()->setCurrentCell(2, 3);
        v.OnViewDetail();
        QVERIFY(!opened);
        v.grid()->setCurrentCell(4, 3);
        v.OnViewDetail();
        QVERIFY(opened);
        // The factory made the view without a parent, so the test takes ownership here.
        std::unique_ptr<CCwMingxiListView> ledger(static_cast<CCwMingxiListView*>(opened));
        // The ledger has emptied the number it took, so the next screen opened can't pick it up by
        // mistake.
        QVERIFY(theApp.m_strOpenBianhao.isEmpty());
        QCOMPARE(ledger->m_strCaption, QStringLiteral("查询时间段:2024年05月"));
        QVERIFY(ledger->frame()->waitForCount());
        // FK-1 and FK-2: the ledger lists the reversed booking although the statement's sums leave
        // it out. FK-3 belongs to another account and another month.
        QCOMPARE(ledger->frame()->pager().rowCount(), 2);

        // The reversed booking's document opens in "hong".
        QStringList got;
        recordOpening(cmd::OnOpenDanfk, &got);
        // Row 1 is FK-2, whose hong of 1 gives the mode "hong"; row 0 is FK-1, whose hong of 0
        // gives "view".
        ledger->frame()->grid()->setCurrentIndex(ledger->frame()->grid()->model()->index(1, 2));
        ledger->OnViewDocument();
        QCOMPARE(got, QStringList{"hong FK-2"});
        ledger->frame()->grid()->setCurrentIndex(ledger->frame()->grid()->model()->index(0, 2));
        ledger->OnViewDocument();
        QCOMPARE(got, (QStringList{"hong FK-2", "view FK-1"}));
        // Both registered lambdas refer to locals of this test, so they must not stay registered
        // after it returns.
        ScreenRegistry::unregister(QString::fromLatin1(cmd::OnOpenDanfk));
        ScreenRegistry::unregister(QString::fromLatin1(cmd::OnOpenCwMingxiList));
    }

    // A retail sale listed in a partner's ledger opens only with its right;
    // a count never opens from there.
    void documentsOpenByTheirRight()
    {
        journalRow("LS-1", QStringLiteral("零售单"), ids().supplier, 0);
        journalRow("PD-1", QStringLiteral("盘点单"), ids().supplier, 0);
        QStringList got;
        recordOpening(cmd::OnOpenDanlinshou, &got);
        // Grants the ledger alone, with no right to the retail sale's own screen.
        grantRights({{fb::kPartnerLedgerTitle, 1}});
        ScriptedPrompter p;
        period::setAppMonth(now.date().year(), now.date().month());
        theApp.m_strOpenBianhao = QString::number(ids().supplier);
        CCwwlmxView v;
        QVERIFY(v.frame()->waitForCount());
        QCOMPARE(v.frame()->pager().rowCount(), 2);
        // No row has been picked yet, so this acts on the first one, LS-1, and is refused.
        v.OnViewDocument();
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        QVERIFY(got.isEmpty());
        v.frame()->grid()->setCurrentIndex(v.frame()->grid()->model()->index(1, 2));
        // Drops the refusal of LS-1, so that the next check sees only what PD-1 causes: no message
        // at all.
        p.clear();
        v.OnViewDocument();
        QVERIFY(p.messages.isEmpty());
        QVERIFY(got.isEmpty());
        ScreenRegistry::unregister(QString::fromLatin1(cmd::OnOpenDanlinshou));
    }

    // Where the ledgers' cells stand: each ledger centres its own columns and
    // reads the rest from the left; each column as wide as its form gives it
    // in twips, the time on one line. A ledger without rows shows one empty
    // row, which opens nothing.
    void ledgerColumnsStand_data()
    {
        // The centred and left lists together name each of the nine shown columns once, and twips
        // has nine widths in the order the columns are shown.
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QStringList>("centred");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QList<int>>("twips");  // of each shown column
        QTest::newRow("财务明细账本") << false << QStringList{"序号", "财务收支", "单据类别", "经手人", "金额", "入账时间"}
                                << QStringList{"单据编号", "财务科目", "备注"}
                                << QList<int>{800, 1000, 2000, 1000, 1500, 1000, 1000, 1800, 1500};
        QTest::newRow("财务往来明细") << true << QStringList{"序号", "单据类别", "经手人", "金额", "发生现金"}
                                << QStringList{"单据编号", "单位(客户)", "入账时间", "备注"}
                                << QList<int>{800, 2000, 1000, 1800, 1000, 1000, 1000, 1800, 1500};
    }
    void ledgerColumnsStand()
    {
        QFETCH(bool, partner);
        QFETCH(QStringList, centred);
        QFETCH(QStringList, left);
        QFETCH(QList<int>, twips);
        ScriptedPrompter p;
        period::setAppMonth(now.date().year(), now.date().month());
        // Sets the key anew for each view, because the view before it has used the number up.
        const auto open = [partner](const QString& key) -> std::unique_ptr<CFinanceLedgerView> {
            theApp.m_strOpenBianhao = key;
            if (partner)
                return std::make_unique<CCwwlmxView>();
            return std::make_unique<CCwMingxiListView>();
        };
        const QString key = partner ? QString::number(ids().supplier) : QStringLiteral("Z009");

        // Opened before any row is written, so the ledger has nothing to list.
        std::unique_ptr<CFinanceLedgerView> empty = open(key);
        QVERIFY(empty->frame()->waitForCount());
        QAbstractItemModel* m = empty->frame()->grid()->model();
        // A ledger with one booking also has a row count of 1, so the cells must be checked as
        // well: only the placeholder row has them all blank.
        QCOMPARE(m->rowCount(), 1);
        for (int c = 0; c < m->columnCount(); ++c)
            QCOMPARE(m->index(0, c).data().toString(), QString());
        QSignalSpy activated(empty->frame(), &CListFrame::rowActivated);
        // Item views take mouse events on their viewport, and visualRect() gives its coordinates
        // there. The spy has to exist before the click.
        QTest::mouseDClick(empty->frame()->grid()->viewport(), Qt::LeftButton, {},
                           empty->frame()->grid()->visualRect(m->index(0, 2)).center());
        QCOMPARE(activated.count(), 0);

        if (partner)
            journalRow("FK-1", QStringLiteral("付款单"), ids().supplier, 0);
        else
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, shijian, beizhu) "
                                        "VALUES (1, '支出', 'FK-1', '付款单', 'Z009', %1, 50, 0, '%2', '')")
                             .arg(ids().employee).arg(journalTime(now))));
        std::unique_ptr<CFinanceLedgerView> v = open(key);
        QVERIFY(v->frame()->waitForCount());
        m = v->frame()->grid()->model();
        // Still one row: the placeholder gives way to the real booking and is not added to it.
        QCOMPARE(m->rowCount(), 1);
        QMap<QString, int> columnOf;
        for (int c = 0; c < m->columnCount(); ++c)
            columnOf.insert(m->headerData(c, Qt::Horizontal).toString(), c);
        const auto align = [&](const QString& caption) {
            return Qt::Alignment(m->index(0, columnOf.value(caption, -1)).data(Qt::TextAlignmentRole).toInt());
        };
        // The title is looked up first, so a missing column fails under its own name. Testing the
        // one flag leaves the vertical alignment out of it.
        for (const QString& c : centred)
            QVERIFY2(columnOf.contains(c) && (align(c) & Qt::AlignHCenter), qPrintable(c));
        for (const QString& c : left)
            QVERIFY2(columnOf.contains(c) && (align(c) & Qt::AlignLeft), qPrintable(c));
        // Hidden columns are passed over, since the expected widths are given for shown columns
        // only.
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!v->frame()->grid()->isColumnHidden(c))
                titles << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(uitest::gridColumnWidths(v->frame()->grid()), uitest::titledWidths(titles, twips));
        QVERIFY(uitest::holdsOnOneLine(v->frame()->grid(), columnOf.value(QStringLiteral("入账时间"))));
    }

    // The statement: an account's code, property and name stand right, a
    // total's label reads from the left.
    void statementLabelsStand()
    {
        ScriptedPrompter p;
        CCwmingxiView v;
        QVERIFY(v.OnInitialUpdate());
        const QTableWidget* g = v.grid();
        QStringList labels;
        for (int r = 0; r < g->rowCount(); ++r) {
            // Column 1 is empty on the total rows only, which is how they are told from account
            // rows.
            const bool total = g->item(r, 1)->text().isEmpty();
            if (total)
                labels << g->item(r, 2)->text();
            // Columns 2 to 4 hold code, property and name. On a total only the label in column 2
            // has text, so its blank cells are skipped.
            for (int c = 2; c < 5; ++c)
                if (!g->item(r, c)->text().isEmpty())
                    QCOMPARE(int(g->item(r, c)->textAlignment() & Qt::AlignHorizontal_Mask),
                             int(total ? Qt::AlignLeft : Qt::AlignRight));
        }
        QCOMPARE(labels, (QStringList{"收入合计:", "支出合计:", "利润:"}));
        // The hint under the statement in blue, as the screen's other labels.
        QLabel* hint = nullptr;
        for (QLabel* l : v.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("双击选中..."))
                hint = l;
        QVERIFY(hint);
        QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }

    void partnerLedgerExportByRight_data()
    {
        uitest::addExportLevels({2, 1});
    }
    void partnerLedgerExportByRight()
    {
        QFETCH(int, level);
        // The supplier gets three rows, one of them reversed; the fourth belongs to the customer
        // and must not show up in the supplier's ledger.
        journalRow("FK-1", QStringLiteral("付款单"), ids().supplier, 0);
        journalRow("FK-2", QStringLiteral("付款单"), ids().supplier, 1);
        journalRow("FK-3", QStringLiteral("付款单"), ids().supplier, 0);
        journalRow("XS-1", QStringLiteral("销售单"), ids().customer, 0);
        grantRights({{fb::kPartnerLedgerTitle, level}});
        period::setAppMonth(now.date().year(), now.date().month());
        theApp.m_strOpenBianhao = QString::number(ids().supplier);
        ScriptedPrompter p;
        CCwwlmxView v;
        QVERIFY(theApp.m_strOpenBianhao.isEmpty());
        QVERIFY(v.frame()->waitForCount());
        QCOMPARE(v.frame()->pager().rowCount(), 3);
        ExcelSheet sheet;
        QString path;
        // On false there is no sheet to compare, so the test ends here for that level.
        if (!uitest::exportByLevel(v.frame(), level, p, &sheet, &path))
            return;
        QVERIFY(path.contains(QStringLiteral("导出财务往来明细")));
        QCOMPARE(sheet.columns, (QStringList{"单据编号", "单据类别", "单位(客户)", "经手人", "金额", "发生现金", "入账时间", "备注"}));
        // The ledger on screen counts three rows, but the file has two: the reversed FK-2 is left
        // out, so FK-3 follows FK-1 directly.
        QCOMPARE(sheet.rows.size(), 2);
        QCOMPARE(sheet.rows[0].mid(0, 4), (QStringList{"FK-1", "付款单", "供货商甲", "张三"}));
        // Compared as numbers, so the way the sheet writes 12.5 or 10 doesn't matter.
        QCOMPARE(sheet.rows[0][4].toDouble(), 12.5);
        QCOMPARE(sheet.rows[0][5].toDouble(), 10.0);
        QCOMPARE(sheet.rows[1][0], QStringLiteral("FK-3"));
        // The NULL remark that journalRow() wrote comes out as an empty text.
        QCOMPARE(sheet.rows[1][7], QString());
    }

    void statementExport()
    {
        grantRights({{fb::kStatementTitle, 2}});
        ScriptedPrompter p;
        CCwmingxiView v;
        QVERIFY(v.OnInitialUpdate());
        const QString path = exportFilePath(QStringLiteral("导出财务收支利润表"));
        QString error;
        // Writes the rows and period the view holds, so OnInitialUpdate() must have loaded them
        // first.
        QVERIFY2(fb::exportStatement(v.rows(), v.period(), path, &error), qPrintable(error));
        ExcelSheet sheet;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.columns, (QStringList{"科目编号", "属    性", "科    目", "本月金额", "累计金额"}));
        QCOMPARE(sheet.rows.size(), 6);
        // No bookings were made in this test, so profit is 0 in both columns. The six rows are
        // again three totals and three accounts.
        QCOMPARE(sheet.rows.last(), (QStringList{"利润:", "", "", "0", "0"}));
    }
};

MIRL_TEST_MAIN(TestFinanceScreens)
#include "tst_financescreens.moc"
