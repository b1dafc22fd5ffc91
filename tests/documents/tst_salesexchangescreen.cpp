// The sales exchange entered through its screen: each side's product found
// by its own entry, a quantity typed into each grid, the agreed difference
// typed, 确定, and the notice that it was posted; the agreed difference
// following the computed one while the two read alike, and what posts of it;
// the goods-out grid's specification, origin and unit shown as text; each
// grid's own row buttons and totals; an exchange kept as a draft by the
// prompt on closing, opened again from the draft list and posted; the
// product pick lists' criteria of the exchange and the sales order.
#include "DocFixture.h"
#include "ExchangeFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "documents/DocKind.h"
#include "documents/ui/DanXsHuanView.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/ui/DocumentDialogs.h"
#include "documents/ui/OrderViews.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

namespace {
// What a picker opened by `act` was (its kind and criteria), cancelled at
// once; empty when none opened.
struct Opened {
    QString kind;
    QStringList criteria;
};
Opened pickerOpenedBy(const std::function<void()>& act)
{
    auto seen = std::make_shared<Opened>();
    QTimer::singleShot(0, [seen] {
        if (auto* d = qobject_cast<CXuanzeDlg*>(QApplication::activeModalWidget())) {
            seen->kind = d->m_strKind;
            seen->criteria = d->m_arrCriteria;
            d->reject();
        }
    });
    act();
    QCoreApplication::processEvents();
    return *seen;
}

// As a user does it: the first click, then the second one.
void doubleClick(QTableWidget* g, int row, int column)
{
    const QPoint at = g->visualItemRect(g->item(row, column)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

// A new document on its screen, shown.
void showNew(CDocumentEditor& v)
{
    v.show();
    v.OnInitialUpdate();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
}

// The exchange's customer and warehouses typed, and each side's product found by its entry.
void enterBothSides(CDanXsHuanView& v)
{
    typeText(v.partnerEdit(), QStringLiteral("客户甲"));
    typeText(v.warehouseEdit(), QStringLiteral("总仓"));
    typeText(v.warehouse2Edit(), QStringLiteral("总仓"));
    for (int list : {0, 1}) {
        click(v.searchEdit(list));
        typeText(v.searchEdit(list), list == 0 ? QStringLiteral("可") : QStringLiteral("雪"));
        QTest::keyClick(v.searchEdit(list), Qt::Key_Return);
    }
}

// The visible buttons of that tip (the row buttons are icons without a caption).
QList<QPushButton*> buttonsTipped(QWidget* w, const QString& tip)
{
    QList<QPushButton*> found;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->toolTip() == tip && b->isVisible())
            found << b;
    return found;
}

using Make = std::function<CDocumentEditor*()>;
}
Q_DECLARE_METATYPE(Make)

class TestSalesExchangeScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        exchangefixture::seed();
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET pifajia=6 WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET pifajia=20 WHERE spid=%1").arg(ids().product2)));
    }

    void enterAnExchangeThroughTheScreen()
    {
        ScriptedPrompter p;
        CDanXsHuanView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.windowTitle(), QStringLiteral("销售换货单"));
        QVERIFY(v.numberEdit()->text().startsWith("XSH-"));
        // Each side starts with six empty numbered lines.
        QCOMPARE(v.grid(0)->rowCount(), 6);
        QCOMPARE(v.grid(1)->rowCount(), 6);
        QVERIFY(v.searchEdit(1)->isVisible());
        QVERIFY(!v.payMethodBox()->isVisible());
        QVERIFY(v.payableEdit()->isReadOnly());
        QCOMPARE(v.storeEdit()->text(), QStringLiteral("总店"));

        typeText(v.partnerEdit(), QStringLiteral("客户甲"));
        typeText(v.warehouseEdit(), QStringLiteral("总仓"));
        typeText(v.warehouse2Edit(), QStringLiteral("总仓"));
        for (int list : {0, 1}) {
            click(v.searchEdit(list));
            QCOMPARE(v.activeField(), list == 0 ? CDocumentEditor::Active::Search : CDocumentEditor::Active::Search2);
            typeText(v.searchEdit(list), list == 0 ? QStringLiteral("可") : QStringLiteral("雪"));
            QTest::keyClick(v.searchEdit(list), Qt::Key_Return);
        }
        QCOMPARE(v.grid(0)->item(0, v.columnOf(QStringLiteral("spming"), 0))->text(), QStringLiteral("可乐"));
        QCOMPARE(v.grid(1)->item(0, v.columnOf(QStringLiteral("spming"), 1))->text(), QStringLiteral("雪碧"));
        typeCell(v.grid(0), 0, v.columnOf(QStringLiteral("shu"), 0), "2");
        QTRY_COMPARE(v.payableEdit()->text(), QStringLiteral("8"));
        QCOMPARE(v.paidEdit()->text(), QStringLiteral("8"));
        v.paidEdit()->selectAll();
        typeText(v.paidEdit(), QStringLiteral("5"));

        QString notice;
        bool tick = false;  // the notice's picture
        onNext<CDanjuWanchengDlg>([&notice, &tick](CDanjuWanchengDlg* d) {
            notice = d->m_strText;
            const auto* picture = d->findChild<QLabel*>(QStringLiteral("picture"));
            tick = picture && picture->isVisible() && !picture->pixmap().isNull();
            d->accept();
        });
        const QString number = v.numberEdit()->text();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.shown.join('|')));
        QCOMPARE(notice, QStringLiteral("销售换货单已过账!"));
        QVERIFY(tick);
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND lei='销售换货单' AND jine=8 AND jine2=5").arg(number)), 1);
        QCOMPARE(count("dian.djxshuant", QStringLiteral("bianhao='%1' AND shu=2 AND jine=12").arg(number)), 1);
        QCOMPARE(count("dian.djxshuans", QStringLiteral("bianhao='%1' AND shu=1 AND jine=20").arg(number)), 1);
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("0"));
        QCOMPARE(v.grid(1)->rowCount(), 6);
        QCOMPARE(invariantFault(), QString());
    }

    // A posted or reversed exchange shows 确定 disabled (and reading 确定); a new one enabled.
    void shownExchangeCannotBeConfirmed_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("posted") << doc::kModeView;
        QTest::newRow("reversed") << doc::kModeReversed;
    }

    void shownExchangeCannotBeConfirmed()
    {
        QFETCH(QString, mode);
        ScriptedPrompter p;
        QString number;
        {
            CDanXsHuanView v;
            v.OnInitialUpdate();
            QVERIFY(v.confirmButton()->isEnabled());
            number = v.numberEdit()->text();
            exchangefixture::fill(v.session(), {"2"}, {"1"});
            onNext<CDanjuWanchengDlg>([](CDanjuWanchengDlg* w) { w->accept(); });
            QVERIFY2(v.session().OnConfirm(), qPrintable(p.last()));
        }
        if (mode == doc::kModeReversed)
            QVERIFY(exec(QStringLiteral("UPDATE dian.liushui SET hong=1 WHERE bianhao='%1'").arg(number))
                    && exec(QStringLiteral("UPDATE dian.djxshuan SET guozang='红' WHERE bianhao='%1'").arg(number)));
        theApp.m_strOpenMode = mode;
        theApp.m_strOpenBianhao = number;
        if (mode == doc::kModeReversed)
            onNext<CDanjuTishiDlg>([](CDanjuTishiDlg* d) { d->accept(); });
        CDanXsHuanView v;
        v.show();
        v.OnInitialUpdate();
        QCOMPARE(v.numberEdit()->text(), number);
        QVERIFY(!v.confirmButton()->isEnabled());
        QCOMPARE(v.confirmButton()->text(), QStringLiteral("确定"));
    }

    // 实际差额 follows 合计差额 (14, then 8) until it is typed to read
    // otherwise: a click, or typing the figure it shows, does not stop it;
    // typing the computed figure again makes it follow anew; "14.00" reads
    // apart from "14". The figure shown is what the journal and the
    // customer's received amount take.
    void agreedDifferenceFollowsWhileEqual_data()
    {
        QTest::addColumn<QStringList>("typed");  // into 实际差额 while it shows 14; none: only clicked
        QTest::addColumn<QString>("agreed");     // after the goods back became 2
        QTest::newRow("clicked") << QStringList{} << QStringLiteral("8");
        QTest::newRow("its own figure typed") << QStringList{"14"} << QStringLiteral("8");
        QTest::newRow("another figure") << QStringList{"5"} << QStringLiteral("5");
        QTest::newRow("another, then its own again") << QStringList{"5", "14"} << QStringLiteral("8");
        QTest::newRow("same number, other text") << QStringList{"14.00"} << QStringLiteral("14.00");
    }
    void agreedDifferenceFollowsWhileEqual()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, agreed);
        ScriptedPrompter p;
        CDanXsHuanView v;
        showNew(v);
        enterBothSides(v);
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("14"));
        QCOMPARE(v.paidEdit()->text(), QStringLiteral("14"));
        click(v.paidEdit());
        for (const QString& t : typed) {
            v.paidEdit()->selectAll();
            typeText(v.paidEdit(), t);
        }
        typeCell(v.grid(0), 0, v.columnOf(QStringLiteral("shu"), 0), "2");
        QTRY_COMPARE(v.payableEdit()->text(), QStringLiteral("8"));
        QCOMPARE(v.paidEdit()->text(), agreed);

        const double received = value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'");
        onNext<CDanjuWanchengDlg>([](CDanjuWanchengDlg* d) { d->accept(); });
        const QString number = v.numberEdit()->text();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.shown.join('|')));
        QCOMPARE(value(QStringLiteral("SELECT jine2 FROM dian.liushui WHERE bianhao='%1'").arg(number)), agreed.toDouble());
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"), received + agreed.toDouble());
        QCOMPARE(invariantFault(), QString());
    }

    // In the goods-out grid, 规格, 产地 and 计量单位 show their text read-only
    // on a double-click; its other product columns, and every product column
    // of the goods-back grid, open the product pick list.
    void goodsOutTextColumnsShowTheirText()
    {
        for (const char* option : {"显示规格", "显示产地"})
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'xiaoshou', '%1', 1)")
                             .arg(QString::fromUtf8(option))));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET guige='500ml', chandi='杭州' WHERE spid=%1").arg(ids().product2)));
        ScriptedPrompter p;
        CDanXsHuanView v;
        showNew(v);
        enterBothSides(v);
        QTableWidget* out = v.grid(1);
        for (const char* field : {"guige", "chandi", "danwei"}) {
            const int c = v.columnOf(QLatin1String(field), 1);
            const QString text = out->item(0, c)->text();
            QVERIFY2(pickerOpenedBy([&] { doubleClick(out, 0, c); }).kind.isEmpty(), field);
            QLineEdit* editor = nullptr;
            for (QLineEdit* e : out->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            QVERIFY2(editor, field);
            QVERIFY(editor->isReadOnly());
            QCOMPARE(editor->text(), text);
            out->setCurrentCell(1, 0);
            QCOMPARE(out->item(0, c)->text(), text);
        }
        QCOMPARE(out->item(0, v.columnOf(QStringLiteral("guige"), 1))->text(), QStringLiteral("500ml"));
        QCOMPARE(pickerOpenedBy([&] { doubleClick(out, 0, v.columnOf(QStringLiteral("spming"), 1)); }).kind, QStringLiteral("选择商品"));
        QCOMPARE(pickerOpenedBy([&] { doubleClick(v.grid(0), 0, v.columnOf(QStringLiteral("guige"), 0)); }).kind,
                 QStringLiteral("选择商品"));
        QCOMPARE(v.session().document().list(1)[0].spid, ids().product2);
    }

    // Each grid has its own 添加行/清空行 and its own 合计数量:/合计金额: in
    // the totals' colour; no totals row under the grids.
    void eachGridHasItsButtonsAndTotals()
    {
        ScriptedPrompter p;
        CDanXsHuanView v;
        v.resize(1200, 800);
        showNew(v);
        enterBothSides(v);
        typeCell(v.grid(1), 0, v.columnOf(QStringLiteral("shu"), 1), "3");
        const QList<QPushButton*> add = buttonsTipped(&v, QStringLiteral("点此添加行"));
        const QList<QPushButton*> clear = buttonsTipped(&v, QStringLiteral("点此删除行内容"));
        QCOMPARE(add.size(), 2);
        QCOMPARE(clear.size(), 2);
        QVERIFY(buttonsTipped(&v, QStringLiteral("点此合计")).isEmpty());
        for (int list : {0, 1})
            QVERIFY(!v.totals(list)->isVisible());

        // The totals: two captions of each and, beside each, its figure in orange-red.
        QStringList captions;
        for (QLabel* l : v.findChildren<QLabel*>())
            if (l->isVisible() && l->text().startsWith(QStringLiteral("合计")) && l->text() != QStringLiteral("合计差额:"))
                captions << l->text();
        captions.sort();
        QCOMPARE(captions, (QStringList{"合计数量:", "合计数量:", "合计金额:", "合计金额:"}));
        const QStringList figures{"1", "6", "3", "60"};
        for (int list : {0, 1}) {
            for (QLabel* figure : {v.quantityTotal(list), v.amountTotal(list)}) {
                QVERIFY(figure && figure->isVisible());
                QCOMPARE(figure->palette().color(QPalette::WindowText), QColor(226, 57, 1));
            }
            QTRY_COMPARE(v.quantityTotal(list)->text(), figures[2 * list]);
            QCOMPARE(v.amountTotal(list)->text(), figures[2 * list + 1]);
        }

        // Each pair acts on its own grid, whichever grid was used last.
        const auto byList = [&](QList<QPushButton*> pair, int list) {
            for (QPushButton* b : pair)
                if (qAbs(b->mapTo(&v, QPoint()).y() - v.grid(list)->mapTo(&v, QPoint()).y()) < 80)
                    return b;
            return static_cast<QPushButton*>(nullptr);
        };
        QPushButton* addOut = byList(add, 1);
        QPushButton* clearIn = byList(clear, 0);
        QVERIFY(addOut && clearIn && addOut != byList(add, 0));
        v.grid(0)->setCurrentCell(0, 2);
        QTest::mouseClick(addOut, Qt::LeftButton);
        QCOMPARE(v.grid(1)->rowCount(), 7);
        QCOMPARE(v.grid(0)->rowCount(), 6);
        v.grid(1)->setCurrentCell(0, 2);
        QTest::mouseClick(clearIn, Qt::LeftButton);
        QCOMPARE(v.session().document().productLines(), 1);
        QCOMPARE(v.session().document().list(1)[0].spid, ids().product2);
    }

    // The product pick list of the exchange (查询, a double-click on a
    // product column) and every product pick list of the sales order offer
    // seven criteria, without the item number; the exchange's search with
    // several hits offers eight, as the purchase order's lists do.
    void productPickListsOfferTheirCriteria_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("criteria");
        const Make exchange([] { return new CDanXsHuanView; });
        const Make salesOrder([] { return new CDanxsdingView; });
        const Make purchaseOrder([] { return new CDanJinDinView; });
        QTest::newRow("exchange 查询") << exchange << "query" << 7;
        QTest::newRow("exchange double-click") << exchange << "double-click" << 7;
        QTest::newRow("exchange search") << exchange << "search" << 8;
        QTest::newRow("sales order 查询") << salesOrder << "query" << 7;
        QTest::newRow("sales order double-click") << salesOrder << "double-click" << 7;
        QTest::newRow("sales order search") << salesOrder << "search" << 7;
        QTest::newRow("purchase order 查询") << purchaseOrder << "query" << 8;
    }
    void productPickListsOfferTheirCriteria()
    {
        QFETCH(Make, make);
        QFETCH(QString, way);
        QFETCH(int, criteria);
        ScriptedPrompter p;
        std::unique_ptr<CDocumentEditor> v(make());
        showNew(*v);
        click(v->searchEdit());
        Opened o;
        if (way == QLatin1String("query"))
            o = pickerOpenedBy([&] { QTest::mouseClick(v->queryButton(), Qt::LeftButton); });
        else if (way == QLatin1String("search"))
            o = pickerOpenedBy([&] { QTest::keyClick(v->searchEdit(), Qt::Key_Return); });  // empty: every product
        else
            o = pickerOpenedBy([&] { doubleClick(v->grid(), 0, v->columnOf(QStringLiteral("spming"))); });
        QCOMPARE(o.kind, QStringLiteral("选择商品"));
        QCOMPARE(o.criteria.size(), criteria);
        QCOMPARE(o.criteria.contains(QStringLiteral("货号")), criteria == 8);
        for (const char* c : {"选择类别查找", "商品名称", "商品编码", "规格", "类别", "辅助类别", "产地"})
            QVERIFY2(o.criteria.contains(QString::fromUtf8(c)), c);
    }

    void draftThroughThePromptReopenedAndPosted()
    {
        ScriptedPrompter p;
        auto* v = new CDanXsHuanView;
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->show();
        v->OnInitialUpdate();
        const QString number = v->numberEdit()->text();
        typeText(v->partnerEdit(), QStringLiteral("客户甲"));
        typeText(v->warehouseEdit(), QStringLiteral("总仓"));
        typeText(v->warehouse2Edit(), QStringLiteral("总仓"));
        for (int list : {0, 1}) {
            typeText(v->searchEdit(list), list == 0 ? QStringLiteral("可") : QStringLiteral("雪"));
            QTest::keyClick(v->searchEdit(list), Qt::Key_Return);
        }
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CXunwenDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QPushButton*>(QStringLiteral("save"))->click();
        });
        QVERIFY(v->close());
        QCOMPARE(count("dian.caogao", "lei='销售换货单' AND jine=14 AND bianhao='" + number + "'"), 1);
        QCOMPARE(count("dian.djxshuan", "guozang='草' AND bianhao='" + number + "'"), 1);

        // The draft list opens it as a draft.
        theApp.m_strOpenMode = doc::kModeDraft;
        theApp.m_strOpenBianhao = number;
        onNext<CDanjuTishiDlg>([](CDanjuTishiDlg* d) { d->accept(); });
        CDanXsHuanView d;
        d.show();
        d.OnInitialUpdate();
        QCOMPARE(d.numberEdit()->text(), number);
        QCOMPARE(d.grid(1)->item(0, d.columnOf(QStringLiteral("spming"), 1))->text(), QStringLiteral("雪碧"));
        QCOMPARE(d.payableEdit()->text(), QStringLiteral("14"));
        onNext<CDanjuWanchengDlg>([](CDanjuWanchengDlg* w) { w->accept(); });
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.shown.join('|')));
        QCOMPARE(count("dian.djxshuan", "guozang='过' AND bianhao='" + number + "'"), 1);
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(invariantFault(), QString());
    }
};

MIRL_TEST_MAIN(TestSalesExchangeScreen)
#include "tst_salesexchangescreen.moc"
