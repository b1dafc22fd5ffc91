/*
 * Builds the specs of the warehouse and store lists. Both start from allRows(), which sets the
 * title, the account filter, the key order and the single page; each then adds its columns and
 * centring, and the warehouse list also a mark for the current computer.
 */
#include "masterdata/PlaceList.h"

namespace placelist {
namespace {
// Every row of the account's `table` in key order.
ListSpec allRows(const QString& title, const QString& table, const QString& key, const QString& columns)
{
    ListSpec s;
    s.title = title;
    s.query.columns = columns;
    // table and key become part of the SQL text and are not bound, so they have to be fixed names,
    // as in both calls below.
    s.query.from = QStringLiteral("dian.%1 a").arg(table);
    s.query.where = QStringLiteral("a.userid=:userid");
    // One expression is both sort order and row key: "ckid" gives a.ckid for the two.
    s.query.orderBy = s.query.key = QStringLiteral("a.") + key;
    s.setUnpaged();
    return s;
}
}

ListSpec warehouses(const QString& shibie)
{
    // An empty identity binds nothing: a warehouse without a computer is never "√".
    ListSpec s = allRows(QStringLiteral("仓库信息"), QStringLiteral("cangku"), QStringLiteral("ckid"),
                         QStringLiteral("a.ckid, a.cangku, a.tel, a.dizhi, "
                                        "CASE WHEN a.shibie=:wh_shibie AND a.shibie<>'' THEN '√' ELSE '×' END AS bangding"));
    // Rows whose stored shibie equals this value show "√"; a different or NULL one falls to the
    // ELSE and shows "×".
    s.query.bind(QStringLiteral("wh_shibie"), shibie);
    s.columns = {{"ckid", "", 0},
                 {"cangku", QStringLiteral("仓库"), twips::pixels(1800)},
                 {"tel", QStringLiteral("电话"), twips::pixels(1000)},
                 {"dizhi", QStringLiteral("地址"), twips::pixels(1800)},
                 {"bangding", QStringLiteral("绑定本机"), twips::pixels(800)}};
    s.centreOnly({"bangding"});
    return s;
}

ListSpec stores()
{
    ListSpec s = allRows(QStringLiteral("门店(公司)信息"), QStringLiteral("dian"), QStringLiteral("did"),
                         QStringLiteral("a.did, a.ming, a.tel, a.dizhi"));
    s.columns = {{"did", "", 0},
                 {"ming", QStringLiteral("门店名称"), twips::pixels(1800)},
                 {"tel", QStringLiteral("联系电话"), twips::pixels(1200)},
                 {"dizhi", QStringLiteral("地址"), twips::pixels(1800)}};
    s.centreOnly({});
    return s;
}

}
