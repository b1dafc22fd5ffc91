// The top-up history as a person uses it: opened from the member list for
// one member and a month, the rows with their colours and the totals over
// the filter, "反充值" from the screen refreshing the list, and the query
// dialog's conditions with "显示全部".
#include "TopUpRequest.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/Twips.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "data/ServerTime.h"
#include "data/UnitOfWork.h"
#include "documents/DocFixture.h"
#include "members/CounterService.h"
#include "members/PurchaseHistory.h"
#include "members/TopUp.h"
#include "members/TopUpHistory.h"
#include "members/TopUpReversal.h"
#include "members/ui/HyczCxDlg.h"
#include "members/ui/HyczMxView.h"
#include "members/ui/HyxinxiView.h"
#include "members/ui/MemberCommands.h"
#include "support/ListLook.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>

namespace {
// Reads yfjine of the fixture's first member straight from the table, so a balance check does not
// depend on what the grid shows.
double memberBalance()
{
    return docfixture::value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(docfixture::ids().member));
}

// The grid's cell text in the column of `field` (the first column is "序号").
QString cellOf(CListFrame* f, int row, const QString& field)
{
    // A field that spec() does not list gives an empty string, the same as a blank cell, so a
    // check against QString() needs a correctly spelled field.
    f->waitForCount();  // the totals row comes after the page
    const ListSpec s = topuphistory::spec(100);
    for (int c = 0; c < s.columns.size(); ++c)
        if (s.columns[c].field == field)
            return f->grid()->model()->index(row, c + 1).data().toString();
    return QString();
}

// The grid column of `field`, shifted by one past "序号" just as in cellOf; -1 when spec() has no
// such field. It is used where a test needs the column itself, to read a cell's colour.
int columnOf(const QString& field)
{
    const ListSpec s = topuphistory::spec(100);
    for (int c = 0; c < s.columns.size(); ++c)
        if (s.columns[c].field == field)
            return c + 1;
    return -1;
}
}  // namespace

// Drives the history view through its own handlers against a seeded database. Qt Test runs init()
// and cleanup() around every test and every data row, so each starts from the same three movements
// and a balance of 30, while the database and the main frame live for the whole run.
class TestTopUpHistoryScreens : public QObject {
    Q_OBJECT
    TestDb db;
    // Number of the top-up that init() posts. It is new for each case, so tests compare with this
    // member and not with a fixed text.
    QString serial;
    QStringList opened;

    // Opens the view for all members and all time. Gives null when the command does not open or
    // the last view is of another class, so callers verify the pointer before using it.
    CHyczMxView* openFromMenu()
    {
        // The answer has to be set up before the open() below, since the period dialog comes up
        // during that call.
        uitest::whenOpen<CXzsjdDlg>([](CXzsjdDlg* d) { d->reject(); });  // Cancel: all time
        if (!ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenHyczMx)))
            return nullptr;
        return qobject_cast<CHyczMxView*>(ScreenRegistry::lastView());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database comes first because the data root is its folder; the main frame follows
        // once both are in place.
        docfixture::openDatabase(db);
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
        showMainFrame();
    }
    void cleanupTestCase()
    {
        // The frame goes before the database, so that no window is left open over a database
        // already torn down.
        if (CMainFrame* f = CMainFrame::instance())
            f->close();
        db.tearDown();
    }
    // A top-up of 120 (cash 100) onto 50, then a card payment of 140 down to
    // 30 and one of 30 kept unsettled (hong 2) by the other member.
    void init()
    {
        docfixture::seedStore();
        // There is no WHERE, so every member starts at 50, the second one included.
        QVERIFY(docfixture::exec("UPDATE dian.hy SET yfjine=50"));
        ScriptedPrompter quiet;
        CAdoConn conn;
        const topup::Result posted = topup::post(conn, topupfixture::request(100, 120));
        QCOMPARE(posted.outcome, topup::Outcome::Posted);
        serial = posted.serial;
        QString error;
        // Each payment runs in a unit of work of its own, with the outcome as the unit's result:
        // anything but Paid makes the unit fail and stops the case here with its error text.
        for (const auto& [number, hyid, amount] :
             {std::tuple{QStringLiteral("LS-TH-001"), docfixture::ids().member, 140.0},
              std::tuple{QStringLiteral("LS-TH-002"), docfixture::ids().member2, 30.0}})
            QVERIFY2(runUnit(conn, [&](QString* err) {
                double left = 0;
                members::CardPayment p;
                p.number = number;
                p.hyid = hyid;
                p.amount = amount;
                p.ygid = docfixture::ids().employee;
                // Only the second payment's number ends in 002, so that one alone is kept
                // unsettled.
                p.unsettled = number.endsWith(QLatin1String("002"));
                return members::payFromCard(conn, p, &left, err) == members::PayResult::Paid;
            }, &error), qPrintable(error));
        // 50 + 120 - 140 = 30. The other member's payment of 30 does not touch this balance.
        QCOMPARE(memberBalance(), 30.0);
        opened.clear();
        // Recorders take the place of the two document dialogs, so viewing a document notes what
        // was asked for and opens no window. `id` is captured by value because the loop variable
        // is gone by the time a dialog is called.
        for (const char* id : {cmd::OnOpenHycz, cmd::OnOpenDanlinshou})
            ScreenRegistry::registerDialog(QString::fromLatin1(id), [this, id](QWidget*) {
                opened << QString::fromLatin1(id) + ' ' + theApp.m_strOpenMode + ' ' + theApp.m_strOpenBianhao;
                // Mode and number are handed over through theApp. Clearing them after reading
                // keeps one opening from leaking into the next.
                theApp.m_strOpenMode.clear();
                theApp.m_strOpenBianhao.clear();
            });
    }
    void cleanup()
    {
        // Runs after a failed case too, so a view left open by an early return does not reach the
        // next one.
        if (CMainFrame* f = CMainFrame::instance())
            f->mdiArea()->closeAllSubWindows();
    }

    // Where a movement's cells stand: the kind and the four amounts centred,
    // serials, names and times as a plain grid has them; each column as wide
    // as its form gives it in twips, its cells on one line.
    void historyColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        QTest::addColumn<int>("twips");
        QTest::newRow("kind") << "lei" << "centred" << 1000;
        QTest::newRow("serial") << "liushui" << "left" << 1800;
        QTest::newRow("holder") << "ming" << "left" << 1000;
        QTest::newRow("cash") << "jine0" << "centred" << 1000;
        QTest::newRow("balance") << "jine3" << "centred" << 1000;
        QTest::newRow("time") << "shijian" << "left" << 1800;
    }
    void historyColumns()
    {
        QFETCH(QString, field);
        QFETCH(QString, standing);
        QFETCH(int, twips);
        CHyczMxView* v = openFromMenu();
        QVERIFY(v);
        QVERIFY(v->frame()->waitForCount());
        // The standing is read from row 0 below, so the list must hold at least one movement.
        QVERIFY(!v->frame()->pager().rows().isEmpty());
        QCOMPARE(listlook::standing(v->frame(), 0, field), standing);
        const int section = v->frame()->sectionOf(field);
        // The form's width is in twips, 1440 to the inch, so 1800 is an inch and a quarter. The
        // expected pixels come from the same conversion helper and not from a fixed number.
        QCOMPARE(v->frame()->grid()->columnWidth(section), twips::pixels(twips));
        QVERIFY(uitest::holdsOnOneLine(v->frame()->grid(), section));
    }

    // One continuous story: the refusal, the reversal, the second attempt and the export each rely
    // on the state left by the step before, so their order matters.
    void listsTotalsAndReversesATopUp()
    {
        CHyczMxView* v = openFromMenu();
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("会员充值消费明细"));  // its frame's tab
        QCOMPARE(v->memberLabel()->text(), purchases::kAllMembers);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:所有时间"));
        CListFrame* f = v->frame();
        QTableView* grid = f->grid();
        QCOMPARE(grid->model()->rowCount(), 4);  // three movements and "  合计:"
        // The rows stand in the order init() wrote them: 0 the top-up, 1 the payment of 140, 2 the
        // unsettled payment of 30, 3 the totals.
        QCOMPARE(cellOf(f, 0, "liushui"), serial);
        QCOMPARE(cellOf(f, 0, "lei"), topuphistory::kTopUp);
        QCOMPARE(cellOf(f, 0, "jingshou"), QStringLiteral("张三"));
        // The balance after each movement: 50 + 120 = 170, then 170 - 140 = 30.
        QCOMPARE(cellOf(f, 0, "jine3"), QStringLiteral("170"));
        QCOMPARE(cellOf(f, 1, "jine3"), QStringLiteral("30"));
        QCOMPARE(grid->model()->index(3, 0).data().toString(), QStringLiteral("  合计:"));
        // Totals over the three rows: cash 100, credited 120, spent 140 + 30 = 170. They carry two
        // decimals, unlike the amounts in the rows. A running balance has no meaningful sum, so
        // jine3 stays blank.
        QCOMPARE(cellOf(f, 3, "jine0"), QStringLiteral("100.00"));
        QCOMPARE(cellOf(f, 3, "jine1"), QStringLiteral("120.00"));
        QCOMPARE(cellOf(f, 3, "jine2"), QStringLiteral("170.00"));  // the unsettled 30 counts
        QCOMPARE(cellOf(f, 3, "jine3"), QString());
        // An unsettled row is blue. The top-up is checked for not being red yet, so the red found
        // after the reversal is known to come from it.
        QCOMPARE(uitest::textColour(grid, 2, columnOf("liushui")), QColor(11, 11, 251));
        QVERIFY(uitest::textColour(grid, 0, columnOf("liushui")) != QColor(255, 0, 0));

        // 查看单据: the top-up in its dialog, the card payment as a retail sale in its mode.
        for (int row : {0, 2, 3}) {
            // Row 3 is the totals row and must open nothing, which is why three calls leave only
            // two entries.
            grid->setCurrentIndex(grid->model()->index(row, 2));
            v->OnViewDocument();
        }
        QCOMPARE(opened, (QStringList{QStringLiteral("OnOpenHycz view ") + serial,
                                      QStringLiteral("OnOpenDanlinshou jiecun LS-TH-002")}));

        // "反充值" on a card payment: the question first, then the refusal.
        ScriptedPrompter sp;
        sp.answerYes();
        grid->setCurrentIndex(grid->model()->index(1, 2));
        v->OnReverseTopUp();
        // The question is put before the kind of row is judged, so even a refused payment has
        // asked once.
        QCOMPARE(sp.questions, QStringList{topupreversal::kAsk});
        QCOMPARE(sp.last(), topupreversal::kNotTopUp);
        QCOMPARE(memberBalance(), 30.0);

        // On the top-up: reversed, the row red and counting 0, the list refreshed.
        sp.clear();
        // clear() empties the record of earlier prompts, and the "yes" is scripted anew for the
        // next question.
        sp.answerYes();
        grid->setCurrentIndex(grid->model()->index(0, 2));
        v->OnReverseTopUp();
        // 30 - 120 = -90: the credited 120 is taken back, not the 100 paid in cash, and the
        // balance may go below 0.
        QCOMPARE(memberBalance(), -90.0);
        QCOMPARE(docfixture::text(QStringLiteral("SELECT hong FROM dian.hyczmx WHERE bianhao='%1'").arg(serial)), QStringLiteral("1"));
        QCOMPARE(uitest::textColour(grid, 0, columnOf("liushui")), QColor(255, 0, 0));
        // The reversed row stays in the list but adds nothing to cash and credit; the spent total
        // keeps its 170.
        QCOMPARE(cellOf(f, 3, "jine0"), QStringLiteral("0.00"));
        QCOMPARE(cellOf(f, 3, "jine1"), QStringLiteral("0.00"));
        QCOMPARE(cellOf(f, 3, "jine2"), QStringLiteral("170.00"));

        // A second time: refused, nothing changes.
        sp.clear();
        sp.answerYes();
        grid->setCurrentIndex(grid->model()->index(0, 2));
        v->OnReverseTopUp();
        QCOMPARE(sp.last(), topupreversal::kAlreadyReversed);
        QCOMPARE(memberBalance(), -90.0);

        // The export leaves out the reversed top-up and the unsettled payment.
        const QString file = f->OnExportExcel(false);
        QVERIFY(!file.isEmpty());
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(file, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.columns, (QStringList{"操作类别", "操作流水", "会员编号", "持卡人", "经手人", "收取现金", "充值金额",
                                             "消费金额", "当前金额", "交易日期", "备注"}));
        // Three movements less the reversed top-up and the unsettled payment leave one. Index 1 is
        // "操作流水", counted from 0.
        QCOMPARE(sheet.rows.size(), 1);
        QCOMPARE(sheet.rows[0].value(1), QStringLiteral("LS-TH-001"));
    }

    void queryConditions_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("daysBack");  // the range ends this many days ago
        QTest::addColumn<QStringList>("listed");
        // A placeholder for the top-up's number: Qt Test builds the data rows before init() runs,
        // so the serial does not exist yet. The test swaps it in later.
        const QString s = QStringLiteral("TOPUP");
        QTest::newRow("nothing typed") << QString() << QString() << QString() << 0
                                       << QStringList{s, "LS-TH-001", "LS-TH-002"};
        // V002 is the second member's card, so a part of the number is enough to find that
        // member's payment.
        QTest::newRow("card number contains") << "002" << QString() << QString() << 0 << QStringList{"LS-TH-002"};
        QTest::newRow("top-ups") << QString() << QStringLiteral("充值") << QString() << 0 << QStringList{s};
        QTest::newRow("card payments") << QString() << QStringLiteral("消费") << QString() << 0
                                       << QStringList{"LS-TH-001", "LS-TH-002"};
        // A kind has to match whole: "充" does not find "充值", whereas the handler below is found by
        // "三" alone.
        QTest::newRow("a typed kind") << QString() << QStringLiteral("充") << QString() << 0 << QStringList{};
        QTest::newRow("handler contains") << QString() << QString() << QStringLiteral("三") << 0
                                          << QStringList{s, "LS-TH-001", "LS-TH-002"};
        QTest::newRow("another handler") << QString() << QString() << QStringLiteral("王") << 0 << QStringList{};
        // The quote has to pass as an ordinary character of the search text; no card contains it,
        // so nothing is listed.
        QTest::newRow("quote in the number") << "0'1" << QString() << QString() << 0 << QStringList{};
        QTest::newRow("dates before today") << QString() << QString() << QString() << 1 << QStringList{};
    }
    void queryConditions()
    {
        QFETCH(QString, card);
        QFETCH(QString, kind);
        QFETCH(QString, handler);
        QFETCH(int, daysBack);
        QFETCH(QStringList, listed);
        CHyczMxView* v = openFromMenu();
        QVERIFY(v);
        const QDate today = QDate::currentDate();
        QString picked;
        // Stands in for showing the dialog: it fills a real CHyczCxDlg and hands over its query.
        // It captures locals by reference, so it may only be called while this test function runs.
        v->askQuery = [&](topuphistory::Query* q) {
            CHyczCxDlg dlg;
            // Looks at the untouched dialog first: one and the same date at both ends and two
            // kinds to choose from. Otherwise *q is left as it was.
            if (dlg.fromEdit()->date() != dlg.toEdit()->date() || dlg.kindCombo()->count() != 2)
                return false;
            dlg.cardEdit()->setText(card);
            dlg.kindCombo()->setEditText(kind);
            dlg.handlerEdit()->setText(handler);
            // The range covers two days: with daysBack 0 it is yesterday to today and finds
            // today's movements, with 1 it ends yesterday and finds none.
            dlg.fromEdit()->setDate(today.addDays(-daysBack - 1));
            dlg.toEdit()->setDate(today.addDays(-daysBack));
            *q = dlg.query();
            return true;
        };
        v->OnQueryCondition();
        QStringList rows;
        // The last row is the totals and is left out. With no rows at all the bound is below 0 and
        // the loop does not run.
        for (int r = 0; r < v->frame()->grid()->model()->rowCount() - 1; ++r)
            rows << cellOf(v->frame(), r, "liushui");
        // first() needs a list that is not empty, hence the check before it.
        if (!listed.isEmpty() && listed.first() == QLatin1String("TOPUP"))
            listed.first() = serial;
        QCOMPARE(rows, listed);
        // A typed card number narrows the rows but does not name a member, so the label still says
        // all members.
        QCOMPARE(v->memberLabel()->text(), purchases::kAllMembers);
        QVERIFY(v->periodLabel()->text().contains(today.addDays(-daysBack).toString("yyyy-MM-dd")));

        // Whatever the conditions were, all three movements come back and the period is open
        // again. The pager counts movements only, without the totals row that the grid's model
        // includes.
        v->OnShowAll();
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->pager().rowCount(), qint64(3));
        QCOMPARE(v->memberLabel()->text(), purchases::kAllMembers);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:所有时间"));
    }

    void thePickersFillTheDialog()
    {
        CHyczCxDlg dlg;
        // The two pickers are replaced by functions that return an id; the dialog must turn that
        // id into the card number, the name and the handler itself.
        dlg.pickMember = [] { return docfixture::ids().member2; };
        dlg.OnChooseMember();
        dlg.pickHandler = [] { return docfixture::ids().employee; };
        dlg.OnChooseHandler();
        QCOMPARE(dlg.cardEdit()->text(), QStringLiteral("V002"));
        QCOMPARE(dlg.handlerEdit()->text(), QStringLiteral("张三"));
        QCOMPARE(dlg.query().ming, QStringLiteral("王五"));
        // The picked member names the list after OK.
        CHyczMxView* v = openFromMenu();
        QVERIFY(v);
        // The query is taken out of the dialog as filled by the pickers, and the view then gets
        // exactly these conditions.
        const topuphistory::Query q = dlg.query();
        v->askQuery = [&](topuphistory::Query* out) {
            *out = q;
            return true;
        };
        v->OnQueryCondition();
        QCOMPARE(v->memberLabel()->text(), QStringLiteral("会员:王五"));
        QVERIFY(v->frame()->waitForCount());
        // The second member has one movement, the unsettled payment of 30.
        QCOMPARE(v->frame()->pager().rowCount(), qint64(1));
    }

    void opensFromTheMemberListForOneMemberAndAMonth()
    {
        CHyxinxiView list;
        // The command works on the list's current row, so one is chosen first; the label checked
        // below shows it is 李四.
        list.frame()->grid()->setCurrentIndex(list.frame()->grid()->model()->index(0, 2));
        // The command must have an opener registered before it is run.
        QVERIFY(bool(membercommands::rowOpener(membercommands::Row::TopUpHistory)));
        // Set up before the command runs, as the period dialog appears within it. Choosing the
        // month takes the current one.
        uitest::whenOpen<CXzsjdDlg>([](CXzsjdDlg* d) {
            d->monthRadio()->click();
            d->accept();
        });
        list.runRowCommand(membercommands::Row::TopUpHistory);
        auto* v = qobject_cast<CHyczMxView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        const QDate today = QDate::currentDate();
        QCOMPARE(v->memberLabel()->text(), QStringLiteral("会员:李四"));
        // The month is padded to two digits, so March reads "03月".
        QCOMPARE(v->periodLabel()->text(),
                 QStringLiteral("查询时间段:%1年%2月").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0')));
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->pager().rowCount(), qint64(2));  // the top-up and the payment of 140
    }
};

MIRL_TEST_MAIN(TestTopUpHistoryScreens)
#include "tst_topuphistoryscreens.moc"
