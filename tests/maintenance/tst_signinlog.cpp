// The sign-in log screen on both engines: only sign-ins whose log file was
// written, narrowed by employee and period; the log file opened only when
// its stored name is a bare ".txt" name that exists here; the export needs
// level 2.
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/SessionLog.h"
#include "controls/ui/ListFrame.h"
#include "documents/DocFixture.h"
#include "maintenance/SigninLog.h"
#include "maintenance/ui/DlrizhiView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QUrl>
#include <QtTest>

using namespace docfixture;

namespace {
// Stands in for the desktop's text viewer.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Local paths in the order they were opened. init() empties the list, so a test sees only its
    // own openings.
    QStringList paths;
public Q_SLOTS:
    // Has to stay a slot of this name taking a QUrl, because setUrlHandler() calls it by the
    // string "open". The URL is turned back into a plain path so that it compares with
    // CRizhi::folder() plus a name.
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// In the namespace of its helper, whose type one of its members has.
class TestSigninLog : public QObject {
    Q_OBJECT
    TestDb db;
    qint64 m_second = 0;  // a second employee
    OpenedFiles m_opened;

    // An empty `file` makes a sign-in whose log was not written. A failing QVERIFY returns from
    // this helper only, with the failure recorded.
    void signIn(qint64 ygid, const QString& time, const QString& file)
    {
        // The first arg() fills %1; the two-string arg() then fills %2 and %3 in one pass.
        QVERIFY(exec(QStringLiteral("INSERT INTO yonghu.rizhi (yhid, lid, ygid, shijian, neirong, wenjian) VALUES (1, 2, %1, '%2', '登录', '%3')")
                         .arg(ygid).arg(time, file)));
    }
    // Reads the names through the frame's current row, so it moves the selection and leaves it on
    // the last row. A test that wants nothing chosen must not call it before OnViewDetail().
    static QStringList listed(CDlrizhiView& v)
    {
        QStringList out;
        const QAbstractItemModel* m = v.frame()->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            v.frame()->grid()->setCurrentIndex(m->index(r, 1));
            const QVariant f = v.frame()->currentValue(QStringLiteral("wenjian"));
            if (f.isValid() && !f.toString().isEmpty())
                out << f.toString();
        }
        return out;
    }
    // Opened on the given period, narrowed to nobody.
    static void openOn(CDlrizhiView& v, const dialect::Period& p)
    {
        // OnInitialUpdate() asks for the period through this hook, so it is set first. The period
        // is captured by value because the view keeps the hook after this call, when the caller's
        // temporary is gone.
        v.choosePeriod = [p](dialect::Period* out, QString* caption) {
            *out = p;
            *caption = QStringLiteral("查询时间段");
            return true;
        };
        QVERIFY(v.OnInitialUpdate());
    }

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        // While this is registered, file URLs go to m_opened and no desktop viewer starts.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open");
    }
    void cleanupTestCase()
    {
        // The registration is global to QDesktopServices, so it is taken back while m_opened still
        // exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        db.tearDown();
    }
    void init()
    {
        // Runs before every data row too. The exact lists compared below hold only if the rows of
        // the run before are gone.
        seedStore();
        CAdoConn c;
        m_second = c.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "002"}, {"ming", QStringLiteral("李四")}}, "ygid");
        // The times sit on the edges of March: its first second and its last second belong to the
        // month, and the first second of April is already outside.
        signIn(ids().employee, "2015-03-01 00:00:00", "20150301080000.txt");
        signIn(m_second, "2015-03-31 23:59:59", "20150331235959.txt");
        signIn(ids().employee, "2015-04-01 00:00:00", "20150401090000.txt");
        signIn(ids().employee, "2015-03-10 10:00:00", "");  // not ended in order
        // Has a file and lies in March, but its neirong is not a sign-in's, so no expected list
        // names x.txt.
        QVERIFY(exec("INSERT INTO yonghu.rizhi (yhid, lid, ygid, shijian, neirong, wenjian) VALUES (1, 2, 1, '2015-03-05 10:00:00', '期末扎帐', 'x.txt')"));
        m_opened.paths.clear();
    }

    void narrowsByPeriodAndEmployee_data()
    {
        QTest::addColumn<bool>("march");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("every ended sign-in") << false << false
                                            << QStringList{"20150301080000.txt", "20150331235959.txt", "20150401090000.txt"};
        QTest::newRow("March 2015") << true << false << QStringList{"20150301080000.txt", "20150331235959.txt"};
        // This employee's one sign-in is in March's last second, so the row tests the upper edge
        // together with the employee.
        QTest::newRow("March, the second employee") << true << true << QStringList{"20150331235959.txt"};
    }
    void narrowsByPeriodAndEmployee()
    {
        QFETCH(bool, march);
        QFETCH(bool, second);
        QFETCH(QStringList, files);
        CDlrizhiView v;
        openOn(v, march ? dialect::Period::month(2015, 3) : dialect::Period::days(QDate(2015, 1, 1), QDate(2015, 12, 31)));
        if (second) {
            // Set after opening, since the list starts with nobody chosen; OnSelectUser() then
            // asks this hook for the ygid.
            v.chooseEmployee = [this] { return m_second; };
            v.OnSelectUser();
            QCOMPARE(v.userLabel()->text(), QStringLiteral("用户名:李四"));
        }
        // Compares the order as well: the earliest sign-in comes first.
        QCOMPARE(listed(v), files);
    }

    // A period without sign-ins: one blank row under the titles, which
    // "查看详细" leaves alone.
    void aPeriodWithoutSignInsShowsOneBlankRow()
    {
        ScriptedPrompter p;
        CDlrizhiView v;
        openOn(v, dialect::Period::month(2015, 5));
        const QAbstractItemModel* m = v.frame()->grid()->model();
        QCOMPARE(m->rowCount(), 1);
        // The joined text is empty only if both cells are.
        QCOMPARE(m->index(0, 0).data().toString() + m->index(0, 2).data().toString(), QString());
        QCOMPARE(listed(v), QStringList());
        // listed() has just made the blank row current, so this acts on that row.
        v.OnViewDetail();
        QVERIFY(m_opened.paths.isEmpty());
        QVERIFY(p.messages.isEmpty());
    }

    void cancellingTheFirstPeriodOpensNothing()
    {
        CDlrizhiView v;
        v.choosePeriod = [](dialect::Period*, QString*) { return false; };
        QVERIFY(!v.OnInitialUpdate());
    }

    // Behind 分时间段, Cancel keeps the period the list shows.
    void cancellingALaterPeriodKeepsIt()
    {
        CDlrizhiView v;
        openOn(v, dialect::Period::month(2015, 3));
        // Replaced only after opening, so the first question was answered with March and just the
        // second is cancelled.
        v.choosePeriod = [](dialect::Period*, QString*) { return false; };
        v.OnChoosePeriod();
        QCOMPARE(v.periodLabel()->text(), QStringLiteral("查询时间段"));
        QCOMPARE(listed(v), (QStringList{"20150301080000.txt", "20150331235959.txt"}));
    }

    void opensOnlyABareLogFileThatIsHere_data()
    {
        QTest::addColumn<QString>("wenjian");
        QTest::addColumn<bool>("opened");
        QTest::newRow("its file") << "20150301080000.txt" << true;
        QTest::newRow("a folder above") << "../x.txt" << false;
        QTest::newRow("a folder part") << "a/b.txt" << false;
        QTest::newRow("a Windows folder part") << "a\\b.txt" << false;
        // The test creates this file, so the refusal comes from the ending and not from a missing
        // file.
        QTest::newRow("not a text file") << "20150301080000.exe" << false;
        // A well-formed name, but the test never creates the file, so only the check for existence
        // can refuse it.
        QTest::newRow("missing here") << "20150331235959.txt" << false;
    }
    void opensOnlyABareLogFileThatIsHere()
    {
        QFETCH(QString, wenjian);
        QFETCH(bool, opened);
        QDir().mkpath(CRizhi::folder());
        for (const QString& name : {QStringLiteral("20150301080000.txt"), QStringLiteral("20150301080000.exe")}) {
            QFile f(CRizhi::folder() + name);
            // Opening for writing creates the file; an empty one is enough, as only its existence
            // counts.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Really exists one folder up, so "../x.txt" must be refused for its name.
        QFile outside(CRizhi::folder() + "../x.txt");
        QVERIFY(outside.open(QIODevice::WriteOnly));
        // The time picks out one row of init(), the earliest in March, and so the first in the
        // list.
        QVERIFY(exec(QStringLiteral("UPDATE yonghu.rizhi SET wenjian='%1' WHERE shijian='2015-03-01 00:00:00'").arg(wenjian)));
        ScriptedPrompter p;
        CDlrizhiView v;
        openOn(v, dialect::Period::month(2015, 3));
        v.OnViewDetail();  // nothing chosen: the first row
        QCOMPARE(m_opened.paths, opened ? QStringList{CRizhi::folder() + wenjian} : QStringList{});
        QCOMPARE(p.messages, opened ? QStringList{} : QStringList{signinlog::kNoFile});
    }

    void theExportNeedsLevelTwo()
    {
        // Level 1 is enough for the view to open, as openOn() checks, but one short of what the
        // export needs.
        grantRights({{signinlog::kRight, 1}});
        ScriptedPrompter p;
        CDlrizhiView v;
        openOn(v, dialect::Period::month(2015, 3));
        QCOMPARE(v.frame()->OnExportExcel(false), QString());
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        theApp.m_strJibie = level::kAdmin;
    }
};
}

MIRL_TEST_MAIN(TestSigninLog)
#include "support/TestMain.h"
#include "tst_signinlog.moc"
