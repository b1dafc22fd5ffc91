/*
 * Loads a product's description and warehouse figures for the opening stock editor and finds the
 * warehouse a save is meant for. The result of warehouseForSave suits the ckid of saveStock: 0
 * lets saveStock choose, and -1 stands for a name that was not found.
 */
#include "masterdata/OpeningStock.h"

#include "app/Prompt.h"

#include <QSqlRecord>

namespace opening {

// Writes text and figures only when a row is found; on false a message has been shown and both are
// unchanged.
bool loadStock(CAdoConn& conn, qint64 qckcid, qint64 spid, qint64 ckid, StockDescription* text, StockFigures* figures)
{
    bool found = false;
    const bool ok = conn.ForEach(
        Sql("SELECT b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, "
            "(SELECT cangku FROM dian.cangku WHERE ckid=:ck AND userid=:userid) AS cangku, w.kucun, w.jia, w.zonge, w.qcckid "
            "FROM dian.qckucun a JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid "
            "LEFT JOIN dian.lei c ON c.userid=b.userid AND c.leiid=b.leiid "
            "LEFT JOIN dian.qcckkucun w ON w.userid=a.userid AND w.spid=a.spid AND w.ckid=:ck "
            "WHERE a.qckcid=:id AND a.spid=:spid AND a.userid=:userid")
            .bind("ck", ckid)
            .bind("id", qckcid)
            .bind("spid", spid),
        [&](const QSqlRecord& r) {
            found = true;
            *text = {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                     r.value(4).toString(), r.value(5).toString(), r.value(6).toString(), r.value(7).toString()};
            // A NULL row id means that the product has no row in this warehouse. Its figures then
            // show as 0, not as the defaults of StockFigures.
            const bool inWarehouse = !r.value(11).isNull();
            *figures = {inWarehouse ? numberText(r.value(8).toDouble()) : QStringLiteral("0"),
                        inWarehouse ? numberText(r.value(9).toDouble()) : QStringLiteral("0"),
                        inWarehouse ? numberText(r.value(10).toDouble()) : QStringLiteral("0")};
            return false;
        });
    if (!ok) {
        prompt::error(conn.lastError());
        return false;
    }
    if (!found)
        prompt::plain(kNoRecord);
    return found;
}

// The order makes the first id the lowest, the one saveStock takes for ckid 0. firstCkid may be
// null and stays untouched without warehouses.
int warehouseCount(CAdoConn& conn, qint64* firstCkid)
{
    int count = 0;
    conn.ForEach(Sql("SELECT ckid FROM dian.cangku WHERE userid=:userid ORDER BY ckid"), [&](const QSqlRecord& r) {
        if (count++ == 0 && firstCkid)
            *firstCkid = r.value(0).toLongLong();
        return true;
    });
    return count;
}

qint64 warehouseForSave(CAdoConn& conn, const QString& cangku)
{
    // With one warehouse or none the name is not looked at.
    if (warehouseCount(conn) <= 1)
        return 0;
    const QVariant ckid =
        conn.Scalar(Sql("SELECT ckid FROM dian.cangku WHERE cangku=:name AND userid=:userid ORDER BY ckid").bind("name", cangku));
    return ckid.isValid() ? ckid.toLongLong() : -1;
}

}  // namespace opening
