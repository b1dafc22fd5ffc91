// The closing list on both engines: what it shows, opening a closing for
// the archive viewer (here only), taking one off the list and back, and
// running an unfinished one again through the closing dialog.
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/SessionCommands.h"
#include "data/Schema.h"
#include "documents/DocFixture.h"
#include "maintenance/Closing.h"
#include "maintenance/ClosingFixture.h"
#include "maintenance/ClosingList.h"
#include "maintenance/ui/ZhazhangDlg.h"
#include "maintenance/ui/ZhazhangListDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;

class TestClosingList : public QObject {
    Q_OBJECT
    TestDb db;

    // One finished closing "2024-01" (its archive here) and an unfinished "2024-02".
    void twoClosings()
    {
        const closing::Result r = closing::run(QStringLiteral("2024-01"), true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.zhazhanglist (userid, ming, ygid, did, wenjian, wancheng, moren) "
                                    "VALUES (1, '2024-02', %1, %2, '20240301000000.db', 0, 0)")
                         .arg(ids().employee).arg(ids().store)));
    }
    static closinglist::Row row(const QString& name)
    {
        for (const closinglist::Row& r : closinglist::rows().value_or(QList<closinglist::Row>()))
            if (r.ming == name)
                return r;
        return {};
    }
    static QStringList gridColumn(const QTableWidget* g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, c)->text();
        return out;
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        QDir(CAdoConnZhazhang::folder()).removeRecursively();
        closingfixture::seed();
        twoClosings();
    }

    void showsTheClosings()
    {
        CZhazhangListDlg dlg;
        const QTableWidget* g = dlg.grid();
        QCOMPARE(g->horizontalHeaderItem(2)->text(), QStringLiteral("扎帐名"));
        QCOMPARE(g->horizontalHeaderItem(4)->text(), QStringLiteral("扎账所在地"));
        QCOMPARE(gridColumn(g, 0), (QStringList{"1", "2"}));
        QCOMPARE(gridColumn(g, 2), (QStringList{"2024-01", "2024-02"}));
        QCOMPARE(gridColumn(g, 3), (QStringList{QStringLiteral("张三"), QStringLiteral("张三")}));
        QCOMPARE(gridColumn(g, 6), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
        QCOMPARE(g->item(0, 5)->text().size(), 10);
    }

    // The employee and the state stand centred; the other cells as a plain
    // grid puts them: a name that is a number at the right, any other text
    // (a name, a store, a date) at the left.
    void cellsStandAsAPlainGridHasThem()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.zhazhanglist (userid, ming, ygid, did, wenjian, wancheng, moren) "
                                    "VALUES (1, '202403', %1, %2, '20240401000000.db', 0, 0)")
                         .arg(ids().employee).arg(ids().store)));
        CZhazhangListDlg dlg;
        const QTableWidget* g = dlg.grid();
        const auto standing = [g](int r, int c) {
            const auto a = Qt::Alignment(g->item(r, c)->textAlignment());
            return QString(a & Qt::AlignHCenter ? "C" : a & Qt::AlignRight ? "R" : "L");
        };
        QStringList rows;
        for (int r = 0; r < g->rowCount(); ++r)
            rows << g->item(r, 2)->text() + QLatin1Char(' ') + standing(r, 2) + standing(r, 3) + standing(r, 4) +
                        standing(r, 5) + standing(r, 6);
        QCOMPARE(rows, (QStringList{"2024-01 LCLLC", "2024-02 LCLLC", "202403 RCLLC"}));
    }

    // Opening marks the closing for the viewer, even when no viewer is set.
    void openingAFinishedClosingMarksOnlyIt()
    {
        QVERIFY(exec("UPDATE dian.zhazhanglist SET moren=1 WHERE ming='2024-02'"));
        ScriptedPrompter p;
        p.answerYes();
        CZhazhangListDlg dlg;  // nothing chosen: the first row is meant
        dlg.OnOK();
        QCOMPARE(p.questions, QStringList{closinglist::askOpen("2024-01")});
        QCOMPARE(p.messages, QStringList{closing::kNoViewer});
        // The message names the setting to fill in, its section and its key.
        const QStringList setting = closing::kViewerSetting.split(QLatin1Char('/'));
        QCOMPARE(setting.size(), 2);
        QVERIFY2(p.messages.first().contains(QLatin1Char('[') + setting.first() + QLatin1Char(']'))
                     && p.messages.first().contains(setting.last()),
                 qPrintable(p.messages.first()));
        QCOMPARE(docfixture::count("dian.zhazhanglist", "moren=1"), 1);
        QCOMPARE(text("SELECT ming FROM dian.zhazhanglist WHERE moren=1"), QStringLiteral("2024-01"));
    }

    void anotherComputersClosingIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another store") << "store";
        QTest::newRow("archive not on this computer") << "file";
    }
    void anotherComputersClosingIsRefused()
    {
        QFETCH(QString, change);
        if (change == QLatin1String("store"))
            QVERIFY(exec("UPDATE dian.dian SET shibie='another-pc'"));
        else
            QDir(CAdoConnZhazhang::folder()).removeRecursively();
        ScriptedPrompter p;
        p.answerYes();
        QCOMPARE(closinglist::open(row("2024-01")), closinglist::Open::Nothing);
        QCOMPARE(p.messages, QStringList{closinglist::kNotHere});
        QCOMPARE(p.captions, QStringList{prompt::kError});
        QCOMPARE(docfixture::count("dian.zhazhanglist", "moren=1"), 0);
    }

    // An ordinary user opens the list at level 1; removing a closing and
    // opening one (which marks it for the viewer or runs it again) need 3.
    void writersNeedTheOperateRight_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("level");
        for (const char* a : {"remove", "open"})
            for (int level = 1; level <= 3; ++level)
                QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(a)).arg(level))) << QString::fromLatin1(a) << level;
    }
    void writersNeedTheOperateRight()
    {
        QFETCH(QString, action);
        QFETCH(int, level);
        grantRights({{closinglist::kTitle, level}});
        const QString before = text("SELECT moren FROM dian.zhazhanglist WHERE ming='2024-01'");
        ScriptedPrompter p;
        p.answerYes();
        const bool removing = action == QLatin1String("remove");
        const bool done = removing ? closinglist::remove(row("2024-01"))
                                   : closinglist::open(row("2024-01")) != closinglist::Open::Nothing;
        QCOMPARE(done, level >= 3);
        if (level < 3) {
            QVERIFY(p.questions.isEmpty());
            QCOMPARE(p.messages, QStringList{rights::kRefusal});
            QCOMPARE(text("SELECT moren FROM dian.zhazhanglist WHERE ming='2024-01'"), before);
            return;
        }
        QVERIFY(!p.messages.contains(rights::kRefusal));
        QCOMPARE(text("SELECT moren FROM dian.zhazhanglist WHERE ming='2024-01'"), removing ? QStringLiteral("2") : QStringLiteral("1"));
    }

    void removedAndListedAgain()
    {
        ScriptedPrompter p;
        p.answerYes();
        CZhazhangListDlg dlg;
        dlg.grid()->setCurrentCell(1, 2);
        dlg.OnDeleteClosing();
        QCOMPARE(p.questions, QStringList{closinglist::askRemove("2024-02")});
        QCOMPARE(p.messages, QStringList{closinglist::kRemoved});
        QCOMPARE(text("SELECT moren FROM dian.zhazhanglist WHERE ming='2024-02'"), QStringLiteral("2"));
        QCOMPARE(gridColumn(dlg.grid(), 2), QStringList{"2024-01"});

        CAdoConnQtsys qtsys;
        QString err;
        QVERIFY2(schema::createQtsys(qtsys, &err), qPrintable(err));
        QVERIFY2(session::restoreDefaultSettings(&err), qPrintable(err));
        dlg.RefreshList();
        QCOMPARE(gridColumn(dlg.grid(), 2), (QStringList{"2024-01", "2024-02"}));
    }

    // Yes to both questions: the closing dialog opens with the name and the
    // box ticked, closes the period, and the list closes after it.
    void anUnfinishedClosingRunsAgain()
    {
        QVERIFY(exec("INSERT INTO dian.kaizhang (userid, kai) VALUES (1, '开')"));  // books opened again
        ScriptedPrompter p;
        p.answerYes();  // open
        p.answerYes();  // run again
        p.answerYes();  // "尚未完成": start anew
        p.answerNo();   // no viewer
        CZhazhangListDlg dlg;
        dlg.grid()->setCurrentCell(1, 2);
        bool sawName = false;
        uitest::whenOpen<CZhazhangDlg>([&sawName](CZhazhangDlg* closingDlg) {
            sawName = closingDlg->findChild<QLineEdit*>(QStringLiteral("m_editMing"))->text() == QLatin1String("2024-02");
            closingDlg->OnOK();
        });
        dlg.show();
        dlg.OnOK();
        QVERIFY(sawName);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(p.questions, (QStringList{closinglist::askOpen("2024-02"), closinglist::askAgain("2024-02"), closing::kAskAgain,
                                           closing::kDone}));
        QCOMPARE(text("SELECT wancheng FROM dian.zhazhanglist WHERE ming='2024-02'"), QStringLiteral("1"));
        QCOMPARE(docfixture::count("dian.zhazhanglist"), 2);
    }
};

MIRL_TEST_MAIN(TestClosingList)
#include "support/TestMain.h"
#include "tst_closinglist.moc"
