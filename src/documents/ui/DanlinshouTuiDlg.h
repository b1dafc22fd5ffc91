#pragma once
// The counter screen "零售退货单": the counter dialog over a return. What it
// adds: the search mode of the product entry (按照商品名称 / 按照商品编码),
// the button 零售单 that takes a posted counter sale over, and 废弃. With
// 凭收银小票予以退货 on, the sale's number is asked for when the dialog opens
// and after each posting, and 付款开票(F3) waits until a sale is taken over.
#include "documents/ui/DanlinshouDlg.h"

class CDanlinshouTuiDlg : public CDanlinshouDlg {
    Q_OBJECT
public:
    explicit CDanlinshouTuiDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnConfirm() override;
    void UpdateButtonsForMode() override;
    // 零售单: the number of a posted counter sale, then the sale on the form.
    void OnLoadSale();

    QComboBox* searchModeBox() const { return m_searchMode; }
    QPushButton* loadSaleButton() const { return m_btnLoadSale; }

protected:
    retail::Counter::SearchBy searchBy() const override;
    const PickerSpec& productPicker() const override;
    void applyColumnSettings() override {}

private:
    QComboBox* m_searchMode;
    QPushButton *m_btnLoadSale, *m_btnDiscard;
};
