#include "documents/ui/DanTuiView.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/ui/EditorParts.h"

CDanTuiView::CDanTuiView(QWidget* parent) : CDocumentEditor(doc::purchaseReturn(), doc::purchaseBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDanTuiView"));
    setLabels(QStringLiteral("供货单位:"), QStringLiteral("发货仓库:"),
              QStringLiteral("***小提示,选中列表数据,对退货数量,单价进行修改,并可按\"Delete\"键删除"));
    setAmountCaptions(QStringLiteral("应收金额:"), QStringLiteral("已收金额:"));
    m_partnerPicker = docedit::kSupplierPicker;
}
