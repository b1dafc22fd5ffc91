#pragma once
// The order screens: purchase order ("进货订单", a supplier and the receiving
// warehouse) and sales order ("销售订单", a customer, the shipping warehouse
// and the delivery date), the document editor over the order behaviour.
#include "documents/ui/DocumentEditor.h"

class CDanJinDinView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanJinDinView(QWidget* parent = nullptr);
};

class CDanxsdingView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanxsdingView(QWidget* parent = nullptr);
};
