#pragma once
// What the sale and the sales return share: one customer, store, warehouse
// and payment method on the form, the document's booked and settled amounts
// repeated on every line, the empty-field and line refusals, a settled
// amount never above the booked one, the payment method of a shown document
// from its first detail row, and the print rows. The two kinds differ in the
// columns and captions of those amounts (data) and in the direction of
// their goods and statistics (their own hooks).
#include "documents/kinds/SalesFamily.h"

namespace doc {

class CustomerDocument : public SalesFamily {
public:
    // The booked and settled amounts as the kind keeps and names them.
    struct Amounts {
        QString booked, settled;                // line columns (sjine/sjined, fjine/fjined)
        QString bookedCaption, settledCaption;  // "应收金额" / "已收金额" ...
        QString settledAboveText;               // the refusal of a settled amount above the booked one
    };
    explicit CustomerDocument(Amounts amounts) : m_amounts(std::move(amounts)) {}

    Refusal checkRequired(const DocumentSession& s) const override;
    Refusal checkLine(const DocumentSession& s, const Line& l, int list, int row) const override;
    Refusal checkAmounts(const DocumentSession& s) const override;
    QVariantMap lineColumns(const DocumentSession& s, const Line& l, int list) const override;
    // The settled amount of the lines; the payment method of a posted or
    // reversed document from its first detail row (a draft keeps the first method).
    void headerFromRow(DocumentSession& s, const CRecordset& rs) override;
    Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const override;
    QString bookedCaption(const DocumentSession&) const override { return m_amounts.bookedCaption; }
    QString settledCaption(const DocumentSession&) const override { return m_amounts.settledCaption; }

private:
    Amounts m_amounts;
};
}
