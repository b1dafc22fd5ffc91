#pragma once
// The two purchase kinds, one behaviour; the kind's stock effect tells the
// direction. A purchase receipt ("进货单") brings goods in at the moving
// average cost and raises the supplier's payable and paid amounts; a
// purchase return ("退货单") sends goods back out of one warehouse at the
// return price, which the stock there must cover, and the kind's partner
// sign lowers those amounts by the refund due and received.
#include "documents/KindBehaviour.h"

namespace doc {

class PurchaseReceipt final : public KindBehaviour {
public:
    Refusal checkRequired(const DocumentSession& s) const override;
    bool templateSaveClearsWarehouse() const override { return true; }
    // The return tests the books before the names.
    bool booksBeforeNames(const DocumentSession& s) const override;
    Refusal checkAmounts(const DocumentSession& s) const override;
    QList<StockNeed> stockNeeds(const DocumentSession& s) const override;
    Shortage onShortage(const DocumentSession& s, const StockNeed& n) const override;
    QVariantMap lineColumns(const DocumentSession& s, const Line& l, int list) const override;
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
    Sql lastPriceValue(DocumentSession& s) override;
    void headerFromRow(DocumentSession& s, const CRecordset& rs) override;
    Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const override;
    QString bookedCaption(const DocumentSession& s) const override;
    QString settledCaption(const DocumentSession& s) const override;
};

// The instance the purchase screens share: the behaviour keeps no state.
PurchaseReceipt& purchaseBehaviour();

// The quick purchase of one new product (the product dialog's follow-up).
struct QuickPurchase {
    qint64 spid = 0;
    QString number;     // shown number; rebuilt from the counter when taken
    QString supplier;
    QString warehouse;
    QString quantity = QStringLiteral("1");
    QString price = QStringLiteral("0");
    QString total = QStringLiteral("0");
};
inline const QString kQuickPurchaseLog = QStringLiteral("快速进货");
inline const QString kQuickFillSupplier = QStringLiteral("请填写或选择供货单位!");
inline const QString kQuickFillQuantity = QStringLiteral("请填写进货数量!");
inline const QString kQuickUnknownSupplier = QStringLiteral("错误:单位数据库中无此单位信息,请查实!");
// The dialog's captions of its figures, for refusals.
inline const QString kQuickQuantityField = QStringLiteral("进货数量");
inline const QString kQuickPriceField = QStringLiteral("进货单价");
inline const QString kQuickTotalField = QStringLiteral("合计金额");

// The number the dialog shows: the counter's serial on the server date.
QString quickPurchaseNumber(CAdoConn& conn);
// Checks, then posts in one transaction. On a refusal the message is shown,
// *field names the field, and nothing is written. On success q.number holds the posted number.
bool postQuickPurchase(QuickPurchase& q, Field* field = nullptr, const QString& connectionName = QString());
// The zero stock rows of a product whose first purchase was not booked.
bool addEmptyStock(CAdoConn& conn, qint64 spid, const QString& warehouse);
}
