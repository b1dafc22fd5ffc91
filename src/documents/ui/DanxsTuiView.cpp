#include "documents/ui/DanxsTuiView.h"
#include "documents/kinds/SalesReturn.h"
#include "documents/ui/EditorParts.h"

#include <QPushButton>

namespace {
doc::KindBehaviour& behaviour()
{
    static doc::SalesReturn b;  // stateless
    return b;
}
}

CDanxsTuiView::CDanxsTuiView(QWidget* parent)
    : CDocumentEditor(*doc::kindByName(QStringLiteral("销售退货单")), behaviour(), parent)
{
    setObjectName(QStringLiteral("CDanxsTuiView"));
    setLabels(QStringLiteral("购买单位:"), QStringLiteral("收货仓库:"), lineHint(QStringLiteral("销售退货")));
    setAmountCaptions(QStringLiteral("应付金额:"), QStringLiteral("已付金额:"));
    showPayMethodField(QStringLiteral("交易方式:"));
    m_partnerPicker = docedit::kCustomerPicker;
    m_btnSale = new QPushButton(QStringLiteral("销售单"), this);
    // Taking over a posted sale comes with the return's drafts and browsing.
    m_btnSale->setEnabled(false);
    addButton(m_btnSale);
}
