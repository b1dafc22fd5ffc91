// The shared answers of the kind hooks; a kind overrides where it differs.
#include "documents/KindBehaviour.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

namespace doc {

stock::Movement Posting::movement(const Line& l, qint64 ckid) const
{
    stock::Movement m;
    m.kind = s.kind().name;
    m.memo = s.head().memo;
    m.spid = l.spid;
    m.ckid = ckid;
    m.price = money::round6(money::parse(l.jia));
    m.amount = money::round2(money::parse(l.jine));
    return m;
}

const stock::Change* Posting::stockChange(const Line& l) const
{
    const auto it = m_stockOps.constFind(&l);
    return stock && it != m_stockOps.cend() ? &stock->change(*it) : nullptr;
}

Refusal KindBehaviour::checkLine(const DocumentSession&, const Line& l, int, int row) const
{
    const QString r = QString::number(row + 1);
    const double q = money::parse(l.shu);
    if (qAbs(q) < 1e-12)
        return {msg::lineQuantityZero(r, l.name()), Field::Lines, msg::kErrorCaption};
    // A line that moves stock needs a quantity above 0.
    if (q < 0)
        return {msg::lineQuantityNegative(r, l.name()), Field::Lines, msg::kErrorCaption};
    return {};
}

double KindBehaviour::lastPrice(DocumentSession&, qint64) { return 0; }

double KindBehaviour::payableFromLines(const DocumentSession& s) const { return s.totalAmount(0); }

QString KindBehaviour::journalAmount(const DocumentSession& s) const { return s.head().payable; }
QString KindBehaviour::journalCash(const DocumentSession& s) const { return s.head().paid; }

QList<LedgerRow> KindBehaviour::ledgerRows(const DocumentSession& s) const
{
    if (s.kind().ledgerCode.isEmpty())
        return {};
    return {{s.kind().ledgerDirection, s.kind().ledgerCode, money::round2(money::parse(journalAmount(s)))}};
}

double KindBehaviour::draftAmount(const DocumentSession& s) const { return money::parse(journalAmount(s)); }

Performance KindBehaviour::performance(const DocumentSession& s) const
{
    return {s.totalQuantity(0), money::round2(money::parse(journalAmount(s)))};
}

Sql KindBehaviour::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // Every column of the lines with the product's names; kinds with a print
    // template of their own name its columns.
    const LineTable* t = s.kind().table(0);
    if (!t)
        return Sql();
    const RowFilter rows = documentRows(s.kind(), t->table, number, state, QStringLiteral("a"));
    const bool products = tableHas(t->table, QStringLiteral("spid"));
    Sql q = rows.where(QStringLiteral("SELECT a.*, %1:memo AS beizhu2 FROM dian.%2 a %3")
                           .arg(products ? QStringLiteral("p.spming AS sp_spming, p.bianma AS sp_bianma, p.danwei AS sp_danwei, ")
                                         : QString(),
                                t->table,
                                products ? QStringLiteral("LEFT JOIN dian.shangpin p ON p.spid=a.spid AND p.userid=a.userid")
                                         : QString()));
    q += QStringLiteral(" ORDER BY a.") + t->key;
    return q.bind("memo", s.m_strMemoCopy);
}
}
