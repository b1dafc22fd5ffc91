#include "documents/retail/SaleLeft.h"
#include "data/Money.h"
#include "documents/DocKind.h"
#include "documents/LineEntry.h"

#include <QSqlRecord>

namespace retail {

namespace {
// Where a taken-over line keeps what was left of it (not columns of its table).
const QString kLeftQuantity = QStringLiteral("leftShu");
const QString kLeftAmount = QStringLiteral("leftJine");
const QString kLeftPrice = QStringLiteral("leftJia");
constexpr double kNone = 0.00005;  // below the quantities' last decimal
}

bool SaleLeft::anyGoods() const
{
    for (const double q : quantity)
        if (q > kNone)
            return true;
    return false;
}

bool readSaleLeft(CAdoConn& conn, const QString& sale, SaleLeft* out)
{
    // The sale's lines and its returns' found by the sale's number and added
    // up here: grouped by product in the statement, SQLite (which keeps no
    // statistics until the store has run a while) walked every counter-sale
    // line of the account in product order by the (userid, spid) index, in
    // place of the few found by the number.
    SaleLeft left;
    double sold = 0;
    if (!conn.ForEach(Sql("SELECT spid, shu, jine, ssjine FROM dian.djlinshou "
                          "WHERE userid=:userid AND bianhao=:s AND guozang=:posted")
                          .bind("s", sale)
                          .bind("posted", doc::kPosted),
                      [&](const QSqlRecord& r) {
                          const qint64 spid = r.value("spid").toLongLong();
                          left.quantity[spid] += r.value("shu").toDouble();
                          left.amount[spid] += r.value("jine").toDouble();
                          sold = qMax(sold, r.value("ssjine").toDouble());
                          left.posted = true;
                          return true;
                      }))
        return false;
    // Each return keeps its 实付, its member and its points on every line.
    if (!conn.ForEach(Sql("SELECT bianhao, spid, shu, jine, sfjine, hyid, jifen FROM dian.djlinshoutui "
                          "WHERE userid=:userid AND yuandan=:s AND guozang=:posted")
                          .bind("s", sale)
                          .bind("posted", doc::kPosted),
                      [&](const QSqlRecord& r) {
                          const qint64 spid = r.value("spid").toLongLong();
                          left.quantity[spid] -= r.value("shu").toDouble();
                          left.amount[spid] -= r.value("jine").toDouble();
                          left.returned[spid] += r.value("shu").toDouble();
                          SaleLeft::Return& back = left.returns[r.value("bianhao").toString()];
                          back.paid = r.value("sfjine").toDouble();
                          back.hyid = r.value("hyid").toLongLong();
                          if (const QVariant j = r.value("jifen"); !j.isNull())
                              back.points = qMax(back.points.value_or(j.toLongLong()), j.toLongLong());
                          return true;
                      }))
        return false;
    left.untouched = left.returns.isEmpty();
    for (const SaleLeft::Return& r : std::as_const(left.returns))
        sold -= r.paid;
    left.money = money::round2(sold);
    for (auto i = left.quantity.begin(); i != left.quantity.end(); ++i)
        i.value() = money::round4(i.value());
    for (auto i = left.amount.begin(); i != left.amount.end(); ++i)
        i.value() = money::round2(i.value());
    *out = left;
    return true;
}

QList<doc::Line> linesLeft(const QList<doc::Line>& saleLines, const SaleLeft& left)
{
    QList<doc::Line> out;
    QHash<qint64, double> back = left.returned;
    // The lines given back in part, by product: at most one each, the first kept.
    QHash<qint64, int> partial;
    for (const doc::Line& l : saleLines) {
        if (!l.isProduct())
            continue;
        const double sold = money::quantity(l.shu);
        double& taken = back[l.spid];
        const double gone = qMin(sold, taken);
        taken = money::round4(taken - gone);
        const double kept = money::round4(sold - gone);
        if (kept <= kNone)
            continue;
        doc::Line line = l;
        if (gone > 0) {
            line.shu = doc::numberText(kept);
            partial.insert(l.spid, int(out.size()));
        }
        out << line;
    }
    // A line given back in part takes what is left of its product's money
    // beside the product's whole lines.
    for (auto p = partial.cbegin(); p != partial.cend(); ++p) {
        double others = 0;
        for (int i = 0; i < out.size(); ++i)
            if (i != p.value() && out[i].spid == p.key())
                others += money::amount(out[i].jine);
        out[p.value()].jine = doc::storedAmount(qMax(0.0, left.amount.value(p.key()) - others));
    }
    for (doc::Line& l : out) {
        l.extra.insert(kLeftQuantity, money::quantity(l.shu));
        l.extra.insert(kLeftAmount, money::amount(l.jine));
        l.extra.insert(kLeftPrice, l.jia);
    }
    return out;
}

std::optional<LineShare> leftShare(const doc::Line& l)
{
    if (!l.extra.contains(kLeftQuantity))
        return std::nullopt;
    return LineShare{l.extra.value(kLeftQuantity).toDouble(), l.extra.value(kLeftAmount).toDouble(),
                     l.extra.value(kLeftPrice).toString()};
}

double shareAmount(const LineShare& share, double quantity)
{
    if (share.quantity == 0)
        return 0;
    return quantity == share.quantity ? share.amount : money::round2(share.amount * quantity / share.quantity);
}

std::optional<LineExcess> firstExcess(const SaleLeft& left, const QList<doc::Line>& lines)
{
    QHash<qint64, double> total;
    for (int row = 0; row < lines.size(); ++row) {
        const doc::Line& l = lines[row];
        if (!l.isProduct())
            continue;
        double& t = total[l.spid];
        t = money::round4(t + money::quantity(l.shu));
        const double have = left.quantityOf(l.spid);
        if (t > have + kNone)
            return LineExcess{row, l.spid, l.name(), have, left.quantity.contains(l.spid)};
    }
    return std::nullopt;
}
}
