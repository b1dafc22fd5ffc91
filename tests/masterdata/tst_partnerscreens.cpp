// The partner and customer screens offscreen on both engines: the lists page
// by page with their status text, the record dialog's add loop, amounts and
// refusals, the rights of every button, the delete, the SMS and trade-detail
// hand-offs (keys only), and the Excel export and import.
#include "ScreenFixture.h"
#include "app/Commands.h"
#include "app/Rights.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "data/UnitOfWork.h"
#include "masterdata/PartnerHandOff.h"
#include "masterdata/PartnerImport.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/Partners.h"
#include "masterdata/ui/DanweiDlg.h"
#include "masterdata/ui/PartnerScreens.h"
#include "masterdata/ui/PartnerView.h"
#include "support/BiffWriter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace partnertexts;
using screenfixture::whenOpen;

// Drives the list views, the record dialog and the picker's add handler against a real test
// database, then compares grid, prompts, log and stored rows. A modal dialog blocks the call that
// opens it, so a test hands its steps to whenOpen first and makes the opening call afterwards.
// ScriptedPrompter stands in for the message boxes: it supplies the answers and records questions,
// messages and icons. Send and trade-detail tests register a small lambda as the target screen and
// remove it again. Tables, sign-in and page size are shared between tests, so init resets them
// before each one.
class TestPartnerScreens : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;

    // Stores a record through partners::save, so the opening row in dian.qcdanwei is written too,
    // and returns the key that save puts into p.dwid, or 0 when it refuses. Both amounts are
    // filled whatever the kind; later checks count on the receivable of 20.
    qint64 addPartner(const QString& kind, const QString& name, const QString& tel = QStringLiteral("13800000000"),
                      const QString& contact = QStringLiteral("王"))
    {
        // A message raised by this save lands in the local prompter and goes away with it, apart
        // from those the calling test compares.
        ScriptedPrompter quiet;
        Partner p;
        p.danwei = name;
        p.dizhi = QStringLiteral("路1号");
        p.tel = tel;
        p.lianxiren = contact;
        p.yfu = 10;
        p.yshou = 20;
        return partners::save(conn, kind, p) ? p.dwid : 0;
    }
    // Reads through the model, not the widget, so hidden columns can be read as well. Rows count
    // from 0 within the loaded page, and the two rows after its last record are the sums.
    static QString cell(CPartnerListView& v, int row, int column)
    {
        v.frame()->waitForCount();  // the totals row comes after the page
        return v.frame()->grid()->model()->index(row, column).data().toString();
    }
    // Puts the grid's current row on the partner of that name.
    static void choose(CPartnerListView& v, const QString& name)
    {
        // The name is looked up in column 2 of the page now loaded; a record on another page is
        // not found. Tests call this again after an edit or a delete, because the view may have
        // reloaded and lost its current row.
        QAbstractItemModel* m = v.frame()->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 2).data().toString() == name) {
                v.frame()->grid()->setCurrentIndex(m->index(r, 2));
                return;
            }
        QFAIL("no such row");
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // Moves the application's data root into the test database's folder, away from the data of
        // an installed program.
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
        registerPartnerScreens();
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        partnerfixture::signIn();
        // The export test lowers this to 2, and the page counts and status texts elsewhere expect
        // 100.
        theApp.m_nPageDanwei = 100;
        // The record with dwid 0 is spared here and left out of the counts below. Clearing
        // dian.kaizhang matters because an opening left by one test makes the amounts read-only in
        // the next; a row left in duanxin.fslb would likewise stop a group send.
        partnerfixture::clear({"dian.danwei WHERE dwid<>0", "dian.qcdanwei", "dian.qxian", "yonghu.rizhi",
                               "dian.kaizhang", "dian.caogao", "duanxin.fslb"});
    }

    void pagesAndStatus_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QList<int>>("rowsPerPage");
        // Sums of 应收金额 应付金额 应收到账 应付到账 应收欠款 应付欠款 over one row, and over the whole list.
        QTest::addColumn<QList<double>>("perRow");
        QTest::addColumn<QStringList>("total");
        QTest::addColumn<QStringList>("columns");  // titles and where the cells stand
        // Phone numbers and postcodes stand at the right, as a plain grid puts a number.
        const QStringList contact{"地址:L", "联系电话:R", "传真:L", "邮编:R", "电子邮件:L", "联系人:C",
                                  "开户行:L", "账号:L", "税号:L"};
        // 250 records at 100 a page give pages of 100, 100 and 50. With 2 payable and 1 settled
        // per record, the page sums of the payable are 200.00, 200.00 and 100.00, while the whole
        // list's row stays at 500.00 on every page.
        QTest::newRow("250 partners") << kKindPartner
                                      << QStringList{QStringLiteral("总记录:250条,3页,每页显示100,当前第1页"),
                                                     QStringLiteral("总记录:250条,3页,每页显示100,当前第2页"),
                                                     QStringLiteral("总记录:250条,3页,每页显示100,当前第3页")}
                                      << QList<int>{100, 100, 50} << QList<double>{0, 2, 0, 1, 0, 1}
                                      << QStringList{"0.00", "500.00", "0.00", "250.00", "0.00", "250.00"}
                                      << QStringList{"序号:C", "单位全称:L", "类别:C"} + contact
                                             + QStringList{"应付金额:C", "应付到账:C", "应付欠款:C", "备注:L"};
        // Three customers at 5 booked and 0.5 settled give 15.00, 1.50 and 13.50 still owed. A
        // total above that would mean partners had leaked into the customer list.
        QTest::newRow("customers apart") << kKindCustomer
                                         << QStringList{QStringLiteral("总记录:3条,1页,每页显示100,当前第1页")}
                                         << QList<int>{3} << QList<double>{5, 0, 0.5, 0, 4.5, 0}
                                         << QStringList{"15.00", "0.00", "1.50", "0.00", "13.50", "0.00"}
                                         << QStringList{"序号:C", "客户全称:L", "类别:C"} + contact
                                                + QStringList{"应收金额:C", "应收到账:C", "应收欠款:C", "备注:L"};
    }
    void pagesAndStatus()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, statuses);
        QFETCH(QList<int>, rowsPerPage);
        QFETCH(QList<double>, perRow);
        QFETCH(QStringList, total);
        QFETCH(QStringList, columns);
        // Both kinds are stored for either data row, so each list has records it must leave out.
        // The inserts go past partners::save because settled amounts and many rows are wanted; a
        // key of 0 or less makes the unit return false and the test stop here.
        QVERIFY(runUnit(conn, [this](QString*) {
            for (int i = 0; i < 250; ++i)
                if (conn.Insert("dian.danwei", {{"userid", 1}, {"danwei", QStringLiteral("单位%1").arg(i, 3, 10, QLatin1Char('0'))},
                                                {"lei", kLeiPartner}, {"tel", "13800138000"}, {"youbian", "310000"},
                                                {"yfu", 2}, {"yfud", 1}, {"yshou", 0}, {"yshoud", 0}},
                                "dwid") <= 0)
                    return false;
            for (int i = 0; i < 3; ++i)
                if (conn.Insert("dian.danwei", {{"userid", 1}, {"danwei", QStringLiteral("客户%1").arg(i)}, {"lei", kLeiCustomer},
                                                {"tel", "13800138000"}, {"youbian", "310000"}, {"yfu", 0}, {"yfud", 0},
                                                {"yshou", 5}, {"yshoud", 0.5}},
                                "dwid") <= 0)
                    return false;
            return true;
        }, nullptr));
        ScriptedPrompter sp;
        CPartnerListView v(kind);
        QTableView* grid = v.frame()->grid();
        const bool customers = kind == kKindCustomer;
        // The list's own side of the amounts shows, the other side is hidden.
        QCOMPARE(grid->isColumnHidden(14), !customers);  // 应收金额
        QCOMPARE(grid->isColumnHidden(15), customers);   // 应付金额
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(),
                 customers ? QStringLiteral("客户全称") : QStringLiteral("单位全称"));
        // The expected list names just the columns that show, so the three amounts of the other
        // side are absent from it although the model still holds them.
        QCOMPARE(uitest::gridColumns(grid), columns);
        for (int page = 0; page < statuses.size(); ++page) {
            // The status text contains the number of records, which arrives after the page itself,
            // so it can be compared only once the count is in.
            QVERIFY(v.frame()->waitForCount());
            QCOMPARE(v.frame()->statusLabel()->text(), statuses[page]);
            const int rows = rowsPerPage[page];
            QCOMPARE(grid->model()->rowCount(), rows + 2);  // and the page's sums and the whole list's
            QCOMPARE(cell(v, 0, 0), QStringLiteral("1"));    // numbers restart on every page
            QCOMPARE(cell(v, rows, 0), QStringLiteral("  小计:"));
            QCOMPARE(cell(v, rows + 1, 0), QStringLiteral("  总计:"));
            // Both rows fill all six amount columns, the hidden side's too.
            for (int i = 0; i < 6; ++i) {
                // The page's sum is the amount per record times the records on this page: on the
                // third partner page 2 * 50 gives 100.00, next to a whole-list total of 500.00.
                QCOMPARE(cell(v, rows, 14 + i), QString::asprintf("%2.2f", perRow[i] * rows));
                QCOMPARE(cell(v, rows + 1, 14 + i), total[i]);
            }
            // On the last pass this asks for a page beyond the end; the empty message list checked
            // after the loop shows that doing so raises no prompt.
            v.frame()->OnNextPage();
        }
        QVERIFY(sp.messages.isEmpty());
    }

    void addLoopFromTheList()
    {
        ScriptedPrompter sp;
        CDanweiView v;
        whenOpen<CDanweiDlg>([&](CDanweiDlg* d) {
            QCOMPARE(d->windowTitle(), kKindPartner);
            QVERIFY(d->edit("yshou")->isReadOnly());  // a partner has the payable side
            QVERIFY(!d->edit("yfu")->isReadOnly());
            // OnOK stops at the first missing field and names that one alone: the name first,
            // then, once it is filled, the address.
            d->OnOK();
            QCOMPARE(sp.last(), kPartnerNameEmpty);
            // Typed rather than set, since the pinyin edit is expected to follow the typing. 甲, 商
            // and 行 give one letter each, J, S and X, and the Latin A adds none.
            uitest::typeText(d->edit("danwei"), QStringLiteral("甲A商行"));
            QCOMPARE(d->edit("pinyin")->text(), QStringLiteral("JSX"));  // 行 stands in the X band of the code table
            d->OnOK();
            QCOMPARE(sp.last(), kPartnerAddressEmpty);
            d->edit("dizhi")->setText(QStringLiteral("路1号"));
            d->edit("tel")->setText(QStringLiteral("555"));
            d->edit("lianxiren")->setText(QStringLiteral("王"));
            d->edit("yfu")->clear();
            QTest::keyClicks(d->edit("yfu"), "1000");
            QCOMPARE(d->edit("yfud")->text(), QStringLiteral("1000"));  // settled follows booked
            // Set back after the copy, so that the stored row can show the two amounts are saved
            // separately: 1000 booked and 0 settled. Had the copy run again on saving, yfud would
            // be 1000 as well.
            d->edit("yfud")->setText("0");
            d->OnOK();
            QVERIFY(d->isVisible());  // an add from the list stays open
            QVERIFY(d->edit("danwei")->text().isEmpty());
            QCOMPARE(cell(v, 0, 2), QStringLiteral("甲A商行"));  // the list shows the new row first
            // The same name again, now with another address and phone: the duplicate test goes by
            // the name, not by the whole record.
            uitest::typeText(d->edit("danwei"), QStringLiteral("甲A商行"));
            d->edit("dizhi")->setText(QStringLiteral("路2号"));
            d->edit("tel")->setText(QStringLiteral("556"));
            d->edit("lianxiren")->setText(QStringLiteral("李"));
            d->OnOK();
            QCOMPARE(sp.last(), QStringLiteral("该单位信息已存在!"));
            QCOMPARE(d->edit("dizhi")->text(), QStringLiteral("路2号"));  // what was typed stays
        });
        v.OnAddRecord();
        QCOMPARE(partnerfixture::count("dian.danwei", "lei='往来单位' AND yfu=1000 AND yfud=0"), qint64(1));
        // Saving a new partner also writes its opening row in dian.qcdanwei, with the same amounts
        // and with zero on the receivable side.
        QCOMPARE(partnerfixture::count("dian.qcdanwei", "yfu=1000 AND yfud=0 AND yshou=0"), qint64(1));
        // OnOK ran four times, but the three refusals leave no trace in the log.
        QCOMPARE(partnerfixture::logTexts(), QStringList{QStringLiteral("新增单位信息")});
    }

    void editAndItsRefusals()
    {
        const qint64 a = addPartner(kKindCustomer, QStringLiteral("甲"));
        addPartner(kKindCustomer, QStringLiteral("乙"));
        ScriptedPrompter sp;
        CKehuView v;
        choose(v, QStringLiteral("甲"));
        whenOpen<CDanweiDlg>([&](CDanweiDlg* d) {
            QVERIFY(!d->edit("yshou")->isReadOnly());  // before the opening a customer's receivable is typed
            QVERIFY(d->edit("yfu")->isReadOnly());
            // The first OnOK is refused and leaves the dialog open, so the same callback can
            // correct the name and save. The duplicate test has to skip the record being edited,
            // or its own name would be refused as well.
            d->edit("danwei")->setText(QStringLiteral("乙"));
            d->OnOK();
            QCOMPARE(sp.last(), QStringLiteral("修改的客户信息与另一个同名!"));
            d->edit("danwei")->setText(QStringLiteral("甲"));  // its own name is fine
            d->edit("tel")->setText(QStringLiteral("777"));
            d->OnOK();
        });
        v.OnEditRecord();
        QCOMPARE(sp.last(), QStringLiteral("客户信息成功修改!"));
        QCOMPARE(partners::load(conn, a)->tel, QStringLiteral("777"));

        // After the opening the amounts are read-only and stay as they are.
        QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.kaizhang (userid, kai) VALUES (:userid, '开')")));
        // A row with kai '开' for the signed-in user is what marks the opening as done. The text
        // names :userid but nothing binds it here; conn has to supply it.
        choose(v, QStringLiteral("甲"));
        whenOpen<CDanweiDlg>([&](CDanweiDlg* d) {
            for (const char* c : {"yshou", "yshoud", "yfu", "yfud"})
                QVERIFY(d->edit(QString::fromLatin1(c))->isReadOnly());
            // QLineEdit::setText works on a read-only edit too, so the dialog really holds 999
            // when OnOK runs. The stored 20 therefore shows that saving leaves the amounts alone,
            // not merely that the field cannot be typed in.
            d->edit("yshou")->setText("999");
            d->OnOK();
        });
        v.EditSelectedRecord();
        QCOMPARE(partners::load(conn, a)->yshou, 20.0);

        // A row deleted meanwhile.
        choose(v, QStringLiteral("甲"));
        // Deleted behind the view's back: the grid still shows the row, so the edit must read the
        // record afresh and report it missing. No whenOpen is set up, as no dialog is expected.
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.danwei WHERE dwid=:id AND userid=:userid").bind("id", a)));
        sp.clear();
        v.EditSelectedRecord();
        QCOMPARE(sp.messages, QStringList{kRecordMissing});
        QCOMPARE(sp.icons, QList<Prompter::Icon>{Prompter::Plain});  // no icon
    }

    void rightsOfEveryButton_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("refusals");
        // add, edit, double click, delete, export/import menu, import
        QTest::newRow("view") << 1 << 6;
        QTest::newRow("print") << 2 << 5;
    }
    void rightsOfEveryButton()
    {
        QFETCH(int, level);
        QFETCH(int, refusals);
        // Stored under the sign-in made by init. The switch to a limited user has to come
        // afterwards, or the rights under test would apply to this save too.
        addPartner(kKindPartner, QStringLiteral("甲"));
        partnerfixture::signIn(kLevelUser);
        partnerfixture::grant(kKindPartner, level);
        ScriptedPrompter sp;
        CDanweiView v;
        v.OnAddRecord();
        v.OnEditRecord();
        v.EditSelectedRecord();  // the dialog tests the right itself before it shows
        v.OnDeleteRecord();
        v.OnExportImportMenu();
        // Closes the popup where the level let it open; hiding a menu that never opened does
        // nothing.
        v.exportMenu()->hide();
        v.OnImportExcel();
        QCOMPARE(sp.messages, QStringList(refusals, rights::kRefusal));
        // The right is tested before the delete asks its question, so a refused user is never
        // asked to confirm.
        QVERIFY(sp.questions.isEmpty());
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), qint64(1));
    }

    // The dialog opens under the rights given by init and the user changes beneath it, so OnOK
    // must ask for the current right instead of relying on the one found at opening. The required
    // fields are filled, which leaves the refusal as the only possible message. The dialog then
    // ends as rejected and nothing is stored.
    void dialogTestsItsRightAgainOnSaving()
    {
        ScriptedPrompter sp;
        CDanweiDlg dlg;
        whenOpen<CDanweiDlg>([&](CDanweiDlg* d) {
            d->edit("danwei")->setText(QStringLiteral("甲"));
            d->edit("dizhi")->setText(QStringLiteral("路"));
            d->edit("tel")->setText(QStringLiteral("1"));
            d->edit("lianxiren")->setText(QStringLiteral("王"));
            partnerfixture::signIn(kLevelUser);  // the right went while the dialog was open
            d->OnOK();
            QCOMPARE(sp.messages, QStringList{rights::kRefusal});
        });
        QCOMPARE(dlg.DoModal(), int(QDialog::Rejected));
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), qint64(0));
    }

    void deleteAfterTheQuestionAndTheUseTest()
    {
        const qint64 used = addPartner(kKindPartner, QStringLiteral("甲"));
        addPartner(kKindPartner, QStringLiteral("乙"));
        // A draft in dian.caogao that carries the partner's dwid is enough to count as use.
        QVERIFY(conn.Insert("dian.caogao", {{"userid", 1}, {"dwid", used}, {"bianhao", "JH1"}}, "cgid") > 0);
        ScriptedPrompter sp;
        CDanweiView v;
        choose(v, QStringLiteral("乙"));
        v.OnDeleteRecord();  // answered No
        QCOMPARE(sp.questions, QStringList{QStringLiteral("真的要删除该单位信息吗?")});
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), qint64(2));
        choose(v, QStringLiteral("甲"));
        // The order is question first, use test second: even after a Yes the partner stays, and
        // the refusal comes as a message. The answer serves one question, so the next delete is
        // given its own.
        sp.answerYes();
        v.OnDeleteRecord();
        QCOMPARE(sp.last(), kPartnerInUse);  // a saved draft names it
        choose(v, QStringLiteral("乙"));
        sp.answerYes();
        v.OnDeleteRecord();
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), qint64(1));
        // Two partners were saved, each with an opening row; the delete has to take the opening
        // row along, or two would be left here.
        QCOMPARE(partnerfixture::count("dian.qcdanwei"), qint64(1));
        QCOMPARE(v.frame()->grid()->model()->rowCount(), 3);  // one row, the page's sums and the whole list's
        QCOMPARE(partnerfixture::logTexts().last(), QStringLiteral("删除单位"));
    }

    // No dialog is registered for sending or for the trade detail at this point, so the button and
    // row menu entries 1 and 2 stay disabled even though the list has a record. This holds only if
    // tests that register a screen also unregister it.
    void smsAndTradeDetailWaitForTheirScreens()
    {
        addPartner(kKindPartner, QStringLiteral("甲"));
        ScriptedPrompter sp;
        CDanweiView v;
        QVERIFY(!v.smsButton()->isEnabled());
        QVERIFY(!v.rowMenu()->actions().at(1)->isEnabled());
        QVERIFY(!v.rowMenu()->actions().at(2)->isEnabled());
        QVERIFY(v.rowMenu()->actions().at(0)->isEnabled());
    }

    void groupSendHandsOverKeys_data()
    {
        QTest::addColumn<QList<Prompter::Answer>>("answers");
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<int>("rowsShown");
        // Two questions come up here: whether to send, and, because 乙 has the phone 123, whether
        // to go on without the invalid numbers. Yes to both hands over 甲 and 丙.
        QTest::newRow("only valid phones") << QList<Prompter::Answer>{Prompter::Yes, Prompter::Yes}
                                           << QStringList{QStringLiteral("甲"), QStringLiteral("丙")} << 3;
        // No to the second question sends nothing and narrows the list to the one record whose
        // phone needs correcting.
        QTest::newRow("back to correct them") << QList<Prompter::Answer>{Prompter::Yes, Prompter::No} << QStringList{}
                                              << 1;
        // After No to the first question the phones are not asked about, and the list keeps its
        // three rows.
        QTest::newRow("not sent") << QList<Prompter::Answer>{Prompter::No} << QStringList{} << 3;
    }
    void groupSendHandsOverKeys()
    {
        QFETCH(QList<Prompter::Answer>, answers);
        QFETCH(QStringList, recipients);
        QFETCH(int, rowsShown);
        // The request carries keys alone, and the database assigns them, so this map turns them
        // back into names for the comparison.
        QMap<qint64, QString> names;
        names.insert(addPartner(kKindPartner, QStringLiteral("甲"), QStringLiteral("13800000001")), QStringLiteral("甲"));
        names.insert(addPartner(kKindPartner, QStringLiteral("乙"), QStringLiteral("123")), QStringLiteral("乙"));
        names.insert(addPartner(kKindPartner, QStringLiteral("丙"), QStringLiteral("13800000003")), QStringLiteral("丙"));
        sms::SendRequest got;
        // Registered before the view is made, since the view enables its button by what is
        // registered. The lambda takes the request as the real dialog would; if it is never
        // opened, got stays empty.
        ScreenRegistry::registerDialog(cmd::OnOpenFaDuanxin, [&got](QWidget*) { got = sms::takeSendRequest(); });
        ScriptedPrompter sp;
        for (auto a : answers)
            sp.answer(a);
        CDanweiView v;
        QVERIFY(v.smsButton()->isEnabled());
        v.OnSendSms();
        // Unregistered ahead of the comparisons: a failing QCOMPARE leaves the function at once,
        // and the lambda would stay registered with a reference to a local that is gone.
        ScreenRegistry::unregister(cmd::OnOpenFaDuanxin);
        QStringList sentTo;
        for (qint64 id : got.ids)
            sentTo << names.value(id);
        QCOMPARE(sentTo, recipients);
        QCOMPARE(got.lei, recipients.isEmpty() ? QString() : QStringLiteral("danwei"));
        QCOMPARE(v.frame()->grid()->model()->rowCount(), rowsShown + 2);
        // As many questions as scripted answers: no answer was left over and no further question
        // was asked.
        QCOMPARE(sp.questions.size(), answers.size());
        QVERIFY(sp.messages.isEmpty());
    }

    void groupSendRefusals()
    {
        ScreenRegistry::registerDialog(cmd::OnOpenFaDuanxin, [](QWidget*) { QFAIL("the send dialog must not open"); });
        ScriptedPrompter sp;
        {
            CDanweiView empty;
            empty.OnSendSms();
            QCOMPARE(sp.messages, QStringList{partnerhandoff::kNobody});
            QCOMPARE(sp.icons, QList<Prompter::Icon>{Prompter::Plain});  // no icon
        }
        addPartner(kKindPartner, QStringLiteral("甲"));
        CAdoConnDuanxin sms;
        // One row of user 1 with shenhe 0 is enough to stop a new group send, and the refusal
        // comes even though the question was answered Yes.
        QVERIFY(sms.ExecuteSQL(Sql("INSERT INTO duanxin.fslb (yhid, hao, neirong, shenhe) VALUES (1, '13800000000', 'x', 0)")));
        CDanweiView v;
        sp.clear();
        sp.answerYes();
        v.OnSendSms();
        ScreenRegistry::unregister(cmd::OnOpenFaDuanxin);
        QCOMPARE(sp.messages, QStringList{partnerhandoff::kOutboxFull});
    }

    void sendToOne_data()
    {
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("valid") << "13800000000" << QStringLiteral("王小二") << QString();
        // The contact cases fit a width limit of eight in which a Chinese character counts as two:
        // four characters make 8 and pass, five make 10 and nine letters make 9, and both are
        // refused.
        QTest::newRow("four characters") << "13800000000" << QStringLiteral("欧阳小二") << QString();
        QTest::newRow("five characters") << "13800000000" << QStringLiteral("欧阳小二三") << partnerhandoff::kLongContact;
        QTest::newRow("nine letters") << "13800000000" << "abcdefghi" << partnerhandoff::kLongContact;
        QTest::newRow("short phone") << "1380000000" << QStringLiteral("王") << partnerhandoff::kBadSinglePhone;
        // A single send goes by the phone's length of 11, not by its characters: ten digits are
        // refused, eleven letters pass.
        QTest::newRow("letters of 11") << "abcdefghijk" << QStringLiteral("王") << QString();
    }
    void sendToOne()
    {
        QFETCH(QString, tel);
        QFETCH(QString, contact);
        QFETCH(QString, refusal);
        addPartner(kKindCustomer, QStringLiteral("甲"), tel, contact);
        sms::SendRequest got;
        ScreenRegistry::registerDialog(cmd::OnOpenFaDuanxin, [&got](QWidget*) { got = sms::takeSendRequest(); });
        ScriptedPrompter sp;
        CKehuView v;
        v.OnSendSmsToOne();  // no row chosen: the first
        ScreenRegistry::unregister(cmd::OnOpenFaDuanxin);
        QCOMPARE(sp.messages, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // A refused single send shows the warning icon, whereas the group send to an empty list
        // shows none.
        QCOMPARE(sp.icons, refusal.isEmpty() ? QList<Prompter::Icon>() : QList<Prompter::Icon>{Prompter::Warning});
        QCOMPARE(got.lei, refusal.isEmpty() ? QStringLiteral("single") : QString());
        if (refusal.isEmpty())
            QCOMPARE(got.haomaList, contact + QLatin1Char(':') + tel);
    }

    void tradeDetailForTheChosenRow()
    {
        addPartner(kKindPartner, QStringLiteral("甲"));
        const qint64 b = addPartner(kKindPartner, QStringLiteral("乙"));
        QString opened;
        // The key travels as text in theApp.m_strOpenBianhao. It is copied while the screen is
        // being opened, the moment at which the real screen would read it.
        ScreenRegistry::registerDialog(cmd::OnOpenCwwlmx, [&opened](QWidget*) { opened = theApp.m_strOpenBianhao; });
        ScriptedPrompter sp;
        CDanweiView v;
        QVERIFY(v.rowMenu()->actions().at(1)->isEnabled());
        choose(v, QStringLiteral("乙"));
        whenOpen<CXzsjdDlg>([](CXzsjdDlg* d) { d->reject(); });  // no period: nothing opens
        v.OnTradeDetail();
        QVERIFY(opened.isEmpty());
        whenOpen<CXzsjdDlg>([](CXzsjdDlg* d) { d->accept(); });
        v.OnTradeDetail();
        ScreenRegistry::unregister(cmd::OnOpenCwwlmx);
        // The key of 乙, the chosen row, and not of the partner stored first, so the current row
        // decides what is opened.
        QCOMPARE(opened, QString::number(b));
    }

    void exportWritesTheWholeFilteredList()
    {
        for (int i = 0; i < 5; ++i)
            addPartner(kKindCustomer, QStringLiteral("客户%1").arg(i));
        addPartner(kKindPartner, QStringLiteral("单位"));
        // Five customers at two a page make three pages, the last with one row. Exporting from
        // there shows that the file does not depend on the page in view.
        theApp.m_nPageDanwei = 2;
        ScriptedPrompter sp;
        CKehuView v;
        v.frame()->OnLastPage();
        const QString path = v.frame()->OnExportExcel(false);
        QVERIFY(path.contains(QStringLiteral("导出客户信息")));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        // The file has its own titles: the row number is left out, and the account column is 帐号
        // where the grid writes 账号. The receivable side alone is written, as in the customer list.
        QCOMPARE(sheet.columns,
                 (QStringList{QStringLiteral("客户全称"), QStringLiteral("类别"), QStringLiteral("地址"), QStringLiteral("联系电话"),
                              QStringLiteral("传真"), QStringLiteral("邮编"), QStringLiteral("电子邮件"), QStringLiteral("联系人"),
                              QStringLiteral("开户行"), QStringLiteral("帐号"), QStringLiteral("税号"), QStringLiteral("应收金额"),
                              QStringLiteral("应收到账"), QStringLiteral("应收欠款"), QStringLiteral("备注")}));
        QCOMPARE(sheet.rows.size(), 5);  // every page, customers only
        QCOMPARE(sheet.rows.first().first(), QStringLiteral("客户0"));
        QCOMPARE(sheet.rows.first().at(1), kLeiCustomer);
        // Column 11 of the file is 应收金额, and 20 is what addPartner books for it.
        QCOMPARE(sheet.rows.first().at(11).toDouble(), 20.0);
    }

    void importAsksThenWritesTheWholeSheet_data()
    {
        QTest::addColumn<QString>("badAmount");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<qint64>("stored");
        // Three are stored at the end: 老单位, which was there before, and the two new ones. The
        // sheet's own row for 老单位 makes no second record.
        QTest::newRow("all rows valid") << "12.50" << QStringList{partnerimport::kDoneText} << qint64(3);
        // The comma in 1,200 is not accepted as part of a number. The valid row before it is given
        // up as well, so just the old partner remains: the sheet goes in whole or not at all.
        QTest::newRow("one amount refused") << "1,200"
                                            << QStringList{QStringLiteral("导入遇到错误:应收(付)金额必须为数字!")}
                                            << qint64(1);
    }
    void importAsksThenWritesTheWholeSheet()
    {
        QFETCH(QString, badAmount);
        QFETCH(QStringList, messages);
        QFETCH(qint64, stored);
        addPartner(kKindPartner, QStringLiteral("老单位"));
        const QString path = db.folder() + QStringLiteral("/kehu.xls");
        // The first row holds the titles. The other rows cover a name already stored, an amount
        // with leading zeros beside an empty settled amount, and the amount that varies with the
        // data row.
        QVERIFY(biff::writeXls(path, QStringLiteral("Sheet1"),
                               {{QStringLiteral("名称"), QStringLiteral("地址"), QStringLiteral("电话"), QStringLiteral("联系人"),
                                 QStringLiteral("金额"), QStringLiteral("到账")},
                                {QStringLiteral("老单位"), QStringLiteral("路"), "1", QStringLiteral("王"), "5", "0"},
                                {QStringLiteral("新甲"), QStringLiteral("路"), "2", QStringLiteral("李"), "007", ""},
                                {QStringLiteral("新乙"), QStringLiteral("路"), "3", QStringLiteral("张"), badAmount, "1"}}));
        ScriptedPrompter sp;
        sp.answerYes();
        CDanweiView v;
        whenOpen<CDaoruDlg>([&path](CDaoruDlg* d) {
            d->pathEdit()->setText(path);
            d->accept();
        });
        v.OnImportExcel();
        QCOMPARE(sp.questions, QStringList{partnerimport::kAsk});
        QCOMPARE(sp.messages, messages);
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0 AND lei='往来单位'"), stored);
        QCOMPARE(partnerfixture::count("dian.qcdanwei"), stored);
        if (stored == 3) {
            // 007 is read as the number 7, and the empty settled amount beside it does not stop
            // the row.
            QCOMPARE(partnerfixture::count("dian.danwei", "danwei='新甲' AND yfu=7"), qint64(1));
            // Nothing here reloads the view, so the new count shows that the import refreshed the
            // list itself.
            QVERIFY(v.frame()->waitForCount());
            QCOMPARE(v.frame()->statusLabel()->text(), QStringLiteral("总记录:3条,1页,每页显示100,当前第1页"));
        }
    }

    void pickerAddReturnsTheNewKey()
    {
        ScriptedPrompter sp;
        whenOpen<CDanweiDlg>([](CDanweiDlg* d) {
            QCOMPARE(d->windowTitle(), kKindCustomer);
            d->edit("danwei")->setText(QStringLiteral("新客户"));
            d->edit("dizhi")->setText(QStringLiteral("路"));
            d->edit("tel")->setText(QStringLiteral("1"));
            d->edit("lianxiren")->setText(QStringLiteral("王"));
            d->OnOK();  // one save closes it
        });
        // The picker reaches the same dialog through its handler, but a single save ends it,
        // unlike the add loop of the list, and the key of the new record comes back for the caller
        // to select.
        const qint64 key = picker::addHandler(picker::Record::Customer)(nullptr);
        QVERIFY(key > 0);
        const auto p = partners::load(conn, key);
        QVERIFY(p.has_value());
        QCOMPARE(p->danwei, QStringLiteral("新客户"));
        QCOMPARE(partnerfixture::count("dian.danwei", "lei='客户'"), qint64(1));
    }
};

// The views and dialogs are widgets, so the main needs a full application object. The .moc include
// below belongs to the Q_OBJECT class being defined in a .cpp.
MIRL_TEST_MAIN(TestPartnerScreens)
#include "tst_partnerscreens.moc"
