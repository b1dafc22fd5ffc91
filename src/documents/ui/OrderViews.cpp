#include "documents/ui/OrderViews.h"
#include "app/MirlApp.h"
#include "documents/kinds/Order.h"
#include "documents/ui/EditorParts.h"

CDanJinDinView::CDanJinDinView(QWidget* parent) : CDocumentEditor(doc::purchaseOrder(), doc::orderBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDanJinDinView"));
    setLabels(QStringLiteral("供货单位:"), QStringLiteral("收货仓库:"), lineHint(QStringLiteral("进货")));
    setAmountCaptions(QStringLiteral("金额:"), QString());
    m_partnerPicker = docedit::kSupplierPicker;
    // The opener's kind is this screen's own; taken, it is no one else's.
    theApp.m_strFindDocKind.clear();
}

CDanxsdingView::CDanxsdingView(QWidget* parent) : CDocumentEditor(doc::salesOrder(), doc::orderBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDanxsdingView"));
    setLabels(QStringLiteral("购买单位:"), QStringLiteral("发货仓库:"), lineHint(QStringLiteral("销售")));
    setDateLabel(QStringLiteral("交货日期:"));
    setAmountCaptions(QStringLiteral("金额:"), QString());
    m_partnerPicker = docedit::kCustomerPicker;
    theApp.m_strFindDocKind.clear();
    // Every product pick list of the sales order goes without the item number.
    m_productPicker = m_searchPicker = docedit::kProductPickerWithoutItemNumber;
}
