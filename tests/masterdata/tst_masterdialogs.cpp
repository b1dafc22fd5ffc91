// The dialogs offscreen on both engines: the start-up store dialog that
// cannot be left without a store, the warehouse dialog's add loop and
// refusals, and the product dialog's price arithmetic as it is typed.
#include "MasterFixture.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/Places.h"
#include "masterdata/ui/PlaceDlgs.h"
#include "masterdata/ui/ShangpinDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

using namespace mastertexts;

class TestMasterDialogs : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;

    template <class Dlg>
    static void whenOpen(const std::function<void(Dlg*)>& step)
    {
        QTimer::singleShot(0, [step] {
            auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            step(dlg);
        });
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        masterfixture::signIn();
        masterfixture::clear({"dian.dian", "dian.cangku", "dian.qxian", "yonghu.rizhi", "dian.lei", "dian.yuangong"});
    }

    void storeConfirmationCannotBeLeftWithoutAStore()
    {
        ScriptedPrompter p;
        whenOpen<CShangdianDlg>([&p](CShangdianDlg* dlg) {
            QVERIFY(!dlg->nameEdit()->isVisible());
            dlg->storeCombo()->setEditText(QString());
            dlg->OnOK();
            QCOMPARE(p.last(), kStoreNameEmpty);
            dlg->reject();  // Esc and the close box do nothing
            QVERIFY(dlg->isVisible());
            dlg->storeCombo()->setEditText(QStringLiteral("总店"));
            dlg->telEdit()->setText(QStringLiteral("555"));
            dlg->OnOK();
        });
        QVERIFY(confirmStoreOfThisComputer());
        const auto mine = stores::ofThisComputer(conn);
        QVERIFY(mine.has_value());
        QCOMPARE(mine->name, QStringLiteral("总店"));
        QCOMPARE(mine->tel, QStringLiteral("555"));
    }

    void warehouseAddLoopFromTheList()
    {
        ScriptedPrompter p;
        int refreshed = 0;
        CCangkuDlg dlg;
        dlg.onSaved = [&refreshed] { ++refreshed; };
        whenOpen<CCangkuDlg>([&](CCangkuDlg* d) {
            d->OnOK();
            QCOMPARE(p.last(), kWhNameEmpty);
            d->nameEdit()->setText("A");
            d->bindBox()->setChecked(true);
            d->OnOK();
            QVERIFY(d->isVisible());
            QVERIFY(d->nameEdit()->text().isEmpty());
            d->nameEdit()->setText("A");
            d->OnOK();
            QCOMPARE(p.last(), kWhExists);
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("A"));  // what was typed stays
            d->reject();
        });
        dlg.DoModal();
        QCOMPARE(refreshed, 1);
        QCOMPARE(masterfixture::count("dian.cangku", "shibie='PC-A'"), qint64(1));
    }

    void productPricesAsTyped()
    {
        ScriptedPrompter p;
        categories::add(conn, 0, "Food");
        CShangpinDlg dlg;
        whenOpen<CShangpinDlg>([](CShangpinDlg* d) {
            d->edit("zhekou")->clear();
            QTest::keyClicks(d->edit("zhekou"), "90");
            d->edit("linshou")->clear();
            QTest::keyClicks(d->edit("linshou"), "12.5");
            QCOMPARE(d->edit("chengjiao")->text(), QStringLiteral("11.25"));
            QCOMPARE(d->edit("huiyuanjia")->text(), QStringLiteral("12.5"));
            d->roundBox()->click();
            QCOMPARE(d->edit("chengjiao")->text(), QStringLiteral("11"));
            d->roundBox()->click();
            QCOMPARE(d->edit("chengjiao")->text(), QStringLiteral("11.25"));
            QTest::keyClicks(d->edit("spming"), QStringLiteral("红苹果"));
            QCOMPARE(d->edit("pinyin")->text(), QStringLiteral("HPG"));
            d->reject();
        });
        dlg.DoModal();
    }
};

QTEST_MAIN(TestMasterDialogs)
#include "tst_masterdialogs.moc"
