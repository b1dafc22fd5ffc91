#include "documents/StockLedger.h"
#include "data/Money.h"

namespace stock {
namespace {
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

// New value and average of a row after `qty` at `amount` came in.
void average(double oldQty, double oldValue, double qty, double amount, double* value, double* price)
{
    const double q = oldQty + qty;
    if (qAbs(q) < 1e-9) {
        *value = 0;
        *price = 0;
        return;
    }
    *value = money::round2(oldValue + amount);
    *price = money::round6(*value / q);
}
}

bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Level* after, QString* error)
{
    amount = money::round2(amount);
    double total = 0, productValue = 0;
    if (!lockProduct(conn, spid, qty, &total, &productValue, error))
        return false;

    // The warehouse row, read under the product lock.
    const CRecordset wh = conn.GetRecordSet(
        Sql("SELECT kucun, zonge FROM dian.ckkucun WHERE spid=:spid AND ckid=:ckid AND userid=:userid")
            .bind("spid", spid)
            .bind("ckid", ckid));
    if (!wh.IsOpen())
        return failed(conn, error);
    double valueChange = amount;
    double warehouseQty = qty;
    if (wh.IsEOF()) {
        const double price = qAbs(qty) < 1e-9 ? 0 : money::round6(amount / qty);
        if (!conn.ExecuteSQL(Sql("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) "
                                 "VALUES (:userid, :spid, :ckid, :q, :jia, :z)")
                                 .bind("spid", spid)
                                 .bind("ckid", ckid)
                                 .bind("q", qty)
                                 .bind("jia", price)
                                 .bind("z", amount)))
            return failed(conn, error);
    } else {
        const double oldValue = money::round2(wh.toDouble("zonge"));
        double value = 0, price = 0;
        average(wh.toDouble("kucun"), oldValue, qty, amount, &value, &price);
        valueChange = money::round2(value - oldValue);
        warehouseQty = money::roundTo(wh.toDouble("kucun") + qty, 4);
        if (!conn.ExecuteSQL(Sql("UPDATE dian.ckkucun SET kucun=kucun+:q, zonge=zonge+:dz, jia=:jia "
                                 "WHERE spid=:spid AND ckid=:ckid AND userid=:userid")
                                 .bind("q", qty)
                                 .bind("dz", valueChange)
                                 .bind("jia", price)
                                 .bind("spid", spid)
                                 .bind("ckid", ckid)))
            return failed(conn, error);
    }

    // The product row follows the warehouse row's value change exactly.
    const double value = money::round2(productValue + valueChange);
    const double price = qAbs(total) < 1e-9 ? 0 : money::round6(value / total);
    if (!conn.ExecuteSQL(Sql("UPDATE dian.kucun SET zonge=zonge+:dz, jia=:jia WHERE spid=:spid AND userid=:userid")
                             .bind("dz", valueChange)
                             .bind("jia", price)
                             .bind("spid", spid)))
        return failed(conn, error);

    if (after) {
        after->total = total;
        after->warehouse = warehouseQty;
    }
    return true;
}

bool recordMovement(CAdoConn& conn, const Movement& m, QString* error)
{
    const bool ok = conn.ExecuteSQL(
        Sql("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, jine, beizhu, hong) "
            "VALUES (:userid, :b, :spid, :lei, :ckid, :ruku, :chuku, :kc, :kc1, :jia, :jine, :bz, 0)")
            .bind("b", m.number)
            .bind("spid", m.spid)
            .bind("lei", m.kind)
            .bind("ckid", m.ckid)
            .bind("ruku", m.in)
            .bind("chuku", m.out)
            .bind("kc", m.after.warehouse)
            .bind("kc1", m.after.total)
            .bind("jia", m.price)
            .bind("jine", money::round2(m.amount))
            .bind("bz", m.memo));
    return ok || failed(conn, error);
}
}
