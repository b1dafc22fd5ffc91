/*
 * Builds a small stock store on top of the document fixture and offers helpers that add products,
 * stock and movements to it. Stock rows and movement rows are independent: adding a movement
 * changes no stock level, so the seeded quantities stay as they are. Movements go through one
 * insert that also keeps the monthly summary in step, and a journal row is added separately where
 * wanted. The list wrapper at the end reads a report's page back as text for comparison.
 */
#include "StockFixture.h"

#include "data/AdoConn.h"
#include "data/UnitOfWork.h"
#include "documents/StockMonths.h"
#include "masterdata/Categories.h"

#include <QSqlRecord>
#include <QtTest>
#include <tuple>

namespace stockfixture {

namespace {
// The warehouse rows given and the product row that adds them up.
void putStock(qint64 spid, const QList<std::tuple<qint64, double, double>>& rows)
{
    // The product row is derived from the warehouse rows, its price being the weighted average: 5
    // at 10 and 3 at 10 give 8 pieces, value 80, price 10. A total quantity of 0 stores price 0
    // instead of dividing by it.
    double qty = 0, value = 0;
    for (const auto& [ckid, q, jia] : rows) {
        QVERIFY(docfixture::exec(
            QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4, %5)")
                .arg(spid).arg(ckid).arg(q).arg(jia).arg(q * jia)));
        qty += q;
        value += q * jia;
    }
    QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4)")
                                 .arg(spid).arg(qty).arg(qty ? value / qty : 0).arg(value)));
}
}

qint64 addProduct(const QString& name, qint64 category, std::optional<double> qty, qint64 ckid, double jia)
{
    CAdoConn c;
    const qint64 spid = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", name}, {"bianma", name + "-BM"},
                                                   {"leiid", category}, {"danwei", QStringLiteral("件")}},
                                 "spid");
    // An absent quantity writes no stock rows at all, while a quantity of 0 writes both the
    // warehouse row and the product row.
    if (qty)
        putStock(spid, {{ckid, *qty, jia}});
    return spid;
}

QString thresholdsStored()
{
    CAdoConn c;
    QStringList out;
    c.ForEach(Sql("SELECT baojing FROM dian.kucunbj WHERE userid=:userid ORDER BY bjid"), [&](const QSqlRecord& r) {
        // Going through a double drops trailing zeros, so the text doesn't depend on how the
        // database prints the column.
        out << QString::number(r.value(0).toDouble());
        return true;
    });
    return out.join(QLatin1Char(','));
}

QString pathOf(qint64 leiid)
{
    CAdoConn c;
    const auto cat = categories::byId(c, leiid);
    return cat ? cat->quan : QString();
}

Ids seed()
{
    // Comes first, because the warehouse ids below are read from what it seeds and the deletes
    // that follow clear its products.
    docfixture::seedStore();
    Ids i;
    i.wh1 = docfixture::ids().warehouse;
    i.wh2 = docfixture::ids().warehouse2;
    // Only this fixture's products.
    for (const char* t : {"kucun", "ckkucun", "shangpin"})
        if (!docfixture::exec(QStringLiteral("DELETE FROM dian.%1").arg(QString::fromLatin1(t))))
            return i;
    // The product column switches, in their fixed order, all on.
    for (const char* ming : {"商品编码", "货号", "辅助类别", "规格"})
        if (!docfixture::exec(QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'shangpin', '%1', '1')")
                                  .arg(QString::fromUtf8(ming))))
            return i;
    CAdoConn c;
    i.clothes = categories::add(c, 0, QStringLiteral("衣"));
    i.underwear = categories::add(c, 0, QStringLiteral("内衣"));
    // Needs the id of its parent from the line above, which makes it a child category rather than
    // a top-level one.
    i.socks = categories::add(c, i.underwear, QStringLiteral("袜"));
    i.shirt = addProduct(QStringLiteral("衬衫"), i.clothes);
    // The shirt is created without a quantity and stocked here, since addProduct can fill just one
    // warehouse and would write a product row for that one alone.
    putStock(i.shirt, {{i.wh1, 5, 10}, {i.wh2, 3, 10}});
    i.sock = addProduct(QStringLiteral("棉袜"), i.socks, 2.5, i.wh2, 4);
    i.hat = addProduct(QStringLiteral("帽子"), i.clothes);
    return i;
}

namespace {
// Writes the row and its summary entry in one unit, so a failure of either reports the whole
// movement as failed.
void insertMovement(const QString& number, const Move& m, double jia, double amount)
{
    CAdoConn c;
    QString error;
    // The row and its month in the movements' summary, as the ledger writes them.
    const bool ok = runUnit(c, [&](QString* err) {
        const qint64 id = c.Insert("dian.spmingxi", {{"userid", 1}, {"bianhao", number}, {"spid", m.spid}, {"lei", m.kind},
                                                     {"ckid", m.ckid}, {"ruku", m.in}, {"chuku", m.out}, {"kucun", m.kucun},
                                                     {"kucun1", m.kucun1}, {"jia", jia}, {"jine", amount}, {"hong", m.hong},
                                                     {"shijian", m.time}, {"beizhu", QString()}, {"bdjine", 0}},
                                   "spmxid");
        if (id <= 0)
            return false;
        // Only rows with state 0 enter the monthly summary; reversed rows and those in state 2
        // stay in the movements table alone.
        if (m.hong != 0)
            return true;
        // The time is read back from the row, so the month comes from the value as the database
        // stored it and not from the caller's text.
        const QVariant time = c.Scalar(Sql("SELECT shijian FROM dian.spmingxi WHERE spmxid=:id AND userid=:userid").bind("id", id));
        return stockmonths::add(c, {{id, m.spid, m.ckid, m.in, m.out, 0, stockmonths::monthOf(time)}}, err);
    }, &error);
    // A failed insert returns without setting an error text, hence the fallback to the
    // connection's last error.
    QVERIFY2(ok, qPrintable(error.isEmpty() ? c.lastError() : error));
}
}

void addMovement(const QString& number, const QString& kind, qint64 spid, qint64 ckid, double in, double out,
                 double jia, int hong, const QString& time, bool journal, double storedAmount)
{
    // A negative storedAmount means price times quantity, taking the incoming side unless it is 0:
    // out 1 at 10 gives 10. JH-1 passes 24.99 where 2.5 at 10 would give 25, so a test can tell
    // the stored amount from a recomputed one.
    const double amount = storedAmount >= 0 ? storedAmount : jia * (in != 0 ? in : out);
    insertMovement(number, {kind, spid, ckid, in, out, 0, 0, hong, time}, jia, amount);
    CAdoConn c;
    // One journal row per document number: the second JH-2 movement finds the first one's row and
    // adds none. Quotes are doubled because the number goes into the condition as text, as Q'%_1
    // requires. State 2 is journalled as 0, since only 1 counts as reversed there.
    if (journal && docfixture::count("dian.liushui", QStringLiteral("bianhao='%1'").arg(QString(number).replace("'", "''"))) == 0)
        QVERIFY(c.Insert("dian.liushui", {{"userid", 1}, {"bianhao", number}, {"dwid", 0}, {"lei", kind}, {"ygid1", 0},
                                          {"ygid2", 0}, {"ygid3", 0}, {"jine", amount}, {"jine2", 0},
                                          {"hong", hong == 1 ? 1 : 0}, {"shijian", time}, {"beizhu", QString()}},
                         "lsid") > 0);
}

// Every such row shares one number and has price and amount 0, so tell them apart by their other
// fields. Those with state 0 still count in the monthly summary.
void addMove(const Move& m) { insertMovement(QStringLiteral("MV"), m, 0, 0); }

// Only configures the pager and loads nothing itself; refresh it before reading rows.
ReportList::ReportList(const ListSpec& spec, const ListFilter& filter, const QString& search)
{
    pager.setSpec(spec);
    pager.setFilter(filter);
    pager.setSearch(spec.searchFields, search);
}

QStringList ReportList::column(const char* field) const
{
    QStringList out;
    for (int r = 0; r < pager.rows().size(); ++r)
        out << value(r, field);
    return out;
}

QString ReportList::value(int row, const char* field) const
{
    // Neither index is checked here: the row must be on the current page and the field must be one
    // of the list's columns.
    return pager.rows()[row][pager.columnIndex(QString::fromLatin1(field))].toString();
}

void addMovements(const Ids& i)
{
    addMovement("JH-1", QStringLiteral("进货单"), i.shirt, i.wh1, 2.5, 0, 10, 0, "2024-05-02 09:00:00", true, 24.99);
    addMovement("JH-2", QStringLiteral("进货单"), i.shirt, i.wh1, 4, 0, 10, 1, "2024-05-10 09:00:00");
    addMovement("JH-2", QStringLiteral("进货单"), i.shirt, i.wh1, 0, 4, 10, 1, "2024-05-11 09:00:00");
    addMovement("XS-1", QStringLiteral("销售单"), i.shirt, i.wh2, 0, 1, 10, 0, "2024-06-01 09:00:00");
    addMovement("JH-3", QStringLiteral("进货单"), i.sock, i.wh2, 1, 0, 4, 0, "2024-05-20 09:00:00");
    addMovement("DB-1", QStringLiteral("调拨单"), i.sock, i.wh1, 9, 0, 4, 2, "2024-06-04 09:00:00");
    // The quote, percent sign and underscore in this number are special in SQL text and LIKE
    // patterns, so a search for it shows whether they are matched literally.
    addMovement("Q'%_1", QStringLiteral("报溢单"), i.sock, i.wh2, 0.5, 0, 4, 0, "2024-07-01 09:00:00");
}

}
