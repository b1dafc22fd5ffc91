#pragma once
// Payment ("付款单") and receipt ("收款单"): money paid to or received from a
// partner, entered as lines over the store's expense or income accounts. One
// behaviour, the kind giving the accounts (kemu.lei = its ledger direction)
// and the two properties that split the totals:
//   A (booked) = every line but those that settle an existing balance
//                ("付款" / "还款"),
//   B (cash)   = every line but the offsets ("支出冲账" / "收入冲账"), which
//                are always negative.
// A and B go to the journal and the partner's balance; every line books its
// own share of A in the finance ledger, so a document's ledger rows add up
// to its journal amount.
#include "documents/KindBehaviour.h"

namespace doc {

class PartnerPayment final : public KindBehaviour {
public:
    Refusal checkRequired(const DocumentSession& s) const override;
    bool hasWarehouse() const override { return false; }
    bool booksBeforeNames(const DocumentSession&) const override { return true; }
    bool linesCheckedBeforeNames() const override { return true; }
    bool templateReplacesDraft() const override { return true; }
    bool templateTakesNumber() const override { return true; }
    bool templateKeepsNote() const override { return true; }
    Refusal checkLine(const DocumentSession& s, const Line& l, int list, int row) const override;
    std::optional<bool> editCell(DocumentSession& s, Line& l, const QString& field, const QString& text) override;
    double payableFromLines(const DocumentSession& s) const override;
    QVariantMap lineColumns(const DocumentSession& s, const Line& l, int list) const override;
    bool postLine(Posting&, const Line&, int, QString*) override { return true; }
    QString journalAmount(const DocumentSession& s) const override;
    QString journalCash(const DocumentSession& s) const override;
    QList<LedgerRow> ledgerRows(const DocumentSession& s) const override;
    double draftAmount(const DocumentSession& s) const override;
    Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const override;
};

const DocKind& partnerPayment();
const DocKind& partnerReceipt();
// The instance both screens use: the behaviour keeps no state.
PartnerPayment& partnerPaymentBehaviour();

namespace payments {
// The property of a line that settles an existing balance ("付款" / "还款"),
// and of an offset line ("支出冲账" / "收入冲账"), for the kind.
QString settlingProperty(const DocKind& kind);
QString offsetProperty(const DocKind& kind);
// An amount typed on a line of `property`: an offset is made negative
// (12.5 and -12.5 both give -12.5), an empty text is 0.
QString lineAmountText(const DocKind& kind, const QString& property, const QString& typed);
// The document's totals over its account lines.
struct Totals {
    double booked = 0;  // A: all but the settling lines
    double cash = 0;    // B: all but the offsets
    double all = 0;     // every line
};
Totals totals(const DocumentSession& s);
// What line `l` books in the finance ledger: its amount, nothing for a
// settling line.
double ledgerAmount(const DocKind& kind, const Line& l);
}
}
