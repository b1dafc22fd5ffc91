// A till killed at any moment leaves every unit whole. A child process (this
// test's own postUntilKilled, given the store) posts purchase receipts and
// reverses every third one in a loop; the parent kills it with SIGKILL at
// varied moments, opens the store again and checks each round that stock
// matches its movements, the warehouses add up to the products, every posted
// document has its journal row, the counter matches the numbers taken, and
// every posting and reversal has its log row in the account catalog (a
// separate file from the store's on the embedded default).
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "documents/DocumentSession.h"
#include "documents/Reversal.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace docfixture;

namespace {
const char* kStoreVariable = "MIRL_KILL_SETTINGS";
const QString kReceipt = QStringLiteral("进货单");

qint64 scalar(const QString& sql)
{
    CAdoConnYonghu any;
    return any.Scalar(Sql(sql)).toLongLong();
}

// Every fault of the store's units, one per line; empty when all are whole.
QString faults()
{
    QStringList out;
    if (const QString f = invariantFault(); !f.isEmpty())
        out << f;
    CAdoConnYonghu any;
    // Stock from empty: what the valid movements of each product and
    // warehouse add up to is what the warehouse holds.
    any.ForEach(Sql("SELECT c.spid, c.ckid, c.kucun, (SELECT coalesce(sum(m.ruku - m.chuku), 0) FROM dian.spmingxi m "
                    "WHERE m.userid=c.userid AND m.spid=c.spid AND m.ckid=c.ckid AND m.hong=0) FROM dian.ckkucun c"),
                [&](const QSqlRecord& r) {
                    if (qAbs(r.value(2).toDouble() - r.value(3).toDouble()) > 1e-6)
                        out << QStringLiteral("product %1 warehouse %2: stock %3, movements %4")
                                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                        r.value(3).toString());
                    return true;
                });
    // Each receipt took one number and wrote one log row; each reversal one more.
    const qint64 receipts = scalar(QStringLiteral("SELECT count(DISTINCT bianhao) FROM dian.liushui WHERE lei='%1'").arg(kReceipt));
    const qint64 reversed = scalar(QStringLiteral("SELECT count(*) FROM dian.liushui WHERE lei='%1' AND hong<>0").arg(kReceipt));
    const qint64 counter = scalar(QStringLiteral("SELECT coalesce(max(bianhao), 0) FROM dian.bianhao WHERE lei='%1'").arg(kReceipt));
    const qint64 logs = scalar(QStringLiteral("SELECT count(*) FROM yonghu.rizhi"));
    // The counter holds the serial the next document shows.
    if (qMax(counter - 1, qint64(0)) != receipts)
        out << QStringLiteral("counter %1, receipts %2").arg(counter).arg(receipts);
    if (logs != receipts + reversed)
        out << QStringLiteral("log rows %1, receipts %2 and reversals %3").arg(logs).arg(receipts).arg(reversed);
    return out.join(QLatin1Char('\n'));
}

// A receipt of two products into 总仓; its number, or empty.
QString postReceipt(qint64 employee, qint64 supplier, qint64 warehouse, qint64 a, qint64 b, int n)
{
    doc::PurchaseReceipt behaviour;
    doc::DocumentSession s(doc::purchaseReceipt(), behaviour);
    s.open();
    s.head().partner = QStringLiteral("供货商甲");
    s.head().dwid = supplier;
    s.head().handler = QStringLiteral("张三");
    s.head().handlerYgid = s.head().clerkYgid = employee;
    s.head().warehouse = QStringLiteral("总仓");
    s.head().ckid = warehouse;
    if (!s.setProduct(0, a) || !s.setProduct(1, b))
        return {};
    s.setQuantity(0, QString::number(1 + n % 7));
    s.setAmount(0, QString::number(3 + n % 11));
    s.setQuantity(1, QString::number(2 + n % 5));
    s.setAmount(1, QString::number(5 + n % 13));
    s.UpdateTotalsRow();
    s.head().paid = QStringLiteral("0");
    s.m_bPaidTouched = true;
    return s.PostDocument() ? s.head().number : QString();
}
}

class TestKilledPosting : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsEmpty(kStoreVariable))
            return;  // the child: the parent's store
        openDatabase(db);
        seedStore();
    }
    void cleanupTestCase() { db.tearDown(); }

    // The child: posts and reverses until it is killed; prints each unit done.
    void postUntilKilled()
    {
        const QString file = qEnvironmentVariable(kStoreVariable);
        if (file.isEmpty())
            QSKIP("run by killedAtAnyMoment in a process of its own");
        theApp.useSettings(ConnectionSettings::load(file));
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = QStringLiteral("系统管理员");
        theApp.m_strYgBianhao = QStringLiteral("001");
        theApp.m_strShibie = kThisComputer;
        ScriptedPrompter prompts;
        const qint64 employee = scalar(QStringLiteral("SELECT ygid FROM dian.yuangong WHERE bianhao='001'"));
        theApp.m_strYgid = QString::number(employee);
        const qint64 supplier = scalar(QStringLiteral("SELECT dwid FROM dian.danwei WHERE danwei='供货商甲'"));
        const qint64 warehouse = scalar(QStringLiteral("SELECT ckid FROM dian.cangku WHERE cangku='总仓'"));
        const qint64 a = scalar(QStringLiteral("SELECT spid FROM dian.shangpin WHERE bianma='KL01'"));
        const qint64 b = scalar(QStringLiteral("SELECT spid FROM dian.shangpin WHERE bianma='XB01'"));
        std::printf("ready\n");
        std::fflush(stdout);
        for (int n = 1;; ++n) {
            const QString number = postReceipt(employee, supplier, warehouse, a, b, n);
            QVERIFY2(!number.isEmpty(), qPrintable(prompts.messages.join('|')));
            if (n % 3 == 0)
                QCOMPARE(doc::reversal::reverse(number, kReceipt), doc::reversal::Outcome::Reversed);
            std::printf("%d\n", n);
            std::fflush(stdout);
        }
    }

    void killedAtAnyMoment()
    {
        QVERIFY(faults().isEmpty());
        QRandomGenerator rnd(84);
        QElapsedTimer clock;
        clock.start();
        int rounds = 0;
        // Short rounds for about ten seconds: killed while opening, posting,
        // reversing and committing alike.
        while (clock.elapsed() < 10000 || rounds < 10) {
            Database::closeAll();
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kStoreVariable), db.settings().fileName);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_killedposting"), QStringLiteral("postUntilKilled")});
            QVERIFY(child.waitForStarted());
            QByteArray said;
            const auto running = [&] {
                said += child.readAll();
                return child.state() == QProcess::Running;
            };
            // Most rounds after the store is open, three in five after its
            // first unit (so that a slow machine still posts); a few while it opens.
            if (rounds % 5 != 4)
                QTRY_VERIFY_WITH_TIMEOUT(!running() || said.contains("ready"), 20000);
            if (rounds % 5 < 3)
                QTRY_VERIFY_WITH_TIMEOUT(!running() || said.contains("ready\n1\n"), 20000);
            QTest::qWait(int(rnd.bounded(120u)));
            QVERIFY2(running(), said.constData());
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            ++rounds;
            const QString f = faults();
            QVERIFY2(f.isEmpty(), qPrintable(QStringLiteral("round %1:\n%2").arg(rounds).arg(f)));
        }
        // The rounds did post: the kills fell among the units, not before them.
        const qint64 receipts = scalar(QStringLiteral("SELECT count(*) FROM dian.liushui WHERE lei='%1'").arg(kReceipt));
        QVERIFY2(receipts >= rounds / 2, qPrintable(QStringLiteral("%1 receipts in %2 rounds").arg(receipts).arg(rounds)));
        qInfo("%d rounds, %lld receipts", rounds, receipts);
    }
};

MIRL_TEST_GUILESS_MAIN(TestKilledPosting)
#include "tst_killedposting.moc"
