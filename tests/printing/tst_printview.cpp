// The print view and the style dialog on a private print folder.
#include "PrintFixtures.h"
#include "reports/MonthlySales.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/ui/MainFrame.h"
#include "printing/PrintHandOff.h"
#include "printing/PrintTexts.h"
#include "printing/ui/PrintStyleDlg.h"
#include "printing/ui/PrintView.h"
#include "printing/ui/ReportDesignDlg.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

// Drives the real main window: a case hands over a print job, picks the resulting CPrintView out
// of the MDI area and checks it, or a dialog working on its key. The frame is created once for all
// cases, while init() closes leftover views and empties the style table, so newest() is the view
// the case has just opened.
class TestPrintView : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConnPrint conn;
    CMainFrame* frame = nullptr;

    // The print views open in the main window, oldest first.
    QList<CPrintView*> views() const
    {
        // Creation order makes the last entry the newest view whichever window is active. The cast
        // drops subwindows that hold something else.
        QList<CPrintView*> out;
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto* v = qobject_cast<CPrintView*>(w->widget()))
                out << v;
        return out;
    }
    // Null when no view is open. Most cases use the result directly, because the hand-off before
    // it is expected to have opened one.
    CPrintView* newest() const { return views().isEmpty() ? nullptr : views().last(); }

    // Builds a three-line purchase receipt whose lines all carry `number`, so that the data of two
    // open views can be told apart. The template is read from the share folder and only supplies
    // number formats here, since linesFor() takes the columns of djjintui from its fixed list.
    PrintJob receipt(const QString& number)
    {
        report::ReportTemplate t;
        report::load(printstyle::shareFolder() + "rpt/djjintui.json", &t, nullptr);
        const fixture::Table lines = fixture::linesFor(t, "djjintui");
        PrintJob job{"djjintui", {}, QStringLiteral("进货单"), lines.columns, lines.rows, {}};
        const int col = job.columns.indexOf("bianhao");
        for (QStringList& row : job.rows)
            row[col] = number;
        return job;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = level::kAdmin;
        frame = showMainFrame();
        QVERIFY(frame);
    }
    void cleanupTestCase()
    {
        // The frame stays null when initTestCase fails before creating it. The scripted yes
        // answers a question asked on closing, which would otherwise wait for a user, and the
        // window is closed before its database is torn down.
        if (frame) {
            ScriptedPrompter yes;
            yes.answerYes();
            frame->close();
        }
        db.tearDown();
    }
    void init()
    {
        // The rights cases lower the level to an ordinary user, so it is raised again for
        // whichever case comes next.
        theApp.m_strJibie = level::kAdmin;
        printstyle::ensureTable(conn, nullptr);
        conn.ExecuteSQL("delete from biao");
        // The loop runs over the list views() returned, so closing windows does not disturb it.
        for (CPrintView* v : views())
            v->OnCloseFrame();
        // Deferred deletions normally wait for the event loop, which does not run at this point.
        // Sending them now removes the closed views, so that the check below and newest() don't
        // find them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(views().isEmpty());
    }

    // Each view keeps the rows and parameters it opened with.
    void laterHandOffLeavesOpenViewAlone()
    {
        QString error;
        QVERIFY2(printhandoff::handOff(receipt("JH-A"), &error), qPrintable(error));
        QCOMPARE(views().size(), 1);
        CPrintView* first = newest();
        QCOMPARE(frame->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("进货单"));
        QCOMPARE(first->windowTitle(), QStringLiteral("进货单"));
        QCOMPARE(first->data().value(0, "bianhao"), QStringLiteral("JH-A"));
        QCOMPARE(first->loadedTemplateName(), QStringLiteral("djjintui"));

        // The second job differs in number, line count and title: two lines of JH-B against three
        // of JH-A. If the views shared the print table's current content, the first would now show
        // two lines.
        PrintJob other = receipt("JH-B");
        other.rows.removeLast();
        other.title = QStringLiteral("退货单");
        QVERIFY(printhandoff::handOff(other, &error));
        QCOMPARE(views().size(), 2);
        QCOMPARE(first->data().rows.size(), 3);
        QCOMPARE(first->data().value(2, "bianhao"), QStringLiteral("JH-A"));
        QCOMPARE(first->request().title, QStringLiteral("进货单"));
        QCOMPARE(views()[1]->data().rows.size(), 2);
        QCOMPARE(views()[1]->data().value(0, "bianhao"), QStringLiteral("JH-B"));
        // Two prints of the same key create its default style once.
        QCOMPARE(printstyle::list(conn, "djjintui").size(), 1);
        QCOMPARE(theApp.m_strPrintSql, QString());  // never a statement
    }

    // A layout saved under a new name is what the next print of the key shows.
    void savedStylePrintsNextTime()
    {
        ScriptedPrompter prompts;
        QVERIFY(printhandoff::handOff(receipt("JH-C"), nullptr));
        CPrintView* view = newest();
        // The layout is changed in the open view only; saving it as a style is what lets the next
        // view load it.
        report::ReportTemplate t = view->currentTemplate();
        t.title = QStringLiteral("{title}(仓库联)");
        view->setTemplate(t);
        QVERIFY(view->saveAsStyle(QStringLiteral("仓库联")));
        QCOMPARE(prompts.last(), printtext::savedAs(QStringLiteral("仓库联")));

        QVERIFY(printhandoff::handOff(receipt("JH-D"), nullptr));
        CPrintView* next = newest();
        QVERIFY(next != view);
        // The name is the key plus a suffix, so the second view loaded the saved file and not the
        // shipped djjintui.
        QVERIFY(next->loadedTemplateName().startsWith("djjintui-"));
        // The template still holds the placeholder; the job's title replaces it only in the
        // rendered PDF, checked below.
        QCOMPARE(next->currentTemplate().title, QStringLiteral("{title}(仓库联)"));
        QTemporaryDir dir;
        QVERIFY(next->savePdf(dir.filePath("next.pdf")));
        const QString text = fixture::pdfText(dir.filePath("next.pdf"));
        QVERIFY2(text.contains(QStringLiteral("进货单(仓库联)")), qPrintable(text));
        QVERIFY(text.contains("JH-D"));
    }

    void styleDialog()
    {
        ScriptedPrompter prompts;
        QVERIFY(printhandoff::handOff(receipt("JH-E"), nullptr));
        // The dialog is not executed. Its handlers are called directly, so no modal loop has to be
        // ended, and the member fields that the print view would fill are set by hand before
        // OnInitDialog reads them.
        CPrintStyleDlg dlg;
        dlg.m_strMulu = "djjintui";
        dlg.m_strMode = "style";
        dlg.OnInitDialog();
        QCOMPARE(dlg.styleCombo()->count(), 1);
        dlg.OnDeleteStyle();
        QCOMPARE(prompts.last(), printtext::kKeepOne);
        QCOMPARE(printstyle::list(conn, "djjintui").size(), 1);
        QCOMPARE(dlg.styleCombo()->currentText(), QStringLiteral("默认"));

        QTemporaryDir dir;
        QFile rpt(dir.filePath("进货单.rpt"));
        QVERIFY(rpt.open(QIODevice::WriteOnly));
        rpt.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(100, '\0'));
        rpt.close();
        // Replaces the file chooser, which would otherwise wait for a user.
        dlg.m_chooseFile = [&] { return rpt.fileName(); };
        dlg.OnImportStyle();
        QCOMPARE(prompts.last(), printtext::kCrystalRefused);
        QCOMPARE(dlg.styleCombo()->count(), 1);

        // The installed template itself serves as a valid import. It adds a second entry and
        // selects it.
        dlg.m_chooseFile = [] { return printstyle::templatePath("djjintui"); };
        dlg.OnImportStyle();
        QCOMPARE(prompts.last(), printtext::kImported);
        QCOMPARE(dlg.styleCombo()->count(), 2);
        QCOMPARE(dlg.styleCombo()->currentText(), printstyle::kImportedName);

        // Importing made the new style the default, so going back to 默认 and confirming has to move
        // the mark in the database, not just the selection.
        dlg.styleCombo()->setCurrentText(QStringLiteral("默认"));
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strYangshi, QStringLiteral("默认"));
        QCOMPARE(printstyle::find(conn, "djjintui")->yangshi, QStringLiteral("默认"));
    }

    // The styles are the account's print settings: choosing the default,
    // saving, deleting and importing need level 3 of the printed kind.
    void styleChangesNeedTheRight_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("level");
        // Four actions at two levels give eight rows; level 2 is just below the limit and level 3
        // just on it.
        for (const char* a : {"choose", "save", "delete", "import"}) {
            QTest::newRow(QByteArray(a).append(" at print level").constData()) << QString::fromLatin1(a) << 2;
            QTest::newRow(QByteArray(a).append(" at operate level").constData()) << QString::fromLatin1(a) << 3;
        }
    }
    void styleChangesNeedTheRight()
    {
        QFETCH(QString, action);
        QFETCH(int, level);
        ScriptedPrompter prompts;
        QVERIFY(printhandoff::handOff(receipt("JH-G"), nullptr));
        QVERIFY(conn.Insert("biao", {{"mulu", "djjintui"}, {"yangshi", "第二联"}, {"biao", "djjintui"}, {"moren", 0}}, "id"));
        // Shows names and default mark in one list. Before the action it reads 默认*, 第二联.
        auto styles = [this] {
            QStringList out;
            for (const printstyle::Style& s : printstyle::list(conn, "djjintui"))
                out << s.yangshi + (s.moren ? "*" : "");
            return out;
        };
        const QStringList before = styles();
        // The level is lowered only now, so that the hand-off and the extra style above are not
        // subject to the right under test.
        theApp.m_strJibie = QStringLiteral("一般用户");
        theApp.m_strYgBianhao = QStringLiteral("007");
        CAdoConn store;
        // init() leaves the rights table alone, so the level granted for the previous data row has
        // to go before the new one is inserted.
        QVERIFY(store.ExecuteSQL(Sql("DELETE FROM dian.qxian WHERE userid=:userid")));
        QVERIFY(store.Insert("dian.qxian", {{"userid", 1}, {"bianhao", "007"}, {"lei", QStringLiteral("进货单")}, {"quanxian", level}},
                             "qxid") > 0);
        CPrintStyleDlg dlg;
        dlg.m_strMulu = "djjintui";
        // Must equal the `lei` of the row inserted above, the kind under which the right is looked
        // up.
        dlg.m_strRight = QStringLiteral("进货单");
        dlg.m_strMode = action == "save" ? "save" : "style";
        dlg.m_strSaveName = QStringLiteral("新样式");
        dlg.OnInitDialog();
        dlg.styleCombo()->setCurrentText(QStringLiteral("第二联"));
        dlg.m_chooseFile = [] { return printstyle::templatePath("djjintui"); };
        if (action == "choose" || action == "save")
            dlg.OnOK();
        else if (action == "delete")
            dlg.OnDeleteStyle();
        else
            dlg.OnImportStyle();
        // Below level 3 there must be exactly one message, the refusal, and no change to the rows.
        // Rejected is also a dialog's initial result, so this check only shows that it was not
        // accepted.
        if (level < 3) {
            QCOMPARE(prompts.messages, QStringList{rights::kRefusal});
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            QCOMPARE(styles(), before);
            return;
        }
        QVERIFY(!prompts.messages.contains(rights::kRefusal));
        const QStringList after = styles();
        // The mark moves from 默认 to 第二联, leaving a single default.
        if (action == "choose")
            QCOMPARE(after, (QStringList{"默认", "第二联*"}));
        if (action == "save") {
            QCOMPARE(dlg.result(), int(QDialog::Accepted));  // the view saves under the name
            QCOMPARE(after, before);
        }
        // 第二联 was selected and is not the default, so removing it leaves the mark on 默认.
        if (action == "delete")
            QCOMPARE(after, QStringList{"默认*"});
        // The imported style is added last and takes over the mark.
        if (action == "import")
            QCOMPARE(after, (QStringList{"默认", "第二联", printstyle::kImportedName + "*"}));
    }

    // The print view hands the dialog the kind it prints, whose right the changes test.
    void viewNamesItsKindToTheStyleDialog()
    {
        ScriptedPrompter prompts;
        QVERIFY(printhandoff::handOff(receipt("JH-H"), nullptr));
        // A start value no kind uses, so the comparison fails if the dialog does not appear.
        QString right = "none";
        // OnReportStyle blocks in the dialog's own event loop, so the timer must be armed
        // beforehand; it fires inside that loop. Without the reject() the test would hang there.
        QTimer::singleShot(0, [&right] {
            if (auto* d = qobject_cast<CPrintStyleDlg*>(QApplication::activeModalWidget())) {
                right = d->m_strRight;
                d->reject();
            }
        });
        newest()->OnReportStyle();
        QCOMPARE(right, QStringLiteral("进货单"));
    }

    // A report's print names its own function: the monthly curve's styles
    // are changed with level 3 of 商品销售按月分析, though its title names none.
    void curveStylesNeedTheReportsRight_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("print level") << 2;
        QTest::newRow("operate level") << 3;
    }
    void curveStylesNeedTheReportsRight()
    {
        QFETCH(int, level);
        ScriptedPrompter prompts;
        QVERIFY(printhandoff::handOff(monthlysales::curveJob(monthlysales::Measure::Amount), nullptr));
        // The right comes from the job's own function, because the curve's title is no name under
        // which a right is granted.
        QCOMPARE(newest()->request().ownerRight(), monthlysales::kFunction);
        QVERIFY(conn.Insert("biao", {{"mulu", "tjxstubiaojine"}, {"yangshi", "第二联"}, {"biao", "tjxstubiaojine"}, {"moren", 0}}, "id"));
        theApp.m_strJibie = QStringLiteral("一般用户");
        theApp.m_strYgBianhao = QStringLiteral("007");
        CAdoConn store;
        QVERIFY(store.ExecuteSQL(Sql("DELETE FROM dian.qxian WHERE userid=:userid")));
        QVERIFY(store.Insert("dian.qxian", {{"userid", 1}, {"bianhao", "007"}, {"lei", monthlysales::kFunction}, {"quanxian", level}},
                             "qxid") > 0);
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<CPrintStyleDlg*>(QApplication::activeModalWidget())) {
                d->styleCombo()->setCurrentText(QStringLiteral("第二联"));
                d->OnOK();
                // At level 3 OnOK closes the dialog itself. At level 2 the refusal keeps it open,
                // and it must be closed here so that OnReportStyle can return.
                if (d->isVisible())
                    d->reject();
            }
        });
        newest()->OnReportStyle();
        QCOMPARE(prompts.messages.contains(rights::kRefusal), level < 3);
        // At level 2 the default created by the hand-off still stands; at level 3 the selected
        // style has replaced it.
        QCOMPARE(printstyle::find(conn, "tjxstubiaojine")->yangshi, level < 3 ? QStringLiteral("默认") : QStringLiteral("第二联"));
    }

    void saveModeRefusesEmptyName()
    {
        ScriptedPrompter prompts;
        QVERIFY(printstyle::ensureStyle(conn, "djkuan", nullptr));
        CPrintStyleDlg dlg;
        dlg.m_strMulu = "djkuan";
        dlg.m_strMode = "save";
        // Offered as the initial text of the name field, so the field has to be cleared before the
        // empty name can be tested.
        dlg.m_strSaveName = QStringLiteral("默认");
        dlg.OnInitDialog();
        QCOMPARE(dlg.nameEdit()->text(), QStringLiteral("默认"));
        dlg.nameEdit()->clear();
        dlg.OnOK();
        QCOMPARE(prompts.last(), printtext::kNameEmpty);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // The curves hand over their key as the table name; the template names
    // the table they print from.
    void monthlyCurve()
    {
        const fixture::Table months = fixture::months();
        // The twelve rows go into tjxstubiao, while the view below is given tjxstubiaojine. Twelve
        // loaded rows therefore show that the table named in the template was read.
        QVERIFY(printhandoff::fillTable(conn, "tjxstubiao", months.columns, months.rows, nullptr));
        QVERIFY(printstyle::ensureStyle(conn, "tjxstubiaojine", nullptr));
        theApp.m_strPrintTitle = QStringLiteral("商品月销售金额分析");
        theApp.m_strPrintTable = "tjxstubiaojine";
        theApp.m_strPrintMulu = "tjxstubiaojine";
        theApp.OpenPrintView();
        CPrintView* view = newest();
        QCOMPARE(view->data().rows.size(), 12);
        QCOMPARE(view->pageCount(), 1);
    }

    void missingTemplateWarns()
    {
        ScriptedPrompter prompts;
        // The default style names a template file that does not exist, so opening the view must
        // end in the warning and not use another layout unnoticed.
        QVERIFY(conn.Insert("biao", {{"mulu", "djbsby"}, {"yangshi", "默认"}, {"biao", "djbsby-gone"}, {"moren", 1}}, "id"));
        theApp.m_strPrintTitle = QStringLiteral("报损单");
        theApp.m_strPrintTable = "djbsby";
        theApp.m_strPrintMulu = "djbsby";
        theApp.OpenPrintView();
        QVERIFY(prompts.messages.contains(printtext::kTemplateMissing));
    }

    // The editor: columns chosen and ordered, and the preview follows.
    void designer()
    {
        QVERIFY(printhandoff::handOff(receipt("JH-F"), nullptr));
        CPrintView* view = newest();
        ReportDesignDlg dlg(view->currentTemplate(), view->data(), view->request().title);
        // With columns A, B, C the steps give B, A, C after the move, A, C after the removal and
        // A, C, sp_chandi after the addition, so the count is back at n.
        const int n = dlg.result().columns.size();
        dlg.moveColumn(0, 1);
        QCOMPARE(dlg.result().columns[1].field, view->currentTemplate().columns[0].field);
        dlg.removeColumn(0);
        dlg.addColumn("sp_chandi");
        QCOMPARE(dlg.result().columns.size(), n);
        QCOMPARE(dlg.result().columns.last().field, QStringLiteral("sp_chandi"));
        // The preview is not expected to be ready at once; this check repeats while events are
        // processed, until a page exists or the time runs out.
        QTRY_VERIFY(dlg.previewPageCount() >= 1);
    }
};

MIRL_TEST_MAIN(TestPrintView)
#include "tst_printview.moc"
