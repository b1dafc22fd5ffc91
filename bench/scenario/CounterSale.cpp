// A counter sale or return entry: the counter opened as the menu opens it,
// the header and lines typed as on any form (a return's `sale` taken over
// first, as its 零售单 button does, its lines then trimmed to the entry's),
// then the money the cashier types (收款金额 or 付款金额, a card payment from
// the member's stored value) and F3. The entry's `directPost` switches
// 直接结存过账 of the account first.
#include "Recorder.h"
#include "Runner.h"
#include "app/Shezhi.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "members/CounterService.h"

namespace scenario {

namespace {
// The lines of the sale taken over trimmed to the entry's: each names a
// product of the sale (its next line of that product) and the quantity that
// comes back; the sale's lines no entry line names are cleared, as the
// cashier clears them. Empty, or the refusal.
QString returnFromSale(retail::Counter& c, const QList<LineSpec>& lines, const Recorder& r)
{
    const qsizetype count = c.lines().size();
    QList<bool> named(count, false);
    for (const LineSpec& l : lines) {
        int row = -1;
        for (int i = 0; i < count && row < 0; ++i)
            if (!named[i] && c.lines()[i].isProduct() && c.lines()[i].name() == l.product)
                row = i;
        if (row < 0)
            return QStringLiteral("零售单中没有这个商品: ") + l.product;
        named[row] = true;
        const qsizetype shown = r.messages.size();
        if (!l.quantity.isEmpty() && !c.editCell(row, QStringLiteral("shu"), l.quantity))
            return r.messages.size() > shown ? r.messages[shown] : QStringLiteral("第%1行数量不接受: %2").arg(row + 1).arg(l.quantity);
    }
    for (int i = int(count) - 1; i >= 0; --i)
        if (!named[i] && c.lines()[i].isFilled())
            c.clearRow(i);
    return QString();
}
}

Outcome Runner::onCounterSale(const DocSpec& d, Recorder& r)
{
    Outcome out;
    out.kind = d.kind;
    if (d.header.contains(QStringLiteral("directPost"))) {
        const QString v = d.header.value(QStringLiteral("directPost"));
        const bool on = v == QLatin1String("true") || v == QLatin1String("1");
        CAdoConn conn;
        Shezhi settings(conn);
        // An account without the switch's row gets it, as its settings template would give it.
        if (settings.value(QStringLiteral("lingshou"), retail::msg::kDirectPost, -1) < 0
            && conn.Insert(QStringLiteral("dian.shezhi"), {{"userid", 0}, {"lei", QStringLiteral("lingshou")},
                                                           {"ming", retail::msg::kDirectPost}, {"canshu", 0}}, QStringLiteral("sid")) == 0) {
            out.refusal = conn.lastError();
            return out;
        }
        if (!settings.set(QStringLiteral("lingshou"), retail::msg::kDirectPost, on, &out.refusal))
            return out;
    }
    retail::Counter c(*doc::kindByName(d.kind));
    if (!c.open()) {
        out.refusal = r.refusal();
        return out;
    }
    if (!d.number.isEmpty())
        c.head().number = d.number;
    const QString sale = d.header.value(QStringLiteral("sale"));
    if (!sale.isEmpty()) {
        // Only the return takes a sale over.
        if (c.takesCards()) {
            out.refusal = QStringLiteral("没有零售单按钮: ") + d.kind;
            return out;
        }
        if (!c.takeOverSale(sale)) {
            out.refusal = r.refusal();
            return out;
        }
        DocSpec head = d;
        head.lines.clear();
        out.refusal = fillForm(c.session(), head, r);
        if (out.refusal.isEmpty() && !d.lines.isEmpty())
            out.refusal = returnFromSale(c, d.lines, r);
    } else {
        out.refusal = fillForm(c.session(), d, r);
    }
    if (!out.refusal.isEmpty())
        return out;
    c.updateTotals();
    const QString card = d.header.value(QStringLiteral("cardAmount"));
    if (!card.isEmpty()) {
        const auto holder = members::cardByNumber(c.session().conn(), c.head().member);
        if (!holder) {
            out.refusal = retail::msg::kMemberUnknown;
            return out;
        }
        c.setCardPayment(holder->hyid, holder->bianhao, card.toDouble());
    }
    if (d.header.contains(QStringLiteral("tendered")))
        c.setTendered(d.header.value(QStringLiteral("tendered")));
    if (c.checkout())
        out.result = c.session().m_strPostingNumber;
    else
        out.refusal = r.refusal();
    return out;
}
}
