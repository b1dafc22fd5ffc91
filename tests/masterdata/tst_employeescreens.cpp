// The employee and finance account screens offscreen on both engines: the
// add loops from the lists, the administrator's fields refused to anybody
// else, the last administrator kept, the rights of the buttons, the code of
// an account the ledger uses, the deletes, and the picker's "新增".
#include "ScreenFixture.h"
#include "app/PhoneBinding.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "masterdata/Employees.h"
#include "masterdata/FinanceAccounts.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/ui/KemuDlg.h"
#include "masterdata/ui/KemuView.h"
#include "masterdata/ui/PartnerScreens.h"
#include "masterdata/ui/YuangongDlg.h"
#include "masterdata/ui/YuangongView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

using namespace partnertexts;
using screenfixture::whenOpen;

// Drives the employee and account lists and their dialogs against a test database, then compares
// the stored rows with the prompts that were raised. A test first stores its rows, then creates a
// ScriptedPrompter that records messages and questions, and then the view, so the list already
// holds the data. Dialogs are modal, so the steps inside them are handed to whenOpen before the
// call that opens the dialog, and the database is checked after that call returns. The tests share
// the connection and the administrator's key; init empties the tables and signs in again before
// each test, so no test depends on another.
class TestEmployeeScreens : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;
    // Key of E01, the one administrator init creates. It changes with every test because the
    // employee table is cleared and filled again.
    qint64 adminId = 0;

    // Stores an employee through employees::save, so the rows that save adds, such as the starting
    // rights, are there too. Returns 0 when the save is refused. Call it while the administrator
    // is signed in and before the test creates its own prompter.
    qint64 addEmployee(const QString& no, const QString& name, const QString& level = kLevelUser)
    {
        // Takes whatever save may prompt, so that nothing from the setup lands in the lists a test
        // compares later.
        ScriptedPrompter quiet;
        Employee e;
        e.bianhao = no;
        e.ming = name;
        e.store = QStringLiteral("总店");
        e.jibie = level;
        e.password = QStringLiteral("pw");
        return employees::save(conn, e) ? e.ygid : 0;
    }
    // Inserts the account row directly instead of through financeaccounts::save. That lets a test
    // set the moren flag and skip the checks of save. The property is the first one of the kind,
    // and the return value is the new kmid.
    qint64 addAccount(const QString& lei, const QString& name, const QString& code, bool moren = false)
    {
        return conn.Insert("dian.kemu", {{"userid", 1}, {"lei", lei}, {"shuxing", financeaccounts::properties(lei).first()},
                                         {"bianhao", code}, {"kemu", name}, {"beizhu", ""}, {"moren", moren ? 1 : 0}},
                           "kmid");
    }
    // Reads one column of one row as text. Table, column and key names are joined into the SQL, so
    // pass nothing but literals; the id alone is bound as a parameter.
    QString stored(const QString& table, const QString& col, const QString& key, qint64 id)
    {
        return conn.Scalar(Sql("SELECT " + col + " FROM dian." + table + " WHERE " + key + "=:id AND userid=:userid").bind("id", id))
            .toString();
    }
    // Makes the row with the given key current by walking the grid and asking the frame for the
    // key of each current row. On a match it returns at once, which leaves that row selected for
    // the edit or delete that follows. QFAIL returns from this helper alone, so the calling test
    // runs on, already marked as failed.
    static void choose(CRecordListView& v, const QString& keyField, qint64 key)
    {
        CListFrame* f = v.frame();
        QAbstractItemModel* m = f->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            f->grid()->setCurrentIndex(m->index(r, 1));
            if (f->currentValue(keyField).toLongLong() == key)
                return;
        }
        QFAIL("no such row");
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        registerPartnerScreens();
    }
    void cleanupTestCase() { db.tearDown(); }
    // The order matters: sign in, empty the tables, add the stores, and then save the
    // administrator, whose record names the store 总店.
    void init()
    {
        partnerfixture::signIn();
        partnerfixture::clear({"dian.yuangong", "dian.ygyeji", "dian.qxian", "dian.dian", "yonghu.rizhi", "dian.liushui",
                               "dian.caogao", "dian.kemu", "dian.qckemu", "dian.mingxi", "dian.djkuan"});
        // Of the two stores this one alone has a shibie, PC-A. The add dialog is later expected to
        // preselect it as the store of this computer.
        QVERIFY(conn.Insert("dian.dian", {{"userid", 1}, {"ming", "总店"}, {"tel", ""}, {"dizhi", ""}, {"shibie", "PC-A"}}, "did") > 0);
        QVERIFY(conn.Insert("dian.dian", {{"userid", 1}, {"ming", "分店"}, {"tel", ""}, {"dizhi", ""}, {"shibie", ""}}, "did") > 0);
        adminId = addEmployee(QStringLiteral("E01"), QStringLiteral("老板"), kLevelAdmin);
        QVERIFY(adminId > 0);
    }

    // Adds one employee through the list's dialog, which stays open after a save, and then tries a
    // second one with the same name. Afterwards the database must hold the rows of the one good
    // save and nothing of the refused attempts.
    void employeeAddLoopFromTheList()
    {
        ScriptedPrompter sp;
        CYuangongView v;
        QCOMPARE(v.frame()->grid()->model()->rowCount(), 1);
        whenOpen<CYuangongDlg>([&](CYuangongDlg* d) {
            QCOMPARE(d->storeCombo()->currentText(), QStringLiteral("总店"));  // the store of this computer
            QVERIFY(d->userRadio()->isChecked());
            QVERIFY(!d->bindButton()->isEnabled());
            // The name is filled but the number is still empty, so the refusal has to be the one
            // about the number.
            d->edit("ming")->setText(QStringLiteral("张三"));
            d->OnOK();
            QCOMPARE(sp.last(), kEmpNumberEmpty);
            d->edit("bianhao")->setText(QStringLiteral("E02"));
            // The name must be cleared first, or the typed text would be added to the 张三 already
            // there. It is typed this time because QLineEdit::setText does not emit textEdited as
            // real typing does; typing 张三 must give the pinyin ZS.
            d->edit("ming")->clear();
            uitest::typeText(d->edit("ming"), QStringLiteral("张三"));
            QCOMPARE(d->edit("pinyin")->text(), QStringLiteral("ZS"));
            d->edit("mima")->setText(QStringLiteral("secret"));
            d->storeCombo()->setCurrentText(QStringLiteral("分店"));
            d->OnOK();
            // A good save keeps the dialog open and empties the number for the next employee.
            QVERIFY(d->isVisible());
            QVERIFY(d->edit("bianhao")->text().isEmpty());
            QCOMPARE(d->storeCombo()->currentText(), QStringLiteral("分店"));  // store and level stay
            QCOMPARE(v.frame()->grid()->model()->rowCount(), 2);          // the list behind it follows
            // E03 is a free number, so what the save refuses here is the name 张三, just stored with
            // E02.
            d->edit("bianhao")->setText(QStringLiteral("E03"));
            d->edit("ming")->setText(QStringLiteral("张三"));
            d->edit("mima")->setText(QStringLiteral("x"));
            d->OnOK();
            QCOMPARE(sp.last(), kEmpDuplicate);
        });
        v.OnAddRecord();
        QStringList rights;
        // Ordering by qxid gives the rights in the order they were inserted, so the comparison
        // below covers the order of startingRights() as well as names and values. Both sides are
        // built as name=value strings.
        conn.ForEach(Sql("SELECT lei, quanxian FROM dian.qxian WHERE bianhao='E02' AND userid=:userid ORDER BY qxid"),
                     [&](const QSqlRecord& r) {
                         rights << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
                         return true;
                     });
        QStringList expected;
        for (const auto& r : employees::startingRights())
            expected << r.first + QLatin1Char('=') + QString::number(r.second);
        QCOMPARE(rights, expected);
        // One row each for E01 from init and E02 from the dialog. The refused E03 must not have
        // left a third.
        QCOMPARE(partnerfixture::count("dian.ygyeji"), qint64(2));
    }

    // A phone that cannot be bound is refused with the warning icon before any scan.
    void bindingRefusesABadPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << QString() << phonebinding::kEmptyPhone;
        QTest::newRow("too short") << QStringLiteral("1390000000") << phonebinding::kBadPhone;
    }
    void bindingRefusesABadPhone()
    {
        QFETCH(QString, phone);
        QFETCH(QString, refusal);
        ScriptedPrompter sp;
        // No list is involved here: mode and key are set by hand before DoModal, so the dialog
        // opens on the existing administrator.
        CYuangongDlg d;
        d.m_strMode = QStringLiteral("edit");
        d.m_strYgid = QString::number(adminId);
        whenOpen<CYuangongDlg>([&](CYuangongDlg* dlg) {
            dlg->edit("tel")->setText(phone);
            // The phone was put into the field without saving, so the binding has to test what the
            // field shows and not the stored number.
            dlg->OnBindPhone();
        });
        d.DoModal();
        // Comparing the whole list, not just the last entry, proves that one message came and no
        // second one followed it.
        QCOMPARE(sp.messages, QStringList{refusal});
        QCOMPARE(sp.icons, QList<Prompter::Icon>{Prompter::Warning});
    }

    void ordinaryUserCannotSetLevelOrOthersPassword_data()
    {
        QTest::addColumn<bool>("level");
        QTest::addColumn<bool>("password");
        QTest::newRow("level") << true << false;
        QTest::newRow("another person's password") << false << true;
    }
    // A user with the operate right on employees still may not change a level or somebody else's
    // password. The dialog disables those fields, and its OK handler must refuse the change as
    // well.
    void ordinaryUserCannotSetLevelOrOthersPassword()
    {
        QFETCH(bool, level);
        QFETCH(bool, password);
        // This employee has to be saved before the sign-in below switches to the ordinary user.
        const qint64 other = addEmployee(QStringLiteral("E02"), QStringLiteral("张三"));
        // The stored password is read back instead of being compared with "pw", so the test does
        // not depend on the form in which it is stored.
        const QString mima = stored("yuangong", "mima", "ygid", other);
        partnerfixture::signIn(kLevelUser);
        // Right 3 is enough to edit employees, so the refusal can come from the administrator
        // fields alone. With 2, as in listButtonsTestTheOperateRight, the buttons themselves
        // refuse.
        partnerfixture::grant(kFnEmployees, 3);
        ScriptedPrompter sp;
        CYuangongView v;
        choose(v, QStringLiteral("ygid"), other);
        whenOpen<CYuangongDlg>([&](CYuangongDlg* d) {
            QVERIFY(!d->adminRadio()->isEnabled());  // not offered to anybody else
            QVERIFY(!d->edit("mima")->isEnabled());
            // Setting a disabled widget from code still works, which gets a forbidden value as far
            // as OnOK.
            if (level)
                d->adminRadio()->setChecked(true);
            if (password)
                d->edit("mima")->setText(QStringLiteral("hijack"));
            d->OnOK();
            QCOMPARE(sp.messages, QStringList{rights::kAdminOnly});
            QVERIFY(d->isVisible());
        });
        v.OnEditRecord();
        // Both columns are checked in both cases, so a refused save may not have written part of
        // the record.
        QCOMPARE(stored("yuangong", "jibie", "ygid", other), kLevelUser);
        QCOMPARE(stored("yuangong", "mima", "ygid", other), mima);
    }

    // With E01 as the sole administrator, neither lowering the level nor deleting the record may
    // succeed. The edit is refused inside the dialog; the delete asks its question first and is
    // refused after the Yes.
    void lastAdministratorKept()
    {
        ScriptedPrompter sp;
        CYuangongView v;
        choose(v, QStringLiteral("ygid"), adminId);
        whenOpen<CYuangongDlg>([&](CYuangongDlg* d) {
            QVERIFY(d->adminRadio()->isChecked());
            d->userRadio()->setChecked(true);
            d->OnOK();
            QCOMPARE(sp.last(), kEmpLastAdmin);
        });
        v.OnEditRecord();
        sp.answerYes();
        v.OnDeleteRecord();
        QCOMPARE(sp.questions, QStringList{QStringLiteral("确定要删除该员工信息?")});
        QCOMPARE(sp.last(), kEmpLastAdminDelete);
        QCOMPARE(stored("yuangong", "jibie", "ygid", adminId), kLevelAdmin);
    }

    // Deletes one employee a draft refers to and one nothing refers to. The first must stay and
    // the second must go together with its rights.
    void employeeDeleteAndItsUseTest()
    {
        const qint64 used = addEmployee(QStringLiteral("E02"), QStringLiteral("张三"));
        const qint64 free = addEmployee(QStringLiteral("E03"), QStringLiteral("李四"));
        // The draft names the employee in ygid2, and that one reference is enough for kEmpInUse.
        QVERIFY(conn.Insert("dian.caogao", {{"userid", 1}, {"ygid2", used}, {"bianhao", "JH1"}}, "cgid") > 0);
        ScriptedPrompter sp;
        CYuangongView v;
        choose(v, QStringLiteral("ygid"), used);
        sp.answerYes();
        v.OnDeleteRecord();
        QCOMPARE(sp.last(), kEmpInUse);
        choose(v, QStringLiteral("ygid"), free);
        sp.answerYes();
        v.OnDeleteRecord();
        QCOMPARE(partnerfixture::count("dian.yuangong", "bianhao='E03'"), qint64(0));
        QCOMPARE(partnerfixture::count("dian.qxian", "bianhao='E03'"), qint64(0));
        // E01 and the used E02 are left, so the list must have followed the delete of E03.
        QCOMPARE(v.frame()->grid()->model()->rowCount(), 2);
    }

    // Titles and where the cells stand, as the user sees them.
    void listColumns_data()
    {
        // A column is written as its title and a letter for the alignment: C centre, L left, R
        // right.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<int>>("twips");  // of the first titled columns
        // A phone number stands at the right, as a plain grid puts a number.
        QTest::newRow("employees") << kFnEmployees
                                   << QStringList{"序号:C", "工号:L", "门店名称:L", "姓名:L", "职务:L",
                                                  "电话:R", "地址:L", "级别:L",     "绑定:C"}
                                   << QList<int>{800, 1000, 1200, 1000, 1000, 1200, 1200, 1000};
        QTest::newRow("income accounts") << kFnIncome
                                         << QStringList{"序号:C", "属性:C", "科目编号:L", "收入科目:L", "备注:L"}
                                         << QList<int>{800, 1000, 1000, 1200, 1200};
        QTest::newRow("expense accounts") << kFnExpense
                                          << QStringList{"序号:C", "属性:C", "科目编号:L", "支出科目:L", "备注:L"}
                                          << QList<int>{800, 1000, 1000, 1200, 1200};
    }
    void listColumns()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, columns);
        QFETCH(QList<int>, twips);
        addAccount(kLeiIncome, QStringLiteral("利息"), QStringLiteral("S101"));
        addAccount(kLeiExpense, QStringLiteral("房租"), QStringLiteral("Z101"));
        // Puts a real number into the phone column, whose cell is expected at the right.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.yuangong SET tel=:tel WHERE ygid=:id AND userid=:userid")
                                    .bind("tel", QStringLiteral("13800138000"))
                                    .bind("id", adminId)));
        std::unique_ptr<CRecordListView> v;
        if (screen == kFnEmployees)
            v.reset(new CYuangongView);
        else
            v.reset(new CKemuView(screen == kFnIncome ? kLeiIncome : kLeiExpense));
        QCOMPARE(uitest::gridColumns(v->frame()->grid()), columns);
        // Compares as many widths as the row lists: for employees 8 of the 9 columns, so 绑定 is
        // left out, and for accounts all 5.
        QCOMPARE(uitest::gridColumnWidths(v->frame()->grid()).mid(0, twips.size()), uitest::titledWidths(columns, twips));
    }

    // An account list without accounts: its titles and one empty row, which opens nothing.
    void accountListWithoutAccounts()
    {
        ScriptedPrompter sp;
        CKemuView v(kLeiExpense);
        QAbstractItemModel* m = v.frame()->grid()->model();
        // The one row is a placeholder, as its empty first cell shows. A row count of 1 therefore
        // does not by itself mean that the list holds an account.
        QCOMPARE(m->rowCount(), 1);
        QVERIFY(m->index(0, 0).data().toString().isEmpty());
        v.EditSelectedRecord();
        QVERIFY(sp.messages.isEmpty());
    }

    void listButtonsTestTheOperateRight_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("employees") << kFnEmployees;
        QTest::newRow("income accounts") << kFnIncome;
        QTest::newRow("expense accounts") << kFnExpense;
    }
    // With a right of 2 the list still shows its records, but adding, editing, double clicking and
    // deleting are each refused.
    void listButtonsTestTheOperateRight()
    {
        QFETCH(QString, screen);
        addAccount(kLeiIncome, QStringLiteral("利息"), QStringLiteral("S101"));
        addAccount(kLeiExpense, QStringLiteral("房租"), QStringLiteral("Z101"));
        partnerfixture::signIn(kLevelUser);
        partnerfixture::grant(screen, 2);
        ScriptedPrompter sp;
        std::unique_ptr<CRecordListView> v;
        if (screen == kFnEmployees)
            v.reset(new CYuangongView);
        else
            v.reset(new CKemuView(screen == kFnIncome ? kLeiIncome : kLeiExpense));
        // Each screen has one record of its own: E01, the income account or the expense account.
        // The account of the other kind must not appear.
        QCOMPARE(v->frame()->grid()->model()->rowCount(), 1);
        v->OnAddRecord();
        v->OnEditRecord();
        v->EditSelectedRecord();  // the double click: the dialog refuses before it shows
        v->OnDeleteRecord();
        // Four calls give four refusals. No question was asked, so the delete tests the right
        // before it asks for confirmation.
        QCOMPARE(sp.messages, QStringList(4, rights::kRefusal));
        QVERIFY(sp.questions.isEmpty());
    }

    // Walks one new expense account through the refusals in the order the dialog tests them, and
    // then saves it. The income account 利息 with code S101 is there to collide, since names and
    // codes are shared by both kinds.
    void accountAddLoopFromTheList()
    {
        addAccount(kLeiIncome, QStringLiteral("利息"), QStringLiteral("S101"));
        const qsizetype logBefore = partnerfixture::logTexts().size();  // the fixture's own rows
        ScriptedPrompter sp;
        CKemuZhichuView v;
        whenOpen<CKemuDlg>([&](CKemuDlg* d) {
            QCOMPARE(d->windowTitle(), kFnExpense);
            QCOMPARE(d->propertyCombo()->currentText(), QStringLiteral("应付"));
            // Each refusal leaves the focus on the field it is about.
            d->OnOK();
            QCOMPARE(sp.last(), kAcctNameEmpty);  // only the first of the two
            QCOMPARE(d->focusWidget(), d->nameEdit());
            // 利息 is already taken, yet the empty code is reported first; the taken name shows up
            // once a code is there.
            d->nameEdit()->setText(QStringLiteral("利息"));
            d->OnOK();
            QCOMPARE(sp.last(), kAcctCodeEmpty);
            QCOMPARE(d->focusWidget(), d->codeEdit());
            d->codeEdit()->setText(QStringLiteral("Z101"));
            d->OnOK();
            QCOMPARE(sp.last(), kAcctExists);  // an income account holds the name
            QCOMPARE(d->focusWidget(), d->nameEdit());
            d->nameEdit()->setText(QStringLiteral("差旅费"));
            // Now the name is free and the code is the one of the income account, so the refusal
            // moves to the code field.
            d->codeEdit()->setText(QStringLiteral("S101"));
            d->OnOK();
            QCOMPARE(sp.last(), kAcctCodeTaken);
            QCOMPARE(d->focusWidget(), d->codeEdit());
            d->codeEdit()->setText(QStringLiteral("Z101"));
            // Index 1 is 付款, as the stored row shows below. After the save the combo is back at
            // 应付, whereas the employee dialog keeps its store for the next record.
            d->propertyCombo()->setCurrentIndex(1);
            d->OnOK();
            QVERIFY(d->isVisible());
            QVERIFY(d->nameEdit()->text().isEmpty());
            QCOMPARE(d->propertyCombo()->currentText(), QStringLiteral("应付"));
            QCOMPARE(v.frame()->grid()->model()->rowCount(), 1);
        });
        v.OnAddRecord();
        const qint64 kmid = conn.Scalar(Sql("SELECT kmid FROM dian.kemu WHERE kemu='差旅费' AND userid=:userid")).toLongLong();
        QCOMPARE(stored("kemu", "lei", "kmid", kmid), kLeiExpense);
        QCOMPARE(stored("kemu", "shuxing", "kmid", kmid), QStringLiteral("付款"));
        QCOMPARE(stored("qckemu", "jine", "kmid", kmid).toDouble(), 0.0);
        // Several refused attempts and one good save give a single log entry, so a refusal writes
        // no log.
        QCOMPARE(partnerfixture::logTexts().mid(logBefore), QStringList{QStringLiteral("新增支出科目")});
    }

    void accountCodeKeptWhereItIsUsed_data()
    {
        QTest::addColumn<bool>("moren");
        QTest::addColumn<bool>("booked");
        QTest::addColumn<bool>("codeOpen");
        QTest::addColumn<bool>("propertyOpen");
        QTest::newRow("free") << false << false << true << true;
        QTest::newRow("booked in the ledger") << false << true << false << true;
        QTest::newRow("default account") << true << false << false << false;
    }
    // Tries to change name and code together. A free account takes both. A booked one refuses the
    // whole save, so even the name stays 利息. A default account saves the name but keeps S101,
    // although S909 was put into its disabled code field.
    void accountCodeKeptWhereItIsUsed()
    {
        QFETCH(bool, moren);
        QFETCH(bool, booked);
        QFETCH(bool, codeOpen);
        QFETCH(bool, propertyOpen);
        const qint64 kmid = addAccount(kLeiIncome, QStringLiteral("利息"), QStringLiteral("S101"), moren);
        // The ledger refers to an account by its code and not by kmid, so this row is what books
        // S101.
        if (booked)
            QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"km_bianhao", "S101"}}, "mxid") > 0);
        ScriptedPrompter sp;
        CKemuShouruView v;
        whenOpen<CKemuDlg>([&](CKemuDlg* d) {
            QCOMPARE(d->codeEdit()->isEnabled(), codeOpen);
            QCOMPARE(d->propertyCombo()->isEnabled(), propertyOpen);
            d->nameEdit()->setText(QStringLiteral("利息收入"));
            d->codeEdit()->setText(QStringLiteral("S909"));
            d->OnOK();
        });
        v.OnEditRecord();  // the header row current: the first account
        QCOMPARE(stored("kemu", "bianhao", "kmid", kmid), codeOpen ? QStringLiteral("S909") : QStringLiteral("S101"));
        QCOMPARE(stored("kemu", "kemu", "kmid", kmid),
                 booked ? QStringLiteral("利息") : QStringLiteral("利息收入"));  // a refused save writes nothing
        QCOMPARE(sp.last(), booked ? kAcctCodeBooked : kAcctIncomeSaved);
    }

    void accountPropertyAsStored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");
        QTest::newRow("one of the three") << QStringLiteral("还款") << QStringLiteral("还款") << QStringLiteral("还款");
        QTest::newRow("the start of one") << QStringLiteral("收入") << QStringLiteral("收入冲账") << QStringLiteral("收入冲账");
        QTest::newRow("none of the three") << QStringLiteral("预收") << QString() << QString();
        QTest::newRow("empty") << QStringLiteral("") << QString() << QString();
    }
    // Opens an account whose stored property may not be in the combo and saves it unchanged. 收入
    // matches the start of 收入冲账 and is stored as that from then on, while 预收 matches nothing,
    // shows as empty and is saved as empty.
    void accountPropertyAsStored()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        const qint64 kmid = addAccount(kLeiIncome, QStringLiteral("利息"), QStringLiteral("S101"));
        // The value is written by SQL because addAccount always stores a property from the list.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.kemu SET shuxing=:s WHERE kmid=:id AND userid=:userid").bind("s", stored).bind("id", kmid)));
        ScriptedPrompter sp;
        CKemuShouruView v;
        whenOpen<CKemuDlg>([&](CKemuDlg* d) {
            QCOMPARE(d->propertyCombo()->currentText(), shown);
            d->OnOK();
        });
        v.OnEditRecord();
        QCOMPARE(sp.last(), kAcctIncomeSaved);
        // The fetched variable named stored hides the helper of the same name, so the call needs
        // this->.
        QCOMPARE(this->stored("kemu", "shuxing", "kmid", kmid), saved);
    }

    void accountDelete_data()
    {
        QTest::addColumn<bool>("moren");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("free") << false << QString() << QString();
        QTest::newRow("default") << true << QString() << kAcctDefault;
        // The default flag is tested before the use.
        QTest::newRow("default, in use") << true << QStringLiteral("djkuan") << kAcctDefault;
        QTest::newRow("payment line") << false << QStringLiteral("djkuan") << kAcctInUse;
        QTest::newRow("opening amount") << false << QStringLiteral("qckemu") << kAcctInUse;
    }
    // Deletes twice, first answered No and then Yes. An empty refusal in the data means that the
    // account has to be gone at the end.
    void accountDelete()
    {
        QFETCH(bool, moren);
        QFETCH(QString, use);
        QFETCH(QString, refusal);
        const qint64 kmid = addAccount(kLeiIncome, QStringLiteral("利息"), QStringLiteral("S101"), moren);
        // Payment lines refer to the account by code, opening amounts by kmid, so the two inserts
        // use different keys.
        if (use == QLatin1String("djkuan"))
            QVERIFY(conn.Insert("dian.djkuan", {{"userid", 1}, {"km_bianhao", "S101"}}, "djkid") > 0);
        // An opening amount below zero counts as use too, even one as small as -0.01.
        if (use == QLatin1String("qckemu"))
            QVERIFY(conn.Insert("dian.qckemu", {{"userid", 1}, {"kmid", kmid}, {"jine", -0.01}}, "qckmid") > 0);
        ScriptedPrompter sp;
        CKemuShouruView v;
        v.OnDeleteRecord();  // No: nothing happens, not even the default test
        QVERIFY(sp.messages.isEmpty());
        sp.answerYes();
        v.OnDeleteRecord();
        // Two calls, two questions: the confirmation comes before the default and use tests, even
        // for an account that cannot be deleted.
        QCOMPARE(sp.questions, QStringList(2, QStringLiteral("确定要删除该收入科目?")));
        QCOMPARE(sp.messages, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(partnerfixture::count("dian.kemu"), qint64(refusal.isEmpty() ? 0 : 1));
    }

    void pickerAddReturnsTheNewKey_data()
    {
        QTest::addColumn<int>("record");
        QTest::newRow("employee") << int(picker::Record::Employee);
        QTest::newRow("income account") << int(picker::Record::IncomeAccount);
        QTest::newRow("expense account") << int(picker::Record::ExpenseAccount);
    }
    // Adding from a picker must return the key of the record just saved, so that the caller can
    // select it. Unlike the add loop of the lists, the dialog closes after one save.
    void pickerAddReturnsTheNewKey()
    {
        QFETCH(int, record);
        ScriptedPrompter sp;
        // The enum travels through the data table as an int and is turned back here.
        const auto r = picker::Record(record);
        if (r == picker::Record::Employee) {
            whenOpen<CYuangongDlg>([](CYuangongDlg* d) {
                d->edit("bianhao")->setText(QStringLiteral("E09"));
                d->edit("ming")->setText(QStringLiteral("王五"));
                d->edit("mima")->setText(QStringLiteral("pw"));
                d->OnOK();  // one save closes it
            });
        } else {
            whenOpen<CKemuDlg>([](CKemuDlg* d) {
                d->nameEdit()->setText(QStringLiteral("新科目"));
                d->codeEdit()->setText(QStringLiteral("X1"));
                d->OnOK();
            });
        }
        // The callback has to be set before this call, which opens the dialog and returns once it
        // has closed.
        const qint64 key = picker::addHandler(r)(nullptr);
        QVERIFY(key > 0);
        if (r == picker::Record::Employee)
            QCOMPARE(stored("yuangong", "bianhao", "ygid", key), QStringLiteral("E09"));
        else
            QCOMPARE(stored("kemu", "lei", "kmid", key), r == picker::Record::IncomeAccount ? kLeiIncome : kLeiExpense);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
MIRL_TEST_MAIN(TestEmployeeScreens)
#include "tst_employeescreens.moc"
