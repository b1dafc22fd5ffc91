/*
 * Takes a period closing from the user's questions to the cleared period. check() asks and refuses
 * in dialogs and writes nothing; run() tests the right, the books and the unsettled sales again,
 * commits an unfinished row, then makes the archive, the opening balances, the clearing and the
 * finished mark in one exclusive unit. The closing amounts are read once for the archive and
 * handed on to rollForward(), so both hold the same figures. The archive is a file the database
 * cannot roll back, so run() deletes it itself on failure. showInViewer() marks a row and starts a
 * separate program.
 */
#include "maintenance/Closing.h"
#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/ArchiveCopier.h"
#include "data/Database.h"
#include "data/UnitOfWork.h"
#include "maintenance/ClosingBalances.h"
#include "maintenance/PeriodClearing.h"
#include "masterdata/Books.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

namespace closing {
namespace {
// A failed count returns false just as no unsettled sale does, so a caller must look at *known
// before it relies on a false.
bool unsettledSales(CAdoConn& conn, bool* known)
{
    const QVariant n = conn.Scalar(Sql("SELECT count(*) FROM dian.djlinshoujc WHERE userid=:userid"));
    *known = n.isValid();
    return n.toLongLong() > 0;
}

// Takes the result by value and gives it back with zzid and file as already filled, so a failed
// run still tells which row it left.
Result failed(Result r, const QString& error)
{
    r.ok = false;
    r.error = error;
    return r;
}

// The closing's row: an unfinished one of the same name is replaced (its
// archive file stays on disk), a finished one refuses.
qint64 addClosingRow(CAdoConn& conn, const QString& name, const QVariant& ygid, const QVariant& did, const QString& file,
                     QString* error)
{
    qint64 zzid = 0;
    const bool ok = runUnit(conn, [&](QString* err) {
        // For a name whose row is unfinished the count is 0, that row is deleted and a fresh one
        // inserted; a finished row makes the count 1 and the unit ends before the delete.
        const QVariant finished = conn.Scalar(
            Sql("SELECT count(*) FROM dian.zhazhanglist WHERE ming=:m AND wancheng<>0 AND userid=:userid").bind("m", name));
        if (!finished.isValid())
            return false;
        if (finished.toLongLong() > 0) {
            *err = kFinished;
            return false;
        }
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.zhazhanglist WHERE ming=:m AND userid=:userid").bind("m", name)))
            return false;
        zzid = conn.Insert(QStringLiteral("dian.zhazhanglist"),
                           {{"userid", conn.userId().toLongLong()}, {"ming", name}, {"ygid", ygid}, {"did", did},
                            {"wenjian", file}, {"wancheng", 0}, {"moren", 0}},
                           QStringLiteral("zzid"));
        return zzid > 0;
    }, error);
    return ok ? zzid : 0;
}
}

QVariant storeOfThisComputer(CAdoConn& conn)
{
    // The aggregate with coalesce yields a row even when no store matches, so an invalid value
    // means that the query failed. Of several matching stores the lowest did is taken.
    const QVariant did = conn.Scalar(Sql("SELECT coalesce(min(did), 0) FROM dian.dian WHERE shibie=:s AND userid=:userid")
                                         .bind("s", theApp.m_strShibie));
    return did.isValid() ? QVariant(did.toLongLong()) : QVariant();
}

bool permitted()
{
    if (!rights::check(kTitle, rights::Operate))
        return false;
    if (!theApp.m_listViews.isEmpty()) {
        prompt::warning(kCloseScreens);
        return false;
    }
    bool known = false;
    if (!books::areOpen(theApp.m_conn, &known)) {
        prompt::warning(known ? books::kNotOpen : theApp.m_conn.lastError());
        return false;
    }
    return true;
}

Start check(const QString& name)
{
    if (!permitted())
        return Start::Refused;
    if (name.isEmpty()) {
        prompt::warning(kNoName);
        return Start::Refused;
    }
    CAdoConn conn;
    bool known = false;
    // Asked here so that the user hears of it before the questions; run() counts again inside its
    // unit, as a sale can be added in between.
    const bool unsettled = unsettledSales(conn, &known);
    if (!known) {
        prompt::error(conn.lastError());
        return Start::Refused;
    }
    if (unsettled) {
        prompt::warning(kUnsettled, prompt::kError);
        return Start::Refused;
    }
    const CRecordset rs = conn.GetRecordSet(
        Sql("SELECT wancheng FROM dian.zhazhanglist WHERE ming=:m AND userid=:userid").bind("m", name));
    if (!rs.IsOpen()) {
        prompt::error(conn.lastError());
        return Start::Refused;
    }
    // No row of this name leads to the question about a new closing, an unfinished row to the one
    // about starting over. The answer only decides: the row itself is written by run().
    if (rs.IsEOF())
        return prompt::yes(kAskNew) ? Start::Run : Start::Refused;
    if (rs.toInt("wancheng") != 0) {
        prompt::warning(kFinished);
        return Start::Refused;
    }
    return prompt::yes(kAskAgain) ? Start::Run : Start::Refused;
}

Result run(const QString& name, bool keepTemplates, const Progress& progress)
{
    Result r;
    // Without a callback a step counts as accepted. A false from the callback stops the run only
    // where the result is tested; the preparing step below ignores it.
    const auto say = [&](const QString& text, qint64 done, qint64 total) { return !progress || progress(text, done, total); };
    say(kPreparing, 0, 0);
    if (name.isEmpty())
        return failed(r, kNoName);
    if (!rights::allowed(kTitle, rights::Operate))
        return failed(r, rights::kRefusal);

    CAdoConn conn;
    const QVariant did = storeOfThisComputer(conn);
    if (!did.isValid())
        return failed(r, conn.lastError());
    // Comes back as a warning with ok false and error empty, before a row or a file is written.
    if (did.toLongLong() == 0) {
        r.warning = kNoStore;
        return r;
    }
    // Of several employees with this number the lowest ygid is taken; with none, or after a failed
    // query, theApp.m_strYgid is used instead.
    QVariant ygid = conn.Scalar(Sql("SELECT ygid FROM dian.yuangong WHERE bianhao=:b AND userid=:userid ORDER BY ygid LIMIT 1")
                                    .bind("b", theApp.m_strYgBianhao));
    if (!ygid.isValid() || ygid.isNull())
        ygid = theApp.m_strYgid.toLongLong();

    r.file = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".db");
    QString error;
    r.zzid = addClosingRow(conn, name, ygid, did, r.file, &error);
    if (r.zzid <= 0)
        return failed(r, error);

    const QString folder = CAdoConnZhazhang::folder();
    QDir().mkpath(folder);
    const QString path = folder + r.file;

    // Writers of the period wait for the closing, and it for them.
    bool unreachable = false;
    const bool ok = books::runExclusively(conn, [&](QString* err) -> bool {
        QFile::remove(path);  // this run's file from an attempt rerun after a lock conflict
        // One snapshot for the archive and what is cleared.
        if (conn.engine() == Engine::PostgreSQL) {
            // PostgreSQL accepts this statement only before the transaction's first query, so it
            // stands ahead of the reads of the books and the sales.
            QSqlQuery q(Database::connection(conn.connectionName()));
            if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"))) {
                *err = q.lastError().text();
                return false;
            }
        }
        bool known = false;
        if (!books::areOpen(conn, &known)) {
            *err = known ? books::kNotOpen : conn.lastError();
            return false;
        }
        // The call comes first and sets known, so the second operand sees this count's outcome: a
        // failed count returns false but still stops here.
        if (unsettledSales(conn, &known) || !known) {
            *err = known ? kUnsettled : conn.lastError();
            return false;
        }
        // Filled by closingTables while the copier works and read afterwards by rollForward().
        // Declared inside the lambda, so a rerun starts with an empty list.
        QList<AccountAmount> amounts;
        archive::ArchiveCopier copier(conn);
        const auto groupProgress = [&](const QString& group, qint64 done, qint64 total) {
            return say(archive::stepText(group), done, total);
        };
        const auto closingTables = [&](const QString& target, QString* e) {
            return closingAmounts(conn, &amounts, e) && writeClosingTables(conn, target, amounts, say, e);
        };
        if (!copier.copy(path, groupProgress, err, closingTables)) {
            // Carried out of the unit because the copier is gone by the time the warning is
            // chosen.
            unreachable = copier.targetUnreachable();
            return false;
        }
        // Comes before the clearing, since it takes the opening stock and partner balances from
        // the tables of the period that is ending.
        if (!rollForward(conn, amounts, say, err))
            return false;
        // The last time this unit asks the callback; a stop here still rolls back the new opening
        // balances.
        if (!say(kLastStep, 0, 0)) {
            *err = QStringLiteral("扎帐已中止");
            return false;
        }
        if (!clearing::run(conn, keepTemplates, err))
            return false;
        // Part of the same unit, so the row reads finished only when the clearing is committed
        // with it.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.zhazhanglist SET wancheng=1 WHERE zzid=:z AND userid=:userid").bind("z", r.zzid)))
            return false;
        return operationlog::write(kTitle, err);
    }, &error);
    if (!ok) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".part"));
        // The archive's own error first, then what the user can check.
        if (unreachable)
            r.warning = kNoArchive;
        return failed(r, error);
    }
    r.ok = true;
    return r;
}

bool showInViewer(qint64 zzid)
{
    CAdoConn conn;
    QString error;
    const bool marked = runUnit(conn, [&](QString*) {
        // The reset goes first; in the other order it would set the chosen row back to 0 as well.
        return conn.ExecuteSQL(Sql("UPDATE dian.zhazhanglist SET moren=0 WHERE moren<>2 AND userid=:userid"))
               && conn.ExecuteSQL(Sql("UPDATE dian.zhazhanglist SET moren=1 WHERE zzid=:z AND userid=:userid").bind("z", zzid));
    }, &error);
    if (!marked) {
        prompt::error(error);
        return false;
    }
    // The mark is committed by now and stays even when no usable viewer is set.
    const QString viewer = theApp.m_settings.value(kViewerSetting, QString()).toString();
    const QFileInfo fi(viewer);
    if (viewer.isEmpty() || !fi.isAbsolute() || !fi.isExecutable()) {
        prompt::warning(kNoViewer);
        return false;
    }
    // Tells only whether the program started; it then runs on independently of this one.
    if (!QProcess::startDetached(viewer, {})) {
        prompt::error(QStringLiteral("无法启动扎帐数据查看程序: ") + viewer);
        return false;
    }
    return true;
}
}
