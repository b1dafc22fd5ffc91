#pragma once
// Sales exchange ("销售换货单"): goods a customer brings back (list 0, into
// 换入仓库 at its average cost, lowering the sales statistics as a return)
// and goods given out in their place (list 1, out of 换出仓库 at its average
// cost, counted as sold with their cost and year row), for one store. The
// difference of the two (合计差额, goods out less goods back) and the one
// agreed (实际差额) are the document's booked and settled amounts: the
// journal, the income, the customer's receivable and received amounts (a
// walk-in customer has none) and the handler's performance rise by them.
#include "documents/kinds/SalesFamily.h"

namespace doc {

class SalesExchange : public SalesFamily {
public:
    // The fields in their order, then each list's lines.
    Refusal checkRequired(const DocumentSession& s) const override;
    bool partnerOptional() const override { return true; }
    bool hasWarehouse2() const override { return true; }
    bool startsWarehouse2() const override { return true; }
    // The customer stays for the next exchange, as the handler and warehouses do.
    bool keepsPartner() const override { return true; }
    // 实际差额 follows 合计差额 in a draft while the two were stored alike.
    bool paidFollowsInDraft() const override { return true; }
    // ... and again whenever the two read alike, however it was touched.
    bool paidFollowsWhileEqual() const override { return true; }
    bool hasPayMethod() const override { return false; }
    bool booksBeforeNames(const DocumentSession&) const override { return true; }
    QList<Field> nameOrder() const override
    {
        return {Field::Partner, Field::Handler, Field::Warehouse, Field::Warehouse2, Field::Store};
    }
    Refusal unknownName(Field f) const override;
    QString listName(int list) const override;
    Refusal checkLine(const DocumentSession& s, const Line& l, int list, int row) const override;
    bool askAboutLine(DocumentSession& s, const Line& l, int list, int row) override;
    bool readForLineQuestions(DocumentSession& s) override { return readSalesHistory(s); }
    QList<StockNeed> stockNeeds(const DocumentSession& s) const override;
    Shortage onShortage(const DocumentSession& s, const StockNeed& n) const override;
    // An agreed difference of 0 or below 0 is asked about.
    bool askBeforePosting(DocumentSession& s) override;
    // With a customer: the newest price this customer paid, else the
    // wholesale price; without: the newest counter price, else the newest
    // sales price, else the wholesale price.
    Sql lastPriceValue(DocumentSession& s) override;
    double payableFromLines(const DocumentSession& s) const override;
    QVariantMap headerColumns(const DocumentSession& s) const override;
    // The statistics' payment method: the account's first ("现金付款" added where it has none).
    bool beginPosting(Posting& p, QString* error) override;
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
    bool recordStatistics(Posting& p, const Line& line, int list, QString* error) override;
    QString bookedCaption(const DocumentSession&) const override { return QStringLiteral("合计差额"); }
    QString settledCaption(const DocumentSession&) const override { return QStringLiteral("实际差额"); }
    // The quantity given out less the quantity taken back, and 合计差额.
    Performance performance(const DocumentSession& s) const override;
    // The agreed difference as stored; it no longer follows the computed one
    // where the two were stored apart.
    void headerFromRow(DocumentSession& s, const CRecordset& rs) override;
    void afterPosting(DocumentSession& s) override;
};
}
