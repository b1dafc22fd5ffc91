// The find, advanced query and quick document search dialogs under
// offscreen: what they offer for a kind and criterion, and what they return.
#include "app/MirlApp.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "controls/ui/picker/FindDlg.h"
#include "controls/ui/picker/GjcxDlg.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "data/AdoConn.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace find;

namespace {
// Takes the table name without its schema, so "yuangong" is inserted as "dian.yuangong" under
// account 1. A failing QVERIFY2 leaves only this helper: the test is marked failed, but the caller
// goes on to its next row.
void addRow(const QString& table, QVariantMap v, const QString& key)
{
    CAdoConn conn;
    v.insert("userid", 1);
    QVERIFY2(conn.Insert("dian." + table, v, key) > 0, qPrintable(conn.lastError()));
}

QStringList entries(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
}

// The tests share one database that is filled once in initTestCase and only read afterwards, while
// each test builds its own dialogs. A new fixture row can therefore change the entry lists other
// tests expect.
class TestFindDlg : public QObject {
    Q_OBJECT
    TestDb db;

    // Sets the kind but leaves show() to the caller, so that a test can still hand over more state
    // first, as journalOffersItsOwnKind does with setJournal.
    std::unique_ptr<CFindDlg> open(const QString& kind)
    {
        auto dlg = std::make_unique<CFindDlg>();
        dlg->m_strKind = kind;
        return dlg;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        // The schema is attempted only when setUp succeeded, so "why" holds the reason of
        // whichever step failed.
        if (!db.setUp(&why) || !db.createSchema(&why))
            QFAIL(qPrintable(why));
        // Only the first store carries a computer name. storeOfThisComputerIsProposed relies on
        // "pc-1" leading to it and on "pc-9" leading to neither store.
        addRow("dian", {{"ming", "总店"}, {"shibie", "pc-1"}}, "did");
        addRow("dian", {{"ming", "分店"}, {"shibie", ""}}, "did");
        addRow("yuangong", {{"bianhao", "001"}, {"ming", "张三"}}, "ygid");
        // journalOffersItsOwnKind expects exactly these two kinds, in this order, from a journal
        // that has no kind of its own.
        addRow("djlei", {{"lei", "进货单"}}, "djleiid");
        addRow("djlei", {{"lei", "销售单"}}, "djleiid");
    }
    void cleanupTestCase() { db.tearDown(); }

    // The dialog offers its kind's criteria, in the kind's order, the prompt
    // first and current; a partner list offers only its own balance.
    void criteriaOfTheKindInOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("employees") << "员工查询"
                                   << QStringList{"选择类别查找", "按照姓名查找", "按照编号查找", "按照职务查找",
                                                  "按照电话查找", "按照地址查找", "按照所属门店查找"};
        const QStringList partner{"选择类别查找",   "按照名称查找",   "按照地址查找", "按照电话查找",
                                  "按照联系人查找", "按照开户行查找", "按照税号查找"};
        QTest::newRow("partners") << "单位查询" << partner + QStringList{"显示应付款未完全到账"};
        QTest::newRow("customers") << "客户查询" << partner + QStringList{"显示应收款未完全到账"};
        // A kind that is not known still gives a usable dialog holding nothing but the prompt.
        QTest::newRow("unknown kind") << "没有的查询" << QStringList{"选择类别查找"};
    }
    void criteriaOfTheKindInOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, offered);
        auto dlg = open(kind);
        dlg->show();
        QCOMPARE(entries(dlg->criterionCombo()), offered);
        // The public list and count must agree with the combo box, entry for entry, with the
        // prompt counted in.
        QCOMPARE(dlg->m_arrCriteria, offered);
        QCOMPARE(dlg->m_nCriteria, int(offered.size()));
        QCOMPARE(dlg->criterionCombo()->currentIndex(), 0);
        QCOMPARE(dlg->windowTitle(), kind);
    }

    // The prompt is still the current entry here, so OnOK has to give exactly one message and keep
    // the dialog open.
    void noCriterionWarnsAndStays()
    {
        ScriptedPrompter p;
        auto dlg = open("商品查询");
        dlg->show();
        dlg->OnOK();
        QCOMPARE(p.messages, QStringList{kPickCriterion});
        QVERIFY(dlg->isVisible());
    }

    void typedTextBecomesTheFilter()
    {
        auto dlg = open("商品查询");
        dlg->show();
        dlg->criterionCombo()->setCurrentText("按照商品名称查找");
        // The blank, the quote and the percent sign must reach the filter exactly as typed; this
        // stage neither trims nor escapes them.
        dlg->textEdit()->setText("可 '乐%");
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        Filter expected;
        // One addAny group means alternatives: the text may occur in the name or in the initials.
        expected.addAny({{"spming", Op::Contains, "可 '乐%", {}}, {"pinyin", Op::Contains, "可 '乐%", {}}});
        QCOMPARE(describe(dlg->m_filter), describe(expected));
    }

    // A ticked time range is enough to accept the dialog while the prompt is still selected,
    // unlike in noCriterionWarnsAndStays.
    void timeRangeWithoutCriterion()
    {
        auto dlg = open("草稿单据查询");
        dlg->show();
        QVERIFY(dlg->timeRangeBox()->isVisible());
        dlg->timeRangeBox()->setChecked(true);
        QVERIFY(dlg->fromDate()->isVisible());
        dlg->fromDate()->setDate(QDate(2024, 3, 1));
        dlg->toDate()->setDate(QDate(2024, 3, 5));
        dlg->OnOK();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // The range is kept in the period and adds no condition. Its end is exclusive: 5 March
        // becomes 6 March 00:00:00, so the whole last day counts.
        QVERIFY(dlg->m_filter.all.isEmpty());
        QCOMPARE(dlg->m_filter.period->from, QString("2024-03-01 00:00:00"));
        QCOMPARE(dlg->m_filter.period->toExclusive, QString("2024-03-06 00:00:00"));
    }

    void timeBoxOnlyWhereOffered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("drafts") << "草稿单据查询" << true;
        QTest::newRow("templates") << "模板单据查询" << true;
        QTest::newRow("purchase orders") << "进货订单查询" << true;
        QTest::newRow("products") << "商品查询" << false;
        QTest::newRow("journal") << "单据流水查询" << false;
        QTest::newRow("members") << "会员信息查询" << false;
    }
    void timeBoxOnlyWhereOffered()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        auto dlg = open(kind);
        dlg->show();
        // Index 0, the prompt, is included, which shows that the box depends on the kind and not
        // on the chosen criterion.
        for (int i = 0; i < dlg->criterionCombo()->count(); ++i) {
            dlg->criterionCombo()->setCurrentIndex(i);
            QCOMPARE(dlg->timeRangeBox()->isVisible(), shown);
        }
    }

    // A balance criterion compares two columns and needs no value, so label and input disappear.
    // They must come back when a text criterion follows.
    void valueInputFollowsTheCriterion()
    {
        auto dlg = open("单位查询");
        dlg->show();
        dlg->criterionCombo()->setCurrentText("显示应付款未完全到账");
        QVERIFY(!dlg->valueLabel()->isVisible());
        QVERIFY(!dlg->textEdit()->isVisible());
        dlg->criterionCombo()->setCurrentText("按照名称查找");
        QVERIFY(dlg->valueLabel()->isVisible());
        QVERIFY(dlg->textEdit()->isVisible());
    }

    void fixedListTwiceHasTwoEntries()
    {
        auto dlg = open("期初应收应付查询");
        dlg->show();
        dlg->criterionCombo()->setCurrentText("按照单位类别查找");
        // Leaving the fixed list and returning fills it a second time; without clearing it first
        // there would be four entries instead of two.
        dlg->criterionCombo()->setCurrentText("按照单位名称查找");
        dlg->criterionCombo()->setCurrentText("按照单位类别查找");
        QCOMPARE(entries(dlg->valueCombo()), (QStringList{"往来单位", "客户"}));
        QCOMPARE(dlg->valueCombo()->currentText(), QString("往来单位"));
    }

    void storeOfThisComputerIsProposed_data()
    {
        QTest::addColumn<QString>("shibie");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("bound computer") << "pc-1" << "总店";
        QTest::newRow("unbound computer") << "pc-9" << "";
    }
    void storeOfThisComputerIsProposed()
    {
        QFETCH(QString, shibie);
        QFETCH(QString, proposed);
        // The computer name has to be set before the dialog is built and shown, and each data row
        // sets its own.
        theApp.m_strShibie = shibie;
        auto dlg = open("员工查询");
        dlg->show();
        dlg->criterionCombo()->setCurrentText("按照所属门店查找");
        QCOMPARE(dlg->valueCombo()->currentText(), proposed);
        // Both stores stay on offer even when none is proposed, so an unbound computer shows an
        // empty choice and not an empty list.
        QCOMPARE(entries(dlg->valueCombo()).size(), 2);
    }

    void journalOffersItsOwnKind()
    {
        auto dlg = open("单据流水查询");
        // The journal's name is passed with its suffix, yet the list must offer the bare document
        // kind "销售单".
        dlg->setJournal("销售单流水", kAllTime, {});
        dlg->show();
        dlg->criterionCombo()->setCurrentText("按照单据类别查找");
        QCOMPARE(entries(dlg->valueCombo()), QStringList{"销售单"});
        QCOMPARE(dlg->valueCombo()->currentText(), QString("销售单"));
        auto all = open("单据流水查询");
        all->show();
        all->criterionCombo()->setCurrentText("按照单据类别查找");
        QCOMPARE(entries(all->valueCombo()), (QStringList{"进货单", "销售单"}));
    }

    void categoryButtonOnlyForCategory()
    {
        picker::setCategoryChooser([](QWidget*) { return QString(" 食品/饮料"); });
        auto dlg = open("月销售分析查询");
        dlg->show();
        dlg->criterionCombo()->setCurrentText("按照商品名称查找");
        QVERIFY(!dlg->categoryButton()->isVisible());
        dlg->criterionCombo()->setCurrentText("按照商品类别查找");
        QVERIFY(dlg->categoryButton()->isVisible());
        dlg->OnChooseCategory();
        dlg->OnOK();
        // A picked path becomes a category condition instead of a text search, and its leading
        // blank is kept.
        QCOMPARE(describe(dlg->m_filter), QString("quan in category \" 食品/饮料\""));
        picker::setCategoryChooser({});
    }

    void advancedQueryClosesBoth()
    {
        auto dlg = open("商品查询");
        dlg->show();
        QVERIFY(dlg->advancedButton()->isEnabled());
        // Queued before the call because OnAdvancedQuery returns only after the inner dialog is
        // done; the timer fires while that dialog is open, fills it and accepts it.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* g = qobject_cast<CGjcxDlg*>(w); g && g->isVisible()) {
                    g->keywordEdit()->setText("KL");
                    g->chandiEdit()->setText("上海");
                    g->OnOK();
                }
        });
        dlg->OnAdvancedQuery();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_filter.all.size(), 2);
        // The keyword forms one group of five alternatives and the origin a second group, in that
        // order.
        QCOMPARE(dlg->m_filter.all[0].conditions.size(), 5);
        QCOMPARE(dlg->m_filter.all[1].conditions[0], (Condition{"chandi", Op::Contains, "上海", {}}));
    }

    void advancedDisabledElsewhere()
    {
        auto dlg = open("会员信息查询");
        dlg->show();
        QVERIFY(!dlg->advancedButton()->isEnabled());
    }

    // Quick document search.
    void proposedNumberIsSelected()
    {
        CDjksczDlg dlg;
        dlg.m_strLabel = "销售单";
        dlg.m_strNumber = "XS-20240301-0001";
        dlg.show();
        // The proposal is selected in full, so the first key replaces it: the result is "XS-9" and
        // not the old number with "XS-9" appended.
        QCOMPARE(dlg.numberEdit()->selectedText(), dlg.m_strNumber);
        QTest::keyClicks(dlg.numberEdit(), "XS-9");
        dlg.OnOK();
        QCOMPARE(dlg.m_strNumber, QString("XS-9"));
    }

    // Only a truly empty number is refused. Two blanks are accepted and returned untrimmed.
    void emptyNumberIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "  " << true;
    }
    void emptyNumberIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ScriptedPrompter p;
        CDjksczDlg dlg;
        dlg.show();
        dlg.numberEdit()->setText(typed);
        dlg.OnOK();
        QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
        QCOMPARE(p.messages, accepted ? QStringList{} : QStringList{CDjksczDlg::kEmptyNumber});
        if (accepted)
            QCOMPARE(dlg.m_strNumber, typed);
    }

    // The limit counts bytes, not characters: 70 letters are cut to 60, while 40 Chinese
    // characters at two bytes each are cut to 30. It holds for typed keys as well as for setText.
    void numberStopsAtSixtyBytes()
    {
        CDjksczDlg dlg;
        dlg.show();
        QTest::keyClicks(dlg.numberEdit(), QString(70, 'a'));
        QCOMPARE(dlg.numberEdit()->text().size(), 60);
        dlg.numberEdit()->clear();
        dlg.numberEdit()->setText(QString(40, QChar(0x5355)));  // 单
        QCOMPARE(dlg.numberEdit()->text().size(), 30);
    }
};

// The moc include below is needed because a class with Q_OBJECT is declared in a .cpp file.
MIRL_TEST_MAIN(TestFindDlg)
#include "tst_finddlg.moc"
