#pragma once
// Sales exchange screen ("销售换货单"): the document editor with an
// optional customer, the warehouse taking goods back and the one giving
// goods out, the store, a grid and a product entry for each side, and the
// computed and agreed differences.
#include "documents/ui/DocumentEditor.h"

class CDanXsHuanView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanXsHuanView(QWidget* parent = nullptr);
    // A shown (posted or reversed) exchange is not printed from its screen:
    // 确定 is disabled there and keeps its caption.
    void UpdateButtonsForMode() override;
};
