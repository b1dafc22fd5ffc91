#pragma once
// Sales return screen ("销售退货单"): the document editor with the customer,
// the receiving warehouse, the store, the payment method, the refund due and
// paid, and lines priced as on the sale.
#include "documents/ui/DocumentEditor.h"

class CDanxsTuiView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanxsTuiView(QWidget* parent = nullptr);

    QPushButton* loadSaleButton() const { return m_btnSale; }

private:
    QPushButton* m_btnSale;
};
