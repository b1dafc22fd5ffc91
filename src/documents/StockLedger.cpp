#include "documents/StockLedger.h"
#include "data/Dialect.h"
#include "data/Money.h"

namespace stock {
namespace {
constexpr double kTiny = 1e-9;

bool failed(CAdoConn& conn, QString* error)
{
    if (error && error->isEmpty())
        *error = conn.lastError();
    return false;
}

// Locks (and if needed creates) the product's stock row, adding the
// quantity; reads its quantity after the change and its value in the same
// statement.
bool lockProduct(CAdoConn& conn, qint64 spid, double qty, double* total, double* value, QString* error)
{
    const CRecordset rs = conn.GetRecordSet(
        Sql("UPDATE dian.kucun SET kucun=kucun+:q WHERE spid=:spid AND userid=:userid RETURNING kucun, zonge")
            .bind("q", qty)
            .bind("spid", spid));
    if (!rs.IsOpen())
        return failed(conn, error);
    if (!rs.IsEOF()) {
        *total = rs.toDouble("kucun");
        *value = rs.toDouble("zonge");
        return true;
    }
    if (!conn.ExecuteSQL(Sql("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (:userid, :spid, :q, 0, 0)")
                             .bind("spid", spid)
                             .bind("q", qty)))
        return failed(conn, error);
    *total = qty;
    *value = 0;
    return true;
}

// The product row's value follows the warehouse rows' change exactly.
bool followProduct(CAdoConn& conn, qint64 spid, double total, double productValue, double valueChange, QString* error)
{
    const double value = money::round2(productValue + valueChange);
    const double price = qAbs(total) < kTiny ? 0 : money::round6(value / total);
    if (!conn.ExecuteSQL(Sql("UPDATE dian.kucun SET zonge=zonge+:dz, jia=:jia WHERE spid=:spid AND userid=:userid")
                             .bind("dz", money::round2(valueChange))
                             .bind("jia", price)
                             .bind("spid", spid)))
        return failed(conn, error);
    return true;
}

struct WarehouseRow {
    bool exists = false;
    double qty = 0, value = 0;
};

bool readWarehouse(CAdoConn& conn, qint64 spid, qint64 ckid, WarehouseRow* row, QString* error)
{
    // Read under the product lock: nothing else changes it meanwhile.
    const CRecordset wh = conn.GetRecordSet(
        Sql("SELECT kucun, zonge FROM dian.ckkucun WHERE spid=:spid AND ckid=:ckid AND userid=:userid")
            .bind("spid", spid)
            .bind("ckid", ckid));
    if (!wh.IsOpen())
        return failed(conn, error);
    row->exists = !wh.IsEOF();
    row->qty = row->exists ? wh.toDouble("kucun") : 0;
    row->value = row->exists ? money::round2(wh.toDouble("zonge")) : 0;
    return true;
}

// Adds `qty` at `amount` to a warehouse row (moving average); *change gets
// the row's value change and its quantity after.
bool changeWarehouse(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Change* change, QString* error)
{
    WarehouseRow wh;
    if (!readWarehouse(conn, spid, ckid, &wh, error))
        return false;
    const double newQty = money::roundTo(wh.qty + qty, 4);
    // A row that reaches 0 keeps no value.
    const double newValue = qAbs(newQty) < kTiny ? 0 : money::round2(wh.value + amount);
    const double price = qAbs(newQty) < kTiny ? 0 : money::round6(newValue / newQty);
    const double delta = money::round2(newValue - wh.value);
    const bool ok = wh.exists
                        ? conn.ExecuteSQL(Sql("UPDATE dian.ckkucun SET kucun=kucun+:q, zonge=zonge+:dz, jia=:jia "
                                              "WHERE spid=:spid AND ckid=:ckid AND userid=:userid")
                                              .bind("q", qty).bind("dz", delta).bind("jia", price)
                                              .bind("spid", spid).bind("ckid", ckid))
                        : conn.ExecuteSQL(Sql("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) "
                                              "VALUES (:userid, :spid, :ckid, :q, :jia, :z)")
                                              .bind("spid", spid).bind("ckid", ckid).bind("q", qty)
                                              .bind("jia", price).bind("z", newValue));
    if (!ok)
        return failed(conn, error);
    change->value = delta;
    change->after.warehouse = newQty;
    return true;
}
}

bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Change* change, QString* error)
{
    double total = 0, productValue = 0;
    Change c;
    if (!lockProduct(conn, spid, qty, &total, &productValue, error)
        || !changeWarehouse(conn, spid, ckid, qty, money::round2(amount), &c, error)
        || !followProduct(conn, spid, total, productValue, c.value, error))
        return false;
    c.after.total = total;
    if (change)
        *change = c;
    return true;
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

bool transfer(CAdoConn& conn, qint64 spid, qint64 from, qint64 to, double qty, double amount, Change* sent,
              Change* received, QString* error)
{
    double total = 0, productValue = 0;
    if (!lockProduct(conn, spid, 0, &total, &productValue, error))
        return false;
    amount = money::round2(amount);
    Change out, in;
    // Warehouse rows in warehouse order, like every other posting.
    const bool ok = from < to ? changeWarehouse(conn, spid, from, -qty, -amount, &out, error)
                                    && changeWarehouse(conn, spid, to, qty, amount, &in, error)
                              : changeWarehouse(conn, spid, to, qty, amount, &in, error)
                                    && changeWarehouse(conn, spid, from, -qty, -amount, &out, error);
    if (!ok || !followProduct(conn, spid, total, productValue, out.value + in.value, error))
        return false;
    out.after.total = in.after.total = total;
    if (sent)
        *sent = out;
    if (received)
        *received = in;
    return true;
}

bool setCount(CAdoConn& conn, qint64 spid, qint64 ckid, double count, double price, double* quantity, Change* change,
              QString* error)
{
    double total = 0, productValue = 0;
    WarehouseRow wh;
    if (!lockProduct(conn, spid, 0, &total, &productValue, error) || !readWarehouse(conn, spid, ckid, &wh, error))
        return false;
    const double delta = money::roundTo(count - wh.qty, 4);
    const double value = money::round2(count * price) - wh.value;
    Change c;
    if (!changeWarehouse(conn, spid, ckid, delta, value, &c, error))
        return false;
    if (!conn.ExecuteSQL(Sql("UPDATE dian.kucun SET kucun=kucun+:q WHERE spid=:spid AND userid=:userid")
                             .bind("q", delta).bind("spid", spid))
        || !followProduct(conn, spid, total + delta, productValue, c.value, error))
        return failed(conn, error);
    c.after.total = money::roundTo(total + delta, 4);
    if (quantity)
        *quantity = delta;
    if (change)
        *change = c;
    return true;
}

bool recordMovement(CAdoConn& conn, const Movement& m, QString* error)
{
    Sql sql(QStringLiteral("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, "
                           "jine, bdjine, beizhu, hong%1) "
                           "VALUES (:userid, :b, :spid, :lei, :ckid, :ruku, :chuku, :kc, :kc1, :jia, :jine, :bd, :bz, 0%2)")
                .arg(m.time.isValid() ? QStringLiteral(", shijian") : QString(),
                     m.time.isValid() ? QStringLiteral(", :t") : QString()));
    sql.bind("b", m.number)
        .bind("spid", m.spid)
        .bind("lei", m.kind)
        .bind("ckid", m.ckid)
        .bind("ruku", m.in)
        .bind("chuku", m.out)
        .bind("kc", m.after.warehouse)
        .bind("kc1", m.after.total)
        .bind("jia", m.price)
        .bind("jine", money::round2(m.amount))
        .bind("bd", money::round2(m.value))
        .bind("bz", m.memo);
    if (m.time.isValid())
        sql.bind("t", m.time.toString(dialect::kTimeFormat));
    return conn.ExecuteSQL(sql) || failed(conn, error);
}
}
