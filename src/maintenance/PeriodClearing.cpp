#include "maintenance/PeriodClearing.h"

namespace clearing {
namespace {
// Lines neither template nor draft: the posted, reversed and unsettled ones.
QString postedLines(const QString& alias = QString())
{
    return QStringLiteral("coalesce(%1guozang, '') NOT IN ('模', '草')").arg(alias);
}
const QString kOrderKinds = QStringLiteral("lei NOT IN ('销售订单', '进货订单')");
}

const QList<Table>& tables()
{
    using K = Keep;
    static const QList<Table> list = {
        {"kaizhang", K::Nothing},
        {"djbsby", K::SavedDocuments},
        {"djdiaobo", K::SavedDocuments},
        {"djpandian", K::SavedDocuments},
        // The two line tables of a sales exchange go with their headers.
        {"djxshuans", K::SavedDocuments},
        {"djxshuant", K::SavedDocuments},
        {"djxshuan", K::SavedDocuments},
        {"djjintui", K::SavedDocuments},
        {"djkuan", K::SavedDocuments},
        {"djxiaoshou", K::SavedDocuments},
        {"djxiaoshoutui", K::SavedDocuments},
        {"bianhao", K::OrderCounters},
        {"caogao", K::Whole},
        {"moban", K::Whole},
        {"dingdan", K::Whole},
        {"djdingdan", K::Whole},
        {"djlei", K::Nothing},
        {"djlinshou", K::Nothing},
        {"djlinshoujc", K::Nothing},
        {"djlinshoutui", K::Nothing},
        {"liushui", K::Nothing},
        {"mingxi", K::Nothing},
        {"mingxiyue", K::Nothing},
        {"spmingxi", K::Nothing},
        {"spmingxiyue", K::Nothing},
        {"spxs", K::Nothing},
        {"spxschengben", K::Nothing},
        {"spxsdian", K::Nothing},
        {"spxsfenxi", K::Nothing},
        {"spxsmingxi", K::Nothing},
        {"ygyeji", K::ZeroPerformance},
        {"tishi", K::Nothing},
        {"kucun", K::Nothing},
        {"kucunbj", K::Nothing},
        {"ckkucun", K::Nothing},
        {"pandian", K::Nothing},
        {"hyczmx", K::Nothing},
    };
    return list;
}

QList<Sql> statements(bool keeping)
{
    QList<Sql> out;
    for (const Table& t : tables()) {
        const Keep k = keeping ? t.keeping : (t.keeping == Keep::ZeroPerformance ? t.keeping : Keep::Nothing);
        QString text;
        switch (k) {
        case Keep::Whole: continue;
        case Keep::Nothing: text = QStringLiteral("DELETE FROM dian.%1 WHERE userid=:userid"); break;
        case Keep::OrderCounters: text = QStringLiteral("DELETE FROM dian.%1 WHERE ") + kOrderKinds + QStringLiteral(" AND userid=:userid"); break;
        case Keep::ZeroPerformance: text = QStringLiteral("UPDATE dian.%1 SET shu=0, jine=0 WHERE userid=:userid"); break;
        case Keep::SavedDocuments:
            // The exchange's line tables have no state of their own: they
            // follow the headers that are cleared.
            if (t.name == QLatin1String("djxshuans") || t.name == QLatin1String("djxshuant"))
                text = QStringLiteral("DELETE FROM dian.%1 WHERE userid=:userid AND bianhao IN "
                                      "(SELECT h.bianhao FROM dian.djxshuan h WHERE h.userid=:userid AND ")
                       + postedLines(QStringLiteral("h.")) + QStringLiteral(")");
            else
                text = QStringLiteral("DELETE FROM dian.%1 WHERE ") + postedLines() + QStringLiteral(" AND userid=:userid");
            break;
        }
        out << Sql(text.arg(t.name));
    }
    return out;
}

bool run(CAdoConn& conn, bool keeping, QString* error)
{
    for (const Sql& s : statements(keeping))
        if (!conn.ExecuteSQL(s)) {
            *error = conn.lastError();
            return false;
        }
    return true;
}
}
