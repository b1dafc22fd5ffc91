#pragma once
// Purchase return screen ("退货单"): the document editor with the supplier,
// the warehouse the goods leave, and the refund due and received.
#include "documents/ui/DocumentEditor.h"

class CDanTuiView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanTuiView(QWidget* parent = nullptr);
};
