/*
 * Sets up the shared document editor for purchase returns: the return kind with the purchase
 * behaviour, the supplier picker, and captions for money to be received.
 */
#include "documents/ui/DanTuiView.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/ui/EditorParts.h"

CDanTuiView::CDanTuiView(QWidget* parent) : CDocumentEditor(doc::purchaseReturn(), doc::purchaseBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDanTuiView"));
    setLabels(QStringLiteral("供货单位:"), QStringLiteral("发货仓库:"), lineHint(QStringLiteral("退货")));
    setAmountCaptions(QStringLiteral("应收金额:"), QStringLiteral("已收金额:"));
    m_partnerPicker = docedit::kSupplierPicker;
}
