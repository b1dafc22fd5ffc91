#include "documents/ui/DanXsHuanView.h"
#include "documents/kinds/SalesExchange.h"
#include "documents/ui/EditorParts.h"

namespace {
doc::KindBehaviour& exchangeBehaviour()
{
    static doc::SalesExchange b;  // stateless
    return b;
}
}

CDanXsHuanView::CDanXsHuanView(QWidget* parent)
    : CDocumentEditor(*doc::kindByName(QStringLiteral("销售换货单")), exchangeBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDanXsHuanView"));
    setLabels(QStringLiteral("购买单位:"), QStringLiteral("换入仓库:"),
              QStringLiteral("***小提示,选中列表数据,对换出/换入数量,单价进行修改,并可按\"-\"键删除"));
    setWarehouse2Label(QStringLiteral("换出仓库:"));
    setSearchLabels(QStringLiteral("换入商品:"), QStringLiteral("换出商品:"));
    setAmountCaptions(QStringLiteral("合计差额:"), QStringLiteral("实际差额:"));
    // The computed difference in the colour of the totals.
    m_payable->setStyleSheet(QStringLiteral("QLineEdit{color:rgb(226,57,1)}"));
    m_partnerPicker = docedit::kCustomerPicker;
    // The pick list goes without the item number; a search with several hits keeps it.
    m_productPicker = docedit::kProductPickerWithoutItemNumber;
}

void CDanXsHuanView::UpdateButtonsForMode()
{
    CDocumentEditor::UpdateButtonsForMode();
    confirmButton()->setText(QStringLiteral("确定"));
    confirmButton()->setEnabled(!m_session->isReadOnly());
}
