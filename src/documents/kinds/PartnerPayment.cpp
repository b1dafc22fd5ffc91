/*
 * Books money paid to or received from a partner with one behaviour that keeps no state; what
 * differs between the two kinds comes from the kind's ledger direction. An offset gets its sign
 * while the amount cell is edited, and the later steps rely on that stored amount.
 * payments::totals then sums the account lines, and the payable, line columns, journal figures and
 * draft amount are all taken from it, so they agree with each other. The ledger rows are built
 * line by line and must add up to the booked total.
 */
#include "documents/kinds/PartnerPayment.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"

namespace doc {

// The name must exist in the kind table, because the result is dereferenced at once.
const DocKind& partnerPayment() { return *kindByName(QStringLiteral("付款单")); }
const DocKind& partnerReceipt() { return *kindByName(QStringLiteral("收款单")); }

PartnerPayment& partnerPaymentBehaviour()
{
    static PartnerPayment b;
    return b;
}

namespace payments {

QString settlingProperty(const DocKind& kind)
{
    // Any direction other than 支出 is treated as income.
    return kind.ledgerDirection == QStringLiteral("支出") ? QStringLiteral("付款") : QStringLiteral("还款");
}

QString offsetProperty(const DocKind& kind) { return kind.ledgerDirection + QStringLiteral("冲账"); }

QString lineAmountText(const DocKind& kind, const QString& property, const QString& typed)
{
    QString t = typed.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    // Minus signs are stripped before one is put in front, so editing an offset again never
    // doubles or flips its sign. A text that amounts to 0 stays as typed, and checkLine refuses
    // it.
    if (property == offsetProperty(kind) && money::amount(t) != 0)
        t = QLatin1Char('-') + t.remove(QLatin1Char('-'));
    return t;
}

namespace {
QString propertyOf(const Line& l) { return l.extra.value(QStringLiteral("shuxing")).toString(); }
}

Totals totals(const DocumentSession& s)
{
    const QString settling = settlingProperty(s.kind()), offset = offsetProperty(s.kind());
    // Example for a payment: an ordinary line of 100, a settling line of 50 and an offset of -20
    // give booked 80 (100 - 20), cash 150 (100 + 50) and all 130.
    Totals t;
    for (const Line& l : s.document().lines) {
        if (!l.isAccount())
            continue;
        const double v = money::amount(l.jine);
        const QString p = propertyOf(l);
        t.all += v;
        if (p != settling)
            t.booked += v;
        if (p != offset)
            t.cash += v;
    }
    // Rounded after the loop, since adding doubles leaves binary remainders.
    t.booked = money::round2(t.booked);
    t.cash = money::round2(t.cash);
    t.all = money::round2(t.all);
    return t;
}

// Uses the same test as Totals::booked and must change with it: lines of 100, 50 settling and -20
// book 100, 0 and -20, which is the booked 80.
double ledgerAmount(const DocKind& kind, const Line& l)
{
    // A settling line pays off what is owed already: no expense or income of its own.
    return propertyOf(l) == settlingProperty(kind) ? 0 : money::amount(l.jine);
}
}

Refusal PartnerPayment::checkRequired(const DocumentSession& s) const
{
    const Header& h = s.head();
    if (h.partner.isEmpty()) return {msg::kFillPartner, Field::Partner};
    if (h.handler.isEmpty()) return {msg::kFillHandler, Field::Handler};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    return {};
}

Refusal PartnerPayment::checkLine(const DocumentSession&, const Line& l, int, int row) const
{
    // Offsets are negative by design: only 0 is refused.
    if (money::amount(l.jine) == 0)
        return {msg::lineAmountZero(QString::number(row + 1), l.name()), Field::Lines, msg::kErrorCaption};
    return {};
}

std::optional<bool> PartnerPayment::editCell(DocumentSession& s, Line& l, const QString& field, const QString& text)
{
    if (field != QLatin1String("jine"))
        return false;
    // The sign follows the property the line has at this moment.
    l.jine = payments::lineAmountText(s.kind(), l.extra.value(QStringLiteral("shuxing")).toString(), text);
    return true;
}

double PartnerPayment::payableFromLines(const DocumentSession& s) const { return payments::totals(s).booked; }

QVariantMap PartnerPayment::lineColumns(const DocumentSession& s, const Line&, int) const
{
    // Every line carries both totals and the document's note.
    const payments::Totals t = payments::totals(s);
    return {{QStringLiteral("yfu"), t.booked}, {QStringLiteral("yfud"), t.cash}, {QStringLiteral("beizhu"), s.head().memo}};
}

QString PartnerPayment::journalAmount(const DocumentSession& s) const { return numberText(payments::totals(s).booked); }
QString PartnerPayment::journalCash(const DocumentSession& s) const { return numberText(payments::totals(s).cash); }

QList<LedgerRow> PartnerPayment::ledgerRows(const DocumentSession& s) const
{
    QList<LedgerRow> rows;
    // A settling line still gets its row, with amount 0; lines without an account are skipped, as
    // in totals.
    for (const Line& l : s.document().lines)
        if (l.isAccount())
            rows.append({s.kind().ledgerDirection, l.account, payments::ledgerAmount(s.kind(), l)});
    return rows;
}

double PartnerPayment::draftAmount(const DocumentSession& s) const { return payments::totals(s).cash; }

Sql PartnerPayment::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // The amount prints without its sign, as the payment's print always has.
    const RowFilter rows = documentRows(s.kind(), QStringLiteral("djkuan"), number, state, QStringLiteral("a"));
    // The left joins keep a line whose partner or account row is gone.
    Sql q = rows.where(
        QStringLiteral("SELECT a.djkid, a.bianhao, a.lei, %1, %2, k.kemu AS kemu, "
                       "abs(a.jine) AS jine, a.yfu, a.yfud, a.ldshijian, %3, a.shijian, a.beizhu FROM dian.djkuan a "
                       "LEFT JOIN dian.danwei d ON d.dwid=a.dwid AND d.userid=a.userid "
                       "LEFT JOIN dian.kemu k ON k.bianhao=a.km_bianhao AND k.userid=a.userid")
            .arg(partnerPrintColumns(QStringLiteral("d")), printName("yuangong", "ming", "ygid", "ygid1", "jingshou"),
                 printName("yuangong", "ming", "ygid", "ygid2", "ldming")));
    q += QStringLiteral(" ORDER BY a.djkid");
    return q;
}
}
