#pragma once
// Sales return screen ("销售退货单"): the document editor with the customer,
// the receiving warehouse, the store, the payment method, the refund due and
// paid, lines priced as on the sale, and 销售单, which starts the return from
// the posted sale the customer brings back.
#include "documents/ui/DocumentEditor.h"

class CDanxsTuiView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanxsTuiView(QWidget* parent = nullptr);

    QPushButton* loadSaleButton() const { return m_btnSale; }
    // 销售单: asks for the sale's number and takes the sale over.
    void OnLoadSale();
    void OnHelpPage() override;  // the help board's page b=18&id=114

private:
    QPushButton* m_btnSale;
};
