// The order lists: the orders of one kind oldest first with the amount
// total, where its cells stand, the find picture, the find dialog's
// completion criterion, deleting an open order (and
// refusing a completed one), the export by right level, 修改订单 opening the
// order screen in "view"; and the purchase receipt's order button.
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/ui/FindPicture.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/FindDlg.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/DocumentSession.h"
#include "documents/OrderList.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/OrderListViews.h"
#include "documents/ui/OrderViews.h"
#include "support/ListLook.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

namespace {
// An order row and its lines as a save writes them.
void putOrder(const QString& number, const QString& kind, double amount, bool done, int lines = 1)
{
    // A failed QVERIFY in here returns from this helper alone. The test function is marked as
    // failed but carries on with what was stored.
    const QString state = done ? QStringLiteral("是") : QStringLiteral("否");
    // Here the kind comes before the number, in the insert below the number before the kind. The
    // arg() calls follow the column order of each statement, so keep the two in step.
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.dingdan (userid, lei, bianhao, dwid, ckid, ygid, jine, wancheng, beizhu, shijian) "
                                "VALUES (1, '%1', '%2', %3, %4, %5, %6, '%7', '', '2026-12-01')")
                     .arg(kind, number).arg(ids().supplier).arg(ids().warehouse).arg(ids().employee).arg(amount).arg(state)));
    // The amount is split evenly over lines of quantity 1: an order of 8.3 with two lines gets
    // 4.15 as price and amount on each.
    for (int i = 0; i < lines; ++i)
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djdingdan (userid, bianhao, lei, dwid, ygid1, ckid, spid, shu, jia, jine, yfu, "
                                    "shijian, ygid2, ygid3, beizhu, wancheng) VALUES (1, '%1', '%2', %3, %4, %5, %6, 1, %7, %7, %7, "
                                    "'2026-12-01', %4, 0, '', '%8')")
                         .arg(number, kind).arg(ids().supplier).arg(ids().employee).arg(ids().warehouse).arg(ids().product)
                         .arg(amount / lines).arg(state)));
}

// Makes row `number` of the list the current one.
bool chooseOrder(COrderListView& v, const QString& number)
{
    // Each row is made current in turn and its number read back through the frame, so a hit leaves
    // the wanted row selected. When nothing matches, the last row, which is the totals row, stays
    // current.
    QTableView* g = v.frame()->grid();
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        g->setCurrentIndex(g->model()->index(r, 1));
        if (v.frame()->currentValue(QStringLiteral("bianhao")).toString() == number)
            return true;
    }
    return false;
}

// Reads the pager's rows and not the grid's, because the grid model has the totals row at its end
// as well.
QStringList orderNumbersListed(COrderListView& v)
{
    QStringList out;
    const int c = v.frame()->pager().columnIndex("bianhao");
    for (const auto& r : v.frame()->pager().rows())
        out << r[c].toString();
    return out;
}
}

// The views run on real widgets against one test database. init() stores the same four orders
// before each case, so a case can delete some of them without affecting the next.
class TestOrderLists : public QObject {
    Q_OBJECT
    TestDb db;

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
        // Three purchase orders and one sales order with five lines between them. Only JHD-1 has
        // two lines, and only JHD-3 is completed.
        putOrder("JHD-1", "进货订单", 8.3, false, 2);
        putOrder("XSD-1", "销售订单", 4, false);
        putOrder("JHD-2", "进货订单", 10, false);
        putOrder("JHD-3", "进货订单", 0.25, true);
    }

    void listOfOneKind()
    {
        ScriptedPrompter p;
        CDingdanJinView v;
        QCOMPARE(v.windowTitle(), QStringLiteral("进货订单查询"));
        QCOMPARE(orderNumbersListed(v), (QStringList{"JHD-1", "JHD-2", "JHD-3"}));
        // The totals are read only after the count has come in.
        QVERIFY(v.frame()->waitForCount());
        // 8.3 + 10 + 0.25 = 18.55. The completed order counts, and the sales order's 4 stays out.
        QCOMPARE(v.frame()->pager().total("jine").toDouble(), 18.55);
        QAbstractItemModel* m = v.frame()->grid()->model();
        // The totals row is the last row of the model, one below the last order.
        QCOMPARE(m->index(m->rowCount() - 1, 0).data().toString(), QStringLiteral("  合计:"));
        QStringList headers;
        // The model also has columns that the grid hides, so only visible ones are compared with
        // the headings.
        for (int c = 0; c < m->columnCount(); ++c)
            if (!v.frame()->grid()->isColumnHidden(c))
                headers << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"序号", "订单编号", "供货单位", "仓库", "经手人", "金额", "是否完成", "备注", "录入时间"}));
        // The find dialog of the list's kind: completed orders only.
        auto* poll = new QTimer(this);
        // OnFind() does not return while its modal dialog is up, so the dialog is worked from a
        // timer firing inside the dialog's own event loop. Ticks before the dialog appears do
        // nothing.
        connect(poll, &QTimer::timeout, this, [poll] {
            auto* d = qobject_cast<CFindDlg*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Stopped before the dialog is touched, so that no second tick acts on it while OnOK()
            // is still running.
            poll->stop();
            d->criterionCombo()->setCurrentText(QStringLiteral("按照完成状况查找"));
            d->valueCombo()->setCurrentText(QStringLiteral("是"));
            d->OnOK();
            // If OnOK() left the dialog open, it is rejected here. Otherwise OnFind() would never
            // return, and the test would hang instead of failing.
            if (d->isVisible())
                d->reject();
        });
        poll->start(10);
        v.frame()->OnFind();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(orderNumbersListed(v), QStringList{"JHD-3"});
        // The search narrows the view until this call, after which all three purchase orders are
        // back.
        v.frame()->OnShowAll();
        QCOMPARE(orderNumbersListed(v).size(), 3);
        // The other kind's view on the same tables shows the sales order alone.
        CDingdanXsView sales;
        QCOMPARE(orderNumbersListed(sales), QStringList{"XSD-1"});
        QCOMPARE(sales.windowTitle(), QStringLiteral("销售订单查询"));
    }

    // Handler, amount and state stand centred beside the row number and the
    // total; number, partner, warehouse, note and date as a plain grid has
    // them. The list is searched through the "快速查询" picture.
    void cellsStandAsTheListSays_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        // Each data row is named after its field, so a failure names the column at fault.
        for (const char* f : {"jingshou", "jine", "wancheng"})
            QTest::newRow(f) << QString::fromLatin1(f) << QStringLiteral("centred");
        for (const char* f : {"bianhao", "danwei", "cangku", "beizhu", "shijian"})
            QTest::newRow(f) << QString::fromLatin1(f) << QStringLiteral("left");
    }
    void cellsStandAsTheListSays()
    {
        QFETCH(QString, field);
        QFETCH(QString, standing);
        ScriptedPrompter p;
        CDingdanXsView v;
        QVERIFY(v.frame()->waitForCount());
        // Row 0 is the single sales order, XSD-1, which makes row 1 the totals row checked next.
        QCOMPARE(listlook::standing(v.frame(), 0, field), standing);
        QCOMPARE(listlook::standing(v.frame(), 1, field), QStringLiteral("centred"));  // the totals row
        const QAbstractItemModel* m = v.frame()->grid()->model();
        QCOMPARE(m->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        auto* find = v.frame()->findChild<CFindPicture*>();
        // The view is never shown in this case, so isVisible() would be false in any event.
        // isVisibleTo() asks whether the picture would appear together with the view.
        QVERIFY(find && find->isVisibleTo(&v));
    }

    void deleting()
    {
        ScriptedPrompter p;
        CDingdanJinView v;
        QVERIFY(chooseOrder(v, "JHD-1"));
        p.answerYes();
        v.OnDeleteDocument();
        // Exactly one question was asked, and the Yes to it was enough to delete.
        QCOMPARE(p.questions, QStringList{orderlist::kConfirmDelete});
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(count("dian.dingdan", "bianhao='JHD-1'") + count("dian.djdingdan", "bianhao='JHD-1'"), 0);
        // One of four headers is gone, and two of the five lines, which leaves three of each.
        QCOMPARE(count("dian.dingdan"), 3);
        QCOMPARE(count("dian.djdingdan"), 3);
        QCOMPARE(orderNumbersListed(v), (QStringList{"JHD-2", "JHD-3"}));
        // A completed order stays.
        p.clear();
        QVERIFY(chooseOrder(v, "JHD-3"));
        p.answerYes();
        v.OnDeleteDocument();
        QCOMPARE(p.messages, QStringList{orderlist::kCompletedNotDeleted});
        // One header and one line, both still there. The Yes was given, so it is the completed
        // state that stopped the delete.
        QCOMPARE(count("dian.dingdan", "bianhao='JHD-3'") + count("dian.djdingdan", "bianhao='JHD-3'"), 2);
        // No answer Yes, nothing deleted; the totals row is no order.
        p.clear();
        QVERIFY(chooseOrder(v, "JHD-2"));
        v.OnDeleteDocument();
        QCOMPARE(count("dian.dingdan", "bianhao='JHD-2'"), 1);
        QAbstractItemModel* m = v.frame()->grid()->model();
        // The last row holds the totals. With it current there is no order to delete, so not even
        // the question may come up.
        v.frame()->grid()->setCurrentIndex(m->index(m->rowCount() - 1, 1));
        p.clear();
        v.OnDeleteDocument();
        QCOMPARE(p.questions, QStringList());
    }

    void exportByLevel_data()
    {
        uitest::addExportLevels({1, 2, 3});
    }
    void exportByLevel()
    {
        QFETCH(int, level);
        // The right is granted before the view is built, and on the list's own title, not on the
        // order screen.
        grantRights({{QStringLiteral("进货订单查询"), level}});
        ScriptedPrompter p;
        CDingdanJinView v;
        ExcelSheet s;
        QString path;
        // The sheet and the path are looked at only when the helper reports a file; for the other
        // levels the case ends here.
        if (!uitest::exportByLevel(v.frame(), level, p, &s, &path))
            return;
        QVERIFY(path.contains(QStringLiteral("/导出进货订单查询/")));
        // The export leaves out the row number column 序号 that the grid shows, and the row count
        // below shows that the totals row is left out too.
        QCOMPARE(s.columns, (QStringList{"订单编号", "供货单位", "仓库", "经手人", "金额", "是否完成", "备注", "录入时间"}));
        QCOMPARE(s.rows.size(), 3);
        QCOMPARE(s.rows[0].mid(0, 4), (QStringList{"JHD-1", "供货商甲", "总仓", "张三"}));
    }

    // 修改订单 opens the order in its screen, shown and editable.
    void openingFromTheList()
    {
        CMainFrame* main = showMainFrame();
        QVERIFY(main);
        ScriptedPrompter p;
        CDingdanJinView v;
        QVERIFY(chooseOrder(v, "JHD-2"));
        v.OnEditDocument();
        // The cast gives null both when no screen was opened and when it is one of another type.
        // The prompter's messages then tell why.
        auto* order = qobject_cast<CDanJinDinView*>(ScreenRegistry::lastView());
        QVERIFY2(order, qPrintable(p.messages.join('|')));
        QCOMPARE(order->m_strMode(), doc::kModeView);
        QCOMPARE(order->numberEdit()->text(), QStringLiteral("JHD-2"));
        QCOMPARE(order->confirmButton()->text(), QStringLiteral("确定"));
        // Level 1 on the list may look, not open.
        grantRights({{QStringLiteral("进货订单查询"), 1}, {QStringLiteral("进货订单"), 3}});
        p.clear();
        v.OnEditDocument();
        // The order screen itself is granted at level 3, so this refusal can come only from level
        // 1 on the list.
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        main->close();
    }

    void receiptButtonTakesOverAnOrder()
    {
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(v.importOrderButton()->isEnabled());
        QStringList offered;
        // The picker's rows are keyed by ddid and not by the order number. The value goes through
        // qint64 because a large double would be written with an exponent and match no key.
        const QString wanted = QString::number(qint64(value("SELECT ddid FROM dian.dingdan WHERE bianhao='JHD-1'")));
        // The answer is arranged before the click, because the click opens the picker and the
        // lambda has to be ready to work it.
        answerPicker([&offered, wanted](CXuanzeDlg* d) {
            offered << d->m_strKind;
            // The kind comes first in the list, followed by the keys of the orders on offer. Kind,
            // JHD-1 and JHD-2 make the three entries checked below.
            for (int r = 0; r < d->model()->rowCount(); ++r)
                offered << d->model()->keyAt(r);
            for (int r = 0; r < d->model()->rowCount(); ++r)
                if (d->model()->keyAt(r) == wanted)
                    d->OnClickGrid(r);
            d->OnOK();
        });
        click(v.importOrderButton());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(offered.first(), QStringLiteral("选择进货订单"));
        // Open purchase orders only.
        QCOMPARE(offered.size(), 3);
        QVERIFY(offered.contains(wanted));
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("供货商甲"));
        // The two lines of 4.15 add up to the order's 8.3.
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("8.3"));
        QCOMPARE(v.paidEdit()->text(), QStringLiteral("8.3"));
        QCOMPARE(v.grid()->item(0, v.columnOf("spming"))->text(), QStringLiteral("可乐"));
        // Both lines carry the same product, and still they arrive as two rows and are not merged
        // into one.
        QCOMPARE(v.grid()->item(1, v.columnOf("spming"))->text(), QStringLiteral("可乐"));
        // The order's two lines and no row below them.
        QCOMPARE(v.grid()->rowCount(), 2);
        // The session remembers the order's number, not the picker's key.
        QCOMPARE(v.session().m_strOrderNumber, QStringLiteral("JHD-1"));
    }
};

MIRL_TEST_MAIN(TestOrderLists)
#include "tst_orderlists.moc"
