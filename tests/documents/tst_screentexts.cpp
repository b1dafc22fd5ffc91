// What the screens say: the captions, help buttons and hints of the list
// screens; the document screens' close button and shaded totals row, their
// grids, small buttons and draft stamp, the loss and overflow reports' own
// help pages; the
// wait line of an export and the saved file named where no
// program opens it (the commands that need a setting are tried on a real
// display: tests/desktop/tst_desktopfeedback).
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "controls/ui/ExportRun.h"
#include "controls/ui/ListFrame.h"
#include "documents/DocKind.h"
#include "documents/DraftLists.h"
#include "documents/Messages.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/DanLiushuiView.h"
#include "documents/ui/DanTuiView.h"
#include "documents/ui/DanXsHuanView.h"
#include "documents/ui/DanpandianView.h"
#include "documents/ui/DanfkView.h"
#include "documents/ui/DanxsTuiView.h"
#include "documents/ui/DanxsView.h"
#include "documents/ui/DiaoboDanView.h"
#include "documents/ui/OrderViews.h"
#include "documents/ui/SunyiViews.h"
#include "documents/ui/DanlinshouJcView.h"
#include "documents/ui/DraftListViews.h"
#include "documents/ui/HyczkDlg.h"
#include "reports/Stocktakings.h"
#include "printing/ui/XiaopiaoDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace docfixture;

namespace {
using Make = std::function<QWidget*()>;

CListFrame* frameOf(QWidget* w)
{
    return w->findChild<CListFrame*>();
}

QPushButton* button(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}
}
Q_DECLARE_METATYPE(Make)

class TestScreenTexts : public QObject {
    Q_OBJECT
    TestDb db;
    QTemporaryDir m_noPrograms;  // PATH: no browser, no launcher of files
    QList<QUrl> opened;

public Q_SLOTS:
    // Stands in for the browser: the addresses the screens ask to open.
    void openUrl(const QUrl& url) { opened << url; }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PATH", QFile::encodeName(m_noPrograms.path()));
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
        openDatabase(db);
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        db.tearDown();
    }
    void init() { seedStore(); }

    void listScreensHelpAndHint_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("help");  // the query of its help page
        QTest::newRow("单据流水") << Make([] {
            auto* v = new CDanLiushuiView;
            v->choosePeriod = [](std::optional<dialect::Period>*, QString*) { return false; };
            return v;
        }) << QStringLiteral("b=18&id=118");
        QTest::newRow("单据草稿") << Make([] { return new CDanjuCaogaoView; }) << QStringLiteral("b=18&id=119");
        QTest::newRow("单据模板") << Make([] { return new CDanjuMobanView; }) << QStringLiteral("b=18&id=120");
        QTest::newRow("零售结存") << Make([] { return new CDanlinshouJcView; }) << QStringLiteral("b=18&id=111");
    }

    // "帮助" among the buttons and "双击选中..." as a visible line under the grid.
    void listScreensHelpAndHint()
    {
        QFETCH(Make, make);
        QFETCH(QString, help);
        ScriptedPrompter p;
        std::unique_ptr<QWidget> w(make());
        w->resize(1000, 600);
        w->show();
        QPushButton* helpButton = button(w.get(), QStringLiteral("帮助"));
        QVERIFY(helpButton);
        opened.clear();
        helpButton->click();
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened.first().toString().endsWith(help), qPrintable(opened.first().toString()));
        CListFrame* f = frameOf(w.get());
        QVERIFY(f);
        QCOMPARE(f->gridHintLabel()->text(), QStringLiteral("双击选中..."));
        QVERIFY(f->gridHintLabel()->isVisible());
        QVERIFY(f->gridHintLabel()->geometry().top() >= f->grid()->geometry().bottom());
    }

    // The journal's, the drafts' and the templates' titles and where their
    // cells stand, with one row in each.
    void listScreenColumns_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("单据流水") << Make([] {
            auto* v = new CDanLiushuiView;
            v->choosePeriod = [](std::optional<dialect::Period>*, QString*) { return false; };
            return v;
        }) << QStringList{"序号:C", "单据编号:L", "往来单位:L", "单据类别:C", "经手人:C", "录单人:C",
                          "入账金额:C", "发生现金:C", "做账时间:C", "备注:L"};
        const QStringList rest{"单据类别:L", "往来单位:L", "仓库:L", "金额:C", "录单人:C"};
        QTest::newRow("单据草稿") << Make([] { return new CDanjuCaogaoView; })
                              << QStringList{"序号:C", "单据编号:L"} + rest + QStringList{"做账时间:C", "备注:L"};
        QTest::newRow("单据模板") << Make([] { return new CDanjuMobanView; })
                              << QStringList{"序号:C", "模板名称:L"} + rest + QStringList{"建立时间:C", "备注:L"};
    }
    void listScreenColumns()
    {
        QFETCH(Make, make);
        QFETCH(QStringList, columns);
        const Ids i = ids();
        const QString row = QStringLiteral("(userid, %1, lei, dwid, ckid, jine, ygid2, shijian, beizhu) VALUES "
                                           "(1, '%2', '进货单', %3, %4, 10, %5, '2024-05-02 10:00:00', '')");
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.caogao ") + row.arg("bianhao", "JH-D").arg(i.supplier).arg(i.warehouse).arg(i.employee)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.moban ") + row.arg("ming", "M1").arg(i.supplier).arg(i.warehouse).arg(i.employee)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, "
                                    "shijian, beizhu) VALUES (1, 'JH-A', %1, '进货单', %2, %2, 0, 10, 10, 0, '2024-05-02 10:00:00', '')")
                         .arg(i.supplier)
                         .arg(i.employee)));
        ScriptedPrompter p;
        std::unique_ptr<QWidget> w(make());
        CListFrame* f = frameOf(w.get());
        QVERIFY(f);
        f->RefreshGrid();
        QCOMPARE(uitest::gridColumns(f->grid()), columns);
    }

    // A document screen has its close button, tip "关闭", which closes it,
    // and pictures on its line buttons;
    // the cells of its totals row but "合 计:" are shaded RGB(250,240,230)
    // (the exchange shows its totals as captions instead).
    void documentScreensCloseAndShadedTotals_data()
    {
        QTest::addColumn<Make>("make");
        QTest::newRow("销售单") << Make([] { return new CDanxsView; });
        QTest::newRow("销售换货单") << Make([] { return new CDanXsHuanView; });
        QTest::newRow("调拨单") << Make([] { return new CDiaoboDanView; });
        QTest::newRow("报损单") << Make([] { return new CBaosunDanView; });
        QTest::newRow("报溢单") << Make([] { return new CDanBaoyiView; });
        QTest::newRow("付款单") << Make([] { return new CDanfkView; });
        QTest::newRow("收款单") << Make([] { return new CDanskView; });
        QTest::newRow("销售订单") << Make([] { return new CDanxsdingView; });
    }
    void documentScreensCloseAndShadedTotals()
    {
        QFETCH(Make, make);
        ScriptedPrompter p;
        std::unique_ptr<QWidget> w(make());
        auto* screen = qobject_cast<CDocumentEditor*>(w.get());
        QVERIFY(screen);
        w->resize(1000, 700);
        w->show();
        screen->OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (QTableWidget* t = screen->totals(); t->isVisible()) {
            QCOMPARE(t->item(0, 0)->text(), QStringLiteral("合 计:"));
            QVERIFY(t->item(0, 0)->background().style() == Qt::NoBrush);
            int shaded = 0;
            for (int c = 1; c < t->columnCount(); ++c) {
                if (t->isColumnHidden(c))
                    continue;
                QVERIFY2(t->item(0, c) && t->item(0, c)->background().color() == QColor(250, 240, 230), qPrintable(QString::number(c)));
                ++shaded;
            }
            QVERIFY(shaded >= 4);
        }
        // The line buttons are their small pictures, known by their tips.
        int lineButtons = 0;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && QStringList{"点此添加行", "点此删除行内容", "点此合计", "点此配置"}.contains(b->toolTip())) {
                QVERIFY2(!b->icon().isNull(), qPrintable(b->toolTip()));
                ++lineButtons;
            }
        QVERIFY(lineButtons >= 2);
        QList<QPushButton*> close;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->toolTip() == QStringLiteral("关闭"))
                close << b;
        QCOMPARE(close.size(), 1);
        QTest::mouseClick(close.first(), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(p.shown.isEmpty());
    }

    // The lines grid of each document screen as its form gives it: the
    // titles; row numbers, categories, specifications, units and figures
    // centred, names, codes, the origin and notes from the left; the empty
    // rows of a new document; the totals row centred; each column as wide
    // as the form gives it in twips (a name 2000 beside a unit of 800), the
    // totals under their columns. The small buttons are 22-pixel icons with
    // their tips, in their order. A draft's stamp is 100 x 36. The hint over
    // the grid is blue on the stocktaking only, which explains its red lines.
    void documentGridsAndIconButtons_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("look");
        QTest::addColumn<QList<int>>("twips");  // of each titled column
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<QString>("entry");  // the caption of the list's product entry
        QTest::addColumn<QColor>("hint");    // the text colour of the hint over the grid
        const QColor black(0, 0, 0);
        const QStringList product{"序号:C",   "商品名称:L", "商品编码:L", "货号:L",    "类别:C",
                                  "辅助类别:C", "规格:C",     "产地:L",     "计量单位:C"};
        const QList<int> productTwips{800, 2000, 2000, 1500, 1500, 1200, 1200, 1500, 800};
        const QStringList plain = QStringList{"15"} + product + QStringList{"数  量:C", "单  价:C", "金  额:C", "备  注:L", "合 计::C"};
        const QList<int> plainTwips = productTwips + QList<int>{1000, 1000, 1000, 1200};
        const QStringList sales = QStringList{"15"} + product
                                  + QStringList{"数  量:C", "零售单价:C", "折  扣:C", "成交单价:C", "金  额:C", "备  注:L", "合 计::C"};
        const QList<int> salesTwips = productTwips + QList<int>{1000, 1000, 1000, 1000, 1000, 1200};
        const QStringList exchange = QStringList{"6"} + product + QStringList{"数  量:C", "单  价:C", "金  额:C"};
        const QList<int> exchangeTwips = productTwips + QList<int>{1000, 1000, 1000};
        const QStringList icons{"关闭", "点此添加行", "点此删除行内容", "点此合计", "点此配置"};
        QTest::newRow("进货单") << Make([] { return new CDanJinView; }) << 0 << plain << plainTwips << icons << QStringLiteral("商品信息:") << black;
        QTest::newRow("退货单") << Make([] { return new CDanTuiView; }) << 0 << plain << plainTwips << icons << QStringLiteral("商品信息:") << black;
        QTest::newRow("销售单") << Make([] { return new CDanxsView; }) << 0 << sales << salesTwips << icons << QStringLiteral("商品信息:") << black;
        QTest::newRow("销售退货单") << Make([] { return new CDanxsTuiView; }) << 0 << sales << salesTwips << icons << QStringLiteral("商品信息:") << black;
        // The exchange: no 合计 button, a pair of row buttons under each grid's entry.
        const QStringList exchangeIcons{"关闭", "点此添加行", "点此删除行内容", "点此配置", "点此添加行", "点此删除行内容"};
        QTest::newRow("销售换货单 换入") << Make([] { return new CDanXsHuanView; }) << 0 << exchange << exchangeTwips
                                   << exchangeIcons << QStringLiteral("换入商品:") << black;
        QTest::newRow("销售换货单 换出") << Make([] { return new CDanXsHuanView; }) << 1 << exchange << exchangeTwips
                                   << exchangeIcons << QStringLiteral("换出商品:") << black;
        QTest::newRow("进货订单") << Make([] { return new CDanJinDinView; }) << 0 << plain << plainTwips << icons << QStringLiteral("商品信息:") << black;
        QTest::newRow("销售订单") << Make([] { return new CDanxsdingView; }) << 0 << plain << plainTwips << icons << QStringLiteral("商品信息:") << black;
        QTest::newRow("调拨单") << Make([] { return new CDiaoboDanView; }) << 0 << plain << plainTwips << icons << QStringLiteral("商品名称:") << black;
        QTest::newRow("报损单") << Make([] { return new CBaosunDanView; }) << 0 << plain << plainTwips << icons << QStringLiteral("商品信息:") << black;
        QTest::newRow("报溢单") << Make([] { return new CDanBaoyiView; }) << 0 << plain << plainTwips << icons << QStringLiteral("商品信息:") << black;
        // The stocktaking: its import and its filter of differences right after the settings.
        const QStringList count = QStringList{"15"} + product
                                  + QStringList{"库存数量:C", "盘点数量:C", "库存盈亏:C", "均  价:C", "库存金额:C",
                                                "盘点金额:C", "金额盈亏:C", "备  注:L",   "合 计::C"};
        const QList<int> countTwips = productTwips + QList<int>{1200, 1200, 1200, 800, 1200, 1200, 1200, 1200};
        QTest::newRow("盘点单") << Make([] { return new CDanpandianView; }) << 0 << count << countTwips
                             << (icons + QStringList{"点此导入盘点数据", "点此筛选显示库存误差的商品"})
                             << QStringLiteral("商品信息:") << QColor(0, 0, 255);
        // Payments and receipts: account lines, no display settings.
        const QStringList accounts{"15", "序号:C", "科目编号:L", "科目名称:L", "属    性:C", "金    额:C", "合 计::C"};
        const QList<int> accountTwips{800, 1000, 2000, 1000, 1000};
        const QStringList money{"关闭", "点此添加行", "点此删除行内容", "点此合计"};
        QTest::newRow("付款单") << Make([] { return new CDanfkView; }) << 0 << accounts << accountTwips << money << QStringLiteral("付款科目:") << black;
        QTest::newRow("收款单") << Make([] { return new CDanskView; }) << 0 << accounts << accountTwips << money << QStringLiteral("收款科目:") << black;
    }
    void documentGridsAndIconButtons()
    {
        QFETCH(Make, make);
        QFETCH(int, list);
        QFETCH(QStringList, look);
        QFETCH(QList<int>, twips);
        QFETCH(QStringList, icons);
        QFETCH(QString, entry);
        QFETCH(QColor, hint);
        ScriptedPrompter p;
        std::unique_ptr<QWidget> w(make());
        auto* screen = qobject_cast<CDocumentEditor*>(w.get());
        QVERIFY(screen);
        w->resize(1200, 800);
        w->show();
        screen->OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(screendriver::gridLook(screen->grid(list), screen->totals(list)), look);
        QCOMPARE(screendriver::gridWidths(screen->grid(list), screen->totals(list)), uitest::titledWidths(look, twips));
        QCOMPARE(screendriver::iconButtons(w.get()), icons);
        QCOMPARE(screen->searchLabel(list)->text(), entry);
        // The title in 14-point 黑体, blue; the product entry and its caption
        // in 10-point 宋体, its hint light grey, and what is typed into it
        // after the first click in 14-point 宋体 (the account entry of a
        // payment or receipt keeps 14 points).
        const auto face = [](const QWidget* c) { return c->font().family() + QLatin1Char(' ') + QString::number(c->font().pointSize()); };
        QLineEdit* search = screen->searchEdit(list);
        const bool accounts = entry.endsWith(QStringLiteral("科目:"));
        const QStringList fonts{face(screen->titleLabel()), face(screen->searchLabel(list)), face(search)};
        QCOMPARE(fonts, (QStringList{"Noto Sans CJK SC 14", "Noto Serif CJK SC 10",
                                     accounts ? "Noto Serif CJK SC 14" : "Noto Serif CJK SC 10"}));
        QCOMPARE(search->placeholderText(), accounts ? doc::msg::kAccountHint : doc::msg::kProductHint);
        QCOMPARE(search->palette().color(QPalette::PlaceholderText), QColor(212, 212, 212));
        QTest::mouseClick(search, Qt::LeftButton);
        QCOMPARE(QStringList({face(search), search->placeholderText()}), QStringList({"Noto Serif CJK SC 14", QString()}));
        QCOMPARE(screen->titleLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(screen->hintLabel()->text().startsWith(QStringLiteral("***小提示")));
        QCOMPARE(screen->hintLabel()->palette().color(QPalette::WindowText), hint);
        // 清空行 shows a minus bar, unlike the red × of 关闭.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->toolTip() == QStringLiteral("点此删除行内容"))
                QVERIFY2(screendriver::isMinusBar(b->icon()), "清空行 is no minus bar");
        // A draft shows its stamp, the red word on white, 100 x 36.
        screen->session().m_strMode = doc::kModeDraft;
        screen->UpdateButtonsForMode();
        auto* stamp = w->findChild<QLabel*>(QStringLiteral("stamp"));
        QVERIFY(stamp && stamp->isVisible());
        QCOMPARE(stamp->text(), QStringLiteral("草稿"));
        QCOMPARE(stamp->size(), QSize(100, 36));
    }

    // The loss report and the overflow report each open a help page of their own.
    void lossAndOverflowHaveTheirOwnHelpPages()
    {
        ScriptedPrompter p;
        QStringList pages;
        for (QWidget* w : std::initializer_list<QWidget*>{new CBaosunDanView, new CDanBaoyiView}) {
            std::unique_ptr<QWidget> v(w);
            QPushButton* help = button(v.get(), QStringLiteral("帮助"));
            QVERIFY(help);
            opened.clear();
            help->click();
            QCOMPARE(opened.size(), 1);
            pages << opened.first().toString();
        }
        QVERIFY2(pages[0] != pages[1], qPrintable(pages.join('|')));
    }

    // Captions the screens show and the sheets they write.
    void captions()
    {
        QStringList account;
        for (const doc::GridColumn& c : doc::kindByName(QStringLiteral("付款单"))->grid)
            account << c.caption;
        QVERIFY2(account.contains(QStringLiteral("属    性")) && account.contains(QStringLiteral("金    额")),
                 qPrintable(account.join('|')));

        QStringList sheet;
        for (const ExportColumn& c : drafts::draftSpec().exportColumns)
            sheet << c.caption;
        QCOMPARE(sheet, (QStringList{"单据编号", "单据类别", "往来单位", "仓库", "金额", "录单人", "做帐时间", "备注"}));
        sheet.clear();
        for (const ExportColumn& c : drafts::templateSpec().exportColumns)
            sheet << c.caption;
        QCOMPARE(sheet, (QStringList{"模板名称", "单据类别", "往来单位", "仓库", "金额", "录单人", "建立时间", "备注"}));

        ScriptedPrompter p;
        CXiaopiaoDlg receipt(QStringLiteral("销售"), QStringLiteral("本店"));
        QStringList groups;
        for (const QGroupBox* g : receipt.findChildren<QGroupBox*>())
            groups << g->title();
        for (const QString& g : {QStringLiteral("标题字体设置"), QStringLiteral("正文字体设置")}) {
            QVERIFY2(groups.contains(g), qPrintable(groups.join('|')));
            const QGroupBox* box = nullptr;
            for (const QGroupBox* b : receipt.findChildren<QGroupBox*>())
                if (b->title() == g)
                    box = b;
            QStringList labels;
            for (const QLabel* l : box->findChildren<QLabel*>())
                labels << l->text();
            QCOMPARE(labels, (QStringList{"字体:", "大小:"}));
            // Both font groups stand in the enclosing "字体设置".
            QVERIFY(box->parentWidget());
            QCOMPARE(qobject_cast<QGroupBox*>(box->parentWidget()) ? box->parentWidget()->property("title").toString() : QString(),
                     QStringLiteral("字体设置"));
        }
    }

    // The card payment's labels and amount group; the stocktaking lines' and
    // the retail return's tips.
    void dialogCaptionsAndTips()
    {
        ScriptedPrompter p;
        CHyczkDlg card;
        QStringList labels;
        for (const QLabel* l : card.findChildren<QLabel*>())
            labels << l->text();
        for (const char* caption : {"会员卡号:", "***通过查找或输入编号按回车继续", "会员名:", "会员卡类别:", "充值卡总额:",
                                    "商品支付额:", "充值卡余额:"})
            QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
        QStringList groups;
        for (const QGroupBox* g : card.findChildren<QGroupBox*>())
            groups << g->title();
        QCOMPARE(groups, QStringList{QStringLiteral("金额信息")});

        QCOMPARE(stocktakings::linesSpec(100, QStringLiteral("PD-1")).searchTip, QStringLiteral("此处输入商品名、编码、货号或规格按回车键查询.."));
    }

    // The export runs under "正在导出,请稍候..."; with nothing to open the
    // workbook, the message names the saved file by its full path.
    void exportSaysWhereTheFileIs()
    {
        ScriptedPrompter p;
        CDanjuCaogaoView v;
        const QString path = v.frame()->OnExportExcel();
        QVERIFY(!path.isEmpty());
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(p.waits, QStringList{prompt::kExporting});
        QCOMPARE(p.waiting, 0);
        QCOMPARE(p.messages, QStringList{kExportedTo + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())});
        QVERIFY(QFileInfo(path).absolutePath().endsWith(QStringLiteral("导出单据草稿")));
    }
};

MIRL_TEST_MAIN(TestScreenTexts)
#include "tst_screentexts.moc"
