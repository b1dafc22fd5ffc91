#pragma once
// Payment ("付款单") and receipt ("收款单") screens: one screen over the
// document editor whose lines are finance accounts. The account entry takes
// a name or code with Enter; 查询 there picks an account; a double click on
// an account cell picks another account for the line (its amount back to 0).
#include "documents/ui/DocumentEditor.h"

class CPaymentScreen : public CDocumentEditor {
    Q_OBJECT
public:
    void SearchProduct(int list = 0) override;
    void OnQuery() override;
    void OnDblClickGrid(int row, int column, int list = 0) override;
    void OnHelpPage() override;

protected:
    CPaymentScreen(const doc::DocKind& kind, QWidget* parent);

private:
    PickerSpec accountPicker() const;
    // The chosen account onto `row`; false when nothing was chosen.
    bool pickAccountInto(int row);
};

class CDanfkView : public CPaymentScreen {
    Q_OBJECT
public:
    explicit CDanfkView(QWidget* parent = nullptr);
};

class CDanskView : public CPaymentScreen {
    Q_OBJECT
public:
    explicit CDanskView(QWidget* parent = nullptr);
};
