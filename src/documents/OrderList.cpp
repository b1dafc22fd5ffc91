/*
 * Describes the list of one order kind as data and deletes single orders. spec() builds a paged
 * query over the order headers with aliases a to d for header, partner, warehouse and handler; its
 * columns, sorting and search, and the map from findColumns(), all refer to those aliases, so they
 * must change together. deleteOrder() stands apart from the list: in one unit it locks the header,
 * tests its state and removes the rows, and its outcome comes back as a Deleted value.
 */
#include "documents/OrderList.h"
#include "data/UnitOfWork.h"
#include "documents/ListChanges.h"

namespace orderlist {

QString title(const QString& orderKind) { return orderKind + QStringLiteral("查询"); }

ListSpec spec(const QString& orderKind, int pageSize)
{
    ListSpec s;
    s.title = title(orderKind);
    s.titleSorts = false;  // in the order of the orders
    s.query.columns = QStringLiteral("a.ddid, a.lei, a.bianhao, b.danwei, c.cangku, d.ming AS jingshou, a.jine, a.wancheng, "
                                     "a.beizhu, a.shijian");
    // Outer joins on keys: an order whose partner, warehouse or handler is
    // gone still shows, and counting needs the orders alone.
    s.query.from = QStringLiteral("dian.dingdan a "
                                  "LEFT JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
                                  "LEFT JOIN dian.cangku c ON c.ckid=a.ckid AND c.userid=a.userid "
                                  "LEFT JOIN dian.yuangong d ON d.ygid=a.ygid AND d.userid=a.userid");
    s.query.countFrom = QStringLiteral("dian.dingdan a");
    // Names the aliases joined above but absent from countFrom: a condition on b.danwei cannot run
    // against dian.dingdan alone.
    s.query.outerAliases = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    s.query.where = QStringLiteral("a.userid=:userid AND a.lei=:o_lei");
    s.query.bind(QStringLiteral("o_lei"), orderKind);
    s.query.orderBy = QStringLiteral("a.ddid");
    s.query.key = QStringLiteral("a.ddid");
    s.notNullOrder = {QStringLiteral("a.ddid")};
    s.pageSize = pageSize;
    // The total is for jine, the one column below with the trailing true. ddid and lei have no
    // heading and zero width: they are there for the row's identity.
    s.totalsRow = true;
    // Both lists name the partner column "供货单位".
    s.columns = {
        {"ddid", QString(), 0, ListColumn::Integer, "a.ddid"},
        {"lei", QString(), 0, ListColumn::Text, "a.lei"},
        {"bianhao", QStringLiteral("订单编号"), twips::pixels(1800), ListColumn::Text, "a.bianhao"},
        {"danwei", QStringLiteral("供货单位"), twips::pixels(1800), ListColumn::Text, "b.danwei"},
        {"cangku", QStringLiteral("仓库"), twips::pixels(1400), ListColumn::Text, "c.cangku"},
        {"jingshou", QStringLiteral("经手人"), twips::pixels(1000), ListColumn::Text, "d.ming"},
        {"jine", QStringLiteral("金额"), twips::pixels(1200), ListColumn::Money, "a.jine", true},
        {"wancheng", QStringLiteral("是否完成"), twips::pixels(1000), ListColumn::Text, "a.wancheng"},
        {"beizhu", QStringLiteral("备注"), twips::pixels(1400), ListColumn::Text, "a.beizhu"},
        {"shijian", QStringLiteral("录入时间"), twips::pixels(1000), ListColumn::Date, "a.shijian"},
    };
    // Handler, amount and state stand centred; the rest as a plain grid has them.
    s.align({QStringLiteral("bianhao"), QStringLiteral("danwei"), QStringLiteral("cangku"), QStringLiteral("beizhu"),
             QStringLiteral("shijian")},
            ListColumn::kGeneral);
    // An order whose partner is gone has a null b.danwei, so a search finds it by its number
    // alone.
    s.searchFields = {QStringLiteral("a.bianhao"), QStringLiteral("b.danwei")};
    // The eight columns with a heading above, under the same headings; the two lists are kept
    // alike by hand.
    s.exportColumns = {{"bianhao", QStringLiteral("订单编号")}, {"danwei", QStringLiteral("供货单位")},
                       {"cangku", QStringLiteral("仓库")},      {"jingshou", QStringLiteral("经手人")},
                       {"jine", QStringLiteral("金额")},        {"wancheng", QStringLiteral("是否完成")},
                       {"beizhu", QStringLiteral("备注")},      {"shijian", QStringLiteral("录入时间")}};
    // For "进货订单" the right is "进货订单查询" and the folder "导出进货订单查询", so a change to title() changes
    // both.
    s.exportRight = s.title;
    s.exportFolderName = QStringLiteral("导出") + s.title;
    return s;
}

// Maps to the joined columns, not the SELECT names: jingshou is only an output name there, which a
// WHERE clause cannot use, hence d.ming.
find::ColumnMap findColumns()
{
    return find::ColumnMap{{"bianhao", "a.bianhao"}, {"danwei", "b.danwei"}, {"jingshou", "d.ming"},
                           {"wancheng", "a.wancheng"}, {"shijian", "a.shijian"}};
}

// Gone and Completed are answers, not errors: the unit then ends with true, having written nothing
// but wancheng onto itself, and *error stays untouched.
Deleted deleteOrder(CAdoConn& conn, const QString& orderKind, const QString& number, QString* error)
{
    Deleted result = Deleted::Failed;
    QString why;
    const bool ok = runUnit(conn, [&](QString* err) {
        // The header locked and read: a posting that completes the order
        // updates this row first, so one of the two waits for the other.
        const CRecordset rs = conn.GetRecordSet(
            Sql("UPDATE dian.dingdan SET wancheng=wancheng WHERE bianhao=:b AND lei=:lei AND userid=:userid RETURNING wancheng")
                .bind("b", number).bind("lei", orderKind));
        if (!rs.IsOpen()) {
            *err = conn.lastError();
            return false;
        }
        if (rs.IsEOF()) {
            result = Deleted::Gone;
            return true;
        }
        if (rs.GetCollect("wancheng") == QStringLiteral("是")) {
            result = Deleted::Completed;
            return true;
        }
        // Lines go before the header, yet the header's row is already held from the update above,
        // so the lock order is header, then lines, as when a posting completes the order.
        for (const char* t : {"djdingdan", "dingdan"})
            if (!conn.ExecuteSQL(Sql(QStringLiteral("DELETE FROM dian.%1 WHERE bianhao=:b AND lei=:lei AND userid=:userid").arg(QLatin1String(t)))
                                     .bind("b", number).bind("lei", orderKind))) {
                *err = conn.lastError();
                return false;
            }
        doc::announce(conn, doc::Listed::Orders);
        result = Deleted::Yes;
        return true;
    }, &why);
    // Tested before result, which may already say Yes if the unit fails after its last step.
    if (!ok) {
        if (error)
            *error = why;
        return Deleted::Failed;
    }
    return result;
}
}
