/*
 * Sets the shared editor up for moving stock between two warehouses; without a partner the sending
 * warehouse takes the first header place.
 */
#include "documents/ui/DiaoboDanView.h"
#include "documents/kinds/StockTransfer.h"

CDiaoboDanView::CDiaoboDanView(QWidget* parent)
    : CDocumentEditor(doc::stockTransfer(), doc::stockTransferBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDiaoboDanView"));
    setLabels(QString(), QStringLiteral("发货仓库:"), lineHint(QStringLiteral("调拨")));
    setWarehouse2Label(QStringLiteral("收货仓库:"));
    setSearchLabels(QStringLiteral("商品名称:"), QString());
}
