#include "documents/Reversal.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Dialect.h"
#include "data/LogRows.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "masterdata/Books.h"
#include "documents/PostingRows.h"
#include "documents/SalesStats.h"

#include <algorithm>
#include "documents/StockLedger.h"
#include "documents/StockMonths.h"
#include "documents/Bookings.h"
#include "documents/KindBehaviours.h"
#include "documents/ListChanges.h"

#include <QSqlRecord>
#include <QVector>

namespace doc::reversal {

namespace {
using Branch = bool (*)(Context&, QString*);

// Kinds whose reversal exists. A kind not listed is refused untouched. The
// member step runs last, after the partner and the performance, in the lock
// order of every posting (LockOrder.h).
struct Entry {
    const char* kind;
    Branch branch;
    Branch member = nullptr;
};
const Entry kBranches[] = {
    {"进货单", &reverseStockMovements},
    {"退货单", &reverseStockMovements},
    {"调拨单", &reverseStockMovements},
    {"销售单", &reverseSalesFamily},
    {"销售退货单", &reverseSalesFamily},
    {"销售换货单", &reverseSalesFamily},
    {"报损单", &reverseStockMovements},
    {"报溢单", &reverseStockMovements},
    {"零售单", &reverseSalesFamily, &undoRetailSaleMember},
    {"零售退货单", &reverseSalesFamily, &undoRetailReturnMember},
    {"盘点单", &reverseStocktaking},
    // Payments and receipts only booked money: the frame flags their ledger
    // rows and takes the partner's balance back by the journal amounts.
    {"付款单", &flagLines},
    {"收款单", &flagLines},
    {"会员充值", &reverseTopUp},
};

const Entry* entryOf(const QString& kind)
{
    for (const Entry& e : kBranches)
        if (kind == QString::fromUtf8(e.kind))
            return &e;
    return nullptr;
}

bool failed(CAdoConn& conn, QString* error)
{
    if (error->isEmpty())
        *error = conn.lastError();
    return false;
}

struct MovementRow {
    qint64 spmxid = 0, spid = 0, ckid = 0;
    double in = 0, out = 0, value = 0, price = 0;
};
}

QString notSupported(const QString& kind) { return kind + QStringLiteral("暂不能红冲,单据未作任何改动!"); }

QString returnStands(const QString& returnKind, const QString& returnNumber)
{
    return QStringLiteral("该单据已有") + returnKind + returnNumber + QStringLiteral(",不能红冲,请先红冲该") + returnKind
           + QStringLiteral("!");
}

namespace {
// The first posted return whose lines name `number` as the document they
// take back; *found stays empty when none stands.
bool standingReturn(CAdoConn& conn, const DocKind& kind, const QString& number, QString* found, QString* error)
{
    found->clear();
    const DocKind* returns = kind.returnedBy.isEmpty() ? nullptr : kindByName(kind.returnedBy);
    if (!returns)
        return true;
    const CRecordset rs = conn.GetRecordSet(
        Sql(QStringLiteral("SELECT bianhao FROM dian.%1 WHERE %2=:b AND guozang=:posted AND userid=:userid "
                           "ORDER BY bianhao LIMIT 1")
                .arg(returns->tables.first().table, kTakenFrom))
            .bind("b", number)
            .bind("posted", kPosted));
    if (!rs.IsOpen())
        return failed(conn, error);
    if (!rs.IsEOF())
        *found = rs.GetCollect("bianhao");
    return true;
}
}

bool undoMovements(Context& c, QString* error)
{
    // Read first, then change: rows in product order (as the posting locked
    // them), then in the order they were written.
    QVector<MovementRow> rows;
    const bool read = c.conn.ForEach(
        Sql("SELECT spmxid, spid, ckid, ruku, chuku, bdjine, jia FROM dian.spmingxi "
            "WHERE bianhao=:b AND lei=:lei AND hong=0 AND userid=:userid ORDER BY spid, spmxid")
            .bind("b", c.number)
            .bind("lei", c.kind.name),
        [&](const QSqlRecord& r) {
            rows.append({r.value(0).toLongLong(), r.value(1).toLongLong(), r.value(2).toLongLong(), r.value(3).toDouble(),
                         r.value(4).toDouble(), r.value(5).toDouble(), r.value(6).toDouble()});
            return true;
        });
    if (!read)
        return failed(c.conn, error);
    // A count that kept a line's quantity at a new price left no movement
    // row: the value change its line records is taken back as well, in
    // product order with the others.
    if (c.kind.stock == StockEffect::Count) {
        const bool revalued = c.conn.ForEach(
            Sql("SELECT spid, ckid, jine2 - jine1 FROM dian.djpandian WHERE bianhao=:b AND guozang=:red AND shu1=shu2 "
                "AND jine1<>jine2 AND userid=:userid")
                .bind("b", c.number)
                .bind("red", kReversed),
            [&](const QSqlRecord& r) {
                rows.append({0, r.value(0).toLongLong(), r.value(1).toLongLong(), 0, 0, r.value(2).toDouble(), 0});
                return true;
            });
        if (!revalued)
            return failed(c.conn, error);
        std::stable_sort(rows.begin(), rows.end(), [](const MovementRow& a, const MovementRow& b) { return a.spid < b.spid; });
    }
    if (rows.isEmpty())
        return true;
    stock::Batch batch(c.conn);
    // A transfer moved goods between warehouses only: so does its undo.
    const bool betweenWarehouses = c.kind.stock == StockEffect::Transfer;
    for (const MovementRow& m : rows) {
        // The row moved `in - out` into stock. Goods that moved at their
        // amount take back exactly the value it changed; goods that moved
        // at the average cost go back at the warehouse's average now (its
        // deal price only where no cost is known). Its counter row records
        // the levels after the undo and moves no quantity.
        stock::Movement counter;
        counter.number = c.number;
        counter.kind = c.kind.name;
        counter.spid = m.spid;
        counter.ckid = m.ckid;
        counter.hong = 2;
        const double qty = -(m.in - m.out), value = -m.value;
        const int op = c.kind.stockAtCost  ? batch.issue(m.spid, m.ckid, m.in - m.out, m.price)
                       : betweenWarehouses ? batch.shift(m.spid, m.ckid, qty, value)
                                           : batch.receive(m.spid, m.ckid, qty, value);
        if (m.spmxid != 0)
            batch.record(op, counter);
    }
    QList<stockmonths::Moved> flagged;
    if (!batch.apply(error)
        || !c.conn.ForEach(Sql("UPDATE dian.spmingxi SET hong=1 WHERE bianhao=:b AND lei=:lei AND hong=0 AND userid=:userid "
                               "RETURNING " + stockmonths::kMovedColumns)
                               .bind("b", c.number)
                               .bind("lei", c.kind.name),
                           [&](const QSqlRecord& r) {
                               flagged << stockmonths::movedOf(r);
                               return true;
                           })
        || !stockmonths::takeBack(c.conn, flagged, error)
        || !batch.writeMovements(c.number, QDateTime(), error))
        return failed(c.conn, error);
    return true;
}

bool flagLines(Context& c, QString* error)
{
    QStringList tables;
    for (const LineTable& t : c.kind.tables)
        tables << t.table;
    if (!c.kind.headerTable.isEmpty())
        tables << c.kind.headerTable;
    for (const QString& t : tables) {
        if (stateHolder(c.kind, t) != StateHolder::Rows)
            continue;
        Sql sql = documentRows(c.kind, t, c.number, kPosted).where(QStringLiteral("UPDATE dian.%1 SET guozang=:red").arg(t));
        if (!c.conn.ExecuteSQL(sql.bind("red", kReversed)))
            return failed(c.conn, error);
    }
    return true;
}

bool takeBackPerformance(Context& c, KindBehaviour& behaviour, QString* error)
{
    // The quantity of the document's own posted lines; the amount the journal booked.
    if (c.kind.performanceSign == 0 || !c.document || c.handler == 0)
        return true;
    const double quantity = behaviour.performance(*c.document).quantity;
    const double sign = -c.kind.performanceSign;
    return postingrows::addPerformance(c.conn, c.handler, sign * quantity, sign * c.booked, error);
}

bool reverseStockMovements(Context& c, QString* error)
{
    return flagLines(c, error) && undoMovements(c, error);
}

bool reverseSalesFamily(Context& c, QString* error)
{
    return flagLines(c, error) && undoMovements(c, error) && salesstats::takeBack(c.conn, c.kind.name, c.number, c.time, error);
}

bool reverseStocktaking(Context& c, QString* error)
{
    if (!flagLines(c, error) || !undoMovements(c, error))
        return false;
    return c.conn.ExecuteSQL(Sql("DELETE FROM dian.pandian WHERE bianhao=:b AND userid=:userid").bind("b", c.number))
           || failed(c.conn, error);
}

Outcome reverse(const QString& number, const QString& kindName, const QString& connectionName, const Texts& texts)
{
    const DocKind* kind = kindByName(kindName);
    const Entry* entry = entryOf(kindName);
    if (!kind || !entry) {
        prompt::warning(notSupported(kindName));
        return Outcome::NotSupported;
    }
    CAdoConn conn(connectionName);
    Outcome outcome = Outcome::Failed;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) -> bool {
        outcome = Outcome::Failed;
        if (!books::holdOpen(conn, err)) {
            if (*err == books::kNotOpen)
                outcome = Outcome::Refused;
            return false;
        }
        // The claim: only the computer whose update changes the row goes on.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.liushui SET hong=1 WHERE bianhao=:b AND lei=:lei AND hong=0 AND userid=:userid")
                                 .bind("b", number)
                                 .bind("lei", kindName)))
            return failed(conn, err);
        if (conn.numRowsAffected() == 0) {
            const QVariant exists = conn.Scalar(
                Sql("SELECT count(*) FROM dian.liushui WHERE bianhao=:b AND lei=:lei AND userid=:userid").bind("b", number).bind("lei", kindName));
            if (!exists.isValid())
                return failed(conn, err);
            outcome = exists.toLongLong() > 0 ? Outcome::AlreadyReversed : Outcome::NotFound;
            *err = outcome == Outcome::NotFound                ? kNotFound
                   : texts.alreadyReversed.isEmpty() ? kAlreadyReversed
                                                     : texts.alreadyReversed;
            return false;
        }
        announce(conn, Listed::Journal);
        // A return of it still standing: refused, nothing written.
        QString standing;
        if (!standingReturn(conn, *kind, number, &standing, err))
            return false;
        if (!standing.isEmpty()) {
            outcome = Outcome::Refused;
            *err = returnStands(kind->returnedBy, standing);
            return false;
        }
        const CRecordset head = conn.GetRecordSet(
            Sql("SELECT dwid, jine, jine2, ygid1, shijian FROM dian.liushui WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                .bind("b", number).bind("lei", kindName));
        if (!head.IsOpen() || head.IsEOF())
            return failed(conn, err);
        Context c{conn, *kind, number, head.toInt("dwid"), head.toDouble("jine"), head.toDouble("jine2"), head.toInt("ygid1"),
                  QDateTime::fromString(dialect::timeText(head.value("shijian")), dialect::kTimeFormat)};
        // The posted document as its posting saw it, for the kind's undo.
        const std::unique_ptr<KindBehaviour> behaviour = behaviourFor(kindName);
        std::unique_ptr<DocumentSession> doc;
        if (behaviour) {
            doc = std::make_unique<DocumentSession>(*kind, *behaviour, connectionName);
            if (doc->readStored(number, kPosted))
                c.document = doc.get();
        }

        // Stock and statistics, the bookings' months, partner, performance,
        // member: the posting's order (LockOrder.h).
        if (!entry->branch(c, err))
            return false;
        if (!bookings::takeBack(conn, number, kindName, err))
            return failed(conn, err);
        // The posting added the journal amounts to the partner; take them back.
        if (kind->partnerSign != 0 && c.dwid != 0) {
            if (!conn.ExecuteSQL(postingrows::partnerUpdate(kind->partnerBooked, kind->partnerPaid, -kind->partnerSign,
                                                            c.dwid, c.booked, c.cash)))
                return failed(conn, err);
        }
        if (behaviour && !takeBackPerformance(c, *behaviour, err))
            return false;
        if (entry->member && !entry->member(c, err))
            return false;
        if (!logrows::add(conn, conn.userId().toLongLong(), theApp.m_strYgid.toLongLong(),
                          texts.log.isEmpty() ? kLogText : texts.log, err))
            return failed(conn, err);
        outcome = Outcome::Reversed;
        return true;
    }, &error);
    if (!ok) {
        if (outcome == Outcome::Reversed)
            outcome = Outcome::Failed;  // the commit failed
        const QString text = error.isEmpty() ? conn.lastError() : error;
        if (outcome == Outcome::Failed)
            prompt::error(text);
        else
            prompt::warning(text);  // reversed before, gone, or the books not open
    }
    return outcome;
}

Outcome reverseDocument(const QString& number, const QString& kind, const QString& connectionName)
{
    if (!rights::check(kRightName, rights::Operate))
        return Outcome::Denied;
    if (!prompt::yes(kConfirm))
        return Outcome::Cancelled;
    return reverse(number, kind, connectionName);
}
}
