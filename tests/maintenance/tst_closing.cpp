// The period-end closing on both engines: the archive with the closing
// balances, the roll-forward and the clearing as one unit, the checks
// before it, and the account lock against postings.
#include "maintenance/ClosingFixture.h"
#include "maintenance/SummaryCheck.h"
#include "documents/DocFixture.h"
#include "documents/RetailFixture.h"
#include "documents/StockMonths.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "data/Database.h"
#include "documents/DocumentSession.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "maintenance/Closing.h"
#include "maintenance/PeriodClearing.h"
#include "masterdata/Books.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace docfixture;

namespace {
// Every figure a period ends with, one text a row, in key order: stock per
// product and per warehouse, partner balances, and the account amounts.
struct Figures {
    // A stock entry reads "spid/kucun/jia/zonge", for example "7.0000/10.0000/2.0000/20.0000".
    QStringList stock, warehouses, partners, accounts;
    bool operator==(const Figures&) const = default;
};

// Turns every column into a number, keys included, so key 7 reads "7.0000". A text that is no
// number would become 0.0000; use texts() for such columns.
QString row(const QSqlRecord& r)
{
    QStringList parts;
    for (int i = 0; i < r.count(); ++i)
        parts << QString::number(r.value(i).toDouble(), 'f', 4);
    return parts.join(QLatin1Char('/'));
}

QStringList rows(const QString& sql)
{
    QStringList out;
    CAdoConnYonghu any;
    any.ForEach(Sql(sql), [&out](const QSqlRecord& r) {
        out << row(r);
        return true;
    });
    return out;
}

// An archive that does not open or a statement that fails gives the error text as the only entry,
// so a comparison with the expected rows fails and shows why.
QStringList archiveRows(const QString& file, const QString& sql)
{
    const QString name = QStringLiteral("closing-figures");
    QStringList out;
    {
        QString err;
        if (!Database::openSqliteFile(name, CAdoConnZhazhang::folder() + file, &err))
            return {err};
        QSqlQuery q(Database::connection(name));
        if (!q.exec(sql))
            return {q.lastError().text()};
        while (q.next())
            out << row(q.record());
    }
    // The query lives in the block above so that it is gone before its connection is closed.
    Database::close(name);
    return out;
}

// The store's own figures before the closing.
Figures storeFigures()
{
    // The account amount is the opening plus the valid bookings, matched by account code because
    // mingxi holds no kmid: 100 + 30 = 130 for the seeded account, without the hong=1 row of 20.
    // An account with no bookings has a NULL sum, which coalesce turns into 0.
    return {rows("SELECT spid, kucun, jia, zonge FROM dian.kucun WHERE userid=1 ORDER BY spid"),
            rows("SELECT spid, ckid, kucun, jia, zonge FROM dian.ckkucun WHERE userid=1 ORDER BY spid, ckid"),
            rows("SELECT dwid, yshou, yfu, yshoud, yfud FROM dian.danwei WHERE userid=1 ORDER BY dwid"),
            rows("SELECT a.kmid, a.jine + coalesce((SELECT sum(m.jine) FROM dian.mingxi m WHERE m.km_bianhao=k.bianhao "
                 "AND m.hong=0 AND m.userid=1), 0) FROM dian.qckemu a JOIN dian.kemu k ON k.kmid=a.kmid WHERE a.userid=1 ORDER BY a.kmid")};
}

// Selects the same columns in the same key order as storeFigures(), so that the lists can be
// compared entry by entry after the closing.
Figures openingFigures()
{
    return {rows("SELECT spid, kucun, jia, zonge FROM dian.qckucun WHERE userid=1 ORDER BY spid"),
            rows("SELECT spid, ckid, kucun, jia, zonge FROM dian.qcckkucun WHERE userid=1 ORDER BY spid, ckid"),
            rows("SELECT dwid, yshou, yfu, yshoud, yfud FROM dian.qcdanwei WHERE userid=1 ORDER BY dwid"),
            rows("SELECT kmid, jine FROM dian.qckemu WHERE userid=1 ORDER BY kmid")};
}

// Reads the archive's closing tables in the column and key order of storeFigures(); these queries
// carry no account condition.
Figures archiveFigures(const QString& file)
{
    return {archiveRows(file, "SELECT spid, kucun, jia, zonge FROM qmkucun ORDER BY spid"),
            archiveRows(file, "SELECT spid, ckid, kucun, jia, zonge FROM qmckkucun ORDER BY spid, ckid"),
            archiveRows(file, "SELECT dwid, yshou, yfu, yshoud, yfud FROM qmdanwei ORDER BY dwid"),
            archiveRows(file, "SELECT kmid, jine FROM qmkemu ORDER BY kmid")};
}

// Gives "wancheng/moren/wenjian", so a finished closing starts with "1/0/" and an unfinished one
// with "0/". A NULL in one column makes the whole text NULL. The name goes into the SQL as it is
// and must hold no quote.
QString closingRow(const QString& name)
{
    return text(QStringLiteral("SELECT wancheng || '/' || moren || '/' || wenjian FROM dian.zhazhanglist WHERE ming='%1'").arg(name));
}

// Keeps the values as texts, which index definitions and whole table rows need. A failed read adds
// the engine's error as a last entry, so it cannot pass for an empty table.
QStringList texts(const QString& sql)
{
    QStringList out;
    CAdoConnYonghu any;
    if (!any.ForEach(Sql(sql), [&out](const QSqlRecord& r) {
            QStringList parts;
            for (int i = 0; i < r.count(); ++i)
                parts << r.value(i).toString();
            out << parts.join(QLatin1Char('|'));
            return true;
        }))
        out << any.lastError();
    return out;
}

// Account 1's rows of a table copied into `account`, under new keys.
bool copyToAccount(const QString& table, int account)
{
    QStringList columns;
    CAdoConnYonghu any;
    // The condition 1=0 fetches no rows; only the column names are wanted.
    any.Read(Sql(QStringLiteral("SELECT * FROM dian.%1 WHERE 1=0").arg(table)), [&](QSqlQuery& q) {
        const QSqlRecord r = q.record();
        for (int i = 1; i < r.count(); ++i)  // the key first
            columns << r.fieldName(i);
    });
    // The select list equals the column list except that the account number stands in for userid:
    // for account 2 the statement reads INSERT (userid,spid) SELECT 2,spid. The table must
    // therefore have a userid column.
    QStringList values = columns;
    values.replace(values.indexOf(QStringLiteral("userid")), QString::number(account));
    return exec(QStringLiteral("INSERT INTO dian.%1 (%2) SELECT %3 FROM dian.%1 WHERE userid=1")
                    .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
}

// Every row of the cleared tables that other accounts hold.
QStringList otherAccountsRows()
{
    QStringList out;
    // Each table's name goes before its rows, so a table that lost all of them still has its place
    // in the list. Sorting by the first column, the key, makes two readings comparable.
    for (const clearing::Table& t : clearing::tables())
        out << t.name << texts(QStringLiteral("SELECT * FROM dian.%1 WHERE userid<>1 ORDER BY 1").arg(t.name));
    return out;
}

// The store's indexes as the engine keeps them.
QStringList indexDefinitions()
{
    // Compares definitions as well as names, so an index that came back with other columns would
    // show.
    return Database::engine() == Engine::PostgreSQL
               ? texts("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname='dian' ORDER BY indexname")
               : texts("SELECT name, sql FROM dian.sqlite_master WHERE type='index' ORDER BY name");
}

// SQLite's own check that every index holds exactly the table's rows.
QStringList storeIntegrity()
{
    // PostgreSQL has no such check here and gives the expected "ok", which lets the tests compare
    // one value on both engines. On SQLite a single "ok" row means that no fault was found.
    return Database::engine() == Engine::PostgreSQL ? QStringList{"ok"} : texts("PRAGMA dian.integrity_check");
}
}

// Each test starts from the store init() seeds, and most end in verifyClosed() or
// verifyUntouched(). A failed QVERIFY or QCOMPARE returns only from the function it stands in, so
// after a failure inside a helper the calling test still runs on.
class TestClosing : public QObject {
    Q_OBJECT
    TestDb db;
    // Seeded anew before each test; verifyClosed() finds the account and the partner by these
    // keys.
    closingfixture::Ids m_ids;

    // What a closing with the box ticked leaves, on the server and in its archive.
    void verifyClosed(const QString& name)
    {
        const QStringList parts = closingRow(name).split(QLatin1Char('/'));
        // Checked before the parts are used by index: without a matching row there would be fewer
        // than three.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0], QStringLiteral("1"));
        QCOMPARE(parts[1], QStringLiteral("0"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}\\.db$")).match(parts[2]).hasMatch(), qPrintable(parts[2]));
        const QString file = parts[2];
        // Exactly one file may be there. After a failed run and a repeated one this also proves
        // that the first left no archive behind.
        QCOMPARE(closingfixture::archiveFiles(), QStringList{file});
        const QString p = QString::number(ids().product), w = QString::number(ids().warehouse);
        // 130 is the opening 100 plus the valid booking of 30. The leading 1 is the closing
        // table's own key, which counts from 1.
        QCOMPARE(archiveRows(file, "SELECT qmkmid, kmid, jine FROM qmkemu"),
                 QStringList{QStringLiteral("1.0000/%1.0000/130.0000").arg(m_ids.kmid)});
        QCOMPARE(archiveRows(file, "SELECT qmkcid, spid, kucun, jia, zonge FROM qmkucun"),
                 QStringList{QStringLiteral("1.0000/%1.0000/10.0000/2.0000/20.0000").arg(p)});
        QCOMPARE(archiveRows(file, "SELECT qmckid, spid, ckid, kucun FROM qmckkucun"),
                 QStringList{QStringLiteral("1.0000/%1.0000/%2.0000/10.0000").arg(p, w)});
        QCOMPARE(closingfixture::inArchive(file, QStringLiteral("SELECT yshou FROM qmdanwei WHERE dwid=%1").arg(m_ids.partner)).toDouble(), 50.0);
        // Both bookings are archived, also the hong=1 one that the closing amount leaves out.
        QCOMPARE(closingfixture::inArchive(file, "SELECT count(*) FROM mingxi").toInt(), 2);
        QCOMPARE(closingfixture::inArchive(file, "SELECT count(*) FROM liushui").toInt(), 1);

        // The closing amounts are now the openings of the next period: the account went from 100
        // to 130, and the stock of 10 at 2 is worth 20.
        QCOMPARE(value("SELECT jine FROM dian.qckemu WHERE userid=1"), 130.0);
        QCOMPARE(rows("SELECT spid, kucun, jia, zonge FROM dian.qckucun WHERE userid=1"),
                 QStringList{QStringLiteral("%1.0000/10.0000/2.0000/20.0000").arg(p)});
        QCOMPARE(value(QStringLiteral("SELECT yshou FROM dian.qcdanwei WHERE dwid=%1").arg(m_ids.partner)), 50.0);
        // An empty kaizhang is what closes the books, so postings are refused until they are
        // opened again.
        for (const char* t : {"kucun", "ckkucun", "mingxi", "liushui", "kaizhang", "spmingxi", "hyczmx"})
            QVERIFY2(docfixture::count(QStringLiteral("dian.") + t) == 0, t);
        QCOMPARE(docfixture::count("dian.moban"), 1);
        QCOMPARE(docfixture::count("dian.dingdan"), 1);
        QCOMPARE(docfixture::count("dian.djdingdan"), 1);
        QCOMPARE(docfixture::count("dian.caogao"), 1);
        // The lines of the template (1) and of the draft (3) stay; the posted line of 10 goes with
        // its journal row.
        QCOMPARE(rows("SELECT shu FROM dian.djjintui WHERE userid=1 ORDER BY shu"), (QStringList{"1.0000", "3.0000"}));
        // Of the three seeded counters the two for orders remain. The smallest name, the largest
        // and the count together prove that these two are the only ones.
        QCOMPARE(text("SELECT min(lei) || ',' || max(lei) || ',' || count(*) FROM dian.bianhao"), QStringLiteral("进货订单,销售订单,2"));
        // Seeded with shu 5 and jine 80, so both must have been taken back to 0.
        QCOMPARE(value("SELECT sum(shu) + sum(jine) FROM dian.ygyeji"), 0.0);
        QCOMPARE(docfixture::count("yonghu.rizhi", "neirong='期末扎帐'"), 1);
    }

    // The store exactly as seeded: nothing of a failed closing is left.
    void verifyUntouched(const QString& name)
    {
        QVERIFY(books::areOpen(theApp.m_conn));
        QCOMPARE(value("SELECT jine FROM dian.qckemu WHERE userid=1"), 100.0);
        QCOMPARE(docfixture::count("dian.kucun"), 1);
        QCOMPARE(docfixture::count("dian.qckucun"), 0);
        QCOMPARE(docfixture::count("dian.mingxi"), 2);
        QCOMPARE(docfixture::count("dian.hyczmx"), 1);
        QCOMPARE(docfixture::count("dian.bianhao"), 3);
        QCOMPARE(docfixture::count("yonghu.rizhi", "neirong='期末扎帐'"), 0);
        // The name itself stays listed with wancheng 0, which is what allows the closing to be run
        // again under it.
        QCOMPARE(closingRow(name).left(2), QStringLiteral("0/"));
        // The archive begun by the failed run must have been removed too.
        QCOMPARE(closingfixture::archiveFiles(), QStringList{});
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // Archives of an earlier test would otherwise count in archiveFiles(), which is compared
        // as a whole list.
        QDir(CAdoConnZhazhang::folder()).removeRecursively();
        m_ids = closingfixture::seed();
    }

    void closesThePeriod()
    {
        const closing::Result r = closing::run(QStringLiteral("2024-01"), true);
        QVERIFY2(r.ok, qPrintable(r.error));
        verifyClosed(QStringLiteral("2024-01"));
    }

    void withoutKeepingEverySavedDocumentGoes()
    {
        // With false as the second argument templates, drafts, orders and all counters go too,
        // while the roll-forward still gives 130.
        const closing::Result r = closing::run(QStringLiteral("2024-01"), false);
        QVERIFY2(r.ok, qPrintable(r.error));
        for (const char* t : {"moban", "caogao", "dingdan", "djdingdan", "djjintui", "bianhao"})
            QVERIFY2(docfixture::count(QStringLiteral("dian.") + t) == 0, t);
        QCOMPARE(value("SELECT jine FROM dian.qckemu WHERE userid=1"), 130.0);
    }

    // Every figure the period ends with is in the archive's closing tables
    // and is the next period's opening, after real postings.
    void closingChangesNoFigure()
    {
        // Posts a second product through the real document, so the period ends with two stock
        // rows, one seeded and one posted.
        const auto receipt = newPurchase(doc::purchaseReceipt());
        addLine(*receipt, 0, ids().product2, QStringLiteral("4"), QStringLiteral("10"));
        QVERIFY(receipt->OnConfirm());
        QVERIFY2(invariantFault().isEmpty(), qPrintable(invariantFault()));
        // Must be read before the closing, which empties the tables these figures come from.
        const Figures before = storeFigures();
        QCOMPARE(before.stock.size(), 2);

        const closing::Result r = closing::run(QStringLiteral("figures"), true);
        QVERIFY2(r.ok, qPrintable(r.error));
        const Figures archived = archiveFigures(r.file);
        QCOMPARE(archived.stock, before.stock);
        QCOMPARE(archived.warehouses, before.warehouses);
        QCOMPARE(archived.partners, before.partners);
        QCOMPARE(archived.accounts, before.accounts);
        const Figures opening = openingFigures();
        QCOMPARE(opening.stock, before.stock);
        QCOMPARE(opening.warehouses, before.warehouses);
        QCOMPARE(opening.partners, before.partners);
        QCOMPARE(opening.accounts, before.accounts);
    }

    // The closing clears its own account only: another account's rows,
    // summaries and the store's indexes stay as they were, whether the
    // closing account holds half of a table's rows or a quarter of them;
    // every summary agrees with its detail rows before and after.
    void otherAccountsKeepTheirRowsAndSummaries_data()
    {
        QTest::addColumn<QList<int>>("others");
        QTest::newRow("as many rows in another account") << QList<int>{2};
        QTest::newRow("three times as many in others") << QList<int>{2, 3, 4};
    }
    void otherAccountsKeepTheirRowsAndSummaries()
    {
        QFETCH(QList<int>, others);
        // The receipt and the two sales are posted under account 1 first, so that movements, sales
        // and their summaries have rows for the copies below.
        retailfixture::seedCounter(true);
        const auto receipt = newPurchase(doc::purchaseReceipt());
        addLine(*receipt, 0, ids().product2, QStringLiteral("4"), QStringLiteral("10"));
        QVERIFY(receipt->OnConfirm());
        QVERIFY(!retailfixture::sell(QString(), "2").isEmpty());
        QVERIFY(!retailfixture::sell(QString(), "1", "25").isEmpty());
        // The copies' monthly summary made from their own movements, whose
        // first and last keys are new.
        for (const int account : others) {
            for (const clearing::Table& t : clearing::tables())
                QVERIFY2(t.name == stockmonths::kTable || copyToAccount(t.name, account), qPrintable(t.name));
            CAdoConn copy;
            copy.setUserId(QString::number(account));
            QString error;
            QVERIFY2(stockmonths::rebuild(copy, &error), qPrintable(error));
        }
        // Without rows here the later comparisons would hold for empty tables and prove nothing.
        // Every account is copied the same way, so the last one stands for all.
        for (const char* t : {"spmingxi", "spmingxiyue", "spxs", "spxsdian", "spxsfenxi", "spxsmingxi"})
            QVERIFY2(docfixture::count(QStringLiteral("dian.") + t, QStringLiteral("userid=%1").arg(others.last())) > 0, t);
        QCOMPARE(summarycheck::stored(), summarycheck::summed());
        const QStringList othersBefore = otherAccountsRows(), indexes = indexDefinitions();

        const closing::Result r = closing::run(QStringLiteral("accounts"), true);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Only tables marked to keep nothing must be empty for account 1; with the box ticked the
        // others may still hold its saved documents.
        for (const clearing::Table& t : clearing::tables())
            if (t.keeping == clearing::Keep::Nothing)
                QVERIFY2(docfixture::count(QStringLiteral("dian.") + t.name, "userid=1") == 0, qPrintable(t.name));
        QCOMPARE(otherAccountsRows(), othersBefore);
        QCOMPARE(indexDefinitions(), indexes);
        QCOMPARE(storeIntegrity(), QStringList{"ok"});
        QCOMPARE(summarycheck::stored(), summarycheck::summed());
    }

    // The three cases stop the closing at different depths: while the archive is written, when the
    // new openings are inserted, and at the clearing of hyczmx. In each of them everything done up
    // to that point has to be undone.
    void aFailureLeavesTheStoreAsItWas_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("archive copy") << "copy";
        QTest::newRow("roll-forward") << "qckucun";
        QTest::newRow("last clearing statement") << "hyczmx";
    }
    void aFailureLeavesTheStoreAsItWas()
    {
        QFETCH(QString, where);
        const QString name = QStringLiteral("2024-01");
        const QStringList indexes = indexDefinitions();
        {
            // Refuses one kind of statement on one table while it exists. It ends with this block,
            // so the repeated closing below is not refused; for "copy" it stays empty.
            std::unique_ptr<RefusingTable> refusing;
            if (where == QLatin1String("qckucun"))
                refusing = std::make_unique<RefusingTable>("dian", "qckucun", "INSERT");
            else if (where == QLatin1String("hyczmx"))
                refusing = std::make_unique<RefusingTable>("dian", "hyczmx", "DELETE");
            // A progress callback that returns false stops the closing. It does so only in the
            // "copy" case, at the step whose text names the sales documents.
            const auto stopInCopy = [&](const QString& text, qint64, qint64) {
                return !(where == QLatin1String("copy") && text.contains(QStringLiteral("销售单据")));
            };
            const closing::Result r = closing::run(name, true, stopInCopy);
            QVERIFY(!r.ok);
            QVERIFY(!r.error.isEmpty());
        }
        verifyUntouched(name);
        QCOMPARE(indexDefinitions(), indexes);
        QCOMPARE(storeIntegrity(), QStringList{"ok"});

        // The unfinished closing, run again, goes through.
        const closing::Result again = closing::run(name, true);
        QVERIFY2(again.ok, qPrintable(again.error));
        // The second run takes over the row the failed one left and adds no other under the same
        // name.
        QCOMPARE(docfixture::count("dian.zhazhanglist"), 1);
        verifyClosed(name);
    }

    // A folder where the archive cannot be written: the database's error and
    // the closing's own message; nothing changes, and once the folder can be
    // written the unfinished closing goes through.
    void anArchiveThatCannotBeOpened()
    {
        const QString name = QStringLiteral("2024-01");
        const QString folder = CAdoConnZhazhang::folder();
        // Creates only the parent. init() has removed the folder itself, so its name, with the
        // trailing separator cut off, is free for the plain file below.
        QDir().mkpath(QFileInfo(folder.chopped(1)).absolutePath());
        {
            QFile blocker(folder.chopped(1));  // a file where the folder should be
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            // Gone whatever the checks say: the later closings need the folder.
            const auto unblock = qScopeGuard([&blocker] { blocker.remove(); });
            const closing::Result r = closing::run(name, true);
            QVERIFY(!r.ok);
            QVERIFY2(!r.error.isEmpty(), "the database's own error");
            QCOMPARE(r.warning, closing::kNoArchive);
        }
        verifyUntouched(name);

        const closing::Result again = closing::run(name, true);
        QVERIFY2(again.ok, qPrintable(again.error));
        verifyClosed(name);
    }

    // The setup column is empty for nothing to prepare, "right" or "screen" for a state made in
    // code, and otherwise an SQL statement to run.
    void theChecksRefuse_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no name") << "" << "" << closing::kNoName;
        QTest::newRow("unsettled retail sales")
            << "2024-01" << "INSERT INTO dian.djlinshoujc (userid, bianhao) VALUES (1, 'LS-1')" << closing::kUnsettled;
        QTest::newRow("finished name")
            << "2024-01" << "INSERT INTO dian.zhazhanglist (userid, ming, wenjian, wancheng, moren) VALUES (1, '2024-01', 'x.db', 1, 2)"
            << closing::kFinished;
        QTest::newRow("books closed") << "2024-01" << "DELETE FROM dian.kaizhang" << books::kNotOpen;
        QTest::newRow("no right") << "2024-01" << "right" << rights::kRefusal;
        QTest::newRow("a screen open") << "2024-01" << "screen" << closing::kCloseScreens;
    }
    void theChecksRefuse()
    {
        QFETCH(QString, name);
        QFETCH(QString, setup);
        QFETCH(QString, shown);
        // Stands for an open window; the list of views takes a plain QObject.
        QObject screen;
        if (setup == QLatin1String("right"))
            grantRights({{closing::kTitle, 2}});
        else if (setup == QLatin1String("screen"))
            theApp.m_listViews.append(&screen);
        else if (!setup.isEmpty())
            QVERIFY(exec(setup));
        ScriptedPrompter p;
        const closing::Start start = closing::check(name);
        // Taken out before the first check, because a failing check returns at once and the list
        // would keep a pointer to an object that no longer exists. Where nothing was added this
        // does nothing.
        theApp.m_listViews.removeAll(&screen);
        QCOMPARE(start, closing::Start::Refused);
        QCOMPARE(p.messages, QStringList{shown});
        QVERIFY(p.questions.isEmpty());
        // A refused closing clears nothing: one kaizhang row and one kucun row make 2, or 1 where
        // the setup itself deleted the kaizhang row.
        QCOMPARE(docfixture::count("dian.kaizhang") + docfixture::count("dian.kucun"), setup.startsWith("DELETE") ? 1 : 2);
    }

    void theQuestionDecides_data()
    {
        QTest::addColumn<bool>("unfinished");
        QTest::addColumn<bool>("yes");
        QTest::newRow("new, yes") << false << true;
        QTest::newRow("new, no") << false << false;
        QTest::newRow("unfinished, yes") << true << true;
        QTest::newRow("unfinished, no") << true << false;
    }
    void theQuestionDecides()
    {
        QFETCH(bool, unfinished);
        QFETCH(bool, yes);
        // wancheng 0 marks the name as begun but not finished, which changes the question from
        // kAskNew to kAskAgain.
        if (unfinished)
            QVERIFY(exec("INSERT INTO dian.zhazhanglist (userid, ming, wenjian, wancheng, moren) VALUES (1, '2024-01', 'x.db', 0, 0)"));
        ScriptedPrompter p;
        // The answer is set beforehand because check() asks while it runs.
        p.answer(yes ? Prompter::Yes : Prompter::No);
        QCOMPARE(closing::check(QStringLiteral("2024-01")), yes ? closing::Start::Run : closing::Start::Refused);
        // A "no" gives the same Refused as a failed check, so the recorded question is what proves
        // that the checks had passed.
        QCOMPARE(p.questions, QStringList{unfinished ? closing::kAskAgain : closing::kAskNew});
    }

    // Names are taken as typed: blanks are a name of their own.
    void blanksAreAName()
    {
        // Goes straight to run(), without check(); the stored name must keep both blanks.
        const closing::Result r = closing::run(QStringLiteral("  "), true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(text("SELECT ming FROM dian.zhazhanglist"), QStringLiteral("  "));
    }

    void noStoreOfThisComputerWritesNothing()
    {
        theApp.m_strShibie = QStringLiteral("another-pc");
        const closing::Result r = closing::run(QStringLiteral("2024-01"), true);
        // Put back before the checks, since a failing one returns at once and the later tests
        // would run under the other computer's name.
        theApp.m_strShibie = kThisComputer;
        QVERIFY(!r.ok);
        // This refusal comes as a warning only; the error text stays empty because no database
        // statement failed.
        QCOMPARE(r.error, QString());
        QCOMPARE(r.warning, closing::kNoStore);
        QCOMPARE(docfixture::count("dian.zhazhanglist"), 0);
        QCOMPARE(docfixture::count("dian.kaizhang"), 1);
    }

    // A posting that starts while a closing runs waits for it, then finds
    // the books closed.
    void aPostingWaitsForTheClosing()
    {
        // Shared by the two threads, hence atomic. The result r needs no such care: the closing
        // thread writes it, and it is read only after join().
        std::atomic<bool> copying{false};
        closing::Result r;
        std::thread closer([&] {
            r = closing::run(QStringLiteral("2024-01"), true, [&](const QString& text, qint64, qint64) {
                // Pauses only the first time the journal's step is reported, while the closing is
                // under way; the flag set before the pause lets the main thread go on.
                if (text.contains(QStringLiteral("单据流水")) && !copying) {
                    copying = true;
                    QThread::msleep(700);  // the posting below starts meanwhile
                }
                return true;
            });
            // Qt's database connections belong to the thread that made them, so this thread closes
            // its own before it ends.
            Database::closeAll();
        });
        // The posting may start only once the closing is at work; started earlier it could find
        // the books still open and go through.
        while (!copying)
            QThread::msleep(5);
        ScriptedPrompter p;
        const auto receipt = newPurchase(doc::purchaseReceipt());
        addLine(*receipt, 0, ids().product2, QStringLiteral("4"), QStringLiteral("10"));
        const bool posted = receipt->OnConfirm();
        // Joined before any check: a failing check would return and destroy a thread still
        // joinable, which ends the program.
        closer.join();
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!posted);
        QCOMPARE(p.messages, QStringList{books::kNotOpen});
        // The seeded journal row was cleared and the refused posting added none, so 0 covers both;
        // the same holds for the stock.
        QCOMPARE(docfixture::count("dian.liushui"), 0);
        QCOMPARE(docfixture::count("dian.kucun"), 0);
    }
};

// The .moc include must follow because the class with Q_OBJECT is declared in a source file, not
// in a header.
MIRL_TEST_GUILESS_MAIN(TestClosing)
#include "support/TestMain.h"
#include "tst_closing.moc"
