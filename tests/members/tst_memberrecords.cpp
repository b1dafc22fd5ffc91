// Members on both engines: the record dialog's saves with their checks and
// log row, the lunar birthday, an edit that keeps what a till posted
// meanwhile, the delete while other data name the member, the list's pages,
// search and totals, the rights of adding from the list and the picker, and
// the list's menus.
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/DocFixture.h"
#include "members/MemberRecords.h"
#include "members/MemberTexts.h"
#include "members/ui/HyxinxiDlg.h"
#include "members/ui/HyxinxiView.h"
#include "members/ui/MemberScreens.h"
#include "support/ListLook.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace membertexts;

namespace {
// The member row as "bianhao/ming/pinyin/dianhua/chusheng/nong/jine/yfjine/jifen/zuofei".
QString memberRow(const QString& bianhao, int account = 1)
{
    // Collects the stored fields as text. A card number that is not found leaves this empty and
    // the result is "", which the tests use to say that nothing was saved.
    QStringList parts;
    CAdoConnYonghu any;
    any.ForEach(Sql("SELECT bianhao, ming, pinyin, dianhua, chusheng, nong, jine, yfjine, jifen, zuofei FROM dian.hy "
                    "WHERE bianhao=:b AND userid=:u")
                    .bind("b", bianhao)
                    .bind("u", account),
                [&](const QSqlRecord& r) {
                    // Fields 5 to 8, nong to jifen, go through a double so that a stored 0.00 and
                    // 0 both read "0" and one expected text serves both engines.
                    for (int i = 0; i < r.count(); ++i)
                        parts << (i >= 5 && i <= 8 ? QString::number(r.value(i).toDouble()) : r.value(i).toString());
                    return false;
                });
    return parts.join('/');
}

// The id of a card number in account 1, looked up by number because a member saved through the
// dialog does not hand its id to the test.
qint64 memberId(const QString& bianhao)
{
    return qint64(docfixture::value(QStringLiteral("SELECT hyid FROM dian.hy WHERE userid=1 AND bianhao='%1'").arg(bianhao)));
}

// Fills an open member dialog: card number, holder typed as a person types.
void fillMember(CHyxinxiDlg* d, const QString& number, const QString& name, const QString& phone = "13900000000")
{
    d->edit("bianhao")->setText(number);
    // The holder is cleared and then typed key by key, since the initials are filled in while a
    // person types. The other fields have no such effect in these tests and are simply set.
    d->edit("ming")->clear();
    uitest::typeText(d->edit("ming"), name);
    d->edit("dianhua")->setText(phone);
}
}  // namespace

// Starts every test from the store that docfixture seeds, with two members, V001 among them, and
// one card type. The tests drive the dialog, the list and the picker as a user would and read the
// result from the table with memberRow(), so they cover what was written and not just what the
// screen shows.
class TestMemberRecords : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase()
    {
        // The database has to be open before the member screens are registered for the commands
        // and pickers that open them.
        docfixture::openDatabase(db);
        registerMemberScreens();
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        docfixture::seedStore();
        // The log starts empty, so a test can read its single row or count new ones without
        // allowing for earlier tests.
        QVERIFY(docfixture::exec("DELETE FROM yonghu.rizhi"));
    }

    // The columns pair an input with the last message and the stored row of V100. Message and row
    // both empty means that the user went back to the phone field, neither saved nor refused.
    void savesThroughTheDialog_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("answerYes");   // to the phone question
        QTest::addColumn<QString>("message");  // the last message shown; empty: saved
        QTest::addColumn<QString>("row");      // the stored row of card V100
        // The row reads card, holder, initials, phone, birthday, lunar flag, spending, balance,
        // points and void. The birthday is the date the dialog opens with, and the 7 is the typed
        // points.
        QTest::newRow("new member") << "V100" << "13900000000" << "7" << false << ""
                                    << "V100/张三/ZS/13900000000/1980-01-01/0/0/0/7/否";
        // The phone question asks about going back: with no the member is saved without a phone,
        // with yes the dialog stays open and stores nothing.
        QTest::newRow("empty phone answered no") << "V100" << "" << "0" << false << ""
                                                 << "V100/张三/ZS//1980-01-01/0/0/0/0/否";
        QTest::newRow("short phone answered yes") << "V100" << "139" << "0" << true << "" << "";
        QTest::newRow("points empty are 0") << "V100" << "13900000000" << "" << false << ""
                                            << "V100/张三/ZS/13900000000/1980-01-01/0/0/0/0/否";
        QTest::newRow("number taken") << "V001" << "13900000000" << "0" << false << kCardNumberTaken << "";
        QTest::newRow("number empty") << "" << "13900000000" << "0" << false << kCardNumberEmpty << "";
    }
    void savesThroughTheDialog()
    {
        QFETCH(QString, number);
        QFETCH(QString, phone);
        QFETCH(QString, points);
        QFETCH(bool, answerYes);
        QFETCH(QString, message);
        QFETCH(QString, row);
        ScriptedPrompter sp;
        if (answerYes)
            sp.answerYes();
        // V001 is read before the save so that the case with the taken number can show that the
        // existing member was not overwritten.
        const QString before = memberRow("V001");
        const qint64 members = docfixture::count("dian.hy");
        CHyxinxiDlg d;
        QCOMPARE(d.cardTypeCombo()->currentText(), QStringLiteral("金卡"));
        // A new member cannot be void, so the box is open for editing an existing one alone.
        QVERIFY(!d.voidBox()->isEnabled());
        fillMember(&d, number, QStringLiteral("张三"), phone);
        // The initials come from the typed holder: 张三 gives ZS.
        QCOMPARE(d.edit("pinyin")->text(), QStringLiteral("ZS"));
        d.edit("jifen")->setText(points);
        d.OnOK();
        QCOMPARE(sp.last(), message);
        // The question depends on the length: 11 characters ask nothing, an empty phone or "139"
        // asks once. The two refused cards have full phones, so they ask nothing.
        QCOMPARE(sp.questions.size(), phone.size() == 11 ? 0 : 1);
        QCOMPARE(memberRow("V100"), row);
        QCOMPARE(memberRow("V001"), before);
        const bool saved = !row.isEmpty();
        QCOMPARE(docfixture::count("dian.hy"), members + (saved ? 1 : 0));
        // A log row belongs to each saved member, and a refusal leaves none.
        QCOMPARE(docfixture::count("yonghu.rizhi", QStringLiteral("neirong='%1'").arg(kLogMemberAdded)), saved ? 1 : 0);
        // Answering yes puts the cursor into the phone field, where the correction is to be made.
        if (answerYes)
            QCOMPARE(d.focusWidget(), d.edit("dianhua"));
        if (saved)  // ready for the next member
            QVERIFY(d.edit("bianhao")->text().isEmpty());
    }

    // Each row fills in one more field than the row before, so the message moves on to the next
    // check. Two blanks as the holder count as empty.
    void checksInTheirOrder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("withType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("number first") << "" << false << "" << kCardNumberEmpty;
        QTest::newRow("then the card type") << "V100" << false << "" << kCardTypeEmpty;
        QTest::newRow("then the holder") << "V100" << true << "  " << kHolderEmpty;
    }
    void checksInTheirOrder()
    {
        QFETCH(QString, number);
        QFETCH(bool, withType);
        QFETCH(QString, name);
        QFETCH(QString, message);
        ScriptedPrompter sp;
        // The save is called without the dialog, which shows that the checks are part of the save
        // itself and hold for other callers too. The card type 0 stands for none chosen.
        members::Member m;
        m.bianhao = number;
        m.hylid = withType ? docfixture::ids().cardType : 0;
        m.ming = name;
        CAdoConn conn;
        QVERIFY(!memberrecords::save(conn, m).saved);
        QCOMPARE(sp.messages, QStringList{message});
        QCOMPARE(sp.captions, QStringList{prompt::kInfo});
        // The phone is empty here as well, so the missing question shows that the phone is
        // considered only after the required fields have passed.
        QVERIFY(sp.questions.isEmpty());
    }

    // Card numbers are unique within an account, not across accounts: V001 exists in account 1 and
    // may be saved again in account 2.
    void theSameNumberInAnotherAccount()
    {
        ScriptedPrompter sp;
        CAdoConn other;
        other.setUserId("2");
        // Account 2 needs a card type of its own to refer to, as the seeded one belongs to account
        // 1.
        const qint64 type = other.Insert("dian.hylei", {{"userid", 2}, {"lei", QStringLiteral("金卡")}, {"zhekou", 0}, {"jifen", 0}}, "hylid");
        QVERIFY(type > 0);
        members::Member m;
        m.bianhao = "V001";
        m.hylid = type;
        m.ming = QStringLiteral("赵六");
        m.dianhua = "13911111111";
        QVERIFY(memberrecords::save(other, m).saved);
        // Part 1 of the row is the holder. Reading both accounts shows that the second save added
        // a row and did not change the first.
        QCOMPARE(memberRow("V001", 2).section('/', 1, 1), QStringLiteral("赵六"));
        QCOMPARE(memberRow("V001").section('/', 1, 1), QStringLiteral("李四"));
    }

    void aFailedSaveKeepsTheDialog()
    {
        ScriptedPrompter sp;
        CHyxinxiDlg d;
        fillMember(&d, "V100", QStringLiteral("张三"));
        {
            // While this object lives, inserts into the log table are refused. The member row is
            // written together with its log row, so the failed log must take the member back with
            // it.
            docfixture::RefusingTable refusing("yonghu", "rizhi", "INSERT");
            d.OnOK();
        }
        QVERIFY(sp.last().contains("refused"));
        QCOMPARE(docfixture::count("dian.hy", "bianhao='V100'"), 0);
        QCOMPARE(d.edit("bianhao")->text(), QStringLiteral("V100"));  // what was typed stays
        // The refusal ended with the block above, and the same dialog now saves what was typed
        // before, without any field being filled in again.
        d.OnOK();
        QCOMPARE(docfixture::count("dian.hy", "bianhao='V100'"), 1);
    }

    // The cases are those in which a lunar date is no ordinary date: the year can differ from the
    // solar one, February can have 30 days, and the first day of the leap fourth month of 2020 is
    // written 04-01 without a sign for the leap.
    void lunarBirthdays_data()
    {
        QTest::addColumn<QDate>("solar");
        QTest::addColumn<QString>("lunar");
        QTest::newRow("1980-01-01") << QDate(1980, 1, 1) << "1979-11-14";
        QTest::newRow("no Gregorian twin") << QDate(1990, 3, 26) << "1990-02-30";
        QTest::newRow("leap month") << QDate(2020, 5, 23) << "2020-04-01";
    }
    void lunarBirthdays()
    {
        QFETCH(QDate, solar);
        QFETCH(QString, lunar);
        ScriptedPrompter sp;
        CHyxinxiDlg d;
        fillMember(&d, "V100", QStringLiteral("张三"));
        d.birthEdit()->setDate(solar);
        // Ticking the box converts the chosen solar date and shows it as text in place of the date
        // picker, because a lunar date such as 1990-02-30 does not fit into a QDate.
        d.lunarBox()->click();
        QVERIFY(!d.lunarText()->isHidden());
        QVERIFY(d.birthEdit()->isHidden());
        QCOMPARE(d.lunarText()->text(), lunar);
        d.lunarBox()->click();  // cleared: the date the dialog opened with
        QVERIFY(d.lunarText()->isHidden());
        QCOMPARE(d.birthEdit()->date(), QDate(1980, 1, 1));
        d.birthEdit()->setDate(solar);
        d.lunarBox()->click();
        d.OnOK();
        // Parts 4 and 5 are the birthday and the lunar flag. The lunar text itself is stored, with
        // 1 behind it to say how it is to be read.
        QCOMPARE(memberRow("V100").section('/', 4, 5), lunar + "/1");
        // Opened again: the stored lunar text, ticked; cleared, the date
        // picker shows the stored numbers (the month's last day where the
        // Gregorian month lacks the day) and saves them solar.
        d.lunarBox()->setChecked(false);
        CHyxinxiDlg edit;
        edit.m_strMode = "edit";
        edit.m_strHyid = QString::number(memberId("V100"));
        // The steps are arranged before DoModal, which loads the member named by m_strHyid and
        // does not return until the dialog is closed.
        uitest::whenOpen<CHyxinxiDlg>([&](CHyxinxiDlg* e) {
            QVERIFY(e->lunarBox()->isChecked());
            QCOMPARE(e->lunarText()->text(), lunar);
            e->lunarBox()->click();
            // Clearing the box does not convert back to the solar day. The lunar digits are taken
            // as they are, so 1979-11-14 becomes 14 November 1979.
            QCOMPARE(e->birthEdit()->date(), memberrecords::pickerDate(lunar));
            e->OnOK();
        });
        edit.DoModal();
        QCOMPARE(memberRow("V100").section('/', 4, 5),
                 memberrecords::pickerDate(lunar).toString("yyyy-MM-dd") + "/0");
        // The real calendar has no 30 February, so the day is lowered to the 28th, the last of
        // that month in 1990.
        QCOMPARE(memberrecords::pickerDate("1990-02-30"), QDate(1990, 2, 28));
    }

    // An edit saves the change made to an amount, not the amount on the screen. Writing the typed
    // figures directly would wipe out a sale posted while the dialog was open.
    void anEditKeepsWhatATillPostedMeanwhile()
    {
        ScriptedPrompter sp;
        QVERIFY(docfixture::exec("UPDATE dian.hy SET jifen=100, jine=50 WHERE bianhao='V001'"));
        CHyxinxiDlg d;
        d.m_strMode = "edit";
        d.m_strHyid = QString::number(docfixture::ids().member);
        uitest::whenOpen<CHyxinxiDlg>([&](CHyxinxiDlg* e) {
            QCOMPARE(e->edit("jifen")->text(), QStringLiteral("100"));
            QVERIFY(e->voidBox()->isEnabled());
            // A sale at a till while the dialog is open.
            QVERIFY(docfixture::exec("UPDATE dian.hy SET jifen=jifen+5, jine=jine+30, yfjine=yfjine-30 WHERE bianhao='V001'"));
            e->edit("jifen")->setText("120");
            e->edit("jine")->setText("60");
            e->voidBox()->setChecked(true);
            e->OnOK();
        });
        d.DoModal();
        QCOMPARE(sp.last(), kMemberEdited);
        QCOMPARE(sp.captions.last(), prompt::kDoneInfo);
        // The till made the spending 80 and the points 105. The user raised 50 to 60 and 100 to
        // 120, so 10 and 20 are added: 90 and 125. The balance was not edited and keeps the till's
        // 170.
        QCOMPARE(memberRow("V001"), QStringLiteral("V001/李四/LS/13800000001/1980-01-01/0/90/170/125/是"));
        QCOMPARE(docfixture::text("SELECT neirong FROM yonghu.rizhi"), kLogMemberEdited);
    }

    void aMemberInUseKeepsItsAmounts()
    {
        // A card operation that names the member is enough to lock spending and balance, which are
        // then kept by documents. The points stay open for editing.
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.hyczmx (userid, lei, bianhao, hyid, jine2, hong) VALUES (1, '消费', 'LS-1', %1, 30, 0)")
                         .arg(docfixture::ids().member)));
        ScriptedPrompter sp;
        CHyxinxiDlg d;
        d.m_strMode = "edit";
        d.m_strHyid = QString::number(docfixture::ids().member);
        uitest::whenOpen<CHyxinxiDlg>([&](CHyxinxiDlg* e) {
            QVERIFY(!e->edit("jine")->isEnabled());
            QVERIFY(!e->edit("yfjine")->isEnabled());
            QVERIFY(e->edit("jifen")->isEnabled());
        });
        d.DoModal();
    }

    // A member named by a payment, a sale, a return or a sales line has to stay. Points exchanges
    // do not hold it back and are deleted along with it.
    void deleteWhileOtherDataNameTheMember_data()
    {
        QTest::addColumn<QString>("related");  // a statement naming the member as %1
        QTest::addColumn<bool>("deleted");
        QTest::newRow("card payment") << "INSERT INTO dian.hyczmx (userid, lei, bianhao, hyid, hong) VALUES (1, '消费', 'X1', %1, 0)" << false;
        QTest::newRow("retail sale") << "INSERT INTO dian.djlinshou (userid, bianhao, hyid, guozang) VALUES (1, 'X1', %1, '过')" << false;
        QTest::newRow("retail return") << "INSERT INTO dian.djlinshoutui (userid, bianhao, hyid, guozang) VALUES (1, 'X1', %1, '过')" << false;
        QTest::newRow("sales line") << "INSERT INTO dian.spxsmingxi (userid, bianhao, lei, hyid, hong) VALUES (1, 'X1', '零售单', %1, 0)" << false;
        QTest::newRow("points exchanges only") << "INSERT INTO dian.hyjifencl (userid, hyid, hydhid, jifen2) VALUES (1, %1, 1, 10)" << true;
    }
    void deleteWhileOtherDataNameTheMember()
    {
        QFETCH(QString, related);
        QFETCH(bool, deleted);
        const qint64 id = docfixture::ids().member;
        QVERIFY(docfixture::exec(related.arg(id)));
        const qint64 logs = docfixture::count("yonghu.rizhi");
        ScriptedPrompter sp;
        sp.answerYes();
        CHyxinxiView list;
        // Row 0 is made current because the delete works on the chosen row. The check on hyid
        // makes sure that it is the member the related row names, before anything is deleted.
        list.frame()->grid()->setCurrentIndex(list.frame()->grid()->model()->index(0, 1));
        QCOMPARE(list.chosen().hyid, id);
        list.OnDeleteRecord();
        QCOMPARE(sp.questions, QStringList{kMemberAskDelete});
        QCOMPARE(docfixture::count("dian.hy", QStringLiteral("hyid=%1").arg(id)), deleted ? 0 : 1);
        if (deleted)
            QCOMPARE(docfixture::count("dian.hyjifencl", QStringLiteral("hyid=%1").arg(id)), 0);
        QCOMPARE(sp.messages, deleted ? QStringList{} : QStringList{kMemberInUse});
        // Deleting writes no log row, whether it succeeds or is refused.
        QCOMPARE(docfixture::count("yonghu.rizhi"), logs);
        QCOMPARE(list.frame()->grid()->model()->rowCount(), (deleted ? 1 : 2) + 2);  // members, 小计, 总计
    }

    void pagesSearchAndTotals()
    {
        QVERIFY(docfixture::exec("DELETE FROM dian.hy"));
        CAdoConn conn;
        QList<QVariantMap> rows;
        // 101 members are one more than a page of 100, so the second page holds a single row.
        // Number 50 carries a quote and a percent sign for the search, and number 7 is void yet
        // still counted and summed.
        for (int i = 1; i <= 101; ++i)
            rows.append({{"userid", 1}, {"bianhao", QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'))},
                         {"hylid", docfixture::ids().cardType}, {"ming", i == 50 ? QStringLiteral("O'Neil 100%") : QStringLiteral("会员%1").arg(i)},
                         {"jine", 1.5}, {"yfjine", 2}, {"zuofei", i == 7 ? QStringLiteral("是") : QStringLiteral("否")}});
        QVERIFY(conn.InsertRows("dian.hy", rows));
        // The list takes its page size from the application when it is created, so the setting is
        // changed just around the constructor and put back at once for the other tests.
        const int saved = theApp.m_nPageHy;
        theApp.m_nPageHy = 100;
        CHyxinxiView list;
        theApp.m_nPageHy = saved;
        CListFrame* f = list.frame();
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), 101);
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().pages(), 2);
        QAbstractItemModel* m = f->grid()->model();
        QCOMPARE(m->rowCount(), 102);
        // "  小计:" then "  总计:" with the sums over every member.
        const int jineCol = 9;
        // The page total covers the 100 members shown, 100 x 1.5 = 150.00, and the grand total all
        // of them, 101 x 1.5 = 151.50.
        QCOMPARE(m->index(100, jineCol).data().toString(), QStringLiteral("150.00"));
        QCOMPARE(m->index(101, jineCol).data().toString(), QStringLiteral("151.50"));
        f->OnNextPage();
        // The one member left for page two and the two total rows.
        QCOMPARE(m->rowCount(), 3);
        // The typed quote and percent sign match themselves only.
        auto* search = f->findChild<QLineEdit*>();
        QVERIFY(search);
        for (const QString& typed : {QStringLiteral("O'N"), QStringLiteral("100%")}) {
            search->setText(typed);
            f->ApplySearchText();
            QVERIFY(f->waitForCount());
            QCOMPARE(f->pager().rowCount(), 1);
        }
        // A single percent sign finds the one name that contains it. Passed on as a wildcard it
        // would find all 101.
        search->setText(QStringLiteral("%"));
        f->ApplySearchText();
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), 1);
        // A birthday condition holds for the count and the totals too.
        f->OnShowAll();
        list.setBirthdayFilter(ListFilter{QStringLiteral("a.bianhao IN ('M001','M002')"), {}});
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), 2);
        // The grand total stands in the last row and follows the filter: 2 x 1.5 = 3.00.
        QCOMPARE(m->index(m->rowCount() - 1, jineCol).data().toString(), QStringLiteral("3.00"));
        f->OnShowAll();
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), 101);
        QCOMPARE(search->text(), QStringLiteral("%"));  // kept, narrowing nothing until Enter
    }

    void addingNeedsTheRight_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fromPicker");
        QTest::newRow("2 from the list") << 2 << false;
        QTest::newRow("2 from the picker") << 2 << true;
        QTest::newRow("3 from the list") << 3 << false;
        QTest::newRow("3 from the picker") << 3 << true;
    }
    void addingNeedsTheRight()
    {
        QFETCH(int, level);
        QFETCH(bool, fromPicker);
        docfixture::grantRights({{kFnMembers, level}});
        ScriptedPrompter sp;
        bool opened = false;
        // The dialog is expected only at level 3. At level 2 the refusal comes before any dialog,
        // so there would be nothing for the arranged steps to act on.
        const auto addStep = [&] {
            if (level == 3)
                uitest::whenOpen<CHyxinxiDlg>([&](CHyxinxiDlg* d) {
                    opened = true;
                    fillMember(d, "V100", QStringLiteral("张三"));
                    d->OnOK();
                });
        };
        if (fromPicker) {
            CXuanzeDlg picker;
            picker.m_strKind = QStringLiteral("选择会员");
            // The picker is modal itself, so the add has to happen from inside it. addStep() is
            // called there first, because the member dialog opens on top of the picker as soon as
            // OnAdd runs.
            uitest::whenOpen<CXuanzeDlg>([&](CXuanzeDlg* p) {
                addStep();
                p->OnAdd();
            });
            picker.DoModal();
        } else {
            CHyxinxiView list;
            addStep();
            list.OnAddRecord();
        }
        // Both ways of adding need level 3. The flag shows that the dialog did not even open below
        // it, and the count that nothing was stored.
        QCOMPARE(opened, level == 3);
        QCOMPARE(docfixture::count("dian.hy", "bianhao='V100'"), level == 3 ? 1 : 0);
        if (level < 3)
            QCOMPARE(sp.last(), rights::kRefusal);
    }

    // The member list's buttons under the grid, in their order.
    void theListsButtons()
    {
        ScriptedPrompter sp;
        CHyxinxiView list;
        QCOMPARE(listlook::buttonRow(list.frame(), QStringLiteral("添加会员")),
                 (QStringList{QStringLiteral("添加会员"), QStringLiteral("编辑资料"), QStringLiteral("生日提醒"),
                              QStringLiteral("删除会员"), QStringLiteral("显示全部"), QStringLiteral("发送短信"),
                              QStringLiteral("▲导出/导入"), QStringLiteral("帮助")}));
    }

    // Where the cells of a member's row stand (V001 李四, 13800000001).
    void theListsColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        QTest::newRow("card number") << "bianhao" << "left";
        QTest::newRow("card type") << "lei" << "centred";
        QTest::newRow("holder") << "ming" << "left";
        // A phone made of digits alone is placed like a number, at the right, although the field
        // is text.
        QTest::newRow("phone, a number") << "dianhua" << "right";
        QTest::newRow("spending") << "jine" << "centred";
        QTest::newRow("points") << "jifen" << "centred";
        QTest::newRow("void") << "zuofei" << "centred";
    }
    void theListsColumns()
    {
        QFETCH(QString, field);
        QFETCH(QString, standing);
        ScriptedPrompter sp;
        CHyxinxiView list;
        QVERIFY(list.frame()->waitForCount());
        // Makes sure that row 0 is V001 before its cells are judged, since the phone's place
        // depends on what it contains.
        QCOMPARE(list.frame()->grid()->model()->index(0, 2).data().toString(), QStringLiteral("V001"));
        QCOMPARE(listlook::standing(list.frame(), 0, field), standing);
    }

    void theListOffscreen()
    {
        ScriptedPrompter sp;
        CHyxinxiView list;
        CListFrame* f = list.frame();
        // After a save the add dialog stays open for the next member, so the list behind it can be
        // checked from inside these steps: two seeded members and V100 make 3. The card type stays
        // chosen while the other entries are cleared.
        uitest::whenOpen<CHyxinxiDlg>([&](CHyxinxiDlg* d) {
            fillMember(d, "V100", QStringLiteral("张三"));
            QTest::keyClick(d->edit("bianhao"), Qt::Key_Down);  // Down moves on, Enter too
            QCOMPARE(d->focusWidget(), d->cardTypeCombo());
            QTest::keyClick(d->cardTypeCombo(), Qt::Key_Escape);  // Esc does not close
            QVERIFY(d->isVisible());
            d->OnOK();
            QVERIFY(f->waitForCount());
            QCOMPARE(f->pager().rowCount(), 3);  // the list behind it follows
            QCOMPARE(d->cardTypeCombo()->currentText(), QStringLiteral("金卡"));
        });
        list.OnAddRecord();
        // Found by its initials.
        auto* search = f->findChild<QLineEdit*>();
        // The initials are stored as ZS, and small letters find them too.
        search->setText("zs");
        f->ApplySearchText();
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), 1);
        QCOMPARE(list.chosen().ming, QStringLiteral("张三"));
        // Arranged before the signal is sent, as activating the row opens the modal edit dialog
        // straight away.
        uitest::whenOpen<CHyxinxiDlg>([&](CHyxinxiDlg* d) {
            QCOMPARE(d->edit("bianhao")->text(), QStringLiteral("V100"));
            d->edit("dizhi")->setText(QStringLiteral("北京路1号"));
            d->OnOK();
        });
        emit f->rowActivated(0);  // a double click edits
        QCOMPARE(memberRow("V100").section('/', 0, 1), QStringLiteral("V100/张三"));
        QCOMPARE(docfixture::text("SELECT dizhi FROM dian.hy WHERE bianhao='V100'"), QStringLiteral("北京路1号"));
        // The member menu over the row: every command listed, those without a screen off.
        list.OnMouseDownGrid(f->grid()->visualRect(f->grid()->model()->index(0, 2)).center());
        // The menu does not have to be open when the mouse handler returns, so its visibility is
        // polled instead of checked once.
        QTRY_VERIFY(list.rowMenu()->isVisible());
        QStringList items;
        // A disabled command gets a "-" at its end, so one text holds both caption and state. The
        // first entry must be enabled to match, while the last is compared by its first four
        // characters and may be either.
        for (QAction* a : list.rowMenu()->actions())
            items << a->text() + (a->isEnabled() ? "" : "-");
        QCOMPARE(items.first(), QStringLiteral("编辑资料"));
        QCOMPARE(items.size(), 7);
        QCOMPARE(items.last().left(4), QStringLiteral("发送短信"));
        list.rowMenu()->close();
        // A command with a screen gets the chosen member and its period.
        membercommands::Chosen handed;
        // The opener is replaced by one that just records the chosen member, so the test sees what
        // a history screen would be given without opening one.
        membercommands::setRowOpener(membercommands::Row::TopUpHistory, [&](QWidget*, const membercommands::Chosen& m) {
            handed = m;
            return false;
        });
        // The command asks for the period before it calls the opener. Accepting the dialog as it
        // stands must still give a period.
        uitest::whenOpen<CXzsjdDlg>([](CXzsjdDlg* p) { p->accept(); });
        list.runRowCommand(membercommands::Row::TopUpHistory);
        // The opener holds a reference to the local variable handed and has to be removed before
        // this test returns.
        membercommands::setRowOpener(membercommands::Row::TopUpHistory, {});
        QCOMPARE(handed.ming, QStringLiteral("张三"));
        QVERIFY(handed.period.has_value());
        // The only message of the whole run is the one for the edit. Saving the new member showed
        // none.
        QCOMPARE(sp.messages, QStringList{kMemberEdited});
    }
};

// These tests open real dialogs and send key presses, so they need the main function that sets up
// the widget application.
MIRL_TEST_MAIN(TestMemberRecords)
#include "tst_memberrecords.moc"
