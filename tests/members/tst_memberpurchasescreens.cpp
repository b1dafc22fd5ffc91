// The member purchase history, the member SMS and the member import as a
// person uses them: the history of one member and a month, the query
// dialog replacing the member, 查看单据 in the line's mode; the group
// message's questions and recipients; the import dialog, question and messages.
#include "MemberFixture.h"
#include "app/Commands.h"
#include "app/Rights.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/Twips.h"
#include "controls/XlsxExport.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "members/MemberExcel.h"
#include "members/PurchaseHistory.h"
#include "members/ui/HyxfCxDlg.h"
#include "members/ui/HyxfmxView.h"
#include "members/ui/HyxinxiView.h"
#include "members/ui/MemberCommands.h"
#include "members/ui/MemberListCommands.h"
#include "sms/SendRequest.h"
#include "support/Rows.h"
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
#include <QTemporaryDir>

using namespace memberfixture;

namespace {
// A member list with a page size of 2, smaller than the three members init() adds. C03 therefore
// stands on the second page, and a command that took just the visible page would miss it.
ListSpec membersSpec()
{
    ListSpec s;
    s.title = QStringLiteral("会员信息");
    // More fields are selected than the four columns shown below, since commands working on the
    // list's rows can need a field that the grid does not display.
    s.query.columns = QStringLiteral("a.hyid, a.bianhao, b.lei, a.ming, a.dianhua, a.dizhi, a.zheng, a.chusheng, a.jine, "
                                     "a.yfjine, a.jifen, a.zuofei, a.beizhu");
    s.query.from = QStringLiteral("dian.hy a JOIN dian.hylei b ON b.userid=a.userid AND b.hylid=a.hylid");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = s.query.key = QStringLiteral("a.hyid");
    s.columns = {{"hyid", "", 0}, {"bianhao", "会员编号"}, {"ming", "持卡人"}, {"dianhua", "联系电话"}};
    s.pageSize = 2;
    memberexcel::setExport(&s);
    return s;
}
}

// The screens run inside a real main frame, but init() registers recorders in place of the
// document forms, the send dialog and the message platform. A test sets up sales with line(),
// works a view or command, and then compares opened and sent with what the command should have
// asked for.
class TestMemberPurchaseScreens : public QObject {
    Q_OBJECT
    TestDb db;
    QTemporaryDir dir;
    qint64 m_a = 0, m_b = 0;
    QStringList opened;  // what the document commands were asked to open
    // The requests taken over at the moment the send dialog would have opened. Its size also
    // proves that nothing was sent.
    QList<sms::SendRequest> sent;

    // Adds one sale of the only product and the only way of paying that init() leaves, found
    // through max(). The amount is given positive for a return as well, the list itself turns it
    // negative.
    void line(qint64 hyid, const QString& lei, const QString& bianhao, double jine, int hong, const QString& shijian)
    {
        QVERIFY(testrows::add("spxsmingxi", {{"spid", scalarOf("SELECT max(spid) FROM dian.shangpin").toLongLong()},
                                             {"lei", lei}, {"bianhao", bianhao}, {"hyid", hyid},
                                             {"fsid", scalarOf("SELECT max(fsid) FROM dian.spxsfangshi").toLongLong()},
                                             {"jine", jine}, {"hong", hong}, {"shijian", shijian}, {"beizhu", ""}},
                              "xsmxid")
                > 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database comes first because its folder becomes the application's data root, and the
        // main frame comes last, when both are in place.
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
        showMainFrame();
    }
    void cleanupTestCase()
    {
        // The frame is closed while the database is still there, so that its views do not outlive
        // what they read. The check covers a run in which the frame was never created.
        if (CMainFrame* f = CMainFrame::instance())
            f->close();
        db.tearDown();
    }
    void init()
    {
        emptyStore();
        // The outbox duanxin.fslb is emptied too: groupMessage() leaves a message in it, and that
        // would send later group messages to the platform instead of the send dialog.
        masterfixture::clear({"dian.shangpin", "dian.lei", "dian.spxsfangshi", "duanxin.fslb"});
        m_a = addMember({"A01", QStringLiteral("王小明"), 0, "13900000001"});
        m_b = addMember({"B02", QStringLiteral("李四"), 0, "1390000000"});
        addMember({"C03", QStringLiteral("赵六"), 0, "13900000003"});
        const qint64 leiid = testrows::add("lei", {{"jishu", 1}, {"suoyin", 0}, {"lei", "x"}, {"quan", " x"}}, "leiid");
        testrows::add("shangpin", {{"spming", QStringLiteral("绿茶")}, {"leiid", leiid}}, "spid");
        testrows::add("spxsfangshi", {{"fangshi", QStringLiteral("现金")}}, "fsid");
        opened.clear();
        sent.clear();
        // Registered again before each test. The lambdas keep this, which is valid throughout
        // because one test object serves all tests, and id is captured by value as the loop moves
        // on.
        for (const char* id : {cmd::OnOpenDanlinshou, cmd::OnOpenDanlinshouTui, cmd::OnOpenDanxs})
            ScreenRegistry::registerDialog(QString::fromLatin1(id), [this, id](QWidget*) {
                // Records what a form would read when it opens: the command, the mode and the
                // document number, as in "OnOpenDanlinshou hong LS-2".
                opened << QString::fromLatin1(id) + ' ' + theApp.m_strOpenMode + ' ' + theApp.m_strOpenBianhao;
            });
        ScreenRegistry::registerDialog(cmd::OnOpenFaDuanxin, [this](QWidget*) { sent << sms::takeSendRequest(); });
        ScreenRegistry::registerDialog(cmd::OnOpenDxpt, [this](QWidget*) { opened << QStringLiteral("短信平台"); });
    }

    void historyOfOneMemberAndAMonth()
    {
        // The period dialog is accepted with its month unchanged, so the sales have to lie in the
        // current month to be found. LS-OLD from 2020 is the line that the month must exclude.
        const QDate today = QDate::currentDate();
        const QString now = today.toString("yyyy-MM-dd") + QStringLiteral(" 10:00:00");
        line(m_a, QStringLiteral("零售单"), "LS-1", 100, 0, now);
        line(m_a, purchases::kRetailReturn, "LT-1", 50, 0, now);
        line(m_a, QStringLiteral("零售单"), "LS-2", 30, 1, now);
        line(m_a, QStringLiteral("零售单"), "LS-OLD", 9, 0, QStringLiteral("2020-01-01 10:00:00"));
        line(m_b, QStringLiteral("销售单"), "XS-1", 20, 0, now);

        CHyxinxiView list;  // from the member list's menu, on 王小明's row
        QVERIFY(list.frame()->RefreshGrid());
        list.frame()->ensureCurrentRow();
        // The answer is arranged before the command runs, since the period dialog is modal and
        // runRowCommand does not return until it is closed.
        uitest::whenOpen<CXzsjdDlg>([](CXzsjdDlg* d) {
            d->monthRadio()->click();
            d->accept();
        });
        list.runRowCommand(membercommands::Row::Purchases);
        auto* v = qobject_cast<CHyxfmxView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        QCOMPARE(v->memberLabel()->text(), QStringLiteral("会员:王小明"));
        // The month is padded to two digits, so March 2026 reads 2026年03月.
        QCOMPARE(v->periodLabel()->text(),
                 QStringLiteral("查询时间段:%1年%2月").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0')));
        // The number of rows and the totals are not ready as soon as the view is open, so the test
        // waits before it reads them.
        QVERIFY(v->frame()->waitForCount());
        // LS-1, LT-1 and LS-2. LS-OLD falls outside the month and XS-1 belongs to the other
        // member.
        QCOMPARE(v->frame()->pager().rowCount(), qint64(3));
        QVERIFY(v->frame()->waitForCount());
        // 100 - 50 = 50, as the reversed 30 is listed but not counted.
        QCOMPARE(v->frame()->pager().total("jine").toDouble(), 50.0);
        auto* grid = v->frame()->grid();
        QCOMPARE(grid->model()->rowCount(), 4);  // three lines and "  合计:"
        QVERIFY(grid->model()->index(1, 5).data().toString().contains("LT-1"));
        // Row 2 is the reversed LS-2 and is written in red. The return in row 1 lowers the total
        // too, yet it is not red, so the colour depends on hong and not on the sign.
        QCOMPARE(uitest::textColour(grid, 2, 5), QColor(255, 0, 0));
        QVERIFY(uitest::textColour(grid, 1, 5) != QColor(255, 0, 0));

        // 查看单据 on the reversed sale, on the return, and on the totals row.
        grid->setCurrentIndex(grid->model()->index(2, 2));
        v->OnViewDocument();
        grid->setCurrentIndex(grid->model()->index(1, 2));
        v->OnViewDocument();
        grid->setCurrentIndex(grid->model()->index(3, 2));
        v->OnViewDocument();
        // The mode follows the line: a reversed sale opens as "hong" and an ordinary line as
        // "view", while the kind decides between the sale form and the return form. The totals row
        // has no document and adds no third entry.
        QCOMPARE(opened, (QStringList{QStringLiteral("OnOpenDanlinshou hong LS-2"), QStringLiteral("OnOpenDanlinshouTui view LT-1")}));

        // The query replaces the member handed over: the holder's initials find B's line too when asked.
        v->askQuery = [&](purchases::Query* q) {
            *q = {QString(), QStringLiteral("LS"), QString(), QString(), today, today};
            // True stands for a dialog closed with OK, which lets the query take effect.
            return true;
        };
        v->OnQueryCondition();
        // The label repeats the typed holder text as it is and does not look up a name. The query
        // dropped A, so the single row left is B's, found by the initials.
        QCOMPARE(v->memberLabel()->text(), QStringLiteral("会员:LS"));
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->pager().rowCount(), qint64(1));  // 李四's line
        v->OnShowAll();
        QVERIFY(v->frame()->waitForCount());
        // Showing all lifts the member and the period together, which brings back LS-OLD: four
        // lines of A and one of B.
        QCOMPARE(v->frame()->pager().rowCount(), qint64(5));
        QCOMPARE(v->memberLabel()->text(), purchases::kAllMembers);
        // The view was opened in the main frame and would otherwise stay there during the
        // following tests.
        CMainFrame::instance()->mdiArea()->closeAllSubWindows();
    }

    // Where a line's cells stand: card type, kind, amount and way of paying
    // centred, the product code at the left, other texts as a plain grid has
    // them; each column as wide as its form gives it in twips, on one line.
    void historyColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        QTest::addColumn<int>("twips");
        QTest::newRow("card number") << "hybh" << "left" << 1200;
        QTest::newRow("card type") << "hylei" << "centred" << 1000;
        QTest::newRow("document") << "bianhao" << "left" << 1600;
        QTest::newRow("kind") << "lei" << "centred" << 1000;
        QTest::newRow("product") << "spming" << "left" << 1500;
        QTest::newRow("amount") << "jine" << "centred" << 1000;
        QTest::newRow("way of paying") << "fangshi" << "centred" << 1000;
        QTest::newRow("time") << "shijian" << "left" << 1800;
    }
    void historyColumns()
    {
        QFETCH(QString, field);
        QFETCH(QString, standing);
        QFETCH(int, twips);
        line(m_a, QStringLiteral("零售单"), "LS-1", 100, 0, QStringLiteral("2020-01-01 10:00:00"));
        CHyxfmxView v;
        // An empty optional means that no period limits the list, which the sale from 2020 needs
        // in order to be found.
        v.choosePeriod = [] { return std::optional<ChosenPeriod>(); };  // every period
        // The view is created directly and not through the main frame, so the test itself has to
        // start its first load.
        v.OnInitialUpdate();
        QVERIFY(v.frame()->waitForCount());
        QCOMPARE(v.frame()->pager().rowCount(), qint64(1));
        QCOMPARE(listlook::standing(v.frame(), 0, field), standing);
        const int section = v.frame()->sectionOf(field);
        // The width is compared after conversion because the table is in twips, 1440 to the inch:
        // at 96 dpi, 1200 twips are 80 pixels.
        QCOMPARE(v.frame()->grid()->columnWidth(section), twips::pixels(twips));
        QVERIFY(uitest::holdsOnOneLine(v.frame()->grid(), section));
    }

    void queryDialogReturnsConditions()
    {
        CHyxfCxDlg dlg;
        QCOMPARE(dlg.fromEdit()->date(), dlg.toEdit()->date());
        QCOMPARE(dlg.methodCombo()->count(), 1);
        // The hook takes the place of the modal picker and returns just an id. The dialog has to
        // read card number and holder for it by itself, which the two fields then show.
        dlg.pickMember = [this] { return m_b; };
        dlg.OnPickMember();
        QCOMPARE(dlg.cardEdit()->text(), QStringLiteral("B02"));
        QCOMPARE(dlg.holderEdit()->text(), QStringLiteral("李四"));
        dlg.pickProduct = [] { return scalarOf("SELECT max(spid) FROM dian.shangpin").toLongLong(); };
        dlg.OnPickProduct();
        // The query holds the product's name, not its id, so a picked product is searched for in
        // the same way as a typed one.
        QCOMPARE(dlg.query().shangpin, QStringLiteral("绿茶"));
    }

    void groupMessage()
    {
        CListFrame list(membersSpec());
        QVERIFY(list.RefreshGrid());
        ScriptedPrompter p;
        // One answer for each question, queued in advance: whether to write to the group, and
        // whether to go on although B's phone has 10 digits.
        p.answerYes();
        p.answerYes();
        memberlist::sendToList(&list);
        QCOMPARE(p.questions, (QStringList{memberlist::kAskGroup, sms::kAskBadPhones}));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].lei, sms::kModeMembers);
        // C03 stands on the second page of the list and is included, B is left out because of the
        // phone.
        QCOMPARE(sent[0].ids, (QList<qint64>{m_a, scalarOf("SELECT hyid FROM dian.hy WHERE bianhao='C03'").toLongLong()}));

        // An unsent message in the outbox: the platform instead of the send dialog.
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("INSERT INTO duanxin.fslb (yhid, hao, neirong, shenhe) VALUES (1, '1', 'x', 1)")));
        // Clearing removes the recorded questions and messages of the first round, so the
        // comparisons below see the second round alone.
        p.clear();
        p.answerYes();
        p.answerYes();
        memberlist::sendToList(&list);
        QCOMPARE(p.messages, QStringList{sms::kOutboxFull});
        QCOMPARE(opened, QStringList{QStringLiteral("短信平台")});
        // Still the request of the first round, so the second one handed nothing to the send
        // dialog.
        QCOMPARE(sent.size(), 1);

        // An empty list sends nothing.
        ListFilter none;
        // A condition that no row meets gives an empty list without deleting the members.
        none.where = QStringLiteral("1=0");
        list.setExtraFilter(none);
        QVERIFY(list.RefreshGrid());
        p.clear();
        memberlist::sendToList(&list);
        // The command stops before its first question, which is why no answer is queued.
        QCOMPARE(p.messages, QStringList{sms::kNobody});
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Plain});  // no icon
        QVERIFY(p.questions.isEmpty());
    }

    void messageToOne()
    {
        ScriptedPrompter p;
        // Five Chinese characters count as 10 places against a limit of 8. No request may result,
        // and the later check for exactly one request covers this call as well.
        memberlist::sendToOne("13900000001", QStringLiteral("五个字的名"));
        QCOMPARE(p.messages, QStringList{memberlist::kNameTooLong});
        memberlist::sendToOne("13900000001", QStringLiteral("王小明"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].lei, sms::kModeSingle);
        // A single recipient travels as "name:phone" text, whereas the group message passes member
        // ids.
        QCOMPARE(sent[0].haomaList, QStringLiteral("王小明:13900000001"));
    }

    void exportHoldsTheTwelveCaptions()
    {
        CHyxinxiView members;  // the member list's own export
        CListFrame& list = *members.frame();
        QVERIFY(list.RefreshGrid());
        const QString file = list.OnExportExcel(false);
        QVERIFY(!file.isEmpty());
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(file, &sheet, &error), qPrintable(error));
        // The header is compared as a whole, so a caption that is renamed or moved shows up here.
        QCOMPARE(sheet.columns, (QStringList{"会员编号", "会员类别", "持卡人", "联系电话", "地址", "证件号", "出生日期",
                                             "消费金额", "预付金额", "积分", "作废", "备注"}));
        QCOMPARE(sheet.rows.size(), 3);  // every page
        QCOMPARE(sheet.rows[2].value(0), QStringLiteral("C03"));
    }

    void importThroughItsDialog()
    {
        const QString path = dir.filePath("import.xlsx");
        {
            // The inner block ends the writer's life before the import opens the same path.
            XlsxExport x(path);
            QString error;
            QVERIFY(x.begin({"会员编号", "持卡人", "联系电话", "地址", "积分", "消费金额", "充值金额"}));
            QVERIFY(x.addTexts({"N01", QStringLiteral("新一"), "", "", "5", "", ""}));
            QVERIFY(x.finish(&error));
        }
        ScriptedPrompter p;
        p.answerYes();
        int refreshed = 0;
        // Arranged first, as importFromExcel opens the modal dialog and waits for it. The question
        // answered with yes above comes after the path is accepted.
        uitest::whenOpen<CDaoruDlg>([&](CDaoruDlg* d) {
            d->pathEdit()->setText(path);
            d->accept();
        });
        memberlist::importFromExcel(nullptr, [&] { ++refreshed; });
        QCOMPARE(p.questions, QStringList{memberexcel::kAskImport});
        QCOMPARE(p.messages, QStringList{memberexcel::kImported});
        QCOMPARE(p.captions, QStringList{prompt::kDoneInfo});
        // The callback runs once after a successful import, so that the list behind can load the
        // new members.
        QCOMPARE(refreshed, 1);
        QCOMPARE(count("dian.hy", "bianhao='N01'"), qint64(1));

        // An ordinary user with 会员信息 at 2 may export but not import.
        emptyStore(QStringLiteral("一般用户"));
        grant(memberexcel::kFunction, 2);
        p.clear();
        // The right is checked before the dialog appears, so the user is not asked for a file that
        // could not be imported anyway.
        QVERIFY(uitest::showsNoModal([&] { memberlist::importFromExcel(nullptr, [&] { ++refreshed; }); }));
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        // The store was emptied for the new user, so a member is added to give the export a row.
        addMember({"X01", QStringLiteral("某人")});
        CListFrame list(membersSpec());
        QVERIFY(list.RefreshGrid());
        QVERIFY(!list.OnExportExcel(false).isEmpty());
    }
};

MIRL_TEST_MAIN(TestMemberPurchaseScreens)
#include "tst_memberpurchasescreens.moc"
