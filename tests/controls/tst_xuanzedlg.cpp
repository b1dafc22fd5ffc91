// The entity picker under offscreen on both engines: each kind's first list
// and searches, ticks, the keys handed back, stock columns and "新增".
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/Twips.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/AdoConn.h"
#include "support/ScriptedPrompter.h"
#include "support/Rows.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {
using testrows::add;

// The texts of one field's column, top to bottom.
QStringList column(const CXuanzeDlg& dlg, const QString& field)
{
    // The model has two columns ahead of the kind's own fields, so grid field i stands in column i
    // + 2. A field the kind does not have leaves col at -1, and the invalid index then gives an
    // empty text for each row instead of a value.
    const picker::KindDef* k = picker::kind(dlg.m_strKind);
    int col = -1;
    for (int i = 0; i < k->grid.size(); ++i)
        if (k->grid[i].field == field)
            col = i + 2;
    QStringList out;
    // A list that found nothing still holds one row, whose key is empty. Stopping at the first
    // empty key makes such a list come out as an empty QStringList.
    for (int r = 0; r < dlg.model()->rowCount() && !dlg.model()->keyAt(r).isEmpty(); ++r)
        out << dlg.model()->index(r, col).data().toString();
    return out;
}

QStringList criteriaOf(const QString& kind)
{
    // The prompt goes first, as in the dialog's own combo, and the captions follow in the order of
    // the kind's searches. The kind must be a registered one, since its definition is used
    // straight away.
    QStringList c{QStringLiteral("选择类别查找")};
    for (const picker::Search& s : picker::kind(kind)->searches)
        c << s.caption;
    return c;
}
}

// Drives the dialog against one database that initTestCase fills once. Slots run in order of
// declaration and nothing resets the data between them, so the expected lists rest on exactly
// these records and on the order they were stored in. addLists stores further records and has to
// stay last, because a slot placed after it would find them in its lists. The user's level in
// theApp is shared in the same way, and addNeedsTheRight puts it back after lowering it.
class TestXuanzeDlg : public QObject {
    Q_OBJECT
    TestDb db;
    qint64 w1 = 0, cola = 0, sprite = 0;

    // Opens a dialog as a caller would: the inputs go into its public members first, then comes
    // show(), and the tests read the title and the first list as soon as this returns. A ckid of
    // "0" means stock over all warehouses, and preset is text the caller has typed already. The
    // dialog has no parent, so the returned pointer alone owns it.
    std::unique_ptr<CXuanzeDlg> open(const QString& kind, const QString& mode = {}, const QString& ckid = "0",
                                     const QString& preset = {})
    {
        auto dlg = std::make_unique<CXuanzeDlg>();
        dlg->m_strKind = kind;
        dlg->m_arrCriteria = criteriaOf(kind);
        dlg->m_nCriteria = int(dlg->m_arrCriteria.size());
        dlg->m_strMode = mode;
        dlg->m_strCkid = ckid;
        dlg->m_strSearch = preset;
        dlg->show();
        return dlg;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        // createSchema runs only if setUp succeeded, so why holds the message of the step that
        // failed. A failure in initTestCase makes Qt Test skip the test slots.
        if (!db.setUp(&why) || !db.createSchema(&why))
            QFAIL(qPrintable(why));
        theApp.m_strJibie = level::kAdmin;
        w1 = add("cangku", {{"cangku", "主仓库"}, {"tel", "111"}, {"dizhi", "东街"}}, "ckid");
        // A quote, an underscore and a percent sign have a meaning in SQL strings and LIKE
        // patterns. They stand in a stored name so that search can look for them.
        add("cangku", {{"cangku", "二号'仓_%"}, {"tel", "222"}, {"dizhi", "西街"}}, "ckid");
        // It has the name and phone of the first warehouse, so a list without the account
        // condition would show 主仓库 twice.
        add("cangku", {{"cangku", "主仓库"}, {"tel", "111"}}, "ckid", 2);  // another account's
        add("danwei", {{"danwei", "供应商甲"}, {"lei", "往来单位"}, {"pinyin", "GYSJ"}, {"tel", "1"}}, "dwid");
        add("danwei", {{"danwei", "客户乙"}, {"lei", "客户"}, {"pinyin", "KHY"}, {"tel", "2"}}, "dwid");
        add("danwei", {{"danwei", "O'Neil 50%_off"}, {"lei", "往来单位"}, {"pinyin", "ONEIL"}}, "dwid");
        add("danwei", {{"danwei", "客户乙"}, {"lei", "客户"}, {"pinyin", "KHY"}}, "dwid", 2);
        // yonghu is 1 for an employee who is offered as a user when rights are copied; as handlers
        // both employees are listed.
        add("yuangong", {{"bianhao", "001"}, {"ming", "张三"}, {"pinyin", "ZS"}, {"zhiwu", "店长"}, {"yonghu", 1}}, "ygid");
        add("yuangong", {{"bianhao", "002"}, {"ming", "李四"}, {"pinyin", "LS"}, {"zhiwu", "收银"}, {"yonghu", 0}}, "ygid");
        const qint64 food = add("lei", {{"jishu", 1}, {"suoyin", 0}, {"lei", "食品"}, {"xulie", "/1"}, {"quan", " 食品"}}, "leiid");
        // 可乐 is stored before 雪碧, so in a list with the newest first 雪碧 is row 0 and 可乐 row 1. The
        // tests that click product rows by number rely on this order.
        cola = add("shangpin", {{"spming", "可乐"}, {"bianma", "690001"}, {"pinyin", "KL"}, {"leiid", food},
                                {"fguige", "瓶装"}, {"danwei", "瓶"}},
                   "spid");
        sprite = add("shangpin", {{"spming", "雪碧 'x'%_"}, {"bianma", "690002"}, {"pinyin", "XB"}, {"leiid", food},
                                  {"fguige", "罐装"}, {"danwei", "罐"}},
                     "spid");
        add("shangpin", {{"spming", "可乐"}, {"pinyin", "KL"}}, "spid", 2);
        // The two stock tables hold different numbers, 5 overall and 3 in warehouse w1, so
        // productStock can tell which one was read. 雪碧 has no row in either.
        add("kucun", {{"spid", cola}, {"kucun", 5}}, "kcid");
        add("ckkucun", {{"spid", cola}, {"ckid", w1}, {"kucun", 3}}, "ckkcid");
        add("kemu", {{"lei", "收入"}, {"bianhao", "S001"}, {"kemu", "销售收入"}, {"shuxing", "应收"}}, "kmid");
        add("kemu", {{"lei", "支出"}, {"bianhao", "Z001"}, {"kemu", "退货支出"}, {"shuxing", "应付"}}, "kmid");
        // The member keeps only the key of the card kind; the text 金卡 in the list has to be
        // reached through hylid.
        const qint64 vip = add("hylei", {{"lei", "金卡"}}, "hylid");
        add("hy", {{"bianhao", "V001"}, {"hylid", vip}, {"ming", "王五"}, {"pinyin", "WW"}, {"dianhua", "13800000000"},
                   {"zuofei", "否"}},
            "hyid");
        add("dian", {{"ming", "总店"}, {"dizhi", "北路"}}, "did");
        // JD-1 is open, JD-2 is finished, and XD-1 is open but of the other kind, so each order
        // picker has to leave out two of the three. Only JD-1 names a warehouse, which the search
        // by warehouse needs.
        add("dingdan", {{"lei", "进货订单"}, {"bianhao", "JD-1"}, {"wancheng", "否"}, {"ckid", w1}}, "ddid");
        add("dingdan", {{"lei", "进货订单"}, {"bianhao", "JD-2"}, {"wancheng", "是"}}, "ddid");
        add("dingdan", {{"lei", "销售订单"}, {"bianhao", "XD-1"}, {"wancheng", "否"}}, "ddid");
        add("dx_moban", {{"ming", "生日"}, {"neirong", "祝您生日快乐"}, {"xt", 0}}, "mbid");
        // xt is 1 here, and the picker does not offer such a template.
        add("dx_moban", {{"ming", "系统"}, {"neirong", "x"}, {"xt", 1}}, "mbid");
    }
    void cleanupTestCase() { db.tearDown(); }

    void firstList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("warehouses") << "选择仓库" << "" << "" << "cangku" << QStringList{"主仓库", "二号'仓_%"};
        QTest::newRow("partners") << "选择单位" << "" << "" << "danwei" << QStringList{"供应商甲", "O'Neil 50%_off"};
        QTest::newRow("partners of every kind") << "选择单位" << "shouzhi" << "" << "danwei"
                                                << QStringList{"供应商甲", "客户乙", "O'Neil 50%_off"};
        QTest::newRow("partners, typed text") << "选择单位" << "" << "50%_" << "danwei" << QStringList{"O'Neil 50%_off"};
        QTest::newRow("customers") << "选择客户" << "" << "" << "danwei" << QStringList{"客户乙"};
        QTest::newRow("handlers") << "选择经手人" << "" << "" << "ming" << QStringList{"张三", "李四"};
        QTest::newRow("users") << "选择复制权限的用户" << "" << "" << "ming" << QStringList{"张三"};
        QTest::newRow("products, newest first") << "选择商品" << "" << "" << "spming" << QStringList{"雪碧 'x'%_", "可乐"};
        // The code is searched although its column is hidden in the grid.
        QTest::newRow("products, typed code") << "选择商品" << "" << "690001" << "spming" << QStringList{"可乐"};
        QTest::newRow("income accounts") << "选择收入科目" << "shouzhi" << "" << "bianhao" << QStringList{"S001"};
        QTest::newRow("expense accounts") << "选择支出科目" << "shouzhi" << "" << "bianhao" << QStringList{"Z001"};
        QTest::newRow("members") << "选择会员" << "" << "" << "lei" << QStringList{"金卡"};
        QTest::newRow("members, typed phone") << "选择会员" << "" << "1380" << "ming" << QStringList{"王五"};
        QTest::newRow("stores") << "选择门店" << "" << "" << "ming" << QStringList{"总店"};
        QTest::newRow("open purchase orders") << "选择进货订单" << "" << "" << "bianhao" << QStringList{"JD-1"};
        QTest::newRow("open sales orders") << "选择销售订单" << "" << "" << "bianhao" << QStringList{"XD-1"};
        QTest::newRow("templates") << "选择模板" << "" << "" << "ming" << QStringList{"生日"};
    }
    void firstList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        QFETCH(QString, preset);
        QFETCH(QString, field);
        QFETCH(QStringList, rows);
        // It is made before the dialog, so that messages raised while the dialog opens are caught
        // too; the first list must load without one.
        ScriptedPrompter p;
        auto dlg = open(kind, mode, "0", preset);
        QCOMPARE(dlg->windowTitle(), kind);
        QCOMPARE(column(*dlg, field), rows);
        QCOMPARE(p.messages, QStringList{});
    }

    // The serial title stands as the kind's other titles do.
    void serialTitle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("centred");
        QTest::newRow("warehouses") << "选择仓库" << "  序号" << false;
        QTest::newRow("handlers") << "选择经手人" << "  序号" << false;
        QTest::newRow("income accounts") << "选择收入科目" << "  序号" << false;
        QTest::newRow("partners") << "选择单位" << "  序号" << true;
        QTest::newRow("products") << "选择商品" << "  序号" << true;
        QTest::newRow("templates") << "选择模板" << "序号" << true;
    }
    void serialTitle()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(bool, centred);
        auto dlg = open(kind, kind.contains(QStringLiteral("科目")) ? QStringLiteral("shouzhi") : QString());
        QAbstractItemModel* m = dlg->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), title);
        // Section 0 is the serial number and section 2 the kind's first column of its own.
        // Checking both against the same value shows that they stand alike.
        for (int section : {0, 2}) {
            const auto a = Qt::Alignment(m->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            QCOMPARE(bool(a & Qt::AlignHCenter), centred);
        }
    }

    // Where the first row's cells stand and how wide their columns are: a
    // column the kinds centre stands centred, the product code at the left,
    // any other as a plain grid has it (a number such as a phone number or
    // an employee number at the right, a text at the left); the widths as
    // the kinds give them in twips, at the list screens' scale.
    void cellsStandAndTakeTheirWidths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        QTest::addColumn<int>("twips");  // 0: hidden by its display switch
        QTest::newRow("warehouse name") << "选择仓库" << "cangku" << "left" << 1800;
        QTest::newRow("warehouse phone") << "选择仓库" << "tel" << "right" << 1200;
        QTest::newRow("partner phone, centred") << "选择单位" << "tel" << "centred" << 1200;
        QTest::newRow("employee number") << "选择经手人" << "bianhao" << "right" << 1200;
        QTest::newRow("member phone") << "选择会员" << "dianhua" << "right" << 1200;
        QTest::newRow("product name") << "选择商品" << "spming" << "left" << 1800;
        // The code consists of digits, yet it stands at the left, unlike the employee number. Its
        // column is hidden, but the alignment can still be read from the model.
        QTest::newRow("product code, a number, switched off") << "选择商品" << "bianma" << "left" << 0;
        QTest::newRow("product unit") << "选择商品" << "danwei" << "centred" << 800;
    }
    void cellsStandAndTakeTheirWidths()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, standing);
        QFETCH(int, twips);
        auto dlg = open(kind);
        const picker::KindDef* k = picker::kind(kind);
        int col = -1;
        for (int i = 0; i < k->grid.size(); ++i)
            if (k->grid[i].field == field)
                col = i + 2;
        QVERIFY(col >= 2);
        QVERIFY(dlg->model()->rowCount() > 0);
        const auto a = Qt::Alignment(dlg->model()->index(0, col).data(Qt::TextAlignmentRole).toInt());
        // Centre is asked for first, then right. A cell that sets neither counts as left, which
        // also covers a model that returns nothing for the alignment role.
        QCOMPARE(QString(a & Qt::AlignHCenter ? "centred" : a & Qt::AlignRight ? "right" : "left"), standing);
        QCOMPARE(dlg->grid()->isColumnHidden(col), twips == 0);
        // QTableView reports the width 0 for a hidden column, so the case with 0 twips goes
        // through the same comparison.
        QCOMPARE(dlg->grid()->columnWidth(col), twips::pixels(twips));
        QCOMPARE(dlg->grid()->columnWidth(0), twips::pixels(800));
    }

    void search_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("warehouse name with quote and wildcards") << "选择仓库" << "仓库名称" << "'仓_%" << "cangku"
                                                                << QStringList{"二号'仓_%"};
        QTest::newRow("warehouse phone") << "选择仓库" << "电话" << "11" << "cangku" << QStringList{"主仓库"};
        QTest::newRow("partner initials find customers too") << "选择单位" << "单位名称" << "khy" << "danwei"
                                                             << QStringList{"客户乙"};
        // This partner is a 往来单位, which the customer picker leaves out of its first list; the
        // search by name finds it all the same.
        QTest::newRow("partner name with wildcards") << "选择客户" << "单位名称" << "50%_" << "danwei"
                                                     << QStringList{"O'Neil 50%_off"};
        // LS occurs in no employee number, so this criterion has to look at the initials as well.
        QTest::newRow("employee number or initials") << "选择员工" << "编号" << "LS" << "ming" << QStringList{"李四"};
        // 店 is only a part of 店长. The duty is compared as a whole, unlike names and phone numbers,
        // where a part is enough.
        QTest::newRow("employee duty is equal") << "选择员工" << "职务" << "店" << "ming" << QStringList{};
        QTest::newRow("employee duty") << "选择员工" << "职务" << "店长" << "ming" << QStringList{"张三"};
        QTest::newRow("product initials") << "选择商品" << "商品名称" << "kl" << "spming" << QStringList{"可乐"};
        QTest::newRow("product name with quotes") << "选择商品" << "商品名称" << "'x'%_" << "spming"
                                                  << QStringList{"雪碧 'x'%_"};
        // The name does not contain this text as written, since 碧 'x' stands between 雪 and %_. The
        // blank therefore has to let other characters stand between the words.
        QTest::newRow("product blanks between words") << "选择商品" << "商品名称" << "雪 %_" << "spming"
                                                      << QStringList{"雪碧 'x'%_"};
        QTest::newRow("product category") << "选择商品" << "类别" << "食品" << "spming" << QStringList{"可乐", "雪碧 'x'%_"};
        QTest::newRow("product auxiliary is equal") << "选择商品" << "辅助类别" << "罐装" << "spming"
                                                    << QStringList{"雪碧 'x'%_"};
        QTest::newRow("account name") << "选择收入科目" << "科目名称" << "销售" << "bianhao" << QStringList{"S001"};
        QTest::newRow("member holder") << "选择会员" << "持卡人" << "王" << "bianhao" << QStringList{"V001"};
        QTest::newRow("store") << "选择门店" << "门店名称" << "总" << "ming" << QStringList{"总店"};
        // JD-1 and JD-2 both contain the text, so the condition that leaves out finished orders
        // must hold during a search too.
        QTest::newRow("open orders only") << "选择进货订单" << "订单编号" << "JD" << "bianhao" << QStringList{"JD-1"};
        QTest::newRow("order warehouse") << "选择进货订单" << "仓库" << "主仓" << "bianhao" << QStringList{"JD-1"};
        QTest::newRow("template") << "选择模板" << "模板名" << "生" << "ming" << QStringList{"生日"};
        QTest::newRow("prompt without text keeps the list") << "选择仓库" << "选择类别查找" << "" << "cangku"
                                                            << QStringList{"主仓库", "二号'仓_%"};
        // Under the prompt a text is looked for in the kind's default fields,
        // pinyin initials included where the kind keeps them.
        QTest::newRow("prompt: partner initials") << "选择单位" << "选择类别查找" << "khy" << "danwei" << QStringList{"客户乙"};
        QTest::newRow("prompt: product initials") << "选择商品" << "选择类别查找" << "xb" << "spming"
                                                  << QStringList{"雪碧 'x'%_"};
        QTest::newRow("prompt: employee initials") << "选择员工" << "选择类别查找" << "ZS" << "ming" << QStringList{"张三"};
        QTest::newRow("prompt: warehouse name") << "选择仓库" << "选择类别查找" << "二号" << "cangku"
                                                << QStringList{"二号'仓_%"};
        QTest::newRow("prompt: nothing found") << "选择仓库" << "选择类别查找" << "zzz" << "cangku" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, kind);
        QFETCH(QString, criterion);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QStringList, rows);
        ScriptedPrompter p;
        // The mode "shouzhi" is used for each case. Partners of every kind are listed under it,
        // customers included, and the account pickers are opened with it in firstList as well.
        auto dlg = open(kind, "shouzhi");
        dlg->criterionCombo()->setCurrentText(criterion);
        dlg->searchEdit()->setText(text);
        QTest::keyClick(dlg->searchEdit(), Qt::Key_Return);  // Enter searches, never closes
        QVERIFY(dlg->isVisible());
        QCOMPARE(column(*dlg, field), rows);
        QCOMPARE(p.messages, QStringList{});
    }

    // A list that finds nothing shows one empty row under its titles, as
    // the lists do; 确定 on it returns no record of a single-choice kind
    // and keeps a product choice open.
    void emptyListShowsOneEmptyRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("closes");
        QTest::newRow("warehouses") << "选择仓库" << "" << true;
        QTest::newRow("partners") << "选择单位" << "" << true;
        QTest::newRow("products to tick") << "选择商品" << "" << false;
        QTest::newRow("one product") << "选择商品" << "dlg" << false;
    }
    void emptyListShowsOneEmptyRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        QFETCH(bool, closes);
        ScriptedPrompter p;
        auto dlg = open(kind, mode);
        dlg->searchEdit()->setText("没有这个");
        dlg->OnQuery();
        const QAbstractItemModel* m = dlg->model();
        QCOMPARE(m->rowCount(), 1);
        QVERIFY(m->columnCount() > 2);
        for (int c = 0; c < m->columnCount(); ++c)
            QCOMPARE(m->index(0, c).data().toString(), QString());
        dlg->OnClickGrid(0);  // ticks nothing
        QCOMPARE(dlg->model()->tickedKeys(), QStringList{});
        dlg->OnDblClickGrid(0, 2);  // chooses nothing
        QVERIFY(dlg->isVisible());
        dlg->OnOK();
        QCOMPARE(dlg->isVisible(), !closes);
        QCOMPARE(dlg->m_strId, QString());
        QCOMPARE(p.messages, QStringList{});
    }

    void partnerKindCombo()
    {
        auto dlg = open("选择单位");
        // This criterion swaps the text field for a combo of partner kinds, and another criterion
        // swaps them back. Both widgets are checked each time, so that they are not shown
        // together. isVisible can be true only because open() has shown the dialog itself.
        dlg->criterionCombo()->setCurrentText("单位类别");
        QVERIFY(dlg->partnerKindCombo()->isVisible());
        QVERIFY(!dlg->searchEdit()->isVisible());
        // The second entry stands for 客户. Account 2 has a partner of the same name, which must not
        // appear as a second row.
        dlg->partnerKindCombo()->setCurrentIndex(1);
        dlg->OnQuery();
        QCOMPARE(column(*dlg, "danwei"), QStringList{"客户乙"});
        dlg->criterionCombo()->setCurrentText("单位名称");
        QVERIFY(dlg->searchEdit()->isVisible());
        QVERIFY(!dlg->partnerKindCombo()->isVisible());
    }

    void productStock_data()
    {
        QTest::addColumn<bool>("warehouse");
        QTest::addColumn<QStringList>("stock");
        // 雪碧 comes first as the newer product, hence the "0" ahead of the stock of 可乐, which is 5
        // from kucun or 3 from ckkucun for w1.
        QTest::newRow("over all warehouses") << false << QStringList{"0", "5"};
        QTest::newRow("in one warehouse") << true << QStringList{"0", "3"};
    }
    void productStock()
    {
        QFETCH(bool, warehouse);
        QFETCH(QStringList, stock);
        auto dlg = open("选择商品", "", warehouse ? QString::number(w1) : "0");
        QCOMPARE(column(*dlg, "kucun"), stock);  // a product without stock rows shows 0
    }

    void ticksReturnTheTickedKeys()
    {
        auto dlg = open("选择商品");
        QVERIFY(dlg->selectAllBox()->isVisible());
        dlg->OnOK();  // nothing ticked: stays open
        QVERIFY(dlg->isVisible());
        // Row 0 is 雪碧 and row 1 is 可乐. The second click on row 0 takes its tick away again, so
        // only the key of 可乐 is left to hand back.
        dlg->OnClickGrid(0);
        dlg->OnClickGrid(1);
        dlg->OnClickGrid(0);  // untick
        QCOMPARE(dlg->model()->index(1, 2).data().toString(), QString("√"));
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_nSelected, 1);
        QCOMPARE(dlg->m_arrIds, QStringList{QString::number(cola)});
    }

    void selectAll()
    {
        auto dlg = open("选择商品");
        dlg->selectAllBox()->click();
        // The keys come in the order of the rows, the newest first. The extra parentheses keep the
        // comma inside the braces from splitting the macro's arguments.
        QCOMPARE(dlg->model()->tickedKeys(), (QStringList{QString::number(sprite), QString::number(cola)}));
        dlg->selectAllBox()->click();
        QCOMPARE(dlg->model()->tickedKeys(), QStringList{});
    }

    void productWithModeReturnsTheClickedRow()
    {
        // With the mode "dlg" a single product is chosen. Column 2, which holds the ticks, and the
        // box that ticks all are hidden, and the key of the clicked row comes back in m_strId with
        // a count of 1.
        auto dlg = open("选择商品", "dlg");
        QVERIFY(!dlg->selectAllBox()->isVisible());
        QVERIFY(dlg->grid()->isColumnHidden(2));
        dlg->OnClickGrid(1);
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_strId, QString::number(cola));
        QCOMPARE(dlg->m_nSelected, 1);
    }

    void doubleClickReturnsThatRow()
    {
        auto dlg = open("选择商品");
        // The tick on 雪碧 must not come back with the answer, because a double click returns its
        // own row alone, whatever is ticked.
        dlg->OnClickGrid(0);
        dlg->OnDblClickGrid(1, 3);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_arrIds, QStringList{QString::number(cola)});
        QCOMPARE(dlg->m_nSelected, 1);
    }

    // The keyboard: the focus starts on the criterion; Enter on a row of the
    // list chooses it as a double click does.
    void enterOnARowChoosesIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        QTest::newRow("warehouse") << "选择仓库" << "";
        QTest::newRow("products with ticks") << "选择商品" << "";
        QTest::newRow("one product") << "选择商品" << "dlg";
    }
    void enterOnARowChoosesIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        auto dlg = open(kind, mode);
        // QApplication::focusWidget is null while no window of the program is active, so the
        // activation has to be awaited before the focus is compared.
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QCOMPARE(QApplication::focusWidget(), dlg->criterionCombo());
        // Enter here must not act as 确定, which for a warehouse would accept the first row without
        // a click.
        QTest::keyClick(dlg->criterionCombo(), Qt::Key_Return);
        QVERIFY(dlg->isVisible());
        dlg->grid()->setFocus();
        // Row 1 is used because row 0 is what OnOK falls back on for a warehouse, and the two
        // could not be told apart. Column 2 would be the hidden tick column in the case with
        // "dlg", so column 3 is made current.
        dlg->grid()->setCurrentIndex(dlg->model()->index(1, 3));
        QTest::keyClick(dlg->grid(), Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_strId, dlg->model()->keyAt(1));
        if (kind == QLatin1String("选择商品"))
            QCOMPARE(dlg->m_arrIds, QStringList{dlg->model()->keyAt(1)});
    }

    void okWithoutClickTakesTheFirstRow()
    {
        auto dlg = open("选择仓库");
        // The click on row 1 comes before the search. The phone search then leaves only 222, a
        // single row, so a remembered row number 1 would point past the end of the list; OnOK has
        // to take row 0.
        dlg->OnClickGrid(1);
        dlg->criterionCombo()->setCurrentText("电话");
        dlg->searchEdit()->setText("2");
        dlg->OnQuery();  // a new list forgets the click
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(column(*dlg, "cangku"), QStringList{"二号'仓_%"});
        QCOMPARE(dlg->m_strId, dlg->model()->keyAt(0));
    }

    // A caller that names no criteria gets every one of its kind, the
    // prompt first; one that names fewer gets those, the prompt still first.
    void criteriaOfTheKindUnlessFewerAreNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("warehouses") << "选择仓库" << QStringList{}
                                    << QStringList{"选择类别查找", "仓库名称", "电话", "地址"};
        QTest::newRow("employees") << "选择员工" << QStringList{}
                                   << QStringList{"选择类别查找", "编号", "姓名", "职务", "电话", "地址"};
        QTest::newRow("stores") << "选择门店" << QStringList{} << QStringList{"选择类别查找", "门店名称", "门店地址"};
        QTest::newRow("templates") << "选择模板" << QStringList{} << QStringList{"选择类别查找", "模板名"};
        // Two criteria are named without the prompt, yet three are offered, because the dialog
        // puts the prompt in front itself.
        QTest::newRow("members, two named") << "选择会员" << QStringList{"会员编号(卡号)", "持卡人"}
                                            << QStringList{"选择类别查找", "会员编号(卡号)", "持卡人"};
    }
    void criteriaOfTheKindUnlessFewerAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, named);
        QFETCH(QStringList, offered);
        // open() is not used here, since it fills in every criterion and would hide what the
        // dialog adds by itself.
        CXuanzeDlg dlg;
        dlg.m_strKind = kind;
        dlg.m_arrCriteria = named;
        dlg.show();
        QStringList shown;
        for (int i = 0; i < dlg.criterionCombo()->count(); ++i)
            shown << dlg.criterionCombo()->itemText(i);
        QCOMPARE(shown, offered);
        QCOMPARE(dlg.criterionCombo()->currentIndex(), 0);
    }

    void fewerCriteriaThanGiven()
    {
        CXuanzeDlg dlg;
        dlg.m_strKind = "选择仓库";
        dlg.m_arrCriteria = criteriaOf("选择仓库");
        // The list holds four entries with the prompt, and the count of 3 cuts off those past it,
        // here 地址.
        dlg.m_nCriteria = 3;
        dlg.show();
        QCOMPARE(dlg.criterionCombo()->count(), 3);
        QCOMPARE(dlg.criterionCombo()->currentText(), QString("选择类别查找"));
    }

    void addNeedsTheRight()
    {
        ScriptedPrompter p;
        bool opened = false;
        // The handler sets a flag instead of opening a dialog, so the test can tell that OnAdd
        // refused before it got that far.
        picker::setAddHandler(picker::Record::Store, [&](QWidget*) {
            opened = true;
            return qint64(0);
        });
        theApp.m_strJibie = level::kUser;
        theApp.m_strYgBianhao = "002";
        auto dlg = open("选择门店");
        dlg->OnAdd();
        // The level is put back before the checks, because a failing QVERIFY or QCOMPARE leaves
        // the function at once and the later slots would run with the user's level.
        theApp.m_strJibie = level::kAdmin;
        QVERIFY(!opened);
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        QCOMPARE(column(*dlg, "ming"), QStringList{"总店"});
        picker::setAddHandler(picker::Record::Store, {});
    }

    void addDisabledWithoutRecordDialog()
    {
        // There is no record dialog to call for an order, so the button is off even for an
        // administrator.
        auto dlg = open("选择进货订单");
        QVERIFY(!dlg->addButton()->isEnabled());
    }

    // After "新增" the list each kind gives: the saved record alone, found by
    // the key its dialog returned even when another record was saved after it;
    // or the kind's whole list, newest first or in ascending keys, in place of
    // the search that was shown.
    void addLists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("rows");
        using R = picker::Record;
        // Records stored by one case stay for the next ones. The expected rows hold because each
        // whole list has a table or a lei of its own, and the partner and customer cases, which
        // share danwei, show just the saved record.
        QTest::newRow("warehouses: all, ascending")
            << "选择仓库" << int(R::Warehouse) << "cangku" << "ckid" << QVariantMap{{"cangku", "新仓库"}} << "cangku"
            << QStringList{"主仓库", "二号'仓_%", "新仓库"};
        QTest::newRow("members: all, ascending")
            << "选择会员" << int(R::Member) << "hy" << "hyid" << QVariantMap{{"bianhao", "V002"}, {"ming", "赵六"}}
            << "ming" << QStringList{"王五", "赵六"};
        QTest::newRow("stores: all, ascending") << "选择门店" << int(R::Store) << "dian" << "did"
                                                << QVariantMap{{"ming", "分店"}} << "ming" << QStringList{"总店", "分店"};
        QTest::newRow("income accounts: all, newest first")
            << "选择收入科目" << int(R::IncomeAccount) << "kemu" << "kmid"
            << QVariantMap{{"lei", "收入"}, {"bianhao", "S002"}, {"kemu", "其他收入"}} << "kemu"
            << QStringList{"其他收入", "销售收入"};
        QTest::newRow("expense accounts: all, newest first")
            << "选择支出科目" << int(R::ExpenseAccount) << "kemu" << "kmid"
            << QVariantMap{{"lei", "支出"}, {"bianhao", "Z002"}, {"kemu", "房租"}} << "kemu"
            << QStringList{"房租", "退货支出"};
        QTest::newRow("templates: all, newest first")
            << "选择模板" << int(R::SmsTemplate) << "dx_moban" << "mbid"
            << QVariantMap{{"ming", "节日"}, {"neirong", "节日快乐"}, {"xt", 0}} << "ming" << QStringList{"节日", "生日"};
        QTest::newRow("partners: alone") << "选择单位" << int(R::Partner) << "danwei" << "dwid"
                                         << QVariantMap{{"danwei", "新单位"}, {"lei", "往来单位"}} << "danwei"
                                         << QStringList{"新单位"};
        QTest::newRow("customers: alone") << "选择客户" << int(R::Customer) << "danwei" << "dwid"
                                          << QVariantMap{{"danwei", "新客户"}, {"lei", "客户"}} << "danwei"
                                          << QStringList{"新客户"};
        QTest::newRow("employees: alone") << "选择经手人" << int(R::Employee) << "yuangong" << "ygid"
                                          << QVariantMap{{"bianhao", "009"}, {"ming", "新员工"}} << "ming"
                                          << QStringList{"新员工"};
        QTest::newRow("products: alone") << "选择商品" << int(R::Product) << "shangpin" << "spid"
                                         << QVariantMap{{"spming", "新商品"}} << "spming" << QStringList{"新商品"};
    }
    void addLists()
    {
        QFETCH(QString, kind);
        QFETCH(int, record);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QVariantMap, values);
        QFETCH(QString, field);
        QFETCH(QStringList, rows);
        const auto r = picker::Record(record);
        const bool alone = rows.size() == 1;
        ScriptedPrompter p;
        qint64 saved = 0;
        // This stands in for the record dialog: it stores the record and returns the key by which
        // the picker has to find it.
        picker::setAddHandler(r, [&](QWidget*) {
            saved = add(table, values, key);
            // This record is stored after the one whose key is returned, so a picker that looked
            // up the newest record would show the wrong one. Whole lists go without it, since it
            // would rightly appear in them.
            if (alone)
                add(table, {{field, QStringLiteral("别人刚加的") + kind}}, key);
            return saved;
        });
        auto dlg = open(kind);
        dlg->searchEdit()->setText("没有这个");
        // The list is emptied first, so that rows seen after OnAdd cannot be left over from the
        // first list.
        dlg->OnQuery();
        QCOMPARE(column(*dlg, field), QStringList{});
        QVERIFY(dlg->addButton()->isEnabled());
        dlg->OnAdd();
        // The handler holds references to locals of this function, so it is taken out before the
        // checks below, which return early when they fail.
        picker::setAddHandler(r, {});
        QCOMPARE(column(*dlg, field), rows);
        // The place of the new record is looked up in the expected rows, then the key there is
        // compared. For warehouses 新仓库 is at 2, for income accounts 其他收入 is at 0.
        QCOMPARE(dlg->model()->keyAt(rows.indexOf(values.value(field).toString())), QString::number(saved));
        // The searched text stays in its field although the list no longer follows it.
        QCOMPARE(dlg->searchEdit()->text(), QString("没有这个"));
        QCOMPARE(p.messages, QStringList{});
    }
};

MIRL_TEST_MAIN(TestXuanzeDlg)
#include "tst_xuanzedlg.moc"
