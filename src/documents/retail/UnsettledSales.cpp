/*
 * Lists the counter sales that were kept unsettled, and posts them into the books or deletes them.
 * The list side describes a query over the header rows with its columns and search fields. The
 * work side runs from a user command (settleListed, voidSelected), which checks the right and
 * asks, down to a function that handles one sale by its number in one database unit. Both kinds of
 * unit delete the header row before they touch the lines, and their Outcome tells the command
 * whether there is an error to show. The sale's number links its header, lines and card payments.
 */
#include "documents/retail/UnsettledSales.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "masterdata/Books.h"
#include "documents/DocKind.h"
#include "documents/DocumentSession.h"
#include "documents/ListChanges.h"
#include "documents/retail/RetailSale.h"
#include "documents/retail/RetailTexts.h"
#include "members/CounterService.h"

#include <QSqlRecord>

namespace unsettled {

ListSpec listSpec(int pageSize)
{
    ListSpec s;
    s.title = kTitle;
    s.titleSorts = false;  // in the order of the sales
    s.query.columns = QStringLiteral("a.lsjcid, a.bianhao, c.ming AS dian, d.ming AS jingshou, e.ming AS ldming, a.jine, "
                                     "f.fangshi, a.shijian, a.caozuo");
    // Left joins keep a sale in the list when its clerk, store or payment method has no matching
    // row; that cell is then empty. Each join also compares userid, so that ids of another account
    // cannot match.
    s.query.from = QStringLiteral("dian.djlinshoujc a "
                                  "LEFT JOIN dian.yuangong d ON d.ygid=a.ygid1 AND d.userid=a.userid "
                                  "LEFT JOIN dian.yuangong e ON e.ygid=a.ygid2 AND e.userid=a.userid "
                                  "LEFT JOIN dian.dian c ON c.did=a.did AND c.userid=a.userid "
                                  "LEFT JOIN dian.spxsfangshi f ON f.fsid=a.fsid AND f.userid=a.userid");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.lsjcid");
    s.query.key = QStringLiteral("a.lsjcid");
    s.notNullOrder = {s.query.key};
    s.pageSize = pageSize;
    s.totalsRow = true;
    s.columns = {
        {"lsjcid", QString(), 0, ListColumn::Integer, "a.lsjcid"},
        {"bianhao", QStringLiteral("单据编号"), twips::pixels(2000), ListColumn::Text, "a.bianhao"},
        {"dian", QStringLiteral("销售门店"), twips::pixels(1800), ListColumn::Text, "c.ming"},
        {"jingshou", QStringLiteral("经手人"), twips::pixels(1000), ListColumn::Text, "d.ming"},
        {"ldming", QStringLiteral("录单人"), twips::pixels(1000), ListColumn::Text, "e.ming"},
        {"jine", QStringLiteral("零售金额"), twips::pixels(1200), ListColumn::Money, "a.jine", true},
        {"fangshi", QStringLiteral("付款方式"), twips::pixels(1200), ListColumn::Text, "f.fangshi"},
        {"shijian", QStringLiteral("交易时间"), twips::pixels(1800), ListColumn::Time, "a.shijian"},
        {"caozuo", QString(), 0, ListColumn::Integer, "a.caozuo"},
    };
    // The number and the store stand as a plain grid has them; the rest is centred.
    s.align({QStringLiteral("bianhao"), QStringLiteral("dian")}, ListColumn::kGeneral);
    s.searchFields = {QStringLiteral("a.bianhao"), QStringLiteral("c.ming"), QStringLiteral("d.ming")};
    s.exportRight = kRight;
    s.exportFolderName = QStringLiteral("导出单据零售结存");
    return s;
}

// The expressions use the table aliases of listSpec's FROM clause, so an alias renamed there has
// to be renamed here too.
find::ColumnMap findColumns()
{
    // The fields its find dialog names: the store sold in and the clerk.
    return find::ColumnMap{{"bianhao", "a.bianhao"}, {"mendian", "c.ming"}, {"fangshi", "f.fangshi"},
                           {"jingshou", "d.ming"},   {"ludan", "e.ming"},   {"shijian", "a.shijian"}};
}

// Returned by reference so that a caller can assign the function. It starts empty, and calling an
// empty std::function throws, which is why settleSale tests it first.
std::function<bool(const QString&)>& settleFault()
{
    static std::function<bool(const QString&)> f;
    return f;
}

namespace {
// Keeps a message that is already in error, since the more specific one was set first, and returns
// false so that a unit can leave with it in one statement.
bool failed(CAdoConn& conn, QString* error)
{
    if (error->isEmpty())
        *error = conn.lastError();
    return false;
}
}

Outcome settleSale(const QString& number, QString* error, const QString& connectionName)
{
    CAdoConn conn(connectionName);
    const doc::DocKind& kind = *doc::kindByName(retail::msg::kTitle);
    Outcome outcome = Outcome::Failed;
    const bool ok = runUnit(conn, [&](QString* err) -> bool {
        outcome = Outcome::Failed;
        if (!books::holdOpen(conn, err))
            return false;
        // The claim: only the unit whose delete removes the header settles the sale.
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.djlinshoujc WHERE bianhao=:b AND userid=:userid").bind("b", number)))
            return failed(conn, err);
        // No header row means another unit took the sale first. That is no failure, but the unit
        // still returns false because it has nothing to commit.
        if (conn.numRowsAffected() == 0) {
            outcome = Outcome::Skipped;
            return false;
        }
        doc::announce(conn, doc::Listed::Unsettled);
        retail::RetailSale behaviour;
        doc::DocumentSession s(kind, behaviour, connectionName);
        if (!s.readStored(number, doc::kUnsettled)) {
            outcome = Outcome::Skipped;
            return false;
        }
        // The time is taken from the first stored line and passed through timeText, so that the
        // text has the one format fromString is given. A time that cannot be read ends the unit
        // before anything is posted.
        const QDateTime made = QDateTime::fromString(
            dialect::timeText(conn.Scalar(Sql("SELECT jyshijian FROM dian.djlinshou WHERE bianhao=:b AND guozang=:g "
                                              "AND userid=:userid ORDER BY djlsid LIMIT 1")
                                              .bind("b", number)
                                              .bind("g", doc::kUnsettled))),
            dialect::kTimeFormat);
        if (!made.isValid())
            return failed(conn, err);
        // Placed after the claim and before the posting, so that a failure raised here has the
        // header's delete to undo.
        if (settleFault() && settleFault()(number)) {
            *err = QStringLiteral("settlement refused");
            return false;
        }
        if (!s.settleStored(made, kLogText, err))
            return false;
        outcome = Outcome::Done;
        return true;
    }, error);
    // Done is set inside the unit, before its commit, so it counts only once runUnit has returned
    // true as well.
    if (!ok && outcome == Outcome::Done)
        outcome = Outcome::Failed;  // the commit failed
    // A skipped sale also left the unit with false; clearing the text keeps callers from showing
    // an error for it.
    if (outcome == Outcome::Skipped)
        error->clear();
    return outcome;
}

// One failure does not stop the run: each number ends in exactly one of the three lists, and the
// error text is dropped. For A, B, A with B failing, settled holds A, failed holds B and skipped
// holds the second A, whose header is already gone; progress hears (0,3), (1,3), (2,3), (3,3).
SettleRun settleSales(const QStringList& numbers, const std::function<void(int, int)>& progress, const QString& connectionName)
{
    SettleRun run;
    if (progress)
        progress(0, numbers.size());
    for (int i = 0; i < numbers.size(); ++i) {
        QString error;
        switch (settleSale(numbers[i], &error, connectionName)) {
        case Outcome::Done: run.settled << numbers[i]; break;
        case Outcome::Skipped: run.skipped << numbers[i]; break;
        case Outcome::Failed: run.failed << numbers[i]; break;
        }
        if (progress)
            progress(i + 1, numbers.size());
    }
    return run;
}

// True means that at least one sale was settled, even if others failed, so the list has changed. A
// run in which every sale was skipped gives false and shows no message. The statement passed in
// must return a column bianhao.
bool settleListed(const Sql& listed, const std::function<void(int, int)>& progress)
{
    if (!rights::check(kRight, rights::Operate))
        return false;
    CAdoConn conn;
    QStringList numbers;
    if (!conn.ForEach(listed, [&numbers](const QSqlRecord& r) {
            numbers << r.value(QStringLiteral("bianhao")).toString();
            return true;
        })) {
        prompt::error(conn.lastError());
        return false;
    }
    if (numbers.isEmpty() || !prompt::yes(kConfirmSettle))
        return false;
    const SettleRun run = settleSales(numbers, progress);
    if (!run.failed.isEmpty())
        prompt::error(notSettled(run.failed));
    return !run.settled.isEmpty();
}

Outcome voidSale(const QString& number, QString* error, const QString& connectionName)
{
    CAdoConn conn(connectionName);
    Outcome outcome = Outcome::Failed;
    const bool ok = runUnit(conn, [&](QString* err) -> bool {
        outcome = Outcome::Failed;
        // Points and card values change only outside a closing (LockOrder.h).
        if (!books::holdShared(conn, err))
            return false;
        // The count of deleted headers is not looked at here, unlike in settleSale: the lines
        // deleted next decide whether there was a sale to void.
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.djlinshoujc WHERE bianhao=:b AND userid=:userid").bind("b", number)))
            return failed(conn, err);
        // The lines taken by the statement that deletes them: a sale settled
        // or voided meanwhile has none left, and nothing is given back.
        const CRecordset lines = conn.GetRecordSet(Sql("DELETE FROM dian.djlinshou WHERE bianhao=:b AND guozang=:g AND userid=:userid "
                                                       "RETURNING djlsid, hyid, ssjine, jifen")
                                                       .bind("b", number)
                                                       .bind("g", doc::kUnsettled));
        if (!lines.IsOpen())
            return failed(conn, err);
        // Returning true lets the unit commit, so a header that had no unsettled lines left is
        // still removed, while points and card stay as they are.
        if (lines.IsEOF()) {
            outcome = Outcome::Skipped;
            return true;
        }
        doc::announce(conn, doc::Listed::Unsettled);
        // The sale's values stand on every line.
        const qint64 hyid = lines.toInt(QStringLiteral("hyid"));
        // Zero stands for a sale without a member. With a member, a null jifen is handed on as
        // nullopt and not as 0, so that undoSaleCredit can tell no points recorded from zero
        // points.
        if (hyid != 0) {
            const QVariant kept = lines.value(QStringLiteral("jifen"));
            members::Credit credit;
            if (!members::undoSaleCredit(conn, hyid, lines.toDouble(QStringLiteral("ssjine")),
                                         kept.isNull() ? std::nullopt : std::optional<qint64>(kept.toLongLong()), &credit, err))
                return false;
        }
        // Outside the member branch, because card payments are found by the sale's number and a
        // sale without a member can have them too.
        if (!members::voidCardPayments(conn, number, nullptr, err))
            return false;
        outcome = Outcome::Done;
        return true;
    }, error);
    if (!ok && outcome != Outcome::Skipped)
        outcome = Outcome::Failed;
    return outcome;
}

// A skipped sale gives true as well: it is no longer kept, so the caller's list is out of date
// just as after a void.
bool voidSelected(const QString& number)
{
    if (!rights::check(kRight, rights::Operate))
        return false;
    if (!prompt::yes(kConfirmVoid))
        return false;
    QString error;
    if (voidSale(number, &error) == Outcome::Failed) {
        prompt::error(error);
        return false;
    }
    return true;
}
}
