// A scenario entry typed into a document form, field by field, as the
// kind's screen takes it.
#include "Recorder.h"
#include "Runner.h"
#include "members/CounterService.h"

namespace scenario {

bool kindKeeps(const doc::DocKind& kind, const QString& column)
{
    for (const doc::LineTable& t : kind.tables)
        if (doc::tableHas(t.table, column))
            return true;
    return !kind.headerTable.isEmpty() && doc::tableHas(kind.headerTable, column);
}

namespace {
// Whether the kind's form has that header field.
bool takes(doc::DocumentSession& s, const QString& key)
{
    const doc::KindBehaviour& b = s.behaviour();
    if (key == QLatin1String("partner")) return b.hasPartner();
    if (key == QLatin1String("warehouse")) return b.hasWarehouse();
    if (key == QLatin1String("warehouse2")) return b.hasWarehouse2();
    if (key == QLatin1String("store")) return b.hasStore();
    if (key == QLatin1String("member")) return kindKeeps(s.kind(), QStringLiteral("hyid"));
    if (key == QLatin1String("payMethod")) return b.hasPayMethod() || kindKeeps(s.kind(), QStringLiteral("fsid"));
    return true;  // handler, memo, amounts
}

// A header field typed or chosen; the refusal when the screen offers no such choice.
QString setField(doc::DocumentSession& s, const QString& key, const QString& text)
{
    doc::Header& h = s.head();
    if (key == QLatin1String("partner")) h.partner = text;
    else if (key == QLatin1String("handler")) h.handler = text;
    else if (key == QLatin1String("warehouse")) h.warehouse = text;
    else if (key == QLatin1String("warehouse2")) h.warehouse2 = text;
    else if (key == QLatin1String("store")) h.store = text;
    else if (key == QLatin1String("memo")) h.memo = text;
    else if (key == QLatin1String("payable")) h.payable = text;
    else if (key == QLatin1String("paid")) {
        h.paid = text;
        s.m_bPaidTouched = true;
    } else if (key == QLatin1String("member")) {
        // The member number as typed; the screen looks the member up at once.
        h.member = text;
        const auto card = members::cardByNumber(s.conn(), text);
        h.hyid = card ? card->hyid : 0;
    } else if (key == QLatin1String("payMethod")) {
        // Chosen from the account's payment methods.
        h.payMethod = text;
        h.fsid = s.payMethodId(text);
        if (h.fsid == 0 && !text.isEmpty())
            return QStringLiteral("没有这个付款方式: ") + text;
    }
    return QString();
}

// The text of a line for a grid column ("" when the entry types none).
QString cellOf(const LineSpec& l, const QString& field)
{
    if (field == QLatin1String("shu")) return l.counted.isEmpty() ? l.quantity : l.counted;
    if (field == QLatin1String("jia")) return l.price;
    if (field == QLatin1String("jine")) return l.amount;
    if (field == QLatin1String("zhekou")) return l.discount;
    if (field == QLatin1String("beizhu")) return l.note;
    return QString();
}

bool gridHas(const QList<doc::GridColumn>& grid, const char* field)
{
    for (const doc::GridColumn& c : grid)
        if (c.field == QLatin1String(field))
            return true;
    return false;
}

// An account line chosen as the account entry takes it: an exact code or
// name of one of the kind's accounts.
QString setAccount(doc::DocumentSession& s, int list, int row, const QString& account)
{
    if (!s.setAccount(row, s.accountByText(account), list))
        return QStringLiteral("没有这个科目: ") + account;
    return QString();
}

QString setProduct(doc::DocumentSession& s, int list, int row, const QString& product)
{
    const qint64 spid = s.conn().Scalar(Sql("SELECT spid FROM dian.shangpin WHERE spming=:n AND userid=:userid ORDER BY spid LIMIT 1")
                                            .bind("n", product)).toLongLong();
    // The screen only offers products that exist.
    if (spid == 0 || !s.setProduct(row, spid, list))
        return QStringLiteral("没有这个商品: ") + product;
    return QString();
}

QString fillLines(doc::DocumentSession& s, int list, const QList<LineSpec>& lines, const Recorder& r)
{
    const QList<doc::GridColumn>& grid = s.kind().gridOf(list);
    if (grid.isEmpty())
        return QString();
    const bool products = gridHas(grid, "spming");
    for (int i = 0; i < lines.size(); ++i) {
        const LineSpec& l = lines[i];
        QString refusal = products ? setProduct(s, list, i, l.product) : setAccount(s, list, i, l.account);
        if (!refusal.isEmpty())
            return refusal;
        for (const doc::GridColumn& c : grid) {
            const QString text = cellOf(l, c.field);
            if (!c.editable || text.isEmpty())
                continue;
            const qsizetype shown = r.messages.size();
            if (!s.editCell(list, i, c.field, text))
                return r.messages.size() > shown ? r.messages[shown]
                                                 : QStringLiteral("第%1行%2不接受: %3").arg(i + 1).arg(c.caption.simplified(), text);
        }
    }
    return QString();
}
}

QString fillForm(doc::DocumentSession& s, const DocSpec& d, const Recorder& r)
{
    // The header first (a remembered price may depend on the partner), the
    // lines, then the amounts typed over what the lines give.
    const QStringList amounts{QStringLiteral("payable"), QStringLiteral("paid")};
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = d.header.cbegin(); it != d.header.cend(); ++it) {
            if (amounts.contains(it.key()) != (pass == 1) || !takes(s, it.key()))
                continue;
            const QString refusal = setField(s, it.key(), it.value());
            if (!refusal.isEmpty())
                return refusal;
        }
        if (pass == 0) {
            for (int list = 0; list < 2; ++list) {
                const QString refusal = fillLines(s, list, list == 0 ? d.lines : d.lines2, r);
                if (!refusal.isEmpty())
                    return refusal;
            }
        }
    }
    return QString();
}
}
