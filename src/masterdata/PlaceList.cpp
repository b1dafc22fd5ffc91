#include "masterdata/PlaceList.h"

namespace placelist {

ListSpec warehouses(const QString& shibie)
{
    ListSpec s;
    s.title = QStringLiteral("仓库信息");
    // An empty identity binds nothing: a warehouse without a computer is never "√".
    s.query.columns = QStringLiteral("a.ckid, a.cangku, a.tel, a.dizhi, "
                                     "CASE WHEN a.shibie=:wh_shibie AND a.shibie<>'' THEN '√' ELSE '×' END AS bangding");
    s.query.bind(QStringLiteral("wh_shibie"), shibie);
    s.query.from = QStringLiteral("dian.cangku a");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.ckid");
    s.query.key = QStringLiteral("a.ckid");
    s.columns = {{"ckid", "", 0},
                 {"cangku", QStringLiteral("仓库"), 180},
                 {"tel", QStringLiteral("电话"), 100},
                 {"dizhi", QStringLiteral("地址"), 180},
                 {"bangding", QStringLiteral("绑定本机"), 80}};
    return s;
}

ListSpec stores()
{
    ListSpec s;
    s.title = QStringLiteral("门店(公司)信息");
    s.query.columns = QStringLiteral("a.did, a.ming, a.tel, a.dizhi");
    s.query.from = QStringLiteral("dian.dian a");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.did");
    s.query.key = QStringLiteral("a.did");
    s.columns = {{"did", "", 0},
                 {"ming", QStringLiteral("门店名称"), 180},
                 {"tel", QStringLiteral("联系电话"), 100},
                 {"dizhi", QStringLiteral("地址"), 180}};
    return s;
}

}
