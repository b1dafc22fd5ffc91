// The find dialog as every screen with a "快速查询" button opens it: the
// button's click shows the dialog of the screen's kind offering the
// screen's criteria in their order, and a find by a criterion of each input
// (typed, picked from a list, none, the time box alone) narrows the list.
#include "documents/DocFixture.h"
#include "app/MirlApp.h"
#include "controls/ui/FindPicture.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/FindDlg.h"
#include "documents/ui/DanLiushuiView.h"
#include "documents/ui/DanlinshouJcView.h"
#include "documents/ui/DraftListViews.h"
#include "documents/ui/OrderListViews.h"
#include "masterdata/ui/PartnerView.h"
#include "masterdata/ui/QcKucunView.h"
#include "masterdata/ui/QcdanweiView.h"
#include "masterdata/ui/ShangpinView.h"
#include "masterdata/ui/YuangongView.h"
#include "members/ui/HyxinxiView.h"
#include "reports/ui/KucunView.h"
#include "reports/ui/KucunfenleiHzView.h"
#include "reports/ui/PandianMxView.h"
#include "reports/ui/PandianView.h"
#include "reports/ui/SpxsView.h"
#include "reports/ui/SpxsdwView.h"
#include "reports/ui/SpxslrView.h"
#include "reports/ui/SpxsyejiView.h"
#include "reports/ui/SpxsyueView.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

using namespace docfixture;

// Opens real screens over a seeded test database and works their find dialogs as a user would.
// Both tests take the same path: openScreen makes the screen from the table in screens(), and
// clickFind registers an answer for the dialog and clicks the button. The answer then reads or
// fills the dialog and closes it, and the test compares what it captured. The database is opened
// once for the run, while init seeds it again before each data row, so a row's inserts must come
// after init and before its screen opens.
class TestFindScreens : public QObject {
    Q_OBJECT
    TestDb db;

    using Make = std::function<QWidget*()>;

    // Every screen with a find button, by the name its row uses, made as
    // its command makes it.
    static const std::map<QString, Make>& screens()
    {
        // Built on the first call and kept for the run, so iterators and the returned reference
        // stay valid. A screen is constructed only when openScreen calls its factory. The keys
        // have to equal the first value of the rows in the two _data functions: a name missing
        // here gives a null screen, and that row fails at QVERIFY(v).
        static const std::map<QString, Make> all{
            {"商品信息", [] { return new CShangpinView; }},
            {"单位信息", [] { return new CDanweiView; }},
            {"客户信息", [] { return new CKehuView; }},
            {"员工信息", [] { return new CYuangongView; }},
            {"期初应收应付", [] { return new CQcdanweiView; }},
            {"期初库存", [] { return new CQcKucunView; }},
            {"单据流水", [] {
                 // Opened as its command opens it, the period question cancelled: every period.
                 auto* v = new CDanLiushuiView;
                 // Has to be set before OnInitialUpdate. Returning false with both out-parameters
                 // untouched leaves the journal without a period, which the narrowing rows need:
                 // their two documents are from April and May 2024, and both must be listed before
                 // the find.
                 v->choosePeriod = [](std::optional<dialect::Period>*, QString*) { return false; };
                 v->OnInitialUpdate();
                 return v;
             }},
            {"单据草稿", [] { return new CDanjuCaogaoView; }},
            {"单据模板", [] { return new CDanjuMobanView; }},
            {"零售单据结存", [] { return new CDanlinshouJcView; }},
            {"进货订单", [] { return new CDingdanJinView; }},
            {"销售订单", [] { return new CDingdanXsView; }},
            {"库存状况", [] { return new CKucunView; }},
            {"库存分类汇总", [] { return new CKucunfenleiHzView; }},
            {"库存盘点", [] { return new CPandianView; }},
            {"库存盘点明细", [] { return new CPandianMxView; }},
            {"单位销售状况", [] { return new CSpxsdwView; }},
            {"销售利润", [] { return new CSpxslrView; }},
            {"销售状况", [] { return new CSpxsView; }},
            {"销售业绩", [] { return new CSpxsyejiView; }},
            {"月销售分析", [] { return new CSpxsyueView; }},
            {"会员信息", [] { return new CHyxinxiView; }},
        };
        return all;
    }

    // Goes by index, so a comparison with the result checks the order of the entries as well as
    // their text.
    static QStringList entries(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    // The screen named `name`, shown.
    static std::unique_ptr<QWidget> openScreen(const QString& name)
    {
        const auto it = screens().find(name);
        if (it == screens().end())
            return nullptr;
        // The factories make the screen without a parent, so this pointer is its owner and the
        // screen is destroyed when the test function returns.
        std::unique_ptr<QWidget> v(it->second());
        v->resize(1000, 700);
        v->show();
        // Lets the events posted by show() run before anything looks for the button or clicks it.
        QCoreApplication::processEvents();
        return v;
    }

    // Clicks the screen's "快速查询" and runs `answer` on the find dialog it
    // opens; false when the screen shows no find button.
    static bool clickFind(QWidget* screen, const std::function<void(CFindDlg*)>& answer)
    {
        // A screen without a list frame is treated like one without a button. isVisibleTo asks
        // whether the button would show when the screen does, so a button that exists but is
        // hidden on this screen also gives false.
        auto* frame = screen->findChild<CListFrame*>();
        auto* button = frame ? frame->findChild<CFindPicture*>() : nullptr;
        if (!button || !button->isVisibleTo(screen))
            return false;
        // The answer must be registered before the click, because callers read what it captured as
        // soon as this method returns. A true result says only that the button was clicked;
        // whether the dialog opened shows in the variables the answer sets.
        uitest::whenOpen<CFindDlg>(answer);
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // The values of `field` on the list's page, in order.
    static QStringList listed(QWidget* screen, const QString& field)
    {
        // There is no null check here, unlike in clickFind: call it only for a screen that has a
        // list frame, with a field that is one of the list's columns.
        CListFrame* frame = screen->findChild<CListFrame*>();
        QStringList out;
        const int c = frame->pager().columnIndex(field);
        for (const auto& r : frame->pager().rows())
            out << r.value(c).toString();
        return out;
    }

    // Used by the five screens that share exactly this wording and order. 商品信息 spells out its own
    // list because it puts 货号 before 规格 and says 商品产地, and 月销售分析 because it adds 商品类别.
    static inline const QStringList kProductFive{"按照商品名称查找", "按照商品编码查找", "按照规格查找", "按照货号查找", "按照产地查找"};

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // QtTest calls init before every data row, not just once per function. findNarrowsTheList
        // inserts the same documents for each row and expects exact lists, so the seeding has to
        // clear what the row before left.
        seedStore();
        // The journal documents inserted later are of two of these kinds, 进货单 and 退货单, and one row
        // picks 退货单 by its text in the dialog.
        for (const char* kind : {"进货单", "退货单", "销售单"})
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.djlei (userid, lei) VALUES (1, '%1')").arg(QString::fromUtf8(kind))));
    }

    // What each screen's find button offers: the dialog of its kind, "选择类别查找"
    // and then the screen's criteria in their order, the prompt current.
    void findOffersTheScreensCriteria_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("criteria");
        // The six criteria common to suppliers and customers. Each screen appends a seventh of its
        // own: money still to be paid for 单位信息, money still to be received for 客户信息.
        const QStringList partner{"按照名称查找", "按照地址查找",   "按照电话查找", "按照联系人查找",
                                  "按照开户行查找", "按照税号查找"};
        // The screen's name serves as the row's tag as well as its first value, so a failure is
        // reported under the screen it belongs to.
        auto row = [](const char* screen, const char* kind, const QStringList& criteria) {
            QTest::newRow(screen) << QString::fromUtf8(screen) << QString::fromUtf8(kind) << criteria;
        };
        row("商品信息", "商品查询", {"按照商品名称查找", "按照商品编码查找", "按照货号查找", "按照规格查找", "按照商品产地查找"});
        row("单位信息", "单位查询", partner + QStringList{"显示应付款未完全到账"});
        row("客户信息", "客户查询", partner + QStringList{"显示应收款未完全到账"});
        row("员工信息", "员工查询",
            {"按照姓名查找", "按照编号查找", "按照职务查找", "按照电话查找", "按照地址查找", "按照所属门店查找"});
        row("期初应收应付", "期初应收应付查询",
            {"按照单位名称查找", "按照单位类别查找", "显示应收款未完全到账", "显示应付款未完全到账"});
        row("期初库存", "期初库存状况查询", kProductFive);
        row("单据流水", "单据流水查询",
            {"按照单据编号查找", "按照往来单位查找", "按照单据类别查找", "按照经手人查找", "按照录单人查找",
             "按照审核人查找", "查询红字单据"});
        row("单据草稿", "草稿单据查询",
            {"按照单据编号查找", "按照单据类别查找", "按照往来单位查找", "按照仓库查找", "按照录单人查找"});
        row("单据模板", "模板单据查询",
            {"按照模板名称查找", "按照单据类别查找", "按照往来单位查找", "按照仓库查找", "按照录单人查找"});
        row("零售单据结存", "未结存单据查询",
            {"按照单据编号查找", "按照销售门店查找", "按照交易方式查找", "按照经手人查找", "按照录单人查找"});
        // Both order screens offer the same criteria; only the dialog's title tells them apart.
        const QStringList orders{"按照订单编号查找", "按照单位查找", "按照经手人查找", "按照完成状况查找"};
        row("进货订单", "进货订单查询", orders);
        row("销售订单", "销售订单查询", orders);
        row("库存状况", "库存状况查询", kProductFive);
        row("库存分类汇总", "库存分类汇总查询", kProductFive);
        row("库存盘点", "库存盘点查询", {"按照单据编号查找", "按照盘点仓库查找", "按照经手人查找"});
        row("库存盘点明细", "库存盘点明细查询", kProductFive);
        row("单位销售状况", "单位销售状况查询", {"按照名称查找", "按照地址查找", "按照电话查找", "按照联系人查找"});
        row("销售利润", "销售利润查询",
            {"按照单据类别查找", "按照经手人查找", "按照商品名称查找", "按照商品编码查找", "按照货号查找",
             "按照规格查找", "按照产地查找"});
        row("销售状况", "销售状况查询", kProductFive);
        row("销售业绩", "销售业绩查询", {"按照员工姓名查找", "按照员工编号查找", "按照所属门店查找"});
        row("月销售分析", "月销售分析查询",
            {"按照商品名称查找", "按照商品编码查找", "按照商品类别查找", "按照规格查找", "按照货号查找", "按照产地查找"});
        row("会员信息", "会员信息查询",
            {"按照卡号(编号)查找", "按照会员卡类别查找", "按照持卡人查找", "按照联系电话查找", "按照地址查找",
             "按照证件号查找", "显示作废会员卡"});
    }
    void findOffersTheScreensCriteria()
    {
        QFETCH(QString, screen);
        QFETCH(QString, kind);
        QFETCH(QStringList, criteria);
        ScriptedPrompter prompts;
        auto v = openScreen(screen);
        QVERIFY(v);
        QString title;
        QStringList offered;
        // Starts at -1 so that a dialog that never opened can't pass for one standing on entry 0.
        int current = -1;
        // The answer only collects. A QCOMPARE inside the lambda would return from the lambda and
        // let the test run on, so the comparisons wait until the dialog is gone.
        QVERIFY2(clickFind(v.get(), [&](CFindDlg* d) {
                     title = d->windowTitle();
                     offered = entries(d->criterionCombo());
                     current = d->criterionCombo()->currentIndex();
                     // Closes the dialog without running a find.
                     d->reject();
                 }),
                 "the screen shows no find button");
        QCOMPARE(title, kind);
        // For 库存盘点 this means four entries: the prompt at index 0, then its three criteria at 1 to
        // 3.
        QCOMPARE(offered, QStringList{"选择类别查找"} + criteria);
        QCOMPARE(current, 0);
    }

    // A find by a criterion of each input narrows the screen's list to the
    // rows that match.
    void findNarrowsTheList_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("value");  // typed, or picked from the list
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // The two products come from the seeding, not from the inserts of the test; only 雪碧
        // contains the typed character.
        QTest::newRow("typed: product by name") << "商品信息" << "按照商品名称查找" << "雪"
                                                << "spming" << QStringList{"雪碧", "可乐"} << QStringList{"雪碧"};
        QTest::newRow("picked: journal by kind") << "单据流水" << "按照单据类别查找" << "退货单"
                                                 << "bianhao" << QStringList{"TH-C", "JH-A"} << QStringList{"TH-C"};
        // JH-A is inserted with hong 1 and TH-C with hong 0, so JH-A alone remains.
        QTest::newRow("none: reversed documents") << "单据流水" << "查询红字单据" << ""
                                                  << "bianhao" << QStringList{"TH-C", "JH-A"} << QStringList{"JH-A"};
        // 甲厂 has yfu 10 and yfud 10, so nothing is open; 乙厂 has 10 and 4, so it stays listed.
        QTest::newRow("none: partners still owed") << "单位信息" << "显示应付款未完全到账" << ""
                                                   << "danwei" << QStringList{"甲厂", "乙厂"} << QStringList{"乙厂"};
        QTest::newRow("picked: orders not completed") << "进货订单" << "按照完成状况查找" << "否"
                                                      << "bianhao" << QStringList{"JHD-1", "JHD-2"}
                                                      << QStringList{"JHD-2"};
        // An empty criterion marks the time box case, and the value is then a date used for both
        // ends. JHD-1 is from 09:00 on that day, so the range has to reach past midnight at its
        // start; JHD-2, a day later, falls outside.
        QTest::newRow("time box alone: orders of a day") << "进货订单" << "" << "2026-12-01"
                                                         << "bianhao" << QStringList{"JHD-1", "JHD-2"}
                                                         << QStringList{"JHD-1"};
    }
    void findNarrowsTheList()
    {
        QFETCH(QString, screen);
        QFETCH(QString, criterion);
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        const qint64 e = ids().employee, s = ids().supplier;
        // The records for all the rows are inserted whichever screen is tested, and before
        // openScreen, so that the screen's first read finds them.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, "
                                    "shijian, beizhu) VALUES (1, 'JH-A', %1, '进货单', %2, %2, 0, 100, 100, 1, '2024-04-30 10:00:00', ''), "
                                    "(1, 'TH-C', %1, '退货单', %2, %2, 0, 20, 20, 0, '2024-05-31 10:00:00', '')")
                         .arg(s).arg(e)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.danwei (userid, danwei, lei, yfu, yfud) VALUES "
                                    "(1, '甲厂', '往来单位', 10, 10), (1, '乙厂', '往来单位', 10, 4)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.dingdan (userid, lei, bianhao, dwid, ckid, ygid, jine, wancheng, beizhu, shijian) "
                                    "VALUES (1, '进货订单', 'JHD-1', %1, %2, %3, 5, '是', '', '2026-12-01 09:00:00'), "
                                    "(1, '进货订单', 'JHD-2', %1, %2, %3, 6, '否', '', '2026-12-02 09:00:00')")
                         .arg(s).arg(ids().warehouse).arg(e)));
        // Declared before the screen and therefore destroyed after it, so it is still in place
        // while the screen goes.
        ScriptedPrompter prompts;
        auto v = openScreen(screen);
        QVERIFY(v);
        QStringList shown = listed(v.get(), field);
        // Both sides are sorted because the order of the list is not tested here. Duplicates
        // survive sorting, so a row listed twice still fails.
        shown.sort();
        QStringList expected = before;
        expected.sort();
        // Without this check a row missing from the start would look as if the find had removed
        // it.
        QCOMPARE(shown, expected);
        // Stays false when the answer returns early or never runs, which keeps an unavailable
        // choice apart from a find with wrong results.
        bool answered = false;
        QVERIFY(clickFind(v.get(), [&](CFindDlg* d) {
            if (criterion.isEmpty()) {
                const QDate day = QDate::fromString(value, Qt::ISODate);
                d->timeRangeBox()->setChecked(true);
                d->fromDate()->setDate(day);
                d->toDate()->setDate(day);
            } else {
                const int i = d->criterionCombo()->findText(criterion);
                if (i < 0)
                    return;  // not offered: the dialog is cancelled
                // Must come before the visibility checks below: they tell from the inputs shown
                // for this criterion whether it takes a list, typed text or nothing. 查询红字单据 shows
                // neither input and goes straight on to OK.
                d->criterionCombo()->setCurrentIndex(i);
                if (d->valueCombo()->isVisibleTo(d)) {
                    const int j = d->valueCombo()->findText(value);
                    if (j < 0)
                        return;
                    d->valueCombo()->setCurrentIndex(j);
                } else if (d->textEdit()->isVisibleTo(d)) {
                    uitest::typeText(d->textEdit(), value);
                }
            }
            answered = true;
            d->OnOK();
        }));
        QVERIFY2(answered, "the criterion or its value was not offered");
        // Read directly after the dialog closes, so the find has to have refreshed the page by
        // then.
        shown = listed(v.get(), field);
        shown.sort();
        expected = after;
        expected.sort();
        QCOMPARE(shown, expected);
        // A find that works says nothing: any message at all fails the row.
        QCOMPARE(prompts.messages, QStringList{});
    }
};

// The class has Q_OBJECT and is declared in a .cpp, so its moc file is included at the end, after
// the full declaration.
MIRL_TEST_MAIN(TestFindScreens)
#include "tst_findscreens.moc"
