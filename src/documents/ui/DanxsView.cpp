#include "documents/ui/DanxsView.h"
#include "documents/kinds/SalesDocument.h"

#include <QPushButton>

namespace {
const PickerSpec kCustomerPicker{QStringLiteral("选择客户"),
                                 {QStringLiteral("选择类别查找"), QStringLiteral("单位名称"), QStringLiteral("单位类别"),
                                  QStringLiteral("单位地址"), QStringLiteral("联系电话"), QStringLiteral("传真"),
                                  QStringLiteral("邮政编码"), QStringLiteral("电子邮件"), QStringLiteral("联系人"),
                                  QStringLiteral("开户行"), QStringLiteral("税号")}};

doc::KindBehaviour& behaviour()
{
    static doc::SalesDocument b;  // stateless
    return b;
}
}

CDanxsView::CDanxsView(QWidget* parent) : CDocumentEditor(*doc::kindByName(QStringLiteral("销售单")), behaviour(), parent)
{
    setObjectName(QStringLiteral("CDanxsView"));
    setLabels(QStringLiteral("购买单位:"), QStringLiteral("发货仓库:"),
              QStringLiteral("***小提示,选中列表数据,对销售数量,单价进行修改,并可按\"Delete\"键删除"));
    setAmountCaptions(QStringLiteral("应收金额:"), QStringLiteral("已收金额:"));
    showPayMethodField(QStringLiteral("交易方式:"));
    m_partnerPicker = kCustomerPicker;
    m_btnOrder = new QPushButton(QStringLiteral("销售订单"), this);
    // Taking an order's lines waits for the order screens.
    m_btnOrder->setEnabled(false);
    addButton(m_btnOrder);
}
