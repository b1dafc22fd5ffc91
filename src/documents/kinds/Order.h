#pragma once
// Purchase order ("进货订单") and sales order ("销售订单"): one behaviour.
// An order is saved, not posted: its header row in dingdan and its lines in
// djdingdan, with its whole amount on every line, and a log row; it moves no
// stock and no money. Shown again ("view") it stays editable, and saving it
// replaces its stored rows inside the unit, unless another computer has
// completed or saved it since it was read.
#include "documents/KindBehaviour.h"

namespace doc {

class Order final : public KindBehaviour {
public:
    Refusal checkRequired(const DocumentSession& s) const override;
    bool linesBeforeNames() const override { return false; }
    bool noLinesAfterBooks() const override { return true; }
    // An order moves no stock: a negative quantity or price passes.
    Refusal checkLine(const DocumentSession& s, const Line& l, int list, int row) const override;
    Refusal checkAmounts(const DocumentSession& s) const override;
    Sql lastPriceValue(DocumentSession& s) override;
    QVariantMap lineColumns(const DocumentSession& s, const Line& l, int list) const override;
    QVariantMap headerColumns(const DocumentSession& s) const override;
    bool beginPosting(Posting& p, QString* error) override;
    bool postLine(Posting&, const Line&, int, QString*) override { return true; }
    void headerFromRow(DocumentSession& s, const CRecordset& rs) override;
    Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const override;
};

const DocKind& purchaseOrder();
const DocKind& salesOrder();
// The instance both order screens use: the behaviour keeps no state.
Order& orderBehaviour();

inline const QString kOrderDone = QStringLiteral("是");
inline const QString kOrderOpen = QStringLiteral("否");
inline const QString kFillOrderWarehouse = QStringLiteral("请填写或选择仓库名!");
inline const QString kOrderCompleted = QStringLiteral("错误:该订单已处理完成,不能被修改!");
inline QString orderLineZero(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name + QStringLiteral("单价或数量为0!");
}
}
