#pragma once
// Sales document ("销售单"): goods out of one warehouse to a customer for
// one store, at the warehouse's average cost, with the sales statistics of
// each line; the customer's receivable and received amounts and the
// handler's performance rise by the receivable, the received amount and
// the quantity.
#include "documents/kinds/SalesFamily.h"

namespace doc {

class SalesDocument : public SalesFamily {
public:
    Refusal checkRequired(const DocumentSession& s) const override;
    bool linesBeforeNames() const override { return false; }
    Refusal checkLine(const DocumentSession& s, const Line& l, int list, int row) const override;
    QList<StockNeed> stockNeeds(const DocumentSession& s) const override;
    Shortage onShortage(const DocumentSession& s, const StockNeed& n) const override;
    Refusal checkAmounts(const DocumentSession& s) const override;
    bool keepsEntryDate() const override { return true; }
    QVariantMap lineColumns(const DocumentSession& s, const Line& l, int list) const override;
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
    bool recordStatistics(Posting& p, const Line& line, int list, QString* error) override;
    // The received amount of the lines; the payment method of a posted or
    // reversed sale from its first detail row (a draft keeps the first method).
    void headerFromRow(DocumentSession& s, const CRecordset& rs) override;
    Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const override;
    QString bookedCaption(const DocumentSession&) const override { return QStringLiteral("应收金额"); }
    QString settledCaption(const DocumentSession&) const override { return QStringLiteral("已收金额"); }
};
}
