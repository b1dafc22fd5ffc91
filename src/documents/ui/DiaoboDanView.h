#pragma once
// Stock transfer screen ("调拨单"): the document editor with the sending
// and the receiving warehouse and no partner.
#include "documents/ui/DocumentEditor.h"

class CDiaoboDanView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDiaoboDanView(QWidget* parent = nullptr);

protected:
    // The pick list shows the product's stock over all warehouses.
    qint64 pickerWarehouse(int) override { return 0; }
};
