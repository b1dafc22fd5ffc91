#pragma once
// Sales document screen ("销售单"): the document editor with the customer,
// the shipping warehouse, the store, the payment method, the receivable and
// received amounts, and lines priced from the retail price with a discount.
#include "documents/ui/DocumentEditor.h"

class CDanxsView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanxsView(QWidget* parent = nullptr);

    QPushButton* importOrderButton() const { return orderButton(); }
    void OnHelpPage() override;  // the help board's page b=18&id=113
};
