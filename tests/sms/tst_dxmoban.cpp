// The SMS template screens offscreen on both engines: the list with its
// columns and the signature made on opening; a template added, changed and
// deleted through the buttons and the editor; a system template's name box
// and its refused delete; the export; the template picker's "新增".
#include "SmsFixture.h"
#include "app/Prompt.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "masterdata/ScreenFixture.h"
#include "sms/SmsTexts.h"
#include "sms/ui/DxmobanDlg.h"
#include "sms/ui/DxmobanView.h"
#include "sms/ui/SmsScreens.h"
#include "support/Rows.h"
#include "support/ListLook.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace smsfixture;
using namespace smstexts;
using screenfixture::whenOpen;

namespace {
// The list as "name|system", in its order.
QStringList listed(CDxmobanView& v)
{
    QStringList out;
    QAbstractItemModel* m = v.frame()->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        // currentValue reads the row under the cursor, so each row is made current before its name
        // and mark are read. The walk leaves the last row chosen, so a test calls choose before it
        // presses a button that acts on a template.
        v.frame()->grid()->setCurrentIndex(m->index(r, 1));
        out << v.frame()->currentValue("ming").toString() + QLatin1Char('|') + v.frame()->currentValue("xitong").toString();
    }
    return out;
}

// Leaves the cursor on the first row with this name, which is the row the edit and delete buttons
// then act on. QFAIL returns from this helper only: the test is marked as failed, but its next
// lines still run, with the last row chosen.
void choose(CDxmobanView& v, const QString& name)
{
    QAbstractItemModel* m = v.frame()->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        v.frame()->grid()->setCurrentIndex(m->index(r, 1));
        if (v.frame()->currentValue("ming").toString() == name)
            return;
    }
    QFAIL("no such template");
}

// Reads the text from the table rather than from the grid, so a comparison shows what was saved
// and not what a view still holds. :userid is not bound here but left to CAdoConn, as in the other
// account queries.
QString storedText(const QString& name)
{
    CAdoConn conn;
    return conn.Scalar(Sql("SELECT neirong FROM dian.dx_moban WHERE ming=:m AND userid=:userid").bind("m", name)).toString();
}
}  // namespace

// The tests share one schema, and init puts the same two templates back before each test and each
// data row, so none depends on what an earlier one added or deleted.
class TestDxmoban : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        registerSmsScreens();
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        signIn();
        // SMS switched on, with an allowance of 10. This call also empties dian.qxian, so a test
        // that needs a right has to grant it after init.
        account(1, 0, 0, 10);
        // With no signature left, a count of 1 after opening the view proves that opening made it.
        // The emptied yonghu.rizhi lets a test compare the whole log with its own actions.
        for (const char* t : {"dian.dx_moban", "dian.dx_qianming", "dian.dian", "yonghu.rizhi"})
            exec(Sql("DELETE FROM " + QString::fromLatin1(t)));
        // xt 1 marks a system template, listed as 是, and xt 0 the account's own, listed as 否. The
        // lists expected below have the two in this order.
        testrows::add("dx_moban", {{"ming", "会员充值"}, {"neirong", "系统文字"}, {"xt", 1}}, "mbid");
        testrows::add("dx_moban", {{"ming", "问候"}, {"neirong", "你好"}, {"xt", 0}}, "mbid");
    }

    void addEditAndDeleteThroughTheScreens()
    {
        ScriptedPrompter p;
        CDxmobanView v;
        QCOMPARE(v.frame()->gridHintLabel()->text(), QStringLiteral("双击选中..."));
        QVERIFY(!v.frame()->gridHintLabel()->isHidden());
        QCOMPARE(masterfixture::count("dian.dx_qianming"), 1);  // "客服": no store on this computer
        QCOMPARE(listed(v), (QStringList{"会员充值|是", "问候|否"}));
        QAbstractItemModel* m = v.frame()->grid()->model();
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!v.frame()->grid()->isColumnHidden(c))
                headers << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"序号", kTemplateColumnName, kTemplateColumnText, kTemplateColumnSystem}));

        // The callback is set before the click because the editor opens inside click(), and the
        // checks after the click count on it being closed again.
        whenOpen<CDxmobanDlg>([](CDxmobanDlg* d) {
            QVERIFY(d->nameEdit()->isEnabled());
            // isVisibleTo asks whether the button would show along with its dialog, so the answer
            // does not depend on the dialog being on screen.
            QVERIFY(!d->viewWordsButton()->isVisibleTo(d));
            uitest::typeText(d->nameEdit(), QStringLiteral("促销"));
            uitest::typeText(d->textEdit(), QStringLiteral("周末八折ab"));
            // The count goes by characters, not bytes: four Chinese characters and two letters
            // make 6, where UTF-8 would give 14.
            QCOMPARE(d->countLabel()->text(), kCountLine.arg(6));
            d->saveButton()->click();
        });
        uitest::buttonOf(&v, kAddTemplate)->click();
        QCOMPARE(p.messages, QStringList{kTemplateAdded});
        QCOMPARE(listed(v), (QStringList{"会员充值|是", "问候|否", "促销|否"}));

        // Messages and questions pile up in the prompter, so it is cleared before each step to
        // compare that step's alone.
        p.clear();
        choose(v, "促销");
        whenOpen<CDxmobanDlg>([](CDxmobanDlg* d) {
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("促销"));
            QCOMPARE(d->textEdit()->toPlainText(), QStringLiteral("周末八折ab"));
            d->textEdit()->setPlainText(QStringLiteral("全场九折"));
            d->saveButton()->click();
        });
        uitest::buttonOf(&v, kEditTemplate)->click();
        QCOMPARE(p.messages, QStringList{kTemplateChanged});
        QCOMPARE(storedText("促销"), QStringLiteral("全场九折"));

        // A system template: the name stays, the delete is refused after the question.
        p.clear();
        choose(v, "会员充值");
        // Only the name box is looked at and nothing is saved, so this visit to the editor adds no
        // entry to the log compared at the end.
        whenOpen<CDxmobanDlg>([](CDxmobanDlg* d) { QVERIFY(!d->nameEdit()->isEnabled()); });
        uitest::buttonOf(&v, kEditTemplate)->click();
        p.answerYes();
        uitest::buttonOf(&v, kDeleteTemplate)->click();
        QCOMPARE(p.questions, QStringList{QStringLiteral("确定要删除模板:会员充值?")});
        QCOMPARE(p.messages, QStringList{kSystemTemplate});

        p.clear();
        choose(v, "促销");
        p.answerYes();
        uitest::buttonOf(&v, kDeleteTemplate)->click();
        QCOMPARE(p.questions, QStringList{QStringLiteral("确定要删除模板:促销?")});
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(listed(v), (QStringList{"会员充值|是", "问候|否"}));
        // Three entries for the three changes to 促销: neither opening the system template nor its
        // refused delete is logged.
        QCOMPARE(masterfixture::logTexts(), (QStringList{kLogAddTemplate, kLogEditTemplate, kLogDeleteTemplate}));
    }

    // The name and the system mark stand centred, the text as a plain grid
    // has it; without a template one blank row stands under the titles.
    void theListsRowsAndColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        QTest::newRow("name") << "ming" << "centred";
        QTest::newRow("text") << "neirong" << "left";
        QTest::newRow("system") << "xitong" << "centred";
    }
    void theListsRowsAndColumns()
    {
        QFETCH(QString, field);
        QFETCH(QString, standing);
        ScriptedPrompter p;
        {
            // This view is gone before the table is emptied, so the blank row below comes from a
            // view that opened on no templates.
            CDxmobanView v;
            QCOMPARE(listlook::standing(v.frame(), 0, field), standing);
        }
        exec(Sql("DELETE FROM dian.dx_moban"));
        CDxmobanView empty;
        const QAbstractItemModel* m = empty.frame()->grid()->model();
        QCOMPARE(m->rowCount(), 1);
        // The joined text is empty only if both cells are.
        QCOMPARE(m->index(0, 0).data().toString() + m->index(0, 2).data().toString(), QString());
        uitest::buttonOf(&empty, kDeleteTemplate)->click();
        QVERIFY(p.questions.isEmpty());  // no template chosen
        QVERIFY(p.messages.isEmpty());
    }

    void exportNeedsPrintLevel()
    {
        signIn(level::kUser);
        // Level 1 lets the view open but not export. Level 2, set below, is enough to export and
        // still too low to delete.
        grant(kFnTemplates, 1);
        ScriptedPrompter p;
        CDxmobanView v;
        QVERIFY(v.frame()->OnExportExcel(false).isEmpty());
        QCOMPARE(p.messages, QStringList{QStringLiteral("对不起,您没有此权限!")});

        p.clear();
        // The view stays open across this change, so the export that succeeds below shows that the
        // right is read at each action and not kept from the opening. No WHERE is needed, as init
        // emptied the table before the grant.
        exec(Sql("UPDATE dian.qxian SET quanxian=2"));
        // An own template with a yes standing ready: neither the system mark nor the answer can be
        // what stops the delete, only the missing right.
        choose(v, "问候");
        p.answerYes();
        uitest::buttonOf(&v, kDeleteTemplate)->click();  // deleting needs operate
        QCOMPARE(p.messages, QStringList{QStringLiteral("对不起,您没有此权限!")});
        QCOMPARE(masterfixture::count("dian.dx_moban"), 2);
        const QString file = v.frame()->OnExportExcel(false);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(QFileInfo(file).dir().dirName(), kTemplateExportFolder);
    }

    void pickerAddsATemplate()
    {
        ScriptedPrompter p;
        // The picker is set up by its public fields before DoModal, and m_nCriteria has to match
        // the two entries of m_arrCriteria.
        CXuanzeDlg picker;
        picker.m_strKind = QStringLiteral("选择模板");
        picker.m_arrCriteria = {QStringLiteral("选择类别查找"), QStringLiteral("模板名")};
        picker.m_nCriteria = 2;
        picker.m_strMode = QStringLiteral("dlg");
        // The callbacks nest as the dialogs do: the outer one runs once DoModal has opened the
        // picker, and it sets the inner one before its own click opens the editor.
        whenOpen<CXuanzeDlg>([](CXuanzeDlg* x) {
            QCOMPARE(x->model()->rowCount(), 1);  // the own template only
            whenOpen<CDxmobanDlg>([](CDxmobanDlg* d) {
                uitest::typeText(d->nameEdit(), QStringLiteral("新品"));
                uitest::typeText(d->textEdit(), QStringLiteral("新品到店"));
                d->saveButton()->click();
            });
            x->addButton()->click();
            QCOMPARE(x->model()->rowCount(), 2);  // the whole list, the new template first
            // No row is chosen before OK, so the id compared below shows that the picker had
            // already moved to the new template.
            x->OnOK();
        });
        QCOMPARE(picker.DoModal(), int(QDialog::Accepted));
        CAdoConn conn;
        QCOMPARE(picker.m_strId,
                 conn.Scalar(Sql("SELECT mbid FROM dian.dx_moban WHERE ming='新品' AND userid=:userid")).toString());
        QCOMPARE(p.messages, QStringList{kTemplateAdded});
    }
};

// The views and dialogs are widgets, so this test takes the main with a GUI, unlike the notice
// tests.
MIRL_TEST_MAIN(TestDxmoban)
#include "tst_dxmoban.moc"
