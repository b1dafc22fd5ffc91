/*
 * Turns one ordered table list into the deletes and updates that clear an account's period.
 * steps() reads the list and the keeping flag and gives each table its condition; statements()
 * renders the result as SQL, while run() hands the deletes to bulkdelete and executes only the
 * zeroing update itself. Both start from the same steps, so a change to the list or to a condition
 * reaches both.
 */
#include "maintenance/PeriodClearing.h"
#include "maintenance/BulkDelete.h"

namespace clearing {
namespace {
// Lines neither template nor draft: the posted, reversed and unsettled ones.
QString postedLines(const QString& alias = QString())
{
    // The coalesce makes a line with NULL guozang count as posted: a bare NULL NOT IN (...) is
    // unknown in SQL, and the row would stay. The alias carries its own dot, so "h." gives
    // h.guozang.
    return QStringLiteral("coalesce(%1guozang, '') NOT IN ('模', '草')").arg(alias);
}
const QString kOrderKinds = QStringLiteral("lei NOT IN ('销售订单', '进货订单')");
}

const QList<Table>& tables()
{
    using K = Keep;
    // Order matters when keeping: djxshuans and djxshuant must come before djxshuan, because their
    // conditions look up its headers. With the headers deleted first, the lookup would find none
    // and the lines would stay behind.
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
        {"mingxiri", K::Nothing},
        {"spmingxi", K::Nothing},
        {"spmingxiyue", K::Nothing},
        {"spxs", K::Nothing},
        {"spxschengben", K::Nothing},
        {"spxsdian", K::Nothing},
        {"spxsfenxi", K::Nothing},
        {"spxsmingxi", K::Nothing},
        {"dwxiaoshou", K::Nothing},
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

namespace {
// One statement of the list: the rows of `table` that `where` takes (the
// account bound through :userid) deleted, or zeroed for ZeroPerformance.
struct Step {
    QString table, where;
    bool zeroes = false;
};

QList<Step> steps(bool keeping)
{
    QList<Step> out;
    for (const Table& t : tables()) {
        // Without keeping, each mode except ZeroPerformance turns into Nothing: dingdan, skipped
        // as Whole when keeping, then loses all the account's rows, while ygyeji is zeroed in both
        // cases.
        const Keep k = keeping ? t.keeping : (t.keeping == Keep::ZeroPerformance ? t.keeping : Keep::Nothing);
        const QString account = QStringLiteral("userid=:userid");
        switch (k) {
        case Keep::Whole: continue;
        case Keep::Nothing: out.append({t.name, account}); break;
        case Keep::OrderCounters: out.append({t.name, kOrderKinds + QStringLiteral(" AND ") + account}); break;
        case Keep::ZeroPerformance: out.append({t.name, account, true}); break;
        case Keep::SavedDocuments:
            // The exchange's line tables have no state of their own: they
            // follow the headers that are cleared.
            if (t.name == QLatin1String("djxshuans") || t.name == QLatin1String("djxshuant"))
                out.append({t.name, QStringLiteral("userid=:userid AND bianhao IN "
                                                   "(SELECT h.bianhao FROM dian.djxshuan h WHERE h.userid=:userid AND ")
                                        + postedLines(QStringLiteral("h.")) + QStringLiteral(")")});
            else
                out.append({t.name, postedLines() + QStringLiteral(" AND ") + account});
            break;
        }
    }
    return out;
}

Sql statementOf(const Step& s)
{
    // For ygyeji this gives UPDATE dian.ygyeji SET shu=0, jine=0 WHERE userid=:userid.
    return Sql((s.zeroes ? QStringLiteral("UPDATE dian.%1 SET shu=0, jine=0 WHERE %2") : QStringLiteral("DELETE FROM dian.%1 WHERE %2"))
                   .arg(s.table, s.where));
}
}

QList<Sql> statements(bool keeping)
{
    QList<Sql> out;
    for (const Step& s : steps(keeping))
        out << statementOf(s);
    return out;
}

bool run(CAdoConn& conn, bool keeping, QString* error)
{
    // Stops at the first failure with the earlier steps already carried out, so the caller's unit
    // has to roll back to restore those rows.
    for (const Step& s : steps(keeping)) {
        if (!s.zeroes && !bulkdelete::run(conn, s.table, s.where, error))
            return false;
        if (s.zeroes && !conn.ExecuteSQL(statementOf(s))) {
            *error = conn.lastError();
            return false;
        }
    }
    return true;
}
}
