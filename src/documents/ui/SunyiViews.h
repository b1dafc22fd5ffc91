#pragma once
// Loss report ("报损单") and overflow report ("报溢单"): one screen over the
// document editor, the two classes differing only by their kind.
#include "documents/ui/DocumentEditor.h"

class CSunyiView : public CDocumentEditor {
    Q_OBJECT
public:
    // Each kind has its own help page.
    void OnHelpPage() override;

protected:
    CSunyiView(const doc::DocKind& kind, QWidget* parent);
};

class CBaosunDanView : public CSunyiView {
    Q_OBJECT
public:
    explicit CBaosunDanView(QWidget* parent = nullptr);
};

class CDanBaoyiView : public CSunyiView {
    Q_OBJECT
public:
    explicit CDanBaoyiView(QWidget* parent = nullptr);
};
