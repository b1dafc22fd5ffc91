// A counter sale or return entry: the counter opened as the menu opens it,
// the header and lines typed as on any form, then the money the cashier
// types (收款金额 or 付款金额, a card payment from the member's stored value)
// and F3. The entry's `directPost` switches 直接结存过账 of the account first.
#include "Recorder.h"
#include "Runner.h"
#include "app/Shezhi.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "members/CounterService.h"

namespace scenario {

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
    out.refusal = fillForm(c.session(), d, r);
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
