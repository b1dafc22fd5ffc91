/*
 * Sets the shared document editor up for sales: captions, customer pick list, payment method and
 * the import of sales orders. Everything else, from line entry to posting, runs in the base class
 * and the behaviour object.
 */
#include "documents/ui/DanxsView.h"
#include "documents/kinds/SalesDocument.h"
#include "documents/ui/EditorParts.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QPushButton>

namespace {
doc::KindBehaviour& salesBehaviour()
{
    // Static, as the editor keeps using the reference after this constructor has ended.
    static doc::SalesDocument b;  // stateless
    return b;
}
}

CDanxsView::CDanxsView(QWidget* parent) : CDocumentEditor(*doc::kindByName(QStringLiteral("销售单")), salesBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDanxsView"));
    setLabels(QStringLiteral("购买单位:"), QStringLiteral("发货仓库:"), lineHint(QStringLiteral("销售")));
    setAmountCaptions(QStringLiteral("应收金额:"), QStringLiteral("已收金额:"));
    showPayMethodField(QStringLiteral("交易方式:"));
    m_partnerPicker = docedit::kCustomerPicker;
    // Whether this button is enabled depends on the session's importsOrders, not on the editable
    // mode alone.
    addOrderButton(QStringLiteral("销售订单"), QStringLiteral("选择销售订单"));
}

void CDanxsView::OnHelpPage() { openHelpQuery(QStringLiteral("b=18&id=113")); }
