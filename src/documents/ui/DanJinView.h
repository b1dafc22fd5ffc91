#pragma once
// Purchase receipt screen ("进货单"): the document editor with the supplier,
// the receiving warehouse, the payable and paid amounts and the order import.
#include "documents/ui/DocumentEditor.h"

#include <QDialog>

class CDanJinView : public CDocumentEditor {
    Q_OBJECT
public:
    explicit CDanJinView(QWidget* parent = nullptr);

    QPushButton* importOrderButton() const { return orderButton(); }
};

class QCheckBox;

// Quick purchase ("快速进货") of a product just created: one line, posted at once.
class CKuaisuJinhuoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CKuaisuJinhuoDlg(QWidget* parent = nullptr);

    // Set by the caller before DoModal.
    QString m_strSpid, m_strProductName, m_strCode, m_strCategory, m_strAuxCategory, m_strOrigin, m_strWarehouse;

    int DoModal();
    void OnOK();
    void OnCancel();
    void OnQuantityChange();
    void OnPriceChange();
    void OnTotalChange();
    void OnLoadLastPurchase();
    void OnNoMorePrompt();
    void OnQuery();

    QLineEdit* numberEdit() const { return m_number; }
    QLineEdit* supplierEdit() const { return m_supplier; }
    QLineEdit* quantityEdit() const { return m_quantity; }
    QLineEdit* priceEdit() const { return m_price; }
    QLineEdit* totalEdit() const { return m_total; }
    QPushButton* queryButton() const { return m_query; }
    QCheckBox* autoLastBox() const { return m_autoLast; }

protected:
    void reject() override { OnCancel(); }

private:
    void initDialog();
    void loadLastPurchase(bool amounts);
    void recompute(doc::LineCell edited);
    CAdoConn m_conn;
    QLineEdit *m_number, *m_supplier, *m_quantity, *m_price, *m_total;
    QPushButton* m_query;
    QCheckBox *m_autoLast, *m_noMore;
    QLabel *m_name, *m_code, *m_category, *m_auxCategory, *m_origin, *m_warehouse;
};
