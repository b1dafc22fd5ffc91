#include "documents/StockLedger.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "documents/StockMonths.h"
#include "documents/ValuesRows.h"

#include <QSqlRecord>
#include <algorithm>
#include <functional>

namespace stock {
namespace {
using namespace sqlrows;
constexpr double kTiny = 1e-9;

bool failed(CAdoConn& conn, QString* error)
{
    if (error && error->isEmpty())
        *error = conn.lastError();
    return false;
}

double q4(double v) { return money::roundTo(v, 4); }
double average(double value, double qty) { return qAbs(qty) < kTiny ? 0 : money::round6(value / qty); }

// ":p0,:p1,..." for the values, bound on `sql`.
QString marks(Sql& sql, const QString& prefix, const QList<qint64>& values)
{
    QStringList m;
    for (int i = 0; i < values.size(); ++i) {
        sql.bind(prefix + QString::number(i), values[i]);
        m << QLatin1Char(':') + prefix + QString::number(i);
    }
    return m.join(QLatin1Char(','));
}

}

Counted counted(double count, double price, double book, double bookValue, bool repriced)
{
    Counted c;
    const bool none = qAbs(count) < kTiny;
    if (repriced) {
        c.value = none ? 0 : money::round2(count * price);
        c.average = c.unit = money::round6(price);
        return c;
    }
    const double missing = book - count;
    if (missing > kTiny && book > kTiny) {
        // Goods were there and some are gone: they take their share of the value.
        const double own = bookValue / book;
        c.value = none ? 0 : money::round2(bookValue - money::round2(missing * own));
        c.average = c.unit = money::round6(own);
        return c;
    }
    c.value = none ? 0 : money::round2(bookValue + money::round2(-missing * price));
    c.unit = money::round6(price);
    c.average = none ? c.unit : money::round6(c.value / count);
    return c;
}

// ------------------------------------------------------------------ queueing

int Batch::queue(Kind kind, qint64 spid, qint64 ckid, double qty, double amount, double price)
{
    Op op;
    op.kind = kind;
    op.spid = spid;
    op.ckid = ckid;
    op.qty = qty;
    op.amount = money::round2(amount);
    op.price = price;
    m_ops << op;
    return int(m_ops.size()) - 1;
}

int Batch::receive(qint64 spid, qint64 ckid, double qty, double amount)
{
    return queue(Kind::Receive, spid, ckid, qty, amount, 0);
}

int Batch::issue(qint64 spid, qint64 ckid, double qty, double dealPrice)
{
    return queue(Kind::Issue, spid, ckid, qty, 0, money::round6(dealPrice));
}

int Batch::transfer(qint64 spid, qint64 from, qint64 to, double qty)
{
    // The value is known once the sending row is computed (compute() hands it on).
    const int sent = queue(Kind::Transfer, spid, from, qty, 0, 0);
    m_ops[sent].productQuantity = false;
    shift(spid, to, qty, 0);
    return sent;
}

int Batch::shift(qint64 spid, qint64 ckid, double qty, double value)
{
    const int op = receive(spid, ckid, qty, value);
    m_ops[op].productQuantity = false;
    return op;
}

int Batch::setCount(qint64 spid, qint64 ckid, double count, double price, bool repriced)
{
    const int op = queue(Kind::SetCount, spid, ckid, count, 0, price);
    m_ops[op].repriced = repriced;
    return op;
}

void Batch::record(int op, const Movement& m)
{
    m_moves << m;
    m_moveOps << op;
}

// ------------------------------------------------------------------ reading

bool Batch::lockProducts(const QList<qint64>& spids, QString* error)
{
    // The product rows locked in product order, then read with their
    // warehouse rows in one statement. On PostgreSQL the lock is a statement
    // of its own: a locking read that had to wait returns the locked row as
    // the other unit left it but the joined rows as they were before, so the
    // rows are read once the locks are held.
    const bool pg = m_conn.engine() == Engine::PostgreSQL;
    auto lockRead = [&](const QList<qint64>& ids) {
        if (pg) {
            Sql lock;
            const QString in = marks(lock, QStringLiteral("s"), ids);
            lock += QStringLiteral("SELECT spid FROM dian.kucun WHERE userid=:userid AND spid IN (%1) ORDER BY spid FOR UPDATE").arg(in);
            if (!m_conn.ExecuteLater(lock))  // sent with the read, which runs once it holds the locks
                return false;
        }
        Sql sql;
        const QString in = marks(sql, QStringLiteral("s"), ids);
        sql += QStringLiteral("SELECT k.spid, k.kucun, k.zonge, k.jia, c.ckid, c.kucun, c.zonge, c.jia FROM dian.kucun k "
                              "LEFT JOIN dian.ckkucun c ON c.spid=k.spid AND c.userid=k.userid "
                              "WHERE k.userid=:userid AND k.spid IN (%1) ORDER BY k.spid").arg(in);
        return m_conn.ForEach(sql, [this](const QSqlRecord& r) {
            const qint64 spid = r.value(0).toLongLong();
            Row& p = m_products[spid];
            p.exists = true;
            p.qty = p.readQty = q4(r.value(1).toDouble());
            p.value = p.readValue = money::round2(r.value(2).toDouble());
            p.price = money::round6(r.value(3).toDouble());
            if (!r.value(4).isNull()) {
                Row& w = m_warehouses[{spid, r.value(4).toLongLong()}];
                w.exists = true;
                w.qty = w.readQty = q4(r.value(5).toDouble());
                w.value = w.readValue = money::round2(r.value(6).toDouble());
                w.price = money::round6(r.value(7).toDouble());
            }
            return true;
        });
    };
    // In product order, as many products a statement as its parameters allow.
    const auto lockReadAll = [&](const QList<qint64>& ids) {
        const int per = m_conn.parameterLimit();
        for (qsizetype i = 0; i < ids.size(); i += per)
            if (!lockRead(ids.mid(i, per)))
                return false;
        return true;
    };
    if (!lockReadAll(spids))
        return failed(m_conn, error);
    QList<qint64> missing;
    for (qint64 s : spids)
        if (!m_products.value(s).exists)
            missing << s;
    if (missing.isEmpty())
        return true;
    // First stock of a product: its row is created (by whichever posting
    // gets there first) and locked like the others; a warehouse row without
    // a product row is read with it.
    QList<QVariantList> rows;
    for (qint64 s : missing)
        rows << QVariantList{s};
    const bool created =
        writeRows(m_conn, rows, {QStringLiteral("BIGINT")},
                  QStringLiteral("WITH v(spid) AS (VALUES %1) INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) "
                                 "SELECT :userid, v.spid, 0, 0, 0 FROM v WHERE true ON CONFLICT DO NOTHING"));
    if (!created || !lockReadAll(missing))
        return failed(m_conn, error);
    return true;
}

bool Batch::read(const QList<qint64>& also, QString* error)
{
    QList<qint64> spids = also;
    for (const Op& op : m_ops)
        spids << op.spid;
    std::sort(spids.begin(), spids.end());
    spids.erase(std::unique(spids.begin(), spids.end()), spids.end());
    // Only products not read yet (a posting reads its products once, before
    // its stock checks).
    spids.erase(std::remove_if(spids.begin(), spids.end(), [this](qint64 s) { return m_readProducts.contains(s); }),
                spids.end());
    if (spids.isEmpty())
        return true;
    if (!lockProducts(spids, error))
        return false;
    for (qint64 s : spids)
        m_readProducts.insert(s);
    return true;
}

double Batch::warehouseQuantity(qint64 spid, qint64 ckid) const { return m_warehouses.value({spid, ckid}).qty; }

// ------------------------------------------------------------------ computing

void Batch::compute(int i)
{
    Op& op = m_ops[i];
    if (op.computed)
        return;
    if (op.kind == Kind::Issue)
        return computeIssue(op);
    if (op.kind == Kind::Transfer) {
        // At the sending row's average as it stands now; all its goods take all its value.
        const Row& from = m_warehouses[{op.spid, op.ckid}];
        const double moved = qAbs(from.qty) < kTiny             ? 0
                             : qAbs(op.qty - from.qty) < kTiny ? from.value
                                                               : money::round2(op.qty * from.value / from.qty);
        const double qty = op.qty;
        op.qty = -qty;
        op.amount = -moved;
        op.kind = Kind::Receive;  // from here a shift of the sending row
        compute(i);
        // The receiving leg is computed with it, at the same value.
        Op& to = m_ops[i + 1];
        to.amount = moved;
        compute(i + 1);
        to.computed = true;
        op.result.cost = to.result.cost = average(moved, qty);
        op.result.moved = to.result.moved = moved;
        return;
    }
    Row& p = m_products[op.spid];
    if (!op.productQuantity) {
        // The product keeps its quantity and, until the shifts are settled
        // in apply(), its jia.
        p.value = money::round2(p.value + moveWarehouse(op, op.qty, op.amount));
        p.shifted = true;
    } else {
        double qty = op.qty, amount = op.amount;
        Counted count;
        if (op.kind == Kind::SetCount) {
            const Row& w = m_warehouses[{op.spid, op.ckid}];
            qty = q4(op.qty - w.qty);
            count = counted(op.qty, op.price, w.qty, w.value, op.repriced);
            amount = money::round2(count.value - w.value);
        }
        const double delta = moveWarehouse(op, qty, amount);
        if (op.kind == Kind::SetCount) {
            // The counted warehouse keeps the average the count gave it.
            Row& w = m_warehouses[{op.spid, op.ckid}];
            w.price = count.average;
            op.result.warehouseAverage = w.price;
            op.result.cost = count.unit;
        }
        p.qty = q4(p.qty + qty);
        p.value = money::round2(p.value + delta);
        p.price = average(p.value, p.qty);
        p.touched = true;
    }
    op.result.after.total = p.qty;
    op.result.average = p.price;
}

double Batch::moveWarehouse(Op& op, double qty, double amount)
{
    Row& w = m_warehouses[{op.spid, op.ckid}];
    const double newQty = q4(w.qty + qty);
    // A row that reaches 0 keeps no value.
    const double newValue = qAbs(newQty) < kTiny ? 0 : money::round2(w.value + amount);
    const double delta = money::round2(newValue - w.value);
    w.qty = newQty;
    w.value = newValue;
    w.price = average(newValue, newQty);
    w.touched = true;
    op.result.value = delta;
    op.result.quantity = qty;
    op.result.moved = qAbs(delta);
    op.result.after.warehouse = newQty;
    op.result.warehouseAverage = w.price;
    op.result.warehouseValue = newValue;
    return delta;
}

void Batch::computeIssue(Op& op)
{
    Row& p = m_products[op.spid];
    Row& w = m_warehouses[{op.spid, op.ckid}];
    // A missing warehouse row reads as jia 0.
    const double cost = w.price != 0 ? w.price : p.price != 0 ? p.price : op.price;
    if (w.price == 0)
        w.price = cost;
    if (p.price == 0)
        p.price = cost;
    const double newQty = q4(w.qty - op.qty);
    const double newValue = money::round2(w.price * newQty);
    const double delta = money::round2(newValue - w.value);
    w.qty = newQty;
    w.value = newValue;
    w.touched = true;
    p.qty = q4(p.qty - op.qty);
    p.value = money::round2(p.value + delta);
    p.touched = true;
    op.result.value = delta;
    op.result.quantity = -op.qty;
    op.result.cost = cost;
    op.result.moved = qAbs(delta);
    op.result.average = p.price;
    op.result.warehouseAverage = w.price;
    op.result.warehouseValue = newValue;
    op.result.after.warehouse = newQty;
    op.result.after.total = p.qty;
}

// ------------------------------------------------------------------ writing

namespace {
// A stock row's quantity and value moved by the batch's differences (v.dq, v.dz).
QString shifted()
{
    return money::inPlace(QStringLiteral("kucun"), QStringLiteral("+"), QStringLiteral("v.dq"), money::kQuantityDecimals)
           + QStringLiteral(", ") + money::inPlace(QStringLiteral("zonge"), QStringLiteral("+"), QStringLiteral("v.dz"));
}
}

void Batch::writeWarehouses(StatementBatch& into)
{
    QList<QVariantList> created, changed;
    for (auto it = m_warehouses.cbegin(); it != m_warehouses.cend(); ++it) {
        const Row& w = it.value();
        if (!w.touched)
            continue;
        if (w.exists)
            changed << QVariantList{it.key().first, it.key().second, q4(w.qty - w.readQty),
                                    money::round2(w.value - w.readValue), w.price};
        else
            created << QVariantList{it.key().first, it.key().second, w.qty, w.price, w.value};
    }
    const QStringList types{QStringLiteral("BIGINT"), QStringLiteral("BIGINT"), QStringLiteral("NUMERIC"),
                            QStringLiteral("NUMERIC"), QStringLiteral("NUMERIC")};
    // Rows created and rows changed are never the same row.
    into.add(rowStatements(m_conn, created, types,
                           QStringLiteral("WITH v(spid, ckid, kucun, jia, zonge) AS (VALUES %1) "
                                          "INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) "
                                          "SELECT :userid, v.spid, v.ckid, v.kucun, v.jia, v.zonge FROM v")));
    into.add(rowStatements(m_conn, changed, types,
                           QStringLiteral("WITH v(spid, ckid, dq, dz, jia) AS (VALUES %1) "
                                          "UPDATE dian.ckkucun AS c SET ")
                               + shifted() + QStringLiteral(", jia=v.jia "
                                          "FROM v WHERE c.userid=:userid AND c.spid=v.spid AND c.ckid=v.ckid")));
}

void Batch::writeProducts(StatementBatch& into)
{
    QList<QVariantList> changed;
    for (auto it = m_products.cbegin(); it != m_products.cend(); ++it)
        if (it.value().touched)
            changed << QVariantList{it.key(), q4(it.value().qty - it.value().readQty),
                                    money::round2(it.value().value - it.value().readValue), it.value().price};
    const QStringList types{QStringLiteral("BIGINT"), QStringLiteral("NUMERIC"), QStringLiteral("NUMERIC"),
                            QStringLiteral("NUMERIC")};
    into.add(rowStatements(m_conn, changed, types,
                           QStringLiteral("WITH v(spid, dq, dz, jia) AS (VALUES %1) UPDATE dian.kucun AS k SET ")
                               + shifted() + QStringLiteral(", jia=v.jia FROM v WHERE k.userid=:userid AND k.spid=v.spid")));
}

bool Batch::apply(QString* error, StatementBatch* writes)
{
    if (m_ops.isEmpty())
        return true;
    if (!read({}, error))
        return false;
    for (int i = 0; i < m_ops.size(); ++i)
        compute(i);
    // A product whose warehouse rows were shifted is written only when its
    // value changed (the legs of a transfer cancel out), and then keeps the
    // average of what it holds.
    for (Row& p : m_products)
        if (p.shifted && (p.touched || qAbs(p.value - p.readValue) > 0.001)) {
            p.price = average(p.value, p.qty);
            p.touched = true;
        }
    QList<Movement> moves;
    QList<int> moveOps;
    for (int i = 0; i < m_moves.size(); ++i) {
        Movement m = m_moves[i];
        if (m_moveOps[i] >= 0) {
            const Op& op = m_ops[m_moveOps[i]];
            const Change& c = op.result;
            m.after = c.after;
            m.value = c.value;
            if (m.priced != Movement::Priced::AsLine) {
                m.amount = c.moved;
                m.price = m.priced == Movement::Priced::AtCost ? c.cost : c.warehouseAverage;
            }
            // A count moves what it found: its movement says so, and a count
            // that kept the quantity leaves none (a new price changes the
            // value only, which its line records).
            if (op.kind == Kind::SetCount) {
                if (qAbs(c.quantity) < kTiny)
                    continue;
                m.in = c.quantity > 0 ? c.quantity : 0;
                m.out = c.quantity < 0 ? -c.quantity : 0;
                m.amount = c.warehouseValue;
            }
        }
        moves << m;
        moveOps << m_moveOps[i];
    }
    m_moves = moves;
    m_moveOps = moveOps;
    // The product rows are locked: their warehouse rows and they are written
    // together, by one statement on a server.
    StatementBatch own(m_conn);
    StatementBatch& into = writes ? *writes : own;
    writeWarehouses(into);
    writeProducts(into);
    return writes || own.run() || failed(m_conn, error);
}

namespace {
// What follows the movements' VALUES list: the insert, with the time or
// without it, and the rows it returns for their months' summary.
const QString& movementsTail(Engine engine, bool timed)
{
    static const auto make = [](Engine e, bool withTime) {
        return QStringLiteral(") INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, "
                              "jine, bdjine, beizhu, hong%1) SELECT :userid, v.b, v.spid, v.lei, v.ckid, v.ruku, v.chuku, "
                              "v.kc, v.kc1, v.jia, v.jine, v.bd, v.bz, v.hong%2 FROM v RETURNING hong, ")
                   .arg(withTime ? QStringLiteral(", shijian") : QString(),
                        withTime ? QStringLiteral(", ") + dialect::timeParam(e, QStringLiteral(":t")) : QString())
               + stockmonths::kMovedColumns;
    };
    static const QString tails[2][2] = {{make(Engine::SQLite, false), make(Engine::SQLite, true)},
                                        {make(Engine::PostgreSQL, false), make(Engine::PostgreSQL, true)}};
    return tails[engine == Engine::PostgreSQL][timed];
}
}

bool Batch::writeMovements(const QString& number, const QDateTime& time, QString* error, StatementBatch* with)
{
    if (m_moves.isEmpty())
        return true;
    const QString t = time.isValid() ? time.toString(dialect::kTimeFormat) : QString();
    QList<QVariantList> rows;
    for (const Movement& m : m_moves)
        rows << QVariantList{m.number.isEmpty() ? number : m.number, m.spid, m.kind, m.ckid, m.in, m.out,
                             m.after.warehouse, m.after.total, money::round6(m.price), money::round2(m.amount),
                             money::round2(m.value), m.memo, m.hong};
    static const QStringList types = [] {
        const QString T = QStringLiteral("VARCHAR"), B = QStringLiteral("BIGINT"), N = QStringLiteral("NUMERIC"),
                      I = QStringLiteral("INTEGER");
        return QStringList{T, B, T, B, N, N, N, N, N, N, N, T, I};
    }();
    StatementBatch own(m_conn);
    StatementBatch& send = with ? *with : own;
    QList<stockmonths::Moved> moved;
    // The statement's text around its VALUES list, made once an engine.
    const bool timed = !t.isEmpty();
    const QString& tail = movementsTail(m_conn.engine(), timed);
    const QString head = QStringLiteral("WITH v(b, spid, lei, ckid, ruku, chuku, kc, kc1, jia, jine, bd, bz, hong) AS (VALUES ");
    const bool written = inParts(m_conn, rows, int(types.size()), [&](const QList<QVariantList>& part) {
        Sql sql;
        const QString values = valuesRows(sql, types, part);
        sql += head;
        sql += values;
        sql += tail;
        if (timed)
            sql.bind("t", t);
        send.addReading(sql, [&](const QSqlRecord& r) {
            if (r.value(0).toInt() == 0)
                moved << stockmonths::movedOf(r, 1);
            return true;
        });
        return send.run();
    });
    if (!written)
        return failed(m_conn, error);
    stockmonths::add(m_conn, moved, send);
    return with || own.run() || failed(m_conn, error);
}

// ------------------------------------------------------------------ single changes

namespace {
// A Batch of the one change `queue` adds.
template <class Queue>
bool single(CAdoConn& conn, Queue queue, Change* change, QString* error)
{
    Batch b(conn);
    const int op = queue(b);
    if (!b.apply(error))
        return false;
    if (change)
        *change = b.change(op);
    return true;
}
}

bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Change* change, QString* error)
{
    return single(conn, [&](Batch& b) { return b.receive(spid, ckid, qty, amount); }, change, error);
}

bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Level* after, QString* error)
{
    Change c;
    if (!receive(conn, spid, ckid, qty, amount, &c, error))
        return false;
    if (after)
        *after = c.after;
    return true;
}

bool issue(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double dealPrice, Change* change, QString* error)
{
    return single(conn, [&](Batch& b) { return b.issue(spid, ckid, qty, dealPrice); }, change, error);
}

bool transfer(CAdoConn& conn, qint64 spid, qint64 from, qint64 to, double qty, Change* sent, Change* received,
              QString* error)
{
    Batch b(conn);
    const int op = b.transfer(spid, from, to, qty);
    if (!b.apply(error))
        return false;
    if (sent)
        *sent = b.change(op);
    if (received)
        *received = b.change(op + 1);
    return true;
}

bool setCount(CAdoConn& conn, qint64 spid, qint64 ckid, double count, double price, bool repriced, double* quantity,
              Change* change, QString* error)
{
    Change c;
    if (!single(conn, [&](Batch& b) { return b.setCount(spid, ckid, count, price, repriced); }, &c, error))
        return false;
    if (quantity)
        *quantity = c.quantity;
    if (change)
        *change = c;
    return true;
}

bool recordMovement(CAdoConn& conn, const Movement& m, QString* error)
{
    Batch b(conn);
    b.record(-1, m);
    return b.writeMovements(m.number, m.time, error);
}
}
